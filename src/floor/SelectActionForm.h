#pragma once
// The per-table menu ("テーブル ５"): 24 buttons in two columns, enabled once at opening by the
// table's condition, its check-out call, the terminal mode and role (TableActions.h) and by
// whether the screen a button opens is registered yet. A button runs its action and closes
// the menu; "もどる" and Esc close it with Cancel.
//
//     TSelectActionForm menu(modules.Rooms(), modules.Uriage(), modules.RoomPresets(), modules.Database(),
//                            modules.Terminal().TerminalMode, owner);
//     menu.Execute(rptr, tile);

#include "app/forms/BaseForm.h"
#include "floor/TableActions.h"
#include "model/RoomInfo.h"

#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class TDatabase;
class TRoomForm;
class TRoomInfoDataModule;
class TRoomPresetDataModule;
class TUriageDataModule;

class TSelectActionForm : public TBaseForm {
    Q_OBJECT
public:
    TSelectActionForm(TRoomInfoDataModule& rooms, TUriageDataModule& uriage, const TRoomPresetDataModule& presets,
                      TDatabase& db, quint8 terminalMode, QWidget* parent = nullptr);

    // Shows the menu for the table; tile (may be null) is the tile whose party the move drags.
    void Execute(int rptr, TRoomForm* tile);

    QPushButton* Button(TTableAction action) const { return FButtons.at(size_t(action)); }

protected:
    void FitToScreen() override;

private:
    void Run(TTableAction action);
    void OrderEntry();
    // The warning before actions that upset the table charge, where the settings ask for it.
    static void ChangeWarning();

    TRoomInfoDataModule& FRooms;
    TUriageDataModule& FUriage;
    const TRoomPresetDataModule& FPresets;
    TDatabase& FDb;
    const quint8 FTerminalMode;
    int SelectRoomPointer = -1;
    TRoomInfo RoomInfo;
    QPointer<TRoomForm> FTile;
    bool FMoveAfterClose = false;
    QLabel* TitleLabel;
    std::array<QPushButton*, TableActionCount> FButtons{};
};
