// The hand discount: on the seat charge or on food and drink, a surcharge as a negative
// amount, unchanged amounts writing nothing.
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "floor/settlement/WaribikiEntry.h"
#include "floor/settlement/WaribikiEntryForm.h"

using namespace Qt::StringLiterals;

namespace {

class HandDiscountTest : public TPaymentDialogFixture {};

// The seat-charge discount typed on the pad and entered: line 62 of −1000, handed back.
TEST_F(HandDiscountTest, SeatChargeDiscountOnThePad)
{
    THandDiscounts d = CurrentHandDiscounts(Uriage(), 0);
    TWaribikiEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecWaribikiEntry(0, d.Room, d.Order); },
                                  {[&](QWidget* w) { Pad(w, {u"１"_s, u"０"_s, u"00"_s, u"Enter"_s}); }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(d.Room, Currency(1000));
    EXPECT_EQ(Lines(0), QStringList{u"62:1:-1000"_s});
}

// F2 loads the food-and-drink discount; a minus pressed on 0 goes onto the next digit: a
// surcharge of 500 is a positive line 63.
TEST_F(HandDiscountTest, SurchargeOnFoodAndDrink)
{
    Data().Charge(0, ucOrderDiscount, 1, -300);
    THandDiscounts d = CurrentHandDiscounts(Uriage(), 0);
    EXPECT_EQ(d.Order, Currency(300));
    TWaribikiEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecWaribikiEntry(0, d.Room, d.Order); },
                                  {[&](QWidget* w) {
                                      QTest::keyClick(w, Qt::Key_F2);
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(300));
                                      Pad(w, {u"AC"_s});
                                      Click(w, u"MinusButton"_s);
                                      Pad(w, {u"５"_s, u"00"_s, u"Enter"_s});
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(d.Order, Currency(-500));
    EXPECT_EQ(Lines(0), QStringList{u"63:1:500"_s});
}

// The discount as it was: nothing written and no recalculation asked (mrCancel); 0 removes.
TEST_F(HandDiscountTest, UnchangedWritesNothingAndZeroRemoves)
{
    Data().Charge(0, ucRoomDiscount, 1, -800);
    EXPECT_FALSE(EnterHandDiscount(Uriage(), 0, true, Currency(800), Currency(800)));
    EXPECT_EQ(Lines(0), QStringList{u"62:1:-800"_s});
    THandDiscounts d = CurrentHandDiscounts(Uriage(), 0);
    TWaribikiEntryForm form(Modules());
    EXPECT_EQ(DriveModal([&] { return form.ExecWaribikiEntry(0, d.Room, d.Order); },
                         {[&](QWidget* w) { Pad(w, {u"Enter"_s}); }}),
              mrCancel);
    EXPECT_TRUE(EnterHandDiscount(Uriage(), 0, true, Currency(), Currency(800)));
    EXPECT_TRUE(Lines(0).isEmpty());
}

} // namespace
