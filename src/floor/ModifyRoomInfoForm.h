#pragma once
// "データ変更": one staying table at a glance (times, guests, charge stop, member, the open
// bill brought up to date, the orders with their casts) and the changes of the running visit:
// "時間" (F2), "会員" (F4), "席替" (F5) and "料金ﾗﾝｸ" (F6). The first three close the screen
// once they changed something. What it shows comes from OpenRoomInfoSheet.
//
//     TModifyRoomInfoForm(modules, this).ExecModify(rptr);

#include "app/forms/BaseForm.h"
#include "floor/RoomInfoSheet.h"

#include <functional>

class QLabel;
class QTableWidget;

class TModifyRoomInfoForm : public TBaseForm {
    Q_OBJECT
public:
    TModifyRoomInfoForm(TDataModules& modules, QWidget* parent = nullptr);

    // Shows the table modally; the modal result.
    int ExecModify(int Rptr);

private:
    void ShowSheet();
    // Runs one change dialog with its button disabled; closes the screen on a change when
    // closeOnChange.
    void RunChange(QPushButton* button, const std::function<int()>& dialog, bool closeOnChange);

    TDataModules& FModules;
    int Rptr = 0;
    TRoomInfoSheet FSheet;

    QLabel* NumberCaption;
    QLabel* NumberLabel;
    QLabel* NameLabel;
    QLabel* InTimeLabel;
    QLabel* OutTimeLabel;
    QLabel* StayLabel;
    QLabel* PersonLabel;
    QLabel* StopCaption;
    QLabel* StopTimeLabel;
    QLabel* MemberNoLabel;
    QLabel* MemberNameLabel;
    QLabel* MemberClassLabel;
    QLabel* MemberAgeLabel;
    QLabel* MemberMemoLabel;
    QLabel* SeisanPointLabel;
    QLabel* RaitenPointLabel;
    QLabel* ChargeRankCaption;
    QLabel* ChargeRankLabel;
    QLabel* TotalLabel;
    QTableWidget* BillGrid;
    QTableWidget* OrderGrid;
    QPushButton* InTimeButton;
    QPushButton* MemberButton;
    QPushButton* MoveButton;
    QPushButton* RankButton;
};
