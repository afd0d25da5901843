// The advance during a stay: added to the table's advance of its class, the card fee of the
// extension's proposal with it, the proposal itself, and clearing every advance.
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "floor/settlement/MaeukeEntry.h"
#include "floor/settlement/MaeukeEntryForm.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

class MaeukeEntryTest : public TPaymentDialogFixture {
protected:
    void AfterModules() override
    {
        TPaymentDialogFixture::AfterModules();
        SystemPreset.CardFeeRate = 5;
        SystemPreset.CashDiscountRate[1] = 10;
    }
    void Items()
    {
        Data()
            .Row(u"AdvanceCharge"_s, {{u"Code"_s, 1}, {u"Name"_s, u"一万円"_s}, {u"Kingaku"_s, 10000}}, {u"Code"_s})
            .Row(u"AdvanceCharge"_s, {{u"Code"_s, 2}, {u"Name"_s, u"五千円"_s}, {u"Kingaku"_s, 5000}}, {u"Code"_s});
    }
};

// From the settlement screen in cash: nothing proposed, an item's button, Enter: added to
// the cash advance already paid.
TEST_F(MaeukeEntryTest, CashAdvanceAddsToTheAdvancePaid)
{
    Items();
    Data().Seisan(0, 800, 1, 3000);
    TMaeukeEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecMaeukeEntry(0); },
                                  {[&](QWidget* w) {
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency());
                                      EXPECT_EQ(Child<QComboBox>(w, u"ClassComboBox"_s)->currentText(), u"現金"_s);
                                      EXPECT_FALSE(Child<QWidget>(w, u"PresetButton3"_s)->isVisible());
                                      GrabIfAsked(w, u"maeuke-entry.png"_s);
                                      Click(w, u"PresetButton1"_s);
                                      Pad(w, {u"Enter"_s});
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"800:2:13000"_s});
    EXPECT_TRUE(Lines(0).isEmpty());
}

// Enter on 0 writes nothing and still ends with mrOk.
TEST_F(MaeukeEntryTest, EnterOnZeroWritesNothing)
{
    TMaeukeEntryForm form(Modules());
    EXPECT_EQ(DriveModal([&] { return form.ExecMaeukeEntry(0); }, {[&](QWidget* w) { Pad(w, {u"Enter"_s}); }}), mrOk);
    EXPECT_TRUE(Payments(0).isEmpty());
}

// From the extension, 10000 more at pattern 0 (no service charge, tax 10 % on the seat charge
// and the fee): cash gets the cash discount of 10 %, a card its fee of 5 %, which is booked too.
TEST_F(MaeukeEntryTest, TheExtensionProposesWhatItCostsByClass)
{
    Data().UriageClass(0, u"テーブル料"_s, tfExclusive).UriageClass(200, u"現金割引"_s, tfExclusive);
    ReloadMasters();
    Tax().LoadClassFlags();
    TMaeukeEntry advance(Db(), Uriage(), Tax(), 0, 0, Currency(10000));
    // 10000 − 1000 discount + tax 900
    EXPECT_EQ(advance.Estimate(800).Amount, Currency(9900));
    // 10000 + 500 fee + tax 1050
    EXPECT_EQ(advance.Estimate(101).Amount, Currency(11550));

    TMaeukeEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecMaeukeEntry(0, 0, Currency(10000)); },
                                  {[&](QWidget* w) {
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(9900));
                                      auto* classes = Child<QComboBox>(w, u"ClassComboBox"_s);
                                      classes->setCurrentIndex(classes->findData(101));
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(11550));
                                      Pad(w, {u"Enter"_s});
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:11550"_s});
    EXPECT_EQ(Lines(0), QStringList{u"54:1:500"_s});
}

// "完全クリア" asks first; "はい" removes the advance of every class and the card fee.
TEST_F(MaeukeEntryTest, ClearAllRemovesEveryAdvanceAfterAsking)
{
    Data().Seisan(0, 800, 1, 5000).Seisan(0, 102, 1, 8400).Seisan(0, 0, 1, 100).Charge(0, ucCardFee, 1, 400);
    TPromptsInstalled prompts;
    prompts->Answers = {idNo, idYes};
    TMaeukeEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecMaeukeEntry(0); },
                                  {[&](QWidget* w) {
                                      Click(w, u"ClearAllButton"_s);
                                      EXPECT_EQ(Payments(0).size(), 3);
                                      Click(w, u"ClearAllButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"入力された前受金を全てクリアします\rよろしいですか？"_s);
    EXPECT_EQ(Payments(0), QStringList{u"0:1:100"_s});
    EXPECT_TRUE(Lines(0).isEmpty());
}

} // namespace
