// The bill being settled: its figures (remaining, split, change, the "精算" enable), the
// customer display's texts, and on a real table the registration fee, the no-change vouchers
// clipped to the bill, the receivable and the bill print's wait.

#include "SettlementFixture.h"

#include "floor/settlement/BillFigures.h"

using namespace Qt::StringLiterals;

namespace {

TEST(BillFiguresTest, RemainingSplitChangeAndTheEnable)
{
    struct Case {
        const char* why;
        TBillFigures f;
        int remaining, split, remainder, change;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"cash with change", {.Billed = 12000, .Persons = 2, .Cash = 20000}, 12000, 6000, 0, 8000, true},
        {"cash short", {.Billed = 10001, .Persons = 3, .Cash = 5000}, 10001, 3333, 2, -5001, false},
        {"exact cash", {.Billed = 10001, .Persons = 3, .Cash = 10001}, 10001, 3333, 2, 0, true},
        {"an advance above the bill, no cash", {.Billed = 8000, .Paid = 10000, .Persons = 1}, -2000, 8000, 0, 2000, true},
        {"no persons", {.Billed = 9000, .Persons = 0}, 9000, 0, 0, -9000, false},
        // The advanced money is owed too; the no-change vouchers are not split.
        {"advanced money and vouchers", {.Billed = 7000, .Tatekae = 3000, .Paid = 7000, .Kinken = 7000, .Persons = 2,
                                         .Cash = 3000}, 3000, 1500, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.f.Remaining(), Currency(c.remaining));
        EXPECT_EQ(c.f.SplitPerPerson(), Currency(c.split));
        EXPECT_EQ(c.f.SplitRemainder(), Currency(c.remainder));
        EXPECT_EQ(c.f.Change(), Currency(c.change));
        EXPECT_EQ(c.f.CanCommit(), c.enabled);
    }
}

TEST(BillFiguresTest, CustomerDisplayTexts)
{
    // 4 + 4 + 12 (the floor) or 6 + 4 + 9 (front and lounge) columns, then the amount.
    EXPECT_EQ(BillDisplayText(0, 1, 12000), u"ﾙｰﾑ 1   "_s + QString(12, u' ') + u"ｾｲｷｭｳ ｷﾝｶﾞｸ  ¥12,000"_s);
    EXPECT_EQ(BillDisplayText(128, 0, 800), u"ﾃｰﾌﾞﾙ  0   "_s + QString(9, u' ') + u"ｾｲｷｭｳ ｷﾝｶﾞｸ     ¥800"_s);
    EXPECT_EQ(BillDisplayText(1003, 4, -2000), u"ﾃｰﾌﾞﾙ  4   "_s + QString(9, u' ') + u"ｾｲｷｭｳ ｷﾝｶﾞｸ  -¥2,000"_s);
    EXPECT_EQ(ChangeDisplayText(20000, 8000), u"ｵｱｽﾞｶﾘ  ¥20,000        ｵﾂﾘ   ¥8,000"_s);
}

class BillTest : public TSettlementFixture {};

// No-change vouchers worth 10000 on a bill of 7000: the first such line gives up 3000 and
// 7000 count against the bill; shown again, the line is put back to its face value first and
// clipped once more, never twice.
TEST_F(BillTest, NoChangeVouchersAreClippedToTheBillOnce)
{
    Tax().TaxPreset = {0, fuOneYen, foRoundDown};
    CheckInTable(1, 0, 0);
    Uriage().AddMeisaiOrder(0, 100, 1, 0, QString());
    Uriage().AddMeisaiOrder(0, 200, 1, 0, QString());
    Uriage().AddSeisanToMeisai(0, 501, 2, 10000, true);
    Uriage().AddSeisanToMeisai(0, 502, 1, 10000, true);   // gives change: never clipped
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        TCheckOut co(Modules());
        co.Open(0);
        EXPECT_EQ(co.Figures().Billed, Currency(7000));   // 5000 seat, 800 beer, 1200 plate
        EXPECT_EQ(co.Figures().Kinken, Currency(7000));
        EXPECT_EQ(Payments(0), (QStringList{u"501:2:7000"_s, u"502:1:10000"_s}));
        EXPECT_EQ(co.Figures().Remaining(), Currency(-10000));
        EXPECT_EQ(co.Figures().SplitPerPerson(), Currency());
    }
}

