/*
 * Fills the tables in TMainScreenServices with lambdas that open the master screens.
 * RegisterMasterScreens sets the settings menu and the general masters, then hands the charge and
 * stock screens to two helpers. A lambda builds its form on the stack when called and runs
 * Execute, so a form lives for one opening and starts afresh the next time. Mostly the modules are
 * looked up once, at registration, and captured as pointers or references, so they must outlive
 * the tables that hold the lambdas.
 */
#include "masters/MasterScreens.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "masters/AdvanceChargePresetForm.h"
#include "masters/AuthorityPresetForm.h"
#include "masters/ChargePresetForm.h"
#include "masters/ClassPresetMenuForm.h"
#include "masters/JissekiShuukeiPresetForm.h"
#include "masters/KinkenPresetForm.h"
#include "masters/LoungePresetForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/MenuLossEntryForm.h"
#include "masters/PasswordPresetForm.h"
#include "masters/PointPresetForm.h"
#include "masters/RoomPresetForm.h"
#include "masters/SettingMenuForm.h"
#include "masters/StockControlMenuForm.h"
#include "masters/ShojiPresetForm.h"
#include "masters/SystemPresetForm.h"
#include "masters/TaxPresetForm.h"
#include "masters/TicketPresetForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/StockControlDataModule.h"

namespace {

// The charges, vouchers, points, tickets, tax and the small money items of the settings menu.
void RegisterPresetScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The lambdas below capture this reference by reference, which binds them to the database
    // itself and not to the local name, so they stay valid after this function returns.
    TDatabase& db = modules.Database();
    // Not part of the conditions below: without a socket module the screens are still registered
    // and their forms receive a null pointer.
    TSocketDataModule* sockets = modules.Find<TSocketDataModule>();
    TChargePresetDataModule* charges = modules.Find<TChargePresetDataModule>();
    TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>();
    TMemberDataModule* members = modules.Find<TMemberDataModule>();
    // All three are dereferenced when the screen opens, so one missing module leaves this entry
    // unset while the entries after it are still tried. The form gets members as a name lookup by
    // class number, not as a module.
    if (charges && settings && members)
        screens.SettingScreens[ssChargePreset] = [charges, settings, members, sockets](QWidget* owner) {
            TChargePresetForm form(*charges, *settings, sockets,
                                   [members](int c) { return members->GetMemberClassName(c); }, owner);
            return form.Execute();
        };
    if (TKinkenDataModule* kinken = modules.Find<TKinkenDataModule>())
        screens.SettingScreens[ssKinkenPreset] = [&db, kinken, sockets](QWidget* owner) {
            TKinkenPresetForm form(db, *kinken, sockets, owner);
            return form.Execute();
        };
    if (TPointDataModule* points = modules.Find<TPointDataModule>())
        screens.SettingScreens[ssPointPreset] = [&db, points, sockets](QWidget* owner) {
            TPointPresetForm form(db, *points, sockets, owner);
            return form.Execute();
        };
    if (TTicketDataModule* tickets = modules.Find<TTicketDataModule>())
        screens.SettingScreens[ssTicketPreset] = [tickets, sockets](QWidget* owner) {
            TTicketPresetForm form(*tickets, sockets, owner);
            return form.Execute();
        };
    if (TTaxDataModule* tax = modules.Find<TTaxDataModule>())
        screens.SettingScreens[ssTaxPreset] = [&db, tax, sockets](QWidget* owner) {
            TTaxPresetForm form(db, *tax, sockets, owner);
            return form.Execute();
        };
    // This screen and the next need nothing but the database, so they are registered whichever
    // modules came up.
    screens.SettingScreens[ssShojiPreset] = [&db](QWidget* owner) {
        TShojiPresetForm form(db, owner);
        return form.Execute();
    };
    screens.SettingScreens[ssAdvanceChargePreset] = [&db](QWidget* owner) {
        TAdvanceChargePresetForm form(db, owner);
        return form.Execute();
    };
}

