// The point reports without their screens: the ranking's order, ranks and deviation scores as
// tables of cases on the list, then the ranking, the per-day results and the twelve-month
// graph over the small scene of PointScene.h (figures worked out by hand), their CSV files
// against golden copies and the chart against a golden image.

#include "reports/cast/HibetuPointResult.h"
#include "reports/cast/PointBackGraph.h"
#include "reports/cast/PointResultReport.h"
#include "reports/cast/PointScene.h"
#include "reports/cast/CastGolden.h"
#include "reports/ReportForm.h"

#include "app/OperationLog.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/DatabaseRelations.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace PointScene;

namespace {

// Expected figures pass through the same double to Currency conversion as the input figures, so
// both sides of a comparison are rounded alike.
Currency Points(double value) { return Currency::FromDouble(value); }

// ---- ranking order and ranks -------------------------------------------------------------

struct TRankCast {
    int Code;
    // Zero means the cast did not work: she is still ranked, but she stays out of the deviation
    // scores.
    int Days;
    double Total;   // back points
};
struct TRankCase {
    // Becomes part of the GoogleTest case name through the lambda at the end of the instantiation,
    // so it must be unique within the suite and hold only letters, digits and underscores.
    const char* Name;
    std::vector<TRankCast> Casts;   // in code order
    PointResult::TSortKind Kind;
    std::vector<std::pair<int, int>> Expected;   // (code, rank) in list order
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct, so it must stay in the same namespace as the type.
void PrintTo(const TRankCase& c, std::ostream* os) { *os << c.Name; }

// Builds one entry per cast with a single item and only its back points set, so the money, Other1
// and Other2 totals stay zero. The list is neither sorted nor ranked here, which lets callers pick
// the order and see an unsorted list with rank 0.
PointResult::TPointDataList ListOf(const std::vector<TRankCast>& casts)
{
    PointResult::TPointDataList list;
    for (const TRankCast& c : casts) {
        PointResult::TPointData d(1);
        d.CompanionCode = c.Code;
        d.DayCount = c.Days;
        d.ItemBackPoint[0] = Points(c.Total);
        // The total has to be formed from the item before the entry joins the list, because the
        // sorting and the scores under test work on totals.
        d.CalcTotal();
        list.AddItem(d);
    }
    return list;
}

class PointRankingOrderTest : public ::testing::TestWithParam<TRankCase> {};

// Collects code and rank in list order, so one comparison checks the order, the ranks and the
// number of entries together.
TEST_P(PointRankingOrderTest, SortsAndRanks)
{
    const TRankCase& c = GetParam();
    PointResult::TPointDataList list = ListOf(c.Casts);
    list.SortItem(c.Kind);
    std::vector<std::pair<int, int>> ranked;
    for (int i = 0; i < list.Count(); ++i) ranked.emplace_back(list.Get(i).CompanionCode, list.Get(i).Ranking);
    EXPECT_EQ(ranked, c.Expected);
}

// In the first case the totals in order are 10, 8, 8 and 5, which gives ranks 1, 2, 2 and 4; cast
// 3 stands before cast 1 because of her 5 days against 3, though both keep rank 2. In the last
// case casts 3 and 5 both total 9 and still get ranks 1 and 2, since sorting by number gives no
// shared ranks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointRankingOrderTest,
    ::testing::Values(
        // Equal totals share a rank and the next rank skips; more days worked stand first.
        TRankCase{"TiesShareARankAndTheNextSkips", {{1, 3, 8}, {2, 2, 5}, {3, 5, 8}, {4, 1, 10}}, PointResult::skPoint,
                  {{4, 1}, {3, 2}, {1, 2}, {2, 4}}},
        // Equal in total and days: by code.
        TRankCase{"EqualInBothStandByCode", {{5, 2, 4}, {2, 2, 4}, {9, 2, 4}}, PointResult::skPoint,
                  {{2, 1}, {5, 1}, {9, 1}}},
        // Days never split a shared rank; a cast without a day worked is ranked with the others.
        TRankCase{"ACastWithoutDaysIsRanked", {{1, 0, 7}, {2, 4, 2}, {3, 1, 2}}, PointResult::skPoint,
                  {{1, 1}, {2, 2}, {3, 2}}},
        // The four decimals count.
        TRankCase{"FourDecimalsCompared", {{1, 1, 1.0001}, {2, 9, 1}}, PointResult::skPoint, {{1, 1}, {2, 2}}},
        // By number: by code, rank = position.
        TRankCase{"ByNumber", {{7, 1, 1}, {3, 1, 9}, {5, 1, 9}}, PointResult::skNumber, {{3, 1}, {5, 2}, {7, 3}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- deviation scores ----------------------------------------------------------------------

struct TScoreCase {
    const char* Name;
    std::vector<TRankCast> Casts;
    // Matched to the casts by position, so it needs one value for each cast, including a 0 for
    // those left out of the calculation.
    std::vector<double> Expected;   // the point scores in list order
};
void PrintTo(const TScoreCase& c, std::ostream* os) { *os << c.Name; }

class PointDeviationTest : public ::testing::TestWithParam<TScoreCase> {};

// No sort comes before the calculation, so the list is still in the order of the case and index i
// means the same cast on both sides.
TEST_P(PointDeviationTest, ScoresTheCastsWhoWorked)
{
    const TScoreCase& c = GetParam();
    PointResult::TPointDataList list = ListOf(c.Casts);
    // The result tells whether at least one cast worked; it is false when nobody did, as the edge
    // test below shows.
    EXPECT_TRUE(list.CalcDeviations());
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_NEAR(list.Get(i).PointDeviation, c.Expected[size_t(i)], 5e-9) << "cast " << list.Get(i).CompanionCode;
        // The other kinds are all zero here: a deviation of 0 gives 0.
        EXPECT_EQ(list.Get(i).ChargeDeviation, 0.0);
    }
}

// A score is 50 + 10 * (total - mean) / deviation, with the squares divided by the number of casts
// who worked less one. For totals 10 and 20 the deviation is sqrt(25 + 25) = 7.07, so the scores
// are about 42.93 and 57.07. Two casts with different totals land on these same two scores
// whatever their totals are. That is why the large totals, only 0.0002 apart, are a good test:
// squares near 1e16 are spaced 2 apart in a double and would swallow the difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointDeviationTest,
    ::testing::Values(
        // Mean 15, sample deviation sqrt(50); the cast without a day stays out and keeps 0.
        TScoreCase{"SampleDeviationOverTheCastsWhoWorked", {{1, 2, 10}, {2, 1, 20}, {3, 0, 5}},
                   {50 - 10 * 5 / std::sqrt(50.0), 50 + 10 * 5 / std::sqrt(50.0), 0}},
        TScoreCase{"FourCasts", {{1, 1, 10}, {2, 1, 2}, {3, 1, 2}, {4, 1, 0}},
                   // mean 3.5, squares 42.25 + 2.25 + 2.25 + 12.25 = 59, deviation sqrt(59 / 3)
                   {50 + 10 * 6.5 / std::sqrt(59.0 / 3), 50 - 10 * 1.5 / std::sqrt(59.0 / 3),
                    50 - 10 * 1.5 / std::sqrt(59.0 / 3), 50 - 10 * 3.5 / std::sqrt(59.0 / 3)}},
        // One cast who worked: the deviation is her total, so 50; 0 for a total of 0.
        TScoreCase{"OneCastScoresFifty", {{1, 3, 7.5}, {2, 0, 3}}, {50, 0}},
        TScoreCase{"OneCastWithNothingScoresZero", {{1, 3, 0}}, {0}},
        // Equal totals: deviation 0, so 0 for both.
        TScoreCase{"EqualTotalsScoreZero", {{1, 1, 4}, {2, 2, 4}}, {0, 0}},
        // Large totals far from zero keep their precision (compensated sums).
        TScoreCase{"LargeTotalsKeepTheirPrecision", {{1, 1, 100000000.0001}, {2, 1, 100000000.0003}},
                   {50 - 10 * 0.0001 / std::sqrt(0.00000002), 50 + 10 * 0.0001 / std::sqrt(0.00000002)}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A cast without days takes no part even when she has points, so with totals 5 and 9 there is
// still nothing to score. The rank also stays 0, as only a sort assigns it.
TEST(PointDeviationEdgeTest, NobodyWorkedLeavesEveryScoreAtZero)
{
    PointResult::TPointDataList list = ListOf({{1, 0, 5}, {2, 0, 9}});
    EXPECT_FALSE(list.CalcDeviations());
    EXPECT_EQ(list.Get(1).PointDeviation, 0.0);
    EXPECT_EQ(list.Get(0).Ranking, 0);
}

// Covers one past the end, a negative index and an empty list. Both list types must throw
// std::out_of_range with the same text; an exception of another type passes the catch and fails
// the test.
TEST(PointDataListTest, AnIndexOutsideTheListIsRefusedByName)
{
    PointResult::TPointDataList ranking = ListOf({{1, 1, 1}});
    HibetuPointResult::TPointDataList days;
    for (const auto& get : std::vector<std::function<void()>>{[&] { ranking.Get(1); }, [&] { ranking.Get(-1); },
                                                                [&] { days.Get(0); }}) {
        try {
            get();
            // Reached only when the call returned normally. Without it a getter that accepts a bad
            // index would go unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), u"Indexが範囲を超えています\nTPointDataList"_s);
        }
    }
    // The search returns the position in the list, not the code, and -1 when the cast is absent.
    // Get refuses -1, so a caller who is not sure of a match has to check first.
    EXPECT_EQ(ranking.FindCompanion(1), 0);
    EXPECT_EQ(ranking.FindCompanion(2), -1);
}

// ---- per-day totals -----------------------------------------------------------------------

struct TDayTotalCase {
    const char* Name;
    std::vector<double> Items;   // back points, "精算金額" first
    // True cuts the day's total to whole points toward zero; the items themselves stay uncut.
    bool OmitDaily;
    // Expected for the back points and for the Other2 points, because the test feeds both with the
    // same items. The Other1 total is worked out in the test itself.
    double Total;
};
void PrintTo(const TDayTotalCase& c, std::ostream* os) { *os << c.Name; }
class HibetuTotalTest : public ::testing::TestWithParam<TDayTotalCase> {};

// The same figures go into all three kinds, so a case shows at once that back points and Other2
// follow the cut while Other1 does not.
TEST_P(HibetuTotalTest, TotalsLeaveTheSalesShareOut)
{
    const TDayTotalCase& c = GetParam();
    // The entry is created with as many items as the case has, so that the indexed writes below
    // stay in range.
    HibetuPointResult::TPointData d(int(c.Items.size()));
    for (size_t i = 0; i < c.Items.size(); ++i) {
        d.ItemBackPoint[i] = Points(c.Items[i]);
        d.ItemFreePoint[i] = Points(c.Items[i]);
        d.ItemSales[i] = Points(c.Items[i]);
    }
    d.CalcTotal(c.OmitDaily);
    EXPECT_EQ(d.TotalBackPoint, Points(c.Total));
    EXPECT_EQ(d.TotalFreePoint, Points(c.Total));
    // Other1 is never cut.
    double sales = 0;
    // Starts at 1 because item 0 is the settlement amount, which no total includes. With the
    // single item 12000 the loop does not run and the expected total is 0.
    for (size_t i = 1; i < c.Items.size(); ++i) sales += c.Items[i];
    EXPECT_EQ(d.TotalSales, Points(sales));
    // The item cells keep their exact values.
    EXPECT_EQ(AnsiFormat(u"%.2n"_s, {d.ItemBackPoint.back().ToDouble()}), AnsiFormat(u"%.2n"_s, {c.Items.back()}));
}

// The negative case adds up to 1 - 2.7 = -1.7 and must give -1; rounding down would give -2. In
// the first case 9000 is left out and 2.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(Cases, HibetuTotalTest,
                         ::testing::Values(TDayTotalCase{"TwoAndAHalfCutToTwo", {9000, 2.5}, true, 2},
                                           TDayTotalCase{"TwoAndAHalfKeptWithoutTheCut", {9000, 2.5}, false, 2.5},
                                           TDayTotalCase{"ANegativeDayCutTowardZero", {0, 1, -2.7}, true, -1},
                                           TDayTotalCase{"TheSalesShareNeverCounts", {12000}, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the scene -----------------------------------------------------------------------------

class TPointSceneTest : public TSchemaFixture {
protected:
    // The base set-up has to come first, since the scene is then written into its database.
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Write(Db());
    }
    // Two business days, Night and the day after it. The day changes at Change and not at
    // midnight, so a receipt closed at 02:00 still belongs to the evening before.
    TReportPeriod Period() const { return TReportPeriod(Night, Night.addDays(1), Change); }
    // Runs a writer in memory and decodes its Shift-JIS bytes, so the golden comparison works on
    // text and no file is written.
    static QString Csv(const std::function<void(TCsvWriter&)>& write)
    {
        TCsvWriter csv;
        write(csv);
        return FromShiftJis(csv.Bytes());
    }
};

using PointResultTest = TPointSceneTest;

TEST_F(PointResultTest, TheCastsRankedWithTheirFiguresAndScores)
{
    const auto items = TCastFigures::TargetItems(Db(), false);
    // This order fixes the item indexes used below: 0 is the main nomination, 1 the beers and 2
    // the back adjustment.
    ASSERT_EQ(items, (std::vector<TTargetItem>{{Main, u"本指名"_s}, {Beer, u"ビール"_s}, {BackAdjustItem, u"バック調整"_s}}));
    for (const bool omitDaily : {false, true}) {
        SCOPED_TRACE(omitDaily ? "cut per day" : "whole period");
        PointResult::TPointDataList list = PointResult::CalcPointResult(Db(), Period(), items, omitDaily);
        ASSERT_EQ(list.Count(), 3) << "the deleted cast is not listed";
        const auto& first = list.Get(0);
        const auto& second = list.Get(1);
        const auto& third = list.Get(2);
        EXPECT_EQ(first.CompanionCode, 1);
        EXPECT_EQ(first.Ranking, 1);
        EXPECT_EQ(first.DayCount, 2);
        EXPECT_EQ(first.ItemBackPoint, (std::vector<Currency>{Currency(), Points(1.2), Points(2.5)}));
        // Uncut, the total is 1.2 + 2.5 = 3.7. With the cut each day loses its own fraction before
        // the days are added: 0.6 gives 0 and 0.6 + 2.5 = 3.1 gives 3, together 3. Cutting only
        // the period total would also give 3, but the Other2 points and the per-day report show
        // the daily steps.
        EXPECT_EQ(first.TotalBackPoint, omitDaily ? Currency(3) : Points(3.7));
        EXPECT_EQ(first.TotalBackCharge, Currency(200));
        EXPECT_EQ(first.TotalFreePoint, omitDaily ? Currency(0) : Points(0.6));
        EXPECT_EQ(second.CompanionCode, 2);
        EXPECT_EQ(second.ItemBackPoint[1], Points(1.8)) << "her beers on the receipt she co-served drop out";
        EXPECT_EQ(second.TotalBackPoint, omitDaily ? Currency(1) : Points(1.8));
        EXPECT_EQ(second.TotalAiban, 1);
        EXPECT_EQ(third.CompanionCode, 3);
        EXPECT_EQ(third.DayCount, 0) << "a row without clock-in is no day worked";
        EXPECT_EQ(third.TotalAiban, 1);
        EXPECT_EQ(third.PointDeviation, 0.0);
        // Two casts who worked: one point of deviation each side.
        const double mean = (first.TotalBackPoint.ToDouble() + second.TotalBackPoint.ToDouble()) / 2;
        // For two casts both distances from the mean are equal and the divisor is 2 - 1, hence
        // twice one square. Uncut, 3.7 and 1.8 have the mean 2.75, the distance 0.95 and a
        // deviation of about 1.34, so cast 1 scores about 57.07.
        const double deviation = std::sqrt(2 * std::pow(first.TotalBackPoint.ToDouble() - mean, 2));
        EXPECT_NEAR(first.PointDeviation, 50 + 10 * (first.TotalBackPoint.ToDouble() - mean) / deviation, 1e-9);
        // The average is taken over the days worked, here 2: 3.7 gives 1.85, and the cut total 3
        // gives 1.5.
        EXPECT_EQ(first.DayAverage(PointResult::skPoint), first.TotalBackPoint.MulDiv(1, 2));
        // Without a day worked there is no average, which is different from an average of 0; the
        // result must be tested before it is used.
        EXPECT_FALSE(third.DayAverage(PointResult::skPoint));

        // By the money: cast 2 first, computed in memory.
        list.SortItem(PointResult::skCharge);
        EXPECT_EQ(list.Get(0).CompanionCode, 2);
        // A new sort also assigns the ranks again, so cast 1, first by points, is now second.
        EXPECT_EQ(list.Get(1).Ranking, 2);
    }
    ExpectRelationsKept(Db(), [&] { PointResult::CalcPointResult(Db(), Period(), items, true); });
}

// Adds two nominations for the same receipt, party and set, so the 9000 is split in two. The 4500
// joins the 100 of her two beers to make 4600.
TEST_F(PointResultTest, TheSetChargeShareIsAnOther1Item)
{
    // Cast 1 and cast 2 both nominated in one set of 9000: 4500 each.
    TTestDataBuilder(Db())
        .Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}})
        .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                        {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1}, {u"StartTime"_s, At(0, 20)},
                                        {u"Charge"_s, 9000}})
        .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 1},
                                       {u"MenuCode"_s, Main}, {u"CompanionCode"_s, 1}})
        .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 2},
                                       {u"MenuCode"_s, Main}, {u"CompanionCode"_s, 2}});
    // The flag puts the set charge at the front of the items and so moves the others back by one;
    // the checks therefore use front() and the totals instead of fixed indexes.
    const auto items = TCastFigures::TargetItems(Db(), true);
    ASSERT_EQ(items.front().Name, u"セット料金"_s);
    for (const bool omitDaily : {false, true}) {
        const PointResult::TPointDataList list = PointResult::CalcPointResult(Db(), Period(), items, omitDaily);
        // Looked up by code, so the check does not depend on where the ranking places her.
        const auto& ai = list.Get(list.FindCompanion(1));
        EXPECT_EQ(ai.ItemSales.front(), Currency(4500));
        EXPECT_EQ(ai.TotalSales, Currency(4600)) << "the share and her two beers' Other1";
        EXPECT_EQ(ai.ItemBackPoint.front(), Currency()) << "only Other1 receives the share";
    }
}