// A member's registration fee: one line 40 at the class's fee however often the screen is
// shown; none once it is paid or when the class has none.
TEST_F(BillTest, RegistrationFeeLine)
{
    Data().MemberClass({.Code = 1, .Name = u"一般"_s, .AdmissionFee = 3000}).MemberClass({.Code = 2, .Name = u"無料"_s});
    CheckInTable(2, 12);
    struct Case {
        const char* why;
        int memberClass, paid;
        QString line;     // "" when there is none
    };
    for (const Case& c : {Case{"the class's fee", 1, 0, u"40:1:3000"_s}, Case{"shown again", 1, 0, u"40:1:3000"_s},
                          Case{"paid already", 1, 1, QString()}, Case{"a class without a fee", 2, 0, QString()}}) {
        SCOPED_TRACE(c.why);
        Data().Execute(u"UPDATE \"Member\" SET \"MemberClass\" = :P1, \"AdmissionFee\" = :P2 WHERE \"MemberNo\" = 12"_s,
                       {c.memberClass, c.paid});
        Data().Execute(u"UPDATE \"RoomInfo\" SET \"MemberClass\" = :P1 WHERE \"Rptr\" = 0"_s, {c.memberClass});
        Rooms().LoadRoomInfo(0);
        TCheckOut co(Modules());
        co.Open(0);
        const QStringList fee = Lines(0).filter(QRegularExpression(u"^40:"_s));
        EXPECT_EQ(fee, c.line.isEmpty() ? QStringList() : QStringList{c.line});
    }
}

// What the cash does not cover goes on account and comes off again; the figures follow.
TEST_F(BillTest, ReceivableTakesWhatTheCashLacks)
{
    CheckInTable(2);
    TCheckOut co(Modules());
    co.Open(0);
    // 2 x 5000 seat + 3000 nomination = 13000, 10 % tax: 14300.
    ASSERT_EQ(co.Figures().Billed, Currency(14300));
    co.SetCash(10000);
    EXPECT_FALSE(co.Figures().CanCommit());
    co.SetReceivable();
    EXPECT_EQ(co.Urikake(), Currency(4300));
    EXPECT_EQ(Payments(0), QStringList{u"200:1:4300"_s});
    EXPECT_EQ(co.Figures().Change(), Currency());
    EXPECT_TRUE(co.Figures().CanCommit());
    co.ClearReceivable();
    EXPECT_EQ(co.Urikake(), Currency());
    EXPECT_TRUE(Payments(0).isEmpty());
    EXPECT_EQ(co.Figures().Change(), Currency(-4300));
}

// Two bill prints within the wait print once; after five ticks the bill prints again. The
// charge-stop question comes with each print of a table still charging.
TEST_F(BillTest, BillPrintWaitsFiveSeconds)
{
    CheckInTable(2);
    TCheckOut co(Modules());
    co.Open(0);
    EXPECT_TRUE(co.PrintBill());
    EXPECT_FALSE(co.PrintBill());
    for (int s = 5; s > 0; --s) {
        EXPECT_EQ(co.BillWait(), s);
        co.TickBillWait();
    }
    Prompts->Answers = {idYes};
    EXPECT_TRUE(co.PrintBill());
    EXPECT_TRUE(Rooms().GetRoomChargeStop(0));
    EXPECT_TRUE(co.Info().ChargeStop);
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"このテーブルを課金停止にしますか？"_s));
    const QStringList lines = Printed(2);
    EXPECT_EQ(lines.filter(u"会計伝票"_s).size(), 2);
}

} // namespace
