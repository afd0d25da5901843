#include "masters/MasterScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "masters/ClassPresetMenuForm.h"
#include "masters/RoomPresetForm.h"

void RegisterMasterScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // A screen whose modules did not come up stays unregistered.
    TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (presets && rooms)
        screens.RoomPresetForm = [&db = modules.Database(), presets, rooms,
                                  sockets = modules.Find<TSocketDataModule>()](QWidget* owner) {
            TRoomPresetForm form(db, *presets, *rooms, sockets, owner);
            form.Execute();
        };
    if (modules.Find<TChargePresetDataModule>() && modules.Find<TMenuItemDataModule>()
        && modules.Find<TUriageDataModule>())
        screens.ClassPresetMenuForm = [&modules](QWidget* owner) {
            TClassPresetMenuForm menu(modules, owner);
            menu.Execute();
        };
}