// With the attendance rows gone every cast has 0 days. The calculation then hands back the list in
// code order with rank 0, but an explicit sort still ranks it.
TEST_F(PointResultTest, NobodyWorkedLeavesTheListByCodeUnranked)
{
    Exec(u"DELETE FROM \"Kintai\""_s);
    const auto items = TCastFigures::TargetItems(Db(), false);
    PointResult::TPointDataList list = PointResult::CalcPointResult(Db(), Period(), items, false);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Get(i).CompanionCode, i + 1);
        EXPECT_EQ(list.Get(i).Ranking, 0);
    }
    list.SortItem(PointResult::skPoint);
    EXPECT_EQ(list.Get(0).Ranking, 1);
}

// The figures are calculated once and the same list is sorted again for each kind. The sort must
// come before the table is built, because the list is changed in place and carries the order and
// the ranks.
TEST_F(PointResultTest, CsvFilesOfEveryKind)
{
    const auto items = TCastFigures::TargetItems(Db(), false);
    PointResult::TPointDataList list = PointResult::CalcPointResult(Db(), Period(), items, false);
    const struct {
        PointResult::TSortKind Kind;
        const char* Golden;
        QString Name;
    } kinds[] = {{PointResult::skPoint, "point_result_point.csv", u"ポイント成績表（ポイント合計順）.csv"_s},
                 {PointResult::skCharge, "point_result_charge.csv", u"ポイント成績表（金額合計順）.csv"_s},
                 {PointResult::skSales, "point_result_other1.csv", u"ポイント成績表（Other1合計順）.csv"_s},
                 {PointResult::skFreePoint, "point_result_other2.csv", u"ポイント成績表（Other2合計順）.csv"_s},
                 {PointResult::skNumber, "point_result_number.csv", u"ポイント成績表（Other2合計順）.csv"_s}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Golden);
        list.SortItem(k.Kind);
        EXPECT_EQ(PointResult::PointResultCsvName(k.Kind), k.Name);
        ExpectGoldenFile(Csv([&](TCsvWriter& csv) { WriteCsv(csv, PointResult::PointResultTable(list, items, k.Kind)); }),
                         CastGolden(k.Golden));
    }
}

