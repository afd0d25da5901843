#pragma once
// "席替え処理": the number of the table the party moves to. The rules live in TRoomChange.
//
//     if (TRoomChangeForm(modules, this).ExecRoomChange(rptr) == 1) ...   // moved

#include "floor/RoomChange.h"
#include "floor/TableChangeDialog.h"

class TEditNumX;
class QLabel;

class TRoomChangeForm : public TTableChangeDialog {
    Q_OBJECT
public:
    TRoomChangeForm(TDataModules& modules, QWidget* parent = nullptr);

    // 1 when the party was moved.
    int ExecRoomChange(int Rptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void NumberEntered();

    TDataModules& FModules;
    TRoomChange FMove;
    int OldRptr = 0;

    QLabel* TitleLabel;
    TEditNumX* NumberEdit;
};
