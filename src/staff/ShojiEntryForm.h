#pragma once
// "諸事入力": one sundry item of the business day for a cast (an item of the master with its
// price, the amount then fixed) or for a staff member (the wage advance, item 0, a typed
// amount). A zero amount is refused with "金額を入力してください"; closing stores nothing.
// "一覧" opens the paged picker "諸事選択" (TSelectShojiForm).

#include "app/forms/BaseForm.h"
#include "payroll/Attendance.h"

class QComboBox;
class QLabel;
class TEditNumX;

class TShojiEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TShojiEntryForm(TAttendance& attendance, QWidget* parent = nullptr);
    // Records one item for the person of row on day; mrOk when stored.
    int Execute(const QDate& day, const TAttendanceRow& row);

protected:
    void FitToScreen() override;

private:
    void SetItem(int code);
    void Register();

    TAttendance& FAttendance;
    QDate FDay;
    int FCode = 0;
    int FShojiCode = 0;
    std::vector<std::tuple<int, QString, double>> FItems;   // code, name, price
    QLabel* NameLabel;
    QComboBox* ShojiComboBox;
    QPushButton* ListButton;
    TEditNumX* AmountEdit;
    QPushButton* ExecButton;
};