// Each phase of the two point reports writes one line: the report, the phase, a colon and the
// milliseconds it took.
TEST_F(PointResultTest, EachPhaseLogsItsMilliseconds)
{
    TPinnedClock clock(At(0, 21));
    TOperationLog log(TempFolder());
    // The log is registered by address and is a local object, so it has to be unregistered before
    // it goes out of scope. That happens right after the last calculation and before the file is
    // read.
    SetOperationLog(&log);
    const auto items = TCastFigures::TargetItems(Db(), true);
    PointResult::CalcPointResult(Db(), Period(), items, true);
    const auto days = HibetuPointResult::HibetuItems(Db(), true);
    HibetuPointResult::CalcPointResult(Db(), Period(), 1, days, false);
    SetOperationLog(nullptr);
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << log.LogFileName().toStdString();
    QStringList phases;
    // The greedy group runs up to the last colon, so the measured milliseconds are left out and
    // only the stable phase name is captured. A text such as "12:00:00.000 X Y:15" yields "X Y".
    static const QRegularExpression line(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.+):\\d+$"_s);
    // The log is Shift-JIS with CRLF line ends; skipping empty parts drops the empty piece after
    // the final line end.
    for (const QString& text : FromShiftJis(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.toStdString();
        // A line that does not match adds an empty string, so the comparison of the whole list
        // fails as well.
        phases << m.captured(1);
    }
    // The order counts: first the seven phases of the ranking, then the five of the per-day
    // report, in the order of the two calls above.
    EXPECT_EQ(phases, (QStringList{u"ポイント成績表 女子名"_s, u"ポイント成績表 出勤日数"_s, u"ポイント成績表 相番"_s,
                                   u"ポイント成績表 セット料金"_s, u"ポイント成績表 ポイント"_s, u"ポイント成績表 DB集計"_s,
                                   u"ポイント成績表 偏差値計算"_s, u"日別ポイント成績表 ポイント"_s,
                                   u"日別ポイント成績表 バック調整"_s, u"日別ポイント成績表 精算金額"_s,
                                   u"日別ポイント成績表 セット料金"_s, u"日別ポイント成績表 相番"_s}));
}

using HibetuPointResultTest = TPointSceneTest;

// Items here are 0 for the settlement amount, 2 for the beers and 3 for the back adjustment. The
// two cut day totals, 0 and 3, add up to the 3 that the ranking shows for the same cast with the
// daily cut.
TEST_F(HibetuPointResultTest, OneCastDayByDay)
{
    const auto items = HibetuPointResult::HibetuItems(Db(), false);
    ASSERT_EQ(items.front(), (TTargetItem{HibetuPointResult::SettlementItem, u"精算金額"_s}));
    const auto list = HibetuPointResult::CalcPointResult(Db(), Period(), 1, items, true);
    ASSERT_EQ(list.Count(), 2);
    const auto& night = list.Get(0);
    EXPECT_EQ(night.DataDate, Night);
    // This is half of the receipt's 12000, the share of one of the two casts; the test over all
    // casts sees the full amount.
    EXPECT_EQ(night.ItemSales[0], Currency(6000)) << "receipt 1, out at 02:00 of the 11th, is the 10th's";
    EXPECT_EQ(night.ItemBackPoint[2], Points(0.6));
    EXPECT_EQ(night.TotalBackPoint, Currency()) << "0.6 cut per day";
    EXPECT_EQ(night.TotalSales, Currency(50)) << "the sales share stays out of the total";
    const auto& next = list.Get(1);
    EXPECT_EQ(next.ItemBackPoint[3], Points(2.5)) << "the adjustment on its date";
    EXPECT_EQ(next.TotalBackPoint, Currency(3)) << "0.6 + 2.5 cut";
    EXPECT_EQ(next.ItemSales[0], Currency()) << "receipt 2 has no table-charge line";
    EXPECT_EQ(night.TotalAiban + next.TotalAiban, 0);
}

// Passing no cast code adds up all casts. The list then has one entry per calendar date of the
// range, so the first of March exists with zero totals.
TEST_F(HibetuPointResultTest, AllCastsAndEveryDateOfTheRange)
{
    const auto items = HibetuPointResult::HibetuItems(Db(), false);
    const TReportPeriod month(QDate(2026, 3, 1), QDate(2026, 3, 31), Change);
    const auto list = HibetuPointResult::CalcPointResult(Db(), month, std::nullopt, items, false);
    ASSERT_EQ(list.Count(), 31) << "days without business too";
    const auto& night = list.Get(list.FindDate(Night));
    EXPECT_EQ(night.ItemSales[0], Currency(12000)) << "the charged receipt undivided";
    // The beers of cast 1 and cast 2 on that night, 0.6 + 1.8.
    EXPECT_EQ(night.ItemBackPoint[2], Points(2.4)) << "receipt 3, co-served, gives no order line";
    EXPECT_EQ(night.TotalAiban, 2);
    EXPECT_EQ(night.TotalBackCharge, Currency(400));
    EXPECT_EQ(list.Get(0).TotalBackPoint, Currency());
}

TEST_F(HibetuPointResultTest, CsvFilesOfEveryKindAndSafeNames)
{
    const auto items = HibetuPointResult::HibetuItems(Db(), false);
    const auto list = HibetuPointResult::CalcPointResult(Db(), Period(), std::nullopt, items, true);
    const struct {
        HibetuPointResult::TDataKind Kind;
        const char* Golden;
    } kinds[] = {{HibetuPointResult::dkPoint, "hibetu_point.csv"}, {HibetuPointResult::dkCharge, "hibetu_charge.csv"},
                 {HibetuPointResult::dkSales, "hibetu_other1.csv"}, {HibetuPointResult::dkFreePoint, "hibetu_other2.csv"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Golden);
        ExpectGoldenFile(Csv([&](TCsvWriter& csv) { WriteCsv(csv, HibetuPointResult::HibetuTable(list, items, k.Kind)); }),
                         CastGolden(k.Golden));
    }
    // A slash, a backslash and a tab in the selector each become one underscore, so "A/B" gives
    // "A_B" and the tab and final backslash of the last case give two. Japanese letters and the
    // full-width space stay as they are.
    const struct {
        HibetuPointResult::TDataKind Kind;
        QString Selector, Name;
    } names[] = {{HibetuPointResult::dkPoint, u"全　体"_s, u"日別ポイント成績表(全　体).csv"_s},
                 {HibetuPointResult::dkCharge, u"あい"_s, u"日別オーダーバック成績表(あい).csv"_s},
                 {HibetuPointResult::dkSales, u"A/B"_s, u"日別Other1成績表(A_B).csv"_s},
                 {HibetuPointResult::dkFreePoint, u"ゆ\tき\\"_s, u"日別Other2成績表(ゆ_き_).csv"_s}};
    for (const auto& n : names) EXPECT_EQ(HibetuPointResult::HibetuCsvName(n.Kind, n.Selector), n.Name);
}

// ---- the twelve-month graph ----------------------------------------------------------------

class PointBackGraphTest : public TPointSceneTest {
protected:
    // Adds receipts 10 and 11 at the two ends of 2026 to the base scene, whose rows supply the
    // March figures. Receipt 10 must fall out of the year and receipt 11 must fall into December,
    // each because of the day change. The attendance row has only an end time, to show that this
    // is enough for a day worked.
    void SetUp() override
    {
        TPointSceneTest::SetUp();
        TTestDataBuilder data(Db());
        // 1 January 03:00 is the last business day of the year before; 1 January of the next
        // year at 03:00 is December's.
        Receipt(data, 10, QDateTime(QDate(2026, 1, 1), QTime(3, 0)));
        data.UriageOrder(10, {.MenuCode = Main, .Tanto = 1, .DateTime = QDateTime(QDate(2026, 1, 1), QTime(1, 0))})
            .UriageCharge(10, 0, 1, Currency(7000));
        Receipt(data, 11, QDateTime(QDate(2027, 1, 1), QTime(3, 0)));
        data.UriageOrder(11, {.MenuCode = Main, .Tanto = 1, .DateTime = QDateTime(QDate(2027, 1, 1), QTime(1, 0))})
            .UriageOrder(11, {.MenuCode = Beer, .Quantity = 2, .Tanto = 1, .DateTime = QDateTime(QDate(2027, 1, 1), QTime(1, 0))})
            .UriageCharge(11, 0, 1, Currency(5000))
            .Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 1}})
            .Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 2}})
            .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                            {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                            {u"StartTime"_s, QDateTime(QDate(2026, 12, 31), QTime(23, 0))}, {u"Charge"_s, 5000}})
            .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 2}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                            {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                            {u"StartTime"_s, QDateTime(QDate(2026, 12, 31), QTime(23, 0))}, {u"Charge"_s, 5000}})
            // Party 1: a main nomination and an accompaniment of cast 1 (one party, counted once
            // each); party 2: cast 2 only.
            .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 1},
                                           {u"MenuCode"_s, Main}, {u"CompanionCode"_s, 1}})
            .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 2},
                                           {u"MenuCode"_s, Accompany}, {u"CompanionCode"_s, 1}})
            .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 11}, {u"IndexNo"_s, 2}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 1},
                                           {u"MenuCode"_s, Main}, {u"CompanionCode"_s, 2}})
            .Row(u"Kintai"_s, {{u"DataDate"_s, QDate(2026, 12, 31)}, {u"CompanionCode"_s, 1},
                               {u"EndTime"_s, QDateTime(QDate(2027, 1, 1), QTime(2, 0))}})
            .Row(u"OrderBackAdjust"_s, {{u"DataDate"_s, QDate(2026, 12, 31)}, {u"CompanionCode"_s, 1}, {u"BackPoint"_s, 4},
                                        {u"BackCharge"_s, 900}, {u"Sales"_s, 10}, {u"FreePoint"_s, 0.5}});
    }
};

