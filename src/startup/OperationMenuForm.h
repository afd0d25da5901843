#pragma once
// "業務メニュー": the day's back-room operations. Each button opens a screen of another
// subsystem (disabled until that subsystem has registered it); which buttons may be used
// depends on the terminal mode, the role and the option loNoReceipt. "業務終了" asks the floor
// screen to close.

#include "app/forms/MenuBaseForm.h"

class TRoomInfoDataModule;

class TOperationMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    // floorScreen receives the close request of "業務終了"; the tables of rooms up to
    // lastRoomIndex are the floor.
    TOperationMenuForm(QWidget* floorScreen, const TRoomInfoDataModule& rooms, int lastRoomIndex);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OpenScreen(int n);
    void Hibarai();
    void Settings();
    void EndOfBusiness();
    void ApplyEnablingRules();

    QWidget* FFloorScreen;
    const TRoomInfoDataModule& FRooms;
    int FLastRoomIndex;
    bool FRulesApplied = false;
};
