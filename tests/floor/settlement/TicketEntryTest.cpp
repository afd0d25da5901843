// The discount tickets of a bill: the quantity of a ticket priced by the bill calculation, the
// typed amount of a "金額入力" ticket, the limit of a ticket, and the dialog as staff use it
// (from the settlement screen and through the registry, as the order entry opens it).
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/settlement/SettlementScreens.h"
#include "floor/settlement/TicketEntry.h"
#include "floor/settlement/TicketEntryForm.h"
#include "model/TicketDataModule.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class TicketEntryTest : public TPaymentDialogFixture {
protected:
    void Tickets()
    {
        Data()
            .Ticket({.Code = 1, .Name = u"千円券"_s, .Method = dcmFixedPrice, .Amount = 1000, .LimitQuantity = 0})
            .Ticket({.Code = 2, .Name = u"初回半額"_s, .Method = dcmRoomRate, .Rate = 50, .LimitQuantity = 1})
            .Ticket({.Code = 4, .Name = u"特別割引"_s, .Method = dcmPriceEntry, .LimitQuantity = 0});
        Modules().Tickets().LoadPreset();
    }
};

struct TTicketCase {
    const char* Name;
    int Code, Quantity, Amount;
    QString Refused;
    QStringList LinesAfter;
};
class TicketEntryCaseTest : public TicketEntryTest, public ::testing::WithParamInterface<TTicketCase> {};

TEST_P(TicketEntryCaseTest, WritesTheTicketLine)
{
    const TTicketCase& c = GetParam();
    Tickets();
    Data().Charge(0, 102, 1, 0).Charge(0, 104, 1, -700);
    TTicketEntry entry(Modules().Tickets(), Uriage(), 0);
    EXPECT_EQ(entry.Enter(c.Code, c.Quantity, Currency(c.Amount)), c.Refused);
    EXPECT_EQ(Lines(0), c.LinesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TicketEntryCaseTest,
    ::testing::Values(
        // The bill calculation prices it: the line holds only the quantity.
        TTicketCase{"PricedByTheBillHoldsTheQuantity", 1, 3, 0, {}, {u"101:3:0"_s, u"102:1:0"_s, u"104:1:-700"_s}},
        TTicketCase{"TypedAmountIsANegativePrice", 4, 1, 1500, {}, {u"102:1:0"_s, u"104:1:-1500"_s}},
        TTicketCase{"QuantityZeroRemovesTheLine", 2, 0, 0, {}, {u"104:1:-700"_s}},
        TTicketCase{"OverTheLimitIsRefused", 2, 2, 0, u"枚数が制限を越えています"_s, {u"102:1:0"_s, u"104:1:-700"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The kinds in use on their buttons and in the list; the line of a typed ticket shows its
// amount, the others none (disabled).
TEST_F(TicketEntryTest, ShowsEachTicketAsTheBillHoldsIt)
{
    Tickets();
    Data().Charge(0, 104, 1, -700);
    TTicketEntryForm form(Modules());
    DriveModal([&] { return form.ExecTicketEntry(0); },
               {[&](QWidget* w) {
                   EXPECT_EQ(Child<QPushButton>(w, u"PresetButton3"_s)->text(), u"特別割引"_s);
                   EXPECT_FALSE(Child<QPushButton>(w, u"PresetButton4"_s)->isVisible());
                   EXPECT_FALSE(Child<QLabel>(w, u"NoLabel4"_s)->isVisible());
                   EXPECT_FALSE(Child<QWidget>(w, u"AmountEdit"_s)->isEnabled());
                   QTest::keyClick(w, Qt::Key_F3);
                   GrabIfAsked(w, u"ticket-entry.png"_s);
                   EXPECT_EQ(Child<TEditNumX>(w, u"QuantityEdit"_s)->num(), 1);
                   EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(700));
                   EXPECT_TRUE(Child<QWidget>(w, u"AmountEdit"_s)->isEnabled());
                   // A change in the list shows the kind at once.
                   Child<QComboBox>(w, u"KindComboBox"_s)->setCurrentIndex(0);
                   EXPECT_EQ(Child<TEditNumX>(w, u"QuantityEdit"_s)->num(), 0);
                   EXPECT_FALSE(Child<QWidget>(w, u"AmountEdit"_s)->isEnabled());
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_EQ(Lines(0), QStringList{u"104:1:-700"_s});
}

// Two tickets of a kind allowed once: the message, the dialog stays, nothing written; one
// ticket then goes through.
TEST_F(TicketEntryTest, TheTicketLimitIsKeptOnTheScreen)
{
    Tickets();
    TPromptsInstalled prompts;
    TTicketEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecTicketEntry(0); },
                                  {[&](QWidget* w) {
                                      QTest::keyClick(w, Qt::Key_F2);
                                      Pad(w, {u"２"_s});
                                      Click(w, u"ExecButton"_s);
                                      EXPECT_TRUE(w->isVisible());
                                      EXPECT_TRUE(Lines(0).isEmpty());
                                      EXPECT_TRUE(Child<QWidget>(w, u"QuantityEdit"_s)->hasFocus());
                                      Pad(w, {u"Ｃ"_s, u"１"_s});
                                      Click(w, u"ExecButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(PromptTexts(prompts), QStringList{u"枚数が制限を越えています"_s});
    EXPECT_EQ(Lines(0), QStringList{u"102:1:0"_s});
}

// A typed ticket through the registry, as the order entry opens it: amount on the keyboard,
// Enter through the fields to "入力".
TEST_F(TicketEntryTest, TheOrderEntryOpensItThroughTheRegistry)
{
    Tickets();
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().TicketEntry);
    const int result = DriveModal([&] { return MainScreenServices().TicketEntry(nullptr, 0); },
                                  {[&](QWidget* w) {
                                      Click(w, u"PresetButton3"_s);
                                      QTest::keyClicks(Child<QWidget>(w, u"QuantityEdit"_s), u"1"_s);
                                      QTest::keyClick(Child<QWidget>(w, u"QuantityEdit"_s), Qt::Key_Return);
                                      QTest::keyClicks(Child<QWidget>(w, u"AmountEdit"_s), u"2500"_s);
                                      QTest::keyClick(Child<QWidget>(w, u"AmountEdit"_s), Qt::Key_Return);
                                      Pad(w, {u"Enter"_s});
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Lines(0), QStringList{u"104:1:-2500"_s});
}

// Without a ticket in use the dialog says so and ends at once.
TEST_F(TicketEntryTest, NoTicketsSetUpClosesAtOnce)
{
    TPromptsInstalled prompts;
    TTicketEntryForm form(Modules());
    EXPECT_EQ(DriveModal([&] { return form.ExecTicketEntry(0); }, {}), mrCancel);
    EXPECT_EQ(PromptTexts(prompts), QStringList{u"割引券が設定されていません。"_s});
}

} // namespace