TEST_F(PointBackGraphTest, TheMonthsOfTheCastsYear)
{
    // The arrays are indexed by month number, so 1 is January and 12 is December.
    const TPointBackYear y = CalcPointBackYear(Db(), 1, 2026, Change);
    // March: her half of receipt 1, her beers of the 10th and 11th, the adjustment, two days.
    EXPECT_EQ(y.Sales[3], Currency(6000));
    EXPECT_EQ(y.OrderbackPoint[3], Points(1.2 + 2.5));
    EXPECT_EQ(y.Uriage[3], Currency(100));
    EXPECT_EQ(y.FreePoint[3], Points(0.6));
    EXPECT_EQ(y.DaysWorked[3], 2);
    // January: receipt 10 belongs to the year before.
    EXPECT_EQ(y.Sales[1], Currency());
    EXPECT_EQ(y.NominatePoint[1], Currency());
    // December: receipt 11 of 1 January 2027 03:00; its nomination item counts as nomination
    // points only, the adjustment's points as back points.
    EXPECT_EQ(y.Sales[12], Currency(5000));
    EXPECT_EQ(y.NominatePoint[12], Currency(1));
    // Two beers at 0.6 make 1.2, and the adjustment adds 4. In the same way Other1 is 100 + 10 and
    // Other2 is 0.6 + 0.5.
    EXPECT_EQ(y.OrderbackPoint[12], Points(1.2 + 4));
    EXPECT_EQ(y.Uriage[12], Currency(110));
    EXPECT_EQ(y.FreePoint[12], Points(1.1));
    EXPECT_EQ(y.DaysWorked[12], 1) << "a clock-out alone is a day";
    // Party 2 was nominated for cast 2 alone and must not count here, so only party 1 remains.
    EXPECT_EQ(y.MainNominations[12], 1);
    EXPECT_EQ(y.InHouseNominations[12], 0);
    EXPECT_EQ(y.Accompaniments[12], 1);

    // Row 0 holds the month names, row 1 the sales and row 2 the chosen kind. Column 0 is the
    // title, so a month's column equals its number.
    const auto rows = PointBackGridRows(y, gfOrderbackPoint);
    EXPECT_EQ(rows[0][12], u"12月"_s);
    EXPECT_EQ(rows[1][12], u"\u00A55,000"_s);
    EXPECT_EQ(rows[2][0], u"オーダーバック"_s);
    EXPECT_EQ(rows[2][12], u"5.20"_s);
    EXPECT_EQ(rows[3][1], u"0"_s);
    EXPECT_EQ(rows[1][1], u"\u00A50"_s);
    // The number format follows the kind: points have two decimals, as in 5.20, while this one is
    // shown as yen. Months without figures show a zero, not a blank.
    EXPECT_EQ(PointBackGridRows(y, gfUriage)[2][12], u"\u00A5110"_s);
    ExpectRelationsKept(Db(), [&] { CalcPointBackYear(Db(), 1, 2026, Change); });
}

