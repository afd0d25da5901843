#pragma once
// The keypad action panel: a bar over the floor screen's function bar that asks for a table
// number or a choice number for one action (TActionPanel holds the rules). Enter runs the
// action; F1 to F12 touch the buttons; Esc and "戻る" close.
//
//     TActionPanelForm panel(modules.Rooms(), modules.RoomPresets(), modules.Database(),
//                            modules.Terminal().TerminalMode, owner);
//     panel.DoSubAction(esExtend);

#include "app/MainScreenServices.h"
#include "app/forms/BaseForm.h"

#include <array>
#include <memory>

class QLabel;
class QToolButton;
class TActionPanel;
class TDatabase;
class TEditNumX;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

class TActionPanelForm : public TBaseForm {
    Q_OBJECT
public:
    TActionPanelForm(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, TDatabase& db,
                     quint8 terminalMode, QWidget* parent = nullptr);
    ~TActionPanelForm() override;

    // Shows the panel for status; mrOk, mrCancel or the result of the last screen it opened.
    int DoSubAction(TEntryStatus status);

protected:
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Answer(int result);
    void ButtonClick(int button);

    TRoomInfoDataModule& FRooms;
    const TRoomPresetDataModule& FPresets;
    TDatabase& FDb;
    const quint8 FTerminalMode;
    std::unique_ptr<TActionPanel> FPanel;
    QWidget* Back;   // the panel's blue, behind the rest
    QLabel* Label1;
    QLabel* Label2;
    TEditNumX* EditNumX1;
    std::array<QToolButton*, 12> FButtons{};
};
