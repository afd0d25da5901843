#pragma once
// The memo of a table ("<number> メモ"): read (Display) or written (Edit). While editing,
// "保存" appears with the first change and stores the text; "クリア" empties a memo that
// has a line (after asking); closing with unsaved changes asks whether to store them.
//
//     TRoomMemoForm memo(modules.Rooms(), modules.RoomPresets(), this);
//     memo.Edit(rptr);

#include "app/forms/BaseForm.h"

class QPlainTextEdit;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

class TRoomMemoForm : public TBaseForm {
    Q_OBJECT
public:
    TRoomMemoForm(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, QWidget* parent = nullptr);

    // Read-only view; returns the modal result.
    int Display(int rptr);
    // Editable; on mrOk the text has been stored as the table's memo.
    int Edit(int rptr);

    void done(int result) override;

protected:
    void FitToScreen() override;

private:
    void Open(int rptr);
    void MemoChange();
    void ClearButtonClick();
    // Stores the text; false (the failure shown) when it could not be stored.
    bool Save();

    TRoomInfoDataModule& FRooms;
    const TRoomPresetDataModule& FPresets;
    int FRptr = -1;
    QPlainTextEdit* Memo;
    QPushButton* SaveButton;
    QPushButton* ClearButton;
};
