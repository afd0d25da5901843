/*
 * Reads and writes the two hand-discount lines, turning the sign between screen and bill.
 */
#include "floor/settlement/WaribikiEntry.h"

#include "model/OpenBill.h"
#include "model/UriageDataModule.h"

THandDiscounts CurrentHandDiscounts(TUriageDataModule& uriage, int rptr)
{
    const TOpenBill bill = uriage.LoadBill(rptr);
    return {-bill.Price(ucRoomDiscount), -bill.Price(ucOrderDiscount)};
}

bool EnterHandDiscount(TUriageDataModule& uriage, int rptr, bool room, Currency amount, Currency present)
{
    if (amount == present) return false;
    // A discount of 500 becomes quantity 1 at -500, a surcharge of -200 quantity 1 at +200.
    uriage.AddUriageToMeisai(rptr, room ? ucRoomDiscount : ucOrderDiscount, amount == Currency() ? 0 : 1, -amount,
                             true);
    return true;
}
