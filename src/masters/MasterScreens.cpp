#include "masters/MasterScreens.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "masters/AuthorityPresetForm.h"
#include "masters/ClassPresetMenuForm.h"
#include "masters/JissekiShuukeiPresetForm.h"
#include "masters/LoungePresetForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/PasswordPresetForm.h"
#include "masters/RoomPresetForm.h"
#include "masters/SettingMenuForm.h"
#include "masters/SystemPresetForm.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"

void RegisterMasterScreens(TMainScreenServices& screens, TDataModules& modules)
{
    screens.SettingMenu = [&screens, &modules](QWidget* owner) {
        TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
        TSettingMenuForm menu(screens, modules.Terminal().TerminalMode, rooms ? &rooms->Events() : nullptr, owner);
        return menu.Execute();
    };

    // A screen whose modules did not come up stays unregistered.
    TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (presets && rooms)
        screens.SettingScreens[ssRoomPreset] = [&db = modules.Database(), presets, rooms,
                                                sockets = modules.Find<TSocketDataModule>()](QWidget* owner) {
            TRoomPresetForm form(db, *presets, *rooms, sockets, owner);
            return form.Execute();
        };
    if (modules.Find<TChargePresetDataModule>() && modules.Find<TMenuItemDataModule>()
        && modules.Find<TUriageDataModule>())
        screens.SettingScreens[ssClassPresetMenu] = [&modules](QWidget* owner) {
            TClassPresetMenuForm menu(modules, owner);
            return menu.Execute();
        };
    screens.SettingScreens[ssAuthorityPreset] = [&db = modules.Database()](QWidget* owner) {
        TAuthorityPresetForm form(db, owner);
        return form.Execute();
    };
    screens.SettingScreens[ssPasswordPreset] = [&db = modules.Database()](QWidget* owner) {
        TPasswordPresetForm form(db, owner);
        return form.Execute();
    };
    if (TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>())
        screens.SettingScreens[ssMenuItemPreset] = [menu, sockets = modules.Find<TSocketDataModule>()](QWidget* owner) {
            TMenuItemPresetForm form(*menu, sockets, owner);
            return form.Execute();
        };
    if (presets)
        screens.SettingScreens[ssLoungePreset] = [presets](QWidget* owner) {
            TLoungePresetForm form(*presets, owner);
            return form.Execute();
        };

    TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>();
    if (!settings) return;
    screens.SettingScreens[ssJissekiShuukeiPreset] = [settings](QWidget* owner) {
        TJissekiShuukeiPresetForm form(*settings, owner);
        return form.Execute();
    };
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    TPointDataModule* points = modules.Find<TPointDataModule>();
    if (reigai && points)
        screens.SettingScreens[ssSystemPreset] = [&screens, &modules, settings, reigai, points](QWidget* owner) {
            TSystemPresetForm form({*settings, *reigai, *points, modules.Find<TSocketDataModule>()},
                                   StandardTerminalServices(DataBaseModule()), screens, owner);
            return form.Execute();
        };
}
