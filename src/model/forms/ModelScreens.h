#pragma once
// The model's screens in the screen registry: the charge-mode calendar and the store
// information of the settings menu, and the business-day question of the staff's first
// clock-in. The model lies below the set of data modules, so the start-up hands this
// function the modules the screens use.

class TCalendarPreset;
class TChargePresetDataModule;
class TSocketDataModule;
class TTenpoInfo;
struct TMainScreenServices;

void RegisterModelScreens(TMainScreenServices& screens, TCalendarPreset& calendar,
                          const TChargePresetDataModule& charges, TTenpoInfo& tenpo, TSocketDataModule* sockets);