TEST(PointBackChartTest, ValueLabels)
{
    const std::pair<double, QString> cases[] = {{0, u"0"_s}, {1234.5, u"1,234.5"_s}, {2.25, u"2.25"_s}, {-3, u"-3"_s},
                                                {1000000, u"1,000,000"_s}};
    for (const auto& [value, text] : cases) EXPECT_EQ(ChartValueText(value), text) << value;
}

// The chart of a fixed year as an image, against its golden copy within a small tolerance
// (font rasterising may differ by a few pixels between machines).
TEST_F(PointBackGraphTest, TheChartOfAFixedYear)
{
    const TPointBackYear y = CalcPointBackYear(Db(), 1, 2026, Change);
    const TPointBackChart chart = PointBackChart(y, gfOrderbackPoint);
    EXPECT_EQ(chart.BarColor, QColor(0, 128, 255));
    EXPECT_EQ(chart.LineTitle, u"オーダーバック"_s);
    // A new QImage has undefined contents, so the chart must paint the whole rectangle; areas left
    // out could differ from run to run. The size must equal that of the golden image.
    QImage image(900, 360, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved or compared.
        QPainter painter(&image);
        QFont font(u"Noto Sans CJK JP"_s);
        // A size in pixels keeps the text independent of the screen resolution, which a size in
        // points would not.
        font.setPixelSize(12);
        painter.setFont(font);
        PaintPointBackChart(painter, image.rect(), chart);
    }
    const QString path = CastGolden("point_back_chart.png");
    // Setting this variable, even to an empty value, writes the image as the new golden copy and
    // ends the test without comparing anything.
    if (qEnvironmentVariableIsSet("ORVAN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.save(path));
        return;
    }
    QImage golden(path);
    // A golden file that cannot be loaded gives a null image of size 0 x 0, so this check also
    // covers a missing file. It has to stop the test before the loop reads pixels by position.
    ASSERT_EQ(golden.size(), image.size()) << "no golden image " << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int yy = 0; yy < image.height(); ++yy)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, yy), b = golden.pixelColor(x, yy);
            // The differences of the three channels are added, out of at most 765. A shift of 32
            // in each channel gives 96 and still passes; 97 counts as a different pixel.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96)
                ++differing;
        }
    // One percent of 900 x 360 is 3240, so up to 3239 differing pixels are accepted.
    EXPECT_LT(differing, image.width() * image.height() / 100) << "pixels differing from the golden chart";
    // The December bar in the bars' colour.
    int barPixels = 0;
    // Looks only at the right quarter, x from 675 to 899, where December, the last month, is
    // drawn. The colour must match exactly, so blended edge pixels do not count. This check does
    // not use the golden image and so fails even if that copy was saved without the bar.
    for (int yy = 0; yy < image.height(); ++yy)
        for (int x = image.width() * 3 / 4; x < image.width(); ++x) barPixels += image.pixelColor(x, yy) == QColor(0, 128, 255);
    EXPECT_GT(barPixels, 200);
}

} // namespace
