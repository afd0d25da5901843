// Points against a real database: what a bill earns by each rule, what a point-discount line
// stands for, the logs (two in one instant included) and the rank-up chain.
#include "SalesFixture.h"

using namespace Qt::StringLiterals;

namespace {

using PointTest = TSalesFixture;

struct TPointCase {
    const char* Name;
    int PointUnit;
    TTestPointPreset Preset;         // of class 1
    std::vector<std::pair<int, Currency>> Bill;   // class code, amount
    int Expected;
};

void PrintTo(const TPointCase& c, std::ostream* os) { *os << c.Name; }

class CalcPointTest : public PointTest, public ::testing::WithParamInterface<TPointCase> {};

TEST_P(CalcPointTest, EarnsByTheClassRule)
{
    const TPointCase& c = GetParam();
    UsePoints(c.PointUnit);
    TTestPointPreset preset = c.Preset;
    preset.MemberClass = 1;
    Data().PointPreset(preset);
    for (const auto& [code, amount] : c.Bill)
        Data().Charge(0, code, 1, amount);
    Points().LoadPointPreset();
    EXPECT_EQ(Points().CalcPoint(0, 1), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CalcPointTest, ::testing::Values(
    TPointCase{"NoPointsOnThisTerminal", 0, {.AddBase = 1000, .AddPoint = 2, .PointCalcMethod = cmStepBy},
               {{0, 5999}}, 0},
    // 5999 holds 5 steps of 1000, 2 points each.
    TPointCase{"StepBy", 1, {.AddBase = 1000, .AddPoint = 2, .PointCalcMethod = cmStepBy}, {{0, 5999}}, 10},
    // 1234 × 5 = 6170, div 100.
    TPointCase{"Ratio", 1, {.ChangeRate = 5, .PointCalcMethod = cmRetio}, {{10, 1234}}, 61},
    TPointCase{"RatioOfNothing", 1, {.ChangeRate = 5, .PointCalcMethod = cmRetio}, {}, 0},
    TPointCase{"RatioOfANegativeBill", 1, {.ChangeRate = 5, .PointCalcMethod = cmRetio}, {{200, -800}}, 0},
    TPointCase{"PerVisitEvenForAnEmptyBill", 2, {.AddPoint = 3, .PointCalcMethod = cmIncrement}, {}, 3},
    // Table charges only: the 3000 of drinks do not count.
    TPointCase{"TableChargesOnly", 1, {.ChangeRate = 10, .PointCalcObject = coRoom, .PointCalcMethod = cmRetio},
               {{0, 5000}, {10, 3000}}, 500},
    // Food only (10 to 29): goods of class 30 do not count.
    TPointCase{"FoodOnly", 1, {.ChangeRate = 10, .PointCalcObject = coFood, .PointCalcMethod = cmRetio},
               {{20, 2000}, {30, 1000}}, 200},
    // A step rule without a step amount earns nothing rather than failing.
    TPointCase{"StepWithoutAmount", 1, {.AddBase = 0, .AddPoint = 2, .PointCalcMethod = cmStepBy}, {{0, 5000}}, 0}));

TEST_F(PointTest, DiscountLineStandsForItsPoints)
{
    Data().PointPreset({.MemberClass = 1, .DiscountRate = 100}).PointPreset({.MemberClass = 2, .DiscountRate = 0});
    Points().LoadPointPreset();
    EXPECT_EQ(Points().CalcDiscountPoint(0, 1), 0);   // no line
    Data().Charge(0, 90, 1, -1500);
    EXPECT_EQ(Points().CalcDiscountPoint(0, 1), 15);
    EXPECT_EQ(Points().CalcDiscountPoint(0, 2), 0);   // a point worth nothing
    EXPECT_THROW(Points().CalcDiscountPoint(0, 100), std::out_of_range);
}

// Two point entries of one member in the same instant (the log's key): both stay.
TEST_F(PointTest, TwoEntriesInTheSameInstantAreBothLogged)
{
    TPromptsInstalled prompts;
    Points().AddPointLog(15, 10, 1, Evening());
    Points().AddPointLog(15, 20, 0, Evening());
    Points().AddPointLog(15, 0, 1, Evening(-60));
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"PointLog\" WHERE \"MemberNo\" = 15"_s), 3);
    EXPECT_EQ(Points().LastPoint(15), 20);   // the later of the two, not the visit-only row
    EXPECT_EQ(Points().LastPoint(16), 0);
}

TEST_F(PointTest, RankupRisesThroughEveryClassWhoseThresholdsAreMet)
{
    TPromptsInstalled prompts;
    Data().MemberClass({.Code = 1, .Name = u"一般"_s}).MemberClass({.Code = 3, .Name = u"プラチナ"_s});
    Data()
        .PointPreset({.MemberClass = 1, .NextStepTime = 5, .NextStepCharge = 0, .NextStepPoint = 0, .NextClass = 2})
        .PointPreset({.MemberClass = 2, .NextStepTime = 10, .NextStepCharge = 100000, .NextStepPoint = 0,
                      .NextClass = 3})
        .PointPreset({.MemberClass = 3, .NextStepTime = 1, .NextStepCharge = 0, .NextStepPoint = 0, .NextClass = 3});
    Points().LoadPointPreset();
    Data().Member({.Number = 15, .MemberClass = 1, .Raiten = 12, .Uriage = 150000});
    Data().Member({.Number = 16, .MemberClass = 1, .Raiten = 12, .Uriage = 90000});
    Data().Member({.Number = 17, .MemberClass = 3, .Raiten = 50, .Uriage = 900000});
    for (int receipt : {1, 2, 3})
        Data().Execute(u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Azukari\") VALUES (:P1, 0)"_s, {receipt});

    Points().RankupCheck(1, 15);   // meets 1 -> 2 and 2 -> 3 at once
    Points().RankupCheck(2, 16);   // sales short of class 2's threshold: stops at 2
    Points().RankupCheck(3, 17);   // class 3 leads to itself: never rises
    EXPECT_EQ(Scalar(u"SELECT \"OldClass\" * 10 + \"NewClass\" FROM \"RankupLog\" WHERE \"ReceiptNo\" = 1"_s), 13);
    EXPECT_EQ(Scalar(u"SELECT \"OldClass\" * 10 + \"NewClass\" FROM \"RankupLog\" WHERE \"ReceiptNo\" = 2"_s), 12);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"RankupLog\""_s), 2);
    EXPECT_EQ(Scalar(u"SELECT \"MemberClass\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s), 3);
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"「一般」から\r「プラチナ」へ\rランクアップしました"_s);
}

TEST_F(PointTest, LocalSettingsRoundTrip)
{
    Points().PointUnit = puCard;
    Points().CardPortName = u"COM3"_s;
    Points().SavePreset();
    TPointDataModule again(Db(), LocalSettingsFile(), Modules().Members());
    EXPECT_EQ(again.PointUnit, puCard);
    EXPECT_EQ(again.CardPortName, u"COM3"_s);
}

} // namespace
