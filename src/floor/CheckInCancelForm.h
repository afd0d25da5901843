#pragma once
// "来店取消": a staying or stand-by table with its bill and its ordered items, and the one
// action that cancels the visit (TCheckInCancel, CheckInCancel.h). Opened from the per-table
// menu and the keypad panel through the registry's CancelCheckIn.
//
//     TCheckInCancelForm form(modules, printCancel, printSlips, this);
//     form.ExecInCancel(rptr, false);     // 1 cancelled, 7 "いいえ", 2 "閉じる"

#include "app/forms/BaseForm.h"
#include "floor/CheckInCancel.h"

class QLabel;
class QTableWidget;

class TCheckInCancelForm : public TBaseForm {
    Q_OBJECT
public:
    TCheckInCancelForm(TDataModules& modules, std::function<void(const TCheckInCancelPrintout&)> printCancel,
                       std::function<void(int rptr)> printSlips, QWidget* parent = nullptr);

    // ForceExec: no screen and no question, the cancel runs at once (1, or 2 when it failed).
    int ExecInCancel(int Rptr, bool ForceExec);

private:
    void Show();
    void CancelClick(bool ask);

    TCheckInCancel FCancel;
    QLabel* RoomLabel;
    QLabel* TimeLabel;
    QLabel* MemberLabel;
    QLabel* BilledLabel;
    QTableWidget* BillGrid;
    QTableWidget* OrderGrid;
    QPushButton* CancelButton;
};
