#pragma once
// "設定メニュー": the numbered menu from which every master and settings screen of the store
// is reached (buttons 1 to 22, TSettingScreen). Each button opens the screen that its library
// registered in the screen registry; a button whose screen is not registered stays disabled,
// and on an order-entry terminal or a pantry only "システム制御項目設定" can be chosen. The
// menu checks no access level itself: every screen it opens checks its own each time.
//
//     TSettingMenuForm menu(MainScreenServices(), modules.Terminal().TerminalMode, &events, owner);
//     if (menu.Execute() == mrDataClear) …   // the database was restored: the program ends

#include "app/forms/MenuBaseForm.h"

class TFloorEvents;
struct TMainScreenServices;

class TSettingMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    // floor, when given, hears that the cast names must be read again after the menu item
    // master.
    TSettingMenuForm(const TMainScreenServices& screens, quint8 terminalMode, TFloorEvents* floor,
                     QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Open(int n);
    void ApplyEnablingRules();

    const TMainScreenServices& FScreens;
    quint8 FTerminalMode;
    TFloorEvents* FFloor;
    bool FRulesApplied = false;
};
