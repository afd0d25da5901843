#include "floor/settlement/SettlementScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "floor/settlement/CheckOutForm.h"

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The one settlement screen serves the floor tables, the front-sale loop (pointer 128) and
    // the lounge tables alike: every caller reaches it through this entry.
    screens.CheckOut = [&modules](QWidget* owner, int rptr) {
        TCheckOutForm form(modules, owner);
        return form.ExecCheckOut(rptr);
    };
}
