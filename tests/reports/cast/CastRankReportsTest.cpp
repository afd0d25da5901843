// The cast rank report's file, one cast's sales by day and the set sales per cast, without
// their screens: cases written for each rule, CSV files against golden copies.

#include "reports/cast/CastRankPages.h"
#include "reports/cast/CastSales.h"
#include "reports/cast/JoshiRankReport.h"
#include "reports/cast/MonthlyCompanionWorkList.h"
#include "reports/cast/PointScene.h"
#include "reports/cast/SetChargeGeppou.h"
#include "reports/cast/CastGolden.h"
#include "reports/ReportForm.h"

#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "model/JoshiRank.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"

#include <QDir>

using namespace Qt::StringLiterals;
using namespace PointScene;

namespace {

// Checks the cast rank report, one cast's daily sales, the set charge sheet and the monthly work
// list through their tables, without opening a screen. Lists are filled by hand or calculated from
// a test database, turned into a report table, then written as CSV or laid out as a page. CSV
// results pass through CsvText and are mostly held against golden copies. Pages run on a test
// printer, and PrintedTexts returns their texts in drawing order. The database fixtures write the
// shared point scene first, and each test then relies on its business day Night and its day change
// time Change.
QString CsvText(const std::function<void(TCsvWriter&)>& write)
{
    TCsvWriter csv;
    write(csv);
    // The bytes are decoded before comparison, so expectations can be written as ordinary Unicode
    // text. Line ends stay in the text and count in the comparison.
    return FromShiftJis(csv.Bytes());
}

// A cast's texts as the rank page prints them.
QStringList PrintTexts(const TJoshiRankList& list, int index)
{
    // Goes through the same table as the CSV, but formats each cell by its column's kind. An index
    // past the last row throws from at() instead of reading beyond the list.
    const TReportTable shown = JoshiRankTable(list).Shown();
    QStringList texts;
    for (size_t c = 0; c < shown.Columns.size(); ++c) texts << CellText(shown.Columns[c].Kind, shown.Rows.at(size_t(index))[c]);
    return texts;
}

// ---- キャストランク集計 ----------------------------------------------------------------------

TEST(JoshiRankCsvTest, EveryColumnInItsFormat)
{
    TJoshiRankList list;
    // The quotes in the name matter only to the file, where they need CSV escaping; the printed
    // texts further down expect them unchanged.
    TJoshiRank& a = list.Get(list.AddItem(3, u"れな\"R\""_s));
    a.Rank = 1;
    a.ShukkinSuu = 4;
    // The amounts and averages are chosen to show rounding on the page: 123456.5 becomes 123,457
    // and 1.25 becomes 1.3, so an exact half goes up, while 1.625 becomes 1.6 and 30864.125
    // becomes 30,864.
    a.Uriage = Currency::FromDouble(123456.5);
    a.UriTanka = Currency::FromDouble(20576.0833);
    a.ANominateCount = 5;
    a.ANominateAverage = 1.25;
    a.BNominateCount = 1;
    a.BNominateRate = 25;
    a.SetCount = Currency::FromDouble(6.5);
    a.SetAverage = 1.625;
    a.SetUriage = Currency(32500);
    // The derived figures agree with the counts, though this test sets them by hand: 123456.5 over
    // 4 days is 30864.125, 5 A nominations over 4 days are 1.25, and 6.5 sets over 4 days are
    // 1.625.
    a.UriageAverage = Currency::FromDouble(30864.125);
    a.NominateUriage = Currency(15000);
    a.AccompanyUriage = Currency(6000);
    a.AccompanyCount = 2;
    a.AccompanyAverage = 0.5;
    TJoshiRank& b = list.Get(list.AddItem(1, u"あい"_s));
    b.Rank = 9;   // no such level: a blank
    b.ShukkinSuu = 1;
    ExpectGoldenFile(CsvText([&](TCsvWriter& csv) { WriteCsv(csv, JoshiRankTable(list)); }), CastGolden("joshi_rank.csv"));
    const QStringList printed = PrintTexts(list, 0);
    // Asserted before the single cells are read by index below; 17 is the number of columns, the
    // same as in the title line.
    ASSERT_EQ(printed.size(), 17);
    EXPECT_EQ(printed, (QStringList{u"A"_s, u"れな\"R\""_s, u"4"_s, u"123,457"_s, u"20,576"_s, u"5"_s, u"1.3"_s, u"1"_s,
                                    u"25.0%"_s, u"6.5"_s, u"1.6"_s, u"32,500"_s, u"30,864"_s, u"15,000"_s, u"6,000"_s,
                                    u"2"_s, u"0.50"_s}));
    EXPECT_EQ(printed[3], u"123,457"_s) << "thousands separators on the page, none in the file";
    EXPECT_EQ(printed[8], u"25.0%"_s);
    EXPECT_EQ(printed[16], u"0.50"_s);
    // The blank for an unknown rank is one space, not an empty string.
    EXPECT_EQ(PrintTexts(list, 1)[0], u" "_s);
}

// An empty list must still give a readable file: the captions, each in quotes, and one line end,
// with no row after them.
TEST(JoshiRankCsvTest, NoAttendanceGivesTheTitleLineOnly)
{
    EXPECT_EQ(CsvText([](TCsvWriter& csv) { WriteCsv(csv, JoshiRankTable(TJoshiRankList())); }),
              u"\"ランク\",\"キャスト\",\"出勤\",\"売上\",\"売単価\",\"A指名数\",\"A指名平均\",\"B指名数\",\"B指名率\","
              u"\"セット数\",\"セット平均\",\"セット売\",\"日売平均\",\"指名売上\",\"同伴売上\",\"同伴数\",\"同伴平均\"\r\n"_s);
}

// ---- キャスト別売上 --------------------------------------------------------------------------

class CastSalesTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Write(Db());
        // Night is 10 March, so the first adjustment falls on the 11th, inside the three days
        // calculated below, and the second on the 15th, outside them.
        TTestDataBuilder(Db())
            .Row(u"CastSalesAdjust"_s, {{u"DataDate"_s, Night.addDays(1)}, {u"CompanionCode"_s, 1}, {u"Sales"_s, 1500}})
            .Row(u"CastSalesAdjust"_s, {{u"DataDate"_s, Night.addDays(5)}, {u"CompanionCode"_s, 1}, {u"Sales"_s, 700}});
    }
};

