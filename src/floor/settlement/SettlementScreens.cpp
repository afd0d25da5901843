#include "floor/settlement/SettlementScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules)
{
    (void)screens;
    (void)modules;
}
