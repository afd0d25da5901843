// The point discount: points at the member class's rate, refused over the balance or over the
// bill with nothing written, 0 points taking the discount away.
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/settlement/PointDiscountEntry.h"
#include "floor/settlement/PointDiscountEntryForm.h"
#include "model/PointDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

class PointDiscountEntryTest : public TPaymentDialogFixture {
protected:
    // Class 2: a point is worth 10 yen.
    void BeforeModules() override
    {
        TPaymentDialogFixture::BeforeModules();
        Data().PointPreset({.MemberClass = 2, .DiscountRate = 10});
    }
};

struct TPointCase {
    const char* Name;
    int Points;
    QString Refused;
    QStringList LinesAfter;
};
class PointDiscountCaseTest : public PointDiscountEntryTest, public ::testing::WithParamInterface<TPointCase> {};

// A balance of 300 points on a bill of 2500 before tax, 50 points used already.
TEST_P(PointDiscountCaseTest, WritesTheDiscountWithinBalanceAndBill)
{
    const TPointCase& c = GetParam();
    Data().Charge(0, PointDiscountUriageCode, 1, -500);
    TPointDiscountEntry entry(Uriage(), Modules().Points(), 0, 300, 2, Currency(2500));
    EXPECT_EQ(entry.PresentPoints(), 50);
    EXPECT_EQ(entry.Enter(c.Points), c.Refused);
    EXPECT_EQ(Lines(0), c.LinesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointDiscountCaseTest,
    ::testing::Values(TPointCase{"WithinBoth", 200, {}, {u"90:1:-2000"_s}},
                      TPointCase{"TheWholeBill", 250, {}, {u"90:1:-2500"_s}},
                      TPointCase{"OverTheBalance", 301, u"使用ポイントがポイント残高を超えています。"_s,
                                 {u"90:1:-500"_s}},
                      // 260 points are in the balance but worth more than the bill.
                      TPointCase{"OverTheBill", 260, u"割引金額が請求額を超えています。"_s, {u"90:1:-500"_s}},
                      TPointCase{"ZeroPointsTakeTheDiscountAway", 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Staff type the points, see the discount, and are stopped at the balance; then 120 points go.
TEST_F(PointDiscountEntryTest, StaffUsePointsUpToTheBalance)
{
    TPromptsInstalled prompts;
    TPointDiscountEntryForm form(Modules());
    DriveModal([&] { form.ExecPointDiscount(0, 150, 2, Currency(5000)); },
               {[&](QWidget* w) {
                   Pad(w, {u"２"_s, u"０"_s, u"０"_s});
                   EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(2000));
                   Click(w, u"ExecButton"_s);
                   EXPECT_TRUE(w->isVisible());
                   EXPECT_TRUE(Lines(0).isEmpty());
                   Pad(w, {u"AC"_s, u"１"_s, u"２"_s, u"０"_s});
                   GrabIfAsked(w, u"point-discount.png"_s);
                   Pad(w, {u"Enter"_s, u"Enter"_s});
               }});
    EXPECT_EQ(PromptTexts(prompts), QStringList{u"使用ポイントがポイント残高を超えています。"_s});
    EXPECT_EQ(Lines(0), QStringList{u"90:1:-1200"_s});
}

// A discount line another terminal holds cannot be written: the message with the database's
// text, the dialog closes and the line stays as it was.
TEST_F(PointDiscountEntryTest, AFailedWriteIsShownAndChangesNothing)
{
    Data().Charge(0, PointDiscountUriageCode, 1, -500);
    TDatabase other;
    other.Attach(DatabasePath());
    TPromptsInstalled prompts;
    {
        TTransactionScope hold(other);
        TQuery q(hold.Transaction(), u"UPDATE \"MeisaiCharge\" SET \"Price\" = -600 WHERE \"Rptr\" = 0 "
                                     "AND \"UriageCode\" = 90"_s);
        q.Execute();
        TPointDiscountEntryForm form(Modules());
        DriveModal([&] { form.ExecPointDiscount(0, 300, 2, Currency(5000)); },
                   {[&](QWidget* w) {
                       Pad(w, {u"AC"_s, u"１"_s, u"０"_s, u"０"_s});
                       Click(w, u"ExecButton"_s);
                   }});
        hold.Rollback();
    }
    other.Detach();
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Kind, TPromptKind::Error);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"ポイント割引額の登録で問題が発生しました\r"_s));
    EXPECT_EQ(Lines(0), QStringList{u"90:1:-500"_s});
}

} // namespace