TEST_F(CastSalesTest, HerDaysWithTheAdjustmentBeside)
{
    // Both ends of the period count, so Night to Night + 2 gives three entries, including days on
    // which she sold nothing.
    const TSalesDataList days = CalcCastSales(Db(), TReportPeriod(Night, Night.addDays(2), Change), 1);
    ASSERT_EQ(days.Count(), 3);
    EXPECT_EQ(days.Get(0).Sales, Currency(6000)) << "02:00 of the 11th is the 10th";
    EXPECT_EQ(days.Get(1).Sales, Currency()) << "the adjustment is not added";
    EXPECT_EQ(days.Get(1).Adjust, Currency(1500));
    EXPECT_EQ(days.Get(2).Adjust, Currency()) << "the adjustment of the 15th is outside";
    ExpectGoldenFile(CsvText([&](TCsvWriter& csv) { WriteCsv(csv, CastSalesTable(days)); }), CastGolden("cast_sales.csv"));
    // A slash in a cast's name would be taken as a folder separator in a file name, so it is
    // replaced by an underscore.
    EXPECT_EQ(CastSalesCsvName(u"あ/い"_s), u"キャスト別売上(あ_い).csv"_s);
}

// A reversed period gives an empty list, not an error.
TEST_F(CastSalesTest, ARangeEndingBeforeItStartsHasNoDays)
{
    EXPECT_EQ(CalcCastSales(Db(), TReportPeriod(Night, Night.addDays(-1), Change), 1).Count(), 0);
}

// ---- the A4 pages ---------------------------------------------------------------------------

// The page of a layout run on the test printer, its texts in the order they are drawn.
QStringList PrintedTexts(TBandReport& report, int page = 1)
{
    // The test device stands in for a printer, so the layout runs on a machine without one. It has
    // to be set before Prepare, which makes the pages that GetPage then returns.
    TTestPrinterDevice device;
    report.SetPrinterDevice(&device);
    report.SetShowProgress(false);
    report.Prepare();
    const TMetafile metafile = *report.BRPrinter()->GetPage(page);
    // The picture is only for looking at and no test depends on it. The folder is made first
    // because saving an image does not create it. The file is named after the report title, so
    // later runs with the same title overwrite it.
    QDir().mkpath(u"gallery"_s);
    TMetafilePlayer::Render(metafile, metafile.Size()).save(u"gallery/"_s + report.ReportTitle + u".png"_s);
    return PageTexts(metafile);
}

