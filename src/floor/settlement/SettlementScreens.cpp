#include "floor/settlement/SettlementScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "floor/settlement/MaeukeEntryForm.h"
#include "floor/settlement/TicketEntryForm.h"

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The dialogs the settlement screen opens it creates itself; these entries serve the
    // screens of the floor below.
    screens.TicketEntry = [&modules](QWidget* owner, int rptr) {
        return TTicketEntryForm(modules, owner).ExecTicketEntry(rptr);
    };
    screens.MaeukeEntry = [&modules](QWidget* owner, int rptr, int servicePattern, const Currency& extendCharge) {
        return TMaeukeEntryForm(modules, owner).ExecMaeukeEntry(rptr, servicePattern, extendCharge);
    };
}
