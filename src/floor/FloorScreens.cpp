#include "floor/FloorScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"

void RegisterFloorScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // No screen of the floor is built yet; each registers here as it comes, with the modules
    // it takes from the set (docs/architecture.md, "How to add a screen").
    Q_UNUSED(screens);
    Q_UNUSED(modules);
}
