#pragma once
// The hand discounts of a table's open bill, kept as positive amounts on screen and as
// negative sales lines: 62 "テーブル料割引" on the seat charge, 63 "飲食料割引" on food and
// drink. A negative amount is a surcharge.

#include "platform/Currency.h"

class TUriageDataModule;

constexpr int ucRoomDiscount = 62;
constexpr int ucOrderDiscount = 63;

struct THandDiscounts {
    Currency Room;
    Currency Order;
};

// The discounts the table's lines hold now (0 where there is no line).
THandDiscounts CurrentHandDiscounts(TUriageDataModule& uriage, int rptr);

// Writes the seat-charge (room) or the food-and-drink discount in one unit of work; 0
// removes the line. False, with nothing written, when amount is the present one.
bool EnterHandDiscount(TUriageDataModule& uriage, int rptr, bool room, Currency amount, Currency present);
