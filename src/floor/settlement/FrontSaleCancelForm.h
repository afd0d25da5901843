#pragma once
// The front-sale cancel screen ("フロント販売取消"): the non-table sales of the business day,
// the receipt number field ("ﾚｼｰﾄNo.") that follows the list, "削除" and "閉じる" over
// TFrontSaleCancel. Closes with 1 after a cancel. In practice mode "削除" is disabled.
//
//     TFrontSaleCancelForm form(modules, print, owner);
//     if (form.Execute() == mrOk) …

#include "app/forms/BaseForm.h"
#include "floor/settlement/FrontSaleCancel.h"

class QTableWidget;
class TEditNumX;

class TFrontSaleCancelForm : public TBaseForm {
    Q_OBJECT
public:
    TFrontSaleCancelForm(TDataModules& modules, std::function<void(const TFrontSaleCancelPrintout&)> print,
                         QWidget* parent = nullptr);

    // 1 after a cancel, otherwise the close result.
    int Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The list read again, positioned on its last row, the field taking its number.
    void OpenList();
    void DeleteClick();

    TFrontSaleCancel FCancel;
    std::vector<TFrontSaleListRow> FRows;
    QTableWidget* DBGrid1;
    TEditNumX* ReceiptNoEdit;
    QPushButton* DeleteButton;
};