// The captions in column order, shared by the page tests. The CSV test spells out its own title
// line, so a renamed column has to be changed in both places.
const QStringList RankTitles{u"ランク"_s,   u"キャスト"_s, u"出勤"_s,     u"売上"_s,     u"売単価"_s,   u"A指名数"_s,
                             u"A指名平均"_s, u"B指名数"_s,  u"B指名率"_s,  u"セット数"_s, u"セット平均"_s, u"セット売"_s,
                             u"日売平均"_s,  u"指名売上"_s, u"同伴売上"_s, u"同伴数"_s,   u"同伴平均"_s};

TEST(CastRankPagesTest, TheRankPageListsTheCastsInTheListsOrder)
{
    // The page prints the time of printing, so the clock is pinned before the page is made;
    // otherwise the fifth text would differ on every run.
    TPinnedClock clock(QDateTime(QDate(2026, 4, 2), QTime(10, 30)));
    TJoshiRankList list;
    // Code 2 is added before code 1, so a page that sorted by code would fail the row checks
    // below.
    list.AddItem(2, u"ゆき"_s);
    list.AddItem(1, u"あい"_s);
    TJoshiRank& a = list.Get(0);
    a.Rank = 0;
    a.ShukkinSuu = 2;
    a.Uriage = Currency(12345);
    a.BNominateRate = 50;
    TJoshiRank& b = list.Get(1);
    b.Rank = 3;
    b.ShukkinSuu = 1;
    TJoshiRankBRForm page(list, false);
    page.DataDate->SetCaption(u"2026年3月1日から 2026年3月31日まで"_s);
    page.StoreName->SetCaption(u"001:テスト店"_s);
    const QStringList texts = PrintedTexts(page.BandReport1);
    EXPECT_EQ(texts.mid(0, 5), (QStringList{u"キャストランク集計"_s, u"001:テスト店"_s, u"2026年3月1日から 2026年3月31日まで"_s,
                                            u"印刷日時"_s, u"2026/04/02 10:30"_s}))
        << "without WithoutBNominate the page carries no note on the B tables";
    // The offsets follow from the layout: 5 heading texts, then 17 captions from 5, the first
    // cast's 17 cells from 22, the second's from 39, and the foot from 56. A new heading text or
    // column shifts all that follow it.
    EXPECT_EQ(texts.mid(5, 17), RankTitles);
    EXPECT_EQ(texts.mid(22, 17), PrintTexts(list, 0)) << "AA first, as the list holds it";
    // The expected rows come from JoshiRankTable and CellText themselves, so a formatting error
    // there could show on both sides. This literal pins one amount independently.
    EXPECT_EQ(texts[22 + 3], u"12,345"_s);
    EXPECT_EQ(texts.mid(39, 17), PrintTexts(list, 1));
    EXPECT_EQ(texts.mid(56), QStringList{u"1"_s}) << "the page number in the foot";

    // A second run of the same layout starts again at the first cast.
    EXPECT_EQ(PrintedTexts(page.BandReport1), texts);
}

TEST(CastRankPagesTest, ARangeWithoutAttendancePrintsTheHeadingsAlone)
{
    TPinnedClock clock(QDateTime(QDate(2026, 4, 2), QTime(10, 30)));
    TJoshiRankList list;
    // With true the note is printed between the period and the print time caption, so every later
    // text moves by one compared with the page without it.
    TJoshiRankBRForm page(list, true);
    page.DataDate->SetCaption(u"2026年3月1日から 2026年3月31日まで"_s);
    page.StoreName->SetCaption(u"001:テスト店"_s);
    const QStringList texts = PrintedTexts(page.BandReport1);
    EXPECT_EQ(texts, QStringList({u"キャストランク集計"_s, u"001:テスト店"_s, u"2026年3月1日から 2026年3月31日まで"_s,
                                  JoshiRankNote(), u"印刷日時"_s, u"2026/04/02 10:30"_s})
                         + RankTitles + QStringList{u"1"_s})
        << "a page with the note (WithoutBNominate on), the captions and the foot, no cast";
}

