#pragma once
// The table master ("テーブル情報設定"): the fixed description of every table pointer (0 to 127
// on the floor, 128 the front sale): its number and name, seats, class, the charge ranks of
// ordinary guests and members, lamp port, the five order printers and its cell on the floor.
// Rows are never added or removed: 削除（Del） resets a table to its first state (no number,
// no name, 5 seats, class 0, ranks 1, no printers, lamp port and cell equal to the pointer).
//
// 登録 refuses table number 0, a numbered table without a name, a cell outside this
// terminal's floor layout and a cell another numbered table has, and warns (and stores) when
// another table has the same number. Every save reloads the table presets here (the floor
// follows) and tells the other terminals (scRoomPreset).

#include "masters/MasterForm.h"

class TRoomInfoDataModule;
class TRoomPresetDataModule;

class TRoomPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TRoomPresetForm(TDatabase& db, TRoomPresetDataModule& presets, TRoomInfoDataModule& rooms,
                    TSocketDataModule* sockets, QWidget* parent = nullptr);

protected:
    void OpenLists() override;
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void DeleteRow() override;
    bool RowDeletable() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SelectDisplayPointer();
    void ResetDisplayPointers();

    QLineEdit* RoomNumberEdit;
    TEditNumX* DisplayPointerEdit;
    QComboBox* ClassList;
    QComboBox* CommonRankList;
    QComboBox* MemberRankList;
    QPushButton* SpeedButton1;   // 表示位置を初期化
    QPushButton* SpeedButton3;   // 表示位置選択
};
