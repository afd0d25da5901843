#pragma once
// "来店時刻変更": the check-in time of a staying table as year, month, day, hour and minute.
// The rules and the write live in TCheckInTimeModify.
//
//     TCheckInTimeModifyForm form(modules, this);
//     if (form.ExecInTimeModify(rptr, info.CheckInTime) == 1) ...   // changed

#include "floor/CheckInTimeModify.h"
#include "floor/TableChangeDialog.h"

class TDataModules;
class TEditNumX;
class QLabel;

class TCheckInTimeModifyForm : public TTableChangeDialog {
    Q_OBJECT
public:
    TCheckInTimeModifyForm(TDataModules& modules, QWidget* parent = nullptr);

    // 1 when the check-in time was changed.
    int ExecInTimeModify(int Rptr, const QDateTime& InTime);

private:
    void ShowInTime();
    void ExecButtonClick();
    void Refuse(const QString& warning);

    TDataModules& FModules;
    TCheckInTimeModify FModify;
    int Rptr = 0;
    QDateTime InTime;

    QLabel* TitleLabel;
    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    TEditNumX* DayEdit;
    TEditNumX* HourEdit;
    TEditNumX* MinuteEdit;
    QPushButton* ExecButton;
};