TEST_F(CastSalesTest, TheSalesPageHasHerDaysAndNoFoot)
{
    TPinnedClock clock(QDateTime(QDate(2026, 4, 2), QTime(10, 30)));
    // Two days are enough to show both columns apart: the 10th has sales of 6,000 and no
    // adjustment, the 11th no sales and an adjustment of 1,500.
    const TSalesDataList days = CalcCastSales(Db(), TReportPeriod(Night, Night.addDays(1), Change), 1);
    TCastSalesBRForm page(days);
    page.DataDate->SetCaption(u"2026/3/10 ～ 2026/3/11"_s);
    page.StoreName->SetCaption(u"001:テスト店"_s);
    // The whole list is compared, not slices, so any additional text such as a cast name or a page
    // number would make this fail.
    EXPECT_EQ(PrintedTexts(page.BandReport1),
              (QStringList{u"キャスト別売上"_s, u"001:テスト店"_s, u"2026/3/10 ～ 2026/3/11"_s, u"印刷日時"_s,
                           u"2026/04/02 10:30"_s, u"日付"_s, u"曜日"_s, u"売上"_s, u"修正"_s,
                           u"2026/03/10"_s, u"火"_s, u"6,000"_s, u"0"_s,
                           u"2026/03/11"_s, u"水"_s, u"0"_s, u"1,500"_s}))
        << "every day with its share and its adjustment beside it; no cast name, no page number";
}

// ---- 個別セット売上集計表 --------------------------------------------------------------------

// One receipt's parties: each with its sets (rank, charge) and nominations (item, cast) in
// every one of its sets.
struct TParty {
    std::vector<std::pair<int, int>> Sets;         // set n+1: (charge rank, charge)
    std::vector<std::pair<int, int>> Nominations;  // (menu code, cast)
};
// One row of the parameterised test. Expected holds the casts in the order of the calculated list,
// and an empty Expected means that nobody is listed.
struct TShareCase {
    // Also becomes the test's name, so it must be unique within the suite and made of letters,
    // digits and underscores only.
    const char* Name;
    std::vector<TParty> Parties;
    // (cast, rank, base count, extend count, base charge, extend charge, total count, total charge)
    struct TExpected {
        // Only this one rank's columns are checked for the cast. A rank outside 1 to
        // SetChargeRanks says that her sets belong to no column, and then only the totals carry
        // them.
        int Cast, Rank;
        double BaseCount, ExtendCount;
        int BaseCharge, ExtendCharge;
        double TotalCount;
        int TotalCharge;
    };
    std::vector<TExpected> Expected;
};
// GoogleTest finds this by the argument's type and uses it in failure messages; without it a case
// would be shown as raw bytes. It must stay in the same namespace as TShareCase.
void PrintTo(const TShareCase& c, std::ostream* os) { *os << c.Name; }

// The UPDATE in SetUp names the branch item by the literal 6, so a change of BranchItem has to be
// made there too.
enum { MainItem = 2, BranchItem = 6 };

class SetChargeTest : public TSchemaFixture, public ::testing::WithParamInterface<TShareCase> {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Write(Db());
        // The item is inserted first and then flagged by SQL, since the UPDATE would find no row
        // the other way round. MainItem gets no such treatment here.
        TTestDataBuilder(Db())
            .MenuItem({.Code = BranchItem, .Name = u"場内"_s, .Price = Currency(1000)})
            .Execute(u"UPDATE \"MenuItem\" SET \"BranchCountFlag\" = 1 WHERE \"Code\" = 6"_s);
    }
    // Writes one case as database rows. Parties and sets are numbered from 1 in the order of the
    // vectors, so the first party of a case becomes IndexNo 1, the one that carries the main
    // nominations in the cases below. Its sets start an hour apart from 20:00, before the
    // check-out at 23:00.
    void Receipt(qint64 no, const std::vector<TParty>& parties)
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = no, .CheckOutTime = At(0, 23)});
        for (size_t p = 0; p < parties.size(); ++p) {
            const int index = int(p) + 1;
            data.Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, no}, {u"IndexNo"_s, index}});
            for (size_t s = 0; s < parties[p].Sets.size(); ++s)
                data.Row(u"UriageSetChargeRank"_s,
                         {{u"ReceiptNo"_s, no}, {u"IndexNo"_s, index}, {u"SetNo"_s, int(s) + 1}, {u"ModeNo"_s, 1},
                          {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, parties[p].Sets[s].first},
                          {u"StartTime"_s, At(0, 20 + int(s))}, {u"Charge"_s, parties[p].Sets[s].second}});
            // Nominations are stored per set, so each is repeated for every set of its party. A
            // party without nominations gets no rows here but keeps its sets, which is what the
            // cases about unnominated parties need.
            for (size_t s = 0; s < parties[p].Sets.size(); ++s) {
                // Starts again in each set, so the item numbers run 1, 2 and so on within a set
                // and not across the party.
                int item = 0;
                for (const auto& [menu, cast] : parties[p].Nominations)
                    data.Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, no}, {u"IndexNo"_s, index}, {u"SetNo"_s, int(s) + 1},
                                                       {u"ItemIndex"_s, ++item}, {u"MenuCode"_s, menu},
                                                       {u"CompanionCode"_s, cast}});
            }
        }
    }
};

