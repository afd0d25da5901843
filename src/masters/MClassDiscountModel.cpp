/*
 * Decides which inputs a discount method uses, and stores edited discounts in a working copy that
 * notes whether anything changed.
 */
#include "masters/MClassDiscountModel.h"

TDiscountFields DiscountFields(int method)
{
    switch (method) {
    case dcmFixedPrice: return {.Amount = true};
    case dcmRoomRate:
    case dcmOrderRate:
    case dcmTotalRate:
    case dcmDrinkRate:
    case dcmFoodRate: return {.Rate = true, .Rounding = true};
    case dcmTimeRange: return {.Time = true};
    default: return {};
    }
}

void TMClassDiscountModel::Store(int memberClass, const TDiscountPreset& entry)
{
    TDiscountPreset d = entry;
    // The limit is carried over from the copy, so an entry differing only there counts as
    // unchanged.
    d.Limit = FCopy.MemberClassDiscount[memberClass].Limit;
    if (d == FCopy.MemberClassDiscount[memberClass]) return;
    FCopy.MemberClassDiscount[memberClass] = d;
    FModified = true;
}
