#include "floor/FloorScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "floor/ActionPanelForm.h"
#include "floor/RoomForm.h"
#include "floor/SelectActionForm.h"

void RegisterFloorScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // Each screen takes the modules it uses from the set (docs/architecture.md, "How to add a
    // screen"); the screens it opens in turn come from the registry.
    screens.SelectAction = [&modules](QWidget* owner, int rptr, QWidget* tile) {
        TSelectActionForm menu(modules.Rooms(), modules.Uriage(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        menu.Execute(rptr, qobject_cast<TRoomForm*>(tile));
    };
    screens.ActionPanel = [&modules](QWidget* owner, TEntryStatus status) {
        TActionPanelForm panel(modules.Rooms(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        panel.DoSubAction(status);
    };
}