TEST_P(SetChargeTest, BranchSetsShared)
{
    Receipt(20, GetParam().Parties);
    // The period is the single business day Night. Counts and totals are compared exactly, so rows
    // the scene itself has written for that day must add nothing to them.
    const TSetChargeDataList list = CalcSetCharge(Db(), TReportPeriod(Night, Night, Change));
    // Has to stop the test on a mismatch, because the loop indexes the list by the expected cases.
    // For a case with nobody listed, this is the whole check.
    ASSERT_EQ(list.Count(), int(GetParam().Expected.size()));
    for (size_t i = 0; i < GetParam().Expected.size(); ++i) {
        const auto& e = GetParam().Expected[i];
        const TSetCargeData& d = list.Get(int(i));
        SCOPED_TRACE(d.CompanionName.toStdString());
        EXPECT_EQ(d.CompanionNo, e.Cast);
        EXPECT_EQ(d.TotalCount, Currency::FromDouble(e.TotalCount));
        EXPECT_EQ(d.TotalCharge, Currency(e.TotalCharge));
        // Rank 25, for example, would index past the column arrays below, so such a case is
        // checked for empty base counts in every column and then left.
        if (e.Rank < 1 || e.Rank > SetChargeRanks) {
            for (size_t r = 0; r < SetChargeRanks; ++r) EXPECT_EQ(d.BaseCount[r], Currency()) << "rank " << r + 1;
            continue;
        }
        const size_t r = size_t(e.Rank - 1);
        EXPECT_EQ(d.BaseCount[r], Currency::FromDouble(e.BaseCount));
        EXPECT_EQ(d.ExtendCount[r], Currency::FromDouble(e.ExtendCount));
        EXPECT_EQ(d.BaseCharge[r], Currency(e.BaseCharge));
        EXPECT_EQ(d.ExtendCharge[r], Currency(e.ExtendCharge));
    }
}

