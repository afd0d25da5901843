#pragma once
// The member-class discounts of one charge mode as their screen ("会員区分割引設定") edits them,
// apart from any window: the working copy of the mode, the fields each discount method
// enables, and the storing of one class's discount (its Limit kept). Nothing is written to the
// database here: the charge settings grid saves the mode.

#include "model/ChargePreset.h"

// The fields a discount method enables.
struct TDiscountFields {
    bool Amount = false;
    bool Rate = false;
    bool Rounding = false;      // rounding unit and rounding
    bool Time = false;
};
TDiscountFields DiscountFields(int method);

// The methods the screen offers: the first eight ("金額入力" cannot be chosen here).
constexpr int MemberDiscountMethodCount = dcmPriceEntry;

class TMClassDiscountModel {
public:
    TMClassDiscountModel(int mode, const TChargePreset& preset) : FMode(mode), FCopy(preset) {}

    int Mode() const { return FMode; }
    const TChargePreset& WorkingCopy() const { return FCopy; }
    // Something was stored: the grid has edits to save.
    bool Modified() const { return FModified; }
    const TDiscountPreset& Discount(int memberClass) const { return FCopy.MemberClassDiscount[memberClass]; }
    // "登録": method, amount, time, rate, rounding unit and rounding into the class's entry.
    void Store(int memberClass, const TDiscountPreset& entry);

private:
    int FMode;
    TChargePreset FCopy;
    bool FModified = false;
};
