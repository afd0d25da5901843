// The vouchers paid on a bill: a fixed face value times the quantity, a typed amount kept as
// typed (also through the settlement screen's repricing), and the dialog as staff use it.
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/settlement/KinkenEntry.h"
#include "floor/settlement/KinkenEntryForm.h"
#include "model/KinkenDataModule.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

class KinkenEntryTest : public TPaymentDialogFixture {
protected:
    void Vouchers()
    {
        Data()
            .Kinken({.Code = 3, .Name = u"商品券"_s, .Price = 5000, .Method = kmFixedPrice})
            .Kinken({.Code = 7, .Name = u"他社券"_s, .Method = kmPriceEntry});
        Modules().Kinken().LoadPreset();
        Modules().Kinken().CopyToSeisanClass();
    }
};

// 5000 × 2 is one line of 10000; a typed amount is what the line pays, whatever the quantity,
// and the repricing of the settlement screen leaves it so while it reprices the fixed kind.
TEST_F(KinkenEntryTest, FaceValueTimesQuantityAndTypedAmountsStay)
{
    Vouchers();
    TKinkenEntry entry(Modules().Kinken(), Uriage(), 0);
    EXPECT_EQ(entry.Enter(3, 2, {}), QString());
    EXPECT_EQ(entry.Enter(7, 2, Currency(3000)), QString());
    EXPECT_EQ(Payments(0), (QStringList{u"503:2:10000"_s, u"507:2:3000"_s}));
    EXPECT_EQ(entry.State(7).Amount, Currency(3000));
    EXPECT_EQ(entry.State(3).Amount, Currency(5000));

    Data().Execute(u"UPDATE \"MeisaiSeisan\" SET \"Price\" = 1 WHERE \"Rptr\" = 0 AND \"SeisanCode\" = 503"_s);
    Uriage().KinkenResetQuery(0);
    EXPECT_EQ(Payments(0), (QStringList{u"503:2:10000"_s, u"507:2:3000"_s}));

    // Typed without an amount: refused, nothing written; quantity 0 takes the line away.
    EXPECT_FALSE(entry.Enter(7, 1, {}).isEmpty());
    EXPECT_EQ(entry.Enter(3, 0, {}), QString());
    EXPECT_EQ(Payments(0), QStringList{u"507:2:3000"_s});
}

// Staff pick the voucher on its button, count two on the pad and press "入力".
TEST_F(KinkenEntryTest, StaffCountVouchersOnThePad)
{
    Vouchers();
    TKinkenEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecKinkenEntry(0); },
                                  {[&](QWidget* w) {
                                      Click(w, u"PresetButton1"_s);
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(5000));
                                      EXPECT_FALSE(Child<QWidget>(w, u"AmountEdit"_s)->isEnabled());
                                      Pad(w, {u"２"_s});
                                      Click(w, u"ExecButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"503:2:10000"_s});
}

// Without a voucher in use the dialog says so and ends at once.
TEST_F(KinkenEntryTest, NoVouchersSetUpClosesAtOnce)
{
    TPromptsInstalled prompts;
    TKinkenEntryForm form(Modules());
    EXPECT_EQ(DriveModal([&] { return form.ExecKinkenEntry(0); }, {}), mrCancel);
    EXPECT_EQ(PromptTexts(prompts), QStringList{u"金券が設定されていません。"_s});
}

} // namespace