// The first party's charges appear in no expectation; only those of the second party are shared
// out. With two main nominations its 4000 becomes 2000 and half a set each. With two sets, 4000
// goes to the base column and 2000 to the extension column, 6000 in total.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetChargeTest,
    ::testing::Values(
        // The second party, without nomination, is cast 1's: count 1 and its whole charge; her
        // own party's set is no branch.
        TShareCase{"APartyWithoutNominationGoesToTheMainCast",
                   {{{{1, 5000}}, {{MainItem, 1}}}, {{{1, 4000}}, {}}},
                   {{1, 1, 1, 0, 4000, 0, 1, 4000}}},
        // Two main nominations on the first party: half each.
        TShareCase{"TwoMainNominationsHalveIt",
                   {{{{1, 5000}}, {{MainItem, 1}, {MainItem, 2}}}, {{{1, 4000}}, {}}},
                   {{1, 1, 0.5, 0, 2000, 0, 0.5, 2000}, {2, 1, 0.5, 0, 2000, 0, 0.5, 2000}}},
        // A party nominated only through a branch-flagged item is a branch; its cast is not listed.
        TShareCase{"ABranchFlaggedNominationIsABranch",
                   {{{{1, 5000}}, {{MainItem, 1}}}, {{{1, 4000}}, {{BranchItem, 3}}}},
                   {{1, 1, 1, 0, 4000, 0, 1, 4000}}},
        // The first set of a branch party goes to the base column of its rank, its later sets
        // to the extension column.
        TShareCase{"LaterSetsGoToTheExtensionColumn",
                   {{{{2, 5000}, {2, 3000}}, {{MainItem, 1}}}, {{{2, 4000}, {2, 2000}}, {}}},
                   {{1, 2, 1, 1, 4000, 2000, 2, 6000}}},
        // A charge rank without a column: in the totals only.
        TShareCase{"ARankOutsideTheColumnsCountsInTheTotals",
                   {{{{1, 5000}}, {{MainItem, 1}}}, {{{25, 4000}}, {}}},
                   {{1, 25, 0, 0, 0, 0, 1, 4000}}},
        // Without a main nomination nobody is listed.
        TShareCase{"NoMainNominationNobody", {{{{1, 5000}}, {}}, {{{1, 4000}}, {}}}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SetChargeCsvTest, CountsWithOneDecimalAndTheChargesLine)
{
    TSetChargeDataList list;
    TSetCargeData& d = list.Get(list.AddItem(3, u"れな\"R\""_s));
    d.Add(1, 1, Currency::FromDouble(1234.5), Currency(617250));
    d.Add(2, 2, Currency::FromDouble(0.5), Currency::FromDouble(1500.5));
    const QStringList titles = SetChargeTitles([](int r) { return u"R"_s + QString::number(r); });
    // Three leading columns and two for each of the 20 ranks: 3 + 2 × 20 = 43. The two titles
    // checked next are the first and the last of the rank columns.
    ASSERT_EQ(titles.size(), 43);
    EXPECT_EQ(titles[3], u"R1(基)"_s);
    EXPECT_EQ(titles[42], u"R20(延)"_s);
    ExpectGoldenFile(CsvText([&](TCsvWriter& csv) { WriteCsv(csv, SetChargeTable(list, titles)); }), CastGolden("set_charge.csv"));
    // Month and day stand in the file name without leading zeros.
    EXPECT_EQ(SetChargeCsvName(QDate(2024, 4, 1), QDate(2024, 4, 30)), u"個別セット売上集計表(2024年4月1日-2024年4月30日).csv"_s);
    // The list has one entry, so index 1 is the first one past the end. ADD_FAILURE catches the
    // case where nothing is thrown, and the text is compared in full, including its carriage
    // return and the list's class name.
    try {
        list.Get(1);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Indexが範囲を超えています\rTSetChargeDataList"_s);
    }
}

// ---- 月間キャスト出勤リスト --------------------------------------------------------------------

// The file byte for byte: the days' captions over the middle of their three columns, the
// columns' captions as the first line, the places (a day with fewer casts blank there, a quote
// in a name doubled, yen with its fraction), then the four total lines, the count plain.
TEST(MonthlyWorkListCsvTest, TheMatrixOfTheDays)
{
    // Casts 2 and 3 have a rank from last month while cast 1, who works on the first day, has
    // none, so the table meets both kinds.
    TJoshiRankList lastMonth;
    lastMonth.Get(lastMonth.AddItem(2, u"ゆき"_s)).Rank = 1;
    lastMonth.Get(lastMonth.AddItem(3, u"れな\"R\""_s)).Rank = 4;
    TJoshiShukkinList days;
    // Adds 1 to 3 April, so index 0 is the 1st and index 2 the 3rd. The 2nd is left without casts
    // or totals.
    for (QDate d(2026, 4, 1); d.day() <= 3; d = d.addDays(1)) days.AddItem(d);
    TJoshiShukkin& first = days.Get(0);
    first.Rankinkg.Get(first.Rankinkg.AddItem(3, u"れな\"R\""_s)).Uriage = Currency::FromDouble(12345.5);
    first.Rankinkg.Get(first.Rankinkg.AddItem(1, u"あい"_s)).Uriage = Currency(800);
    first.ShukkinGoukei = 2;
    first.TotalUriage = Currency(20000);
    // The day's figures are set by hand but fit together: 12345.5 + 800 = 13145.5 for the casts,
    // and 20000 − 13145.5 = 6854.5 for TenpoUriage.
    first.JoshiUriage = Currency::FromDouble(13145.5);
    first.TenpoUriage = Currency::FromDouble(6854.5);
    TJoshiShukkin& third = days.Get(2);
    third.Rankinkg.Get(third.Rankinkg.AddItem(2, u"ゆき"_s)).Uriage = Currency(1000000);
    third.ShukkinGoukei = 1;
    // The cast's sales are the whole day's sales here, so TenpoUriage stays at its initial value.
    third.TotalUriage = third.JoshiUriage = Currency(1000000);
    ExpectGoldenFile(CsvText([&](TCsvWriter& csv) { WriteCsv(csv, MonthlyWorkListTable(days, lastMonth)); }),
                     CastGolden("monthly_work_list.csv"));
}

} // namespace
