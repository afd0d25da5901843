#pragma once
// The start times of a table's hourly-billed orders ("時間オーダー開始時刻"): each order with
// its start, item (and cast) and the time run so far; "変更" takes a new start time for the
// selected order. A time before the day-change time is the night after the business date.
//
//     THourlyBillingTimeEditForm form(modules.Uriage(), this);
//     form.Execute(rptr, tableNumber);

#include "app/forms/BaseForm.h"

class QLabel;
class QTableWidget;
class TUriageDataModule;

class THourlyBillingTimeEditForm : public TBaseForm {
    Q_OBJECT
public:
    explicit THourlyBillingTimeEditForm(TUriageDataModule& bill, QWidget* parent = nullptr);

    int Execute(int rptr, int tableNo);

protected:
    void FitToScreen() override;

private:
    void OpenList();
    void ChangeButtonClick();

    TUriageDataModule& FBill;
    int FRptr = -1;
    std::vector<std::pair<qint64, QDateTime>> FOrders;   // key and start of each row
    QLabel* TitleLabel;
    QTableWidget* OrderGrid;
    QPushButton* ChangeButton;
};