// The stock control menu, when the stock module and what its lists aggregate with came up.
void RegisterStockScreens(TMainScreenServices& screens, TDataModules& modules)
{
    TStockControlDataModule* stock = modules.Find<TStockControlDataModule>();
    TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>();
    TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    TChargePresetDataModule* charges = modules.Find<TChargePresetDataModule>();
    // Stock is the one module both screens below cannot do without; the other three matter to the
    // menu alone and are tested after the loss entry is in place.
    if (!stock) return;
    // The loss entry of the operations menu; without the receipt queue it prints no slip.
    screens.OperationScreens[omMenuLoss] = [&db = modules.Database(), stock, receipts = modules.Find<TReceiptModule>(),
                                    host = modules.Find<TDeviceHost>()](QWidget* owner) {
        // The cut string is asked of the host when the form calls the lambda, not at registration.
        // With no device host a single newline takes its place.
        TMenuLossEntryForm form(db, *stock, receipts, [host] { return host ? host->PaperCutStr(0) : QStringLiteral("\n"); },
                                owner);
        // Unlike the setting screens, this lambda passes no result back to its caller.
        form.Execute();
    };
    // Returning here keeps the loss entry registered above; only the stock control menu is left
    // out.
    if (!settings || !presets || !charges) return;
    // GetClientNo is called once, here, and its result is reused for later openings of the menu.
    // The lambda captures the bundle by copy because this local is gone by the time the menu
    // opens.
    const TStockModules stockModules{modules.Database(), *stock, *settings, *presets, *charges, settings->GetClientNo()};
    screens.SettingScreens[ssStockControlMenu] = [stockModules](QWidget* owner) {
        TStockControlMenuForm menu(stockModules, owner);
        return menu.Execute();
    };
}

} // namespace

// Call it after the data modules exist: a module that appears later does not bring in a screen
// that was skipped here.
void RegisterMasterScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The lambda is stored in screens and also refers back to it, so the menu works on the tables
    // as they stand when it opens, later registrations included. A copy of screens would still
    // open the menu over the original. The room module is looked up at each opening, and without
    // it the menu gets a null events pointer.
    screens.SettingMenu = [&screens, &modules](QWidget* owner) {
        TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
        TSettingMenuForm menu(screens, modules.Terminal().TerminalMode, rooms ? &rooms->Events() : nullptr, owner);
        return menu.Execute();
    };

    // A screen whose modules did not come up stays unregistered.
    TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    // The form takes both modules by reference, so neither may be null; the socket module is
    // passed as a pointer and may be.
    if (presets && rooms)
        screens.SettingScreens[ssRoomPreset] = [&db = modules.Database(), presets, rooms,
                                                sockets = modules.Find<TSocketDataModule>()](QWidget* owner) {
            TRoomPresetForm form(db, *presets, *rooms, sockets, owner);
            return form.Execute();
        };
    // These lookups only decide whether the menu is offered. Their results are not kept, as the
    // menu receives modules as a whole.
    if (modules.Find<TChargePresetDataModule>() && modules.Find<TMenuItemDataModule>()
        && modules.Find<TUriageDataModule>())
        screens.SettingScreens[ssClassPresetMenu] = [&modules, &screens](QWidget* owner) {
            // The web reporting registers later: looked up when the kinds are posted.
            TClassPresetMenuForm menu(modules, owner, [&screens] {
                // Tested at the moment of the call, so a function set after registration is used,
                // and one still unset is skipped.
                if (screens.ServerApiSetSuitouOutKind) screens.ServerApiSetSuitouOutKind();
            });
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
    // Needs presets alone, so this screen can be present where the room screen above, which also
    // needs rooms, is not.
    if (presets)
        screens.SettingScreens[ssLoungePreset] = [presets](QWidget* owner) {
            TLoungePresetForm form(*presets, owner);
            return form.Execute();
        };

    // Both helpers run before the return below, so a missing settings module does not stop them;
    // they test for it themselves where they need it.
    RegisterPresetScreens(screens, modules);
    RegisterStockScreens(screens, modules);

    TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>();
    // From here on the screens dereference settings, so nothing after this line may be registered
    // without it.
    if (!settings) return;
    screens.SettingScreens[ssJissekiShuukeiPreset] = [settings](QWidget* owner) {
        TJissekiShuukeiPresetForm form(*settings, owner);
        return form.Execute();
    };
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    TPointDataModule* points = modules.Find<TPointDataModule>();
    if (reigai && points)
        screens.SettingScreens[ssSystemPreset] = [&screens, &modules, settings, reigai, points](QWidget* owner) {
            // Two kinds of lookup meet here: settings, reigai and points are fixed at
            // registration, while the socket module and the terminal services are fetched at each
            // opening. The form also gets screens by way of the captured reference, so it too must
            // outlive this lambda.
            TSystemPresetForm form({*settings, *reigai, *points, modules.Find<TSocketDataModule>()},
                                   StandardTerminalServices(DataBaseModule()), screens, owner);
            return form.Execute();
        };
}
