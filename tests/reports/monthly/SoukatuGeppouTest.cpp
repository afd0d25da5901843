// The monthly sales summary over a small month worked out by hand: the list's figures (a table
// of named cases), its edges (no business day, no sales, a 06:30 day change, no seat base, all
// departments), two terminals at once, the receipt and CSV texts against golden files, and the
// one page beside the previous year with its time zones and slots.

#include "reports/monthly/SoukatuGeppou.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/monthly/SoukatuGeppouBRForm.h"
#include "reports/monthly/SoukatuGeppouOutput.h"
#include "support/DatabaseRelations.h"
#include "support/GoldenText.h"
#include "reports/SoukatuFixture.h"
#include "support/TestDataBuilder.h"

#include <future>

using namespace Qt::StringLiterals;

namespace {

// August 2025; the day changes at 06:00. Business days: the 1st and the 2nd.
const QDate From(2025, 8, 1), To(2025, 8, 31), Day1(2025, 8, 1), Day2(2025, 8, 2);
// Gives the moment of a clock time within a business day: hours before 6 fall on the next calendar
// date, so At(Day2, 2) would be 02:00 on 3 August, while At(Day2, 6) stays on the 2nd. The 6 is
// fixed here and does not follow SystemPreset.UpdateTime, so a test that moves the day change
// writes its times out in full.
QDateTime At(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(hour < 6 ? day.addDays(1) : day, QTime(hour, minute));
}
// The directory is joined to the path while compiling, so ORVAN_TEST_SOURCE_DIR has to be a string
// literal.
void ExpectMonthlyGolden(const QString& actual, const QString& name)
{
    ExpectGoldenFile(actual, QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}

// Adds to the shared fixture what the monthly figures need: time zones, the hand-worked month and
// a short way to run the new report. The masters, the basic sales, the people and the collections
// are written by the base class, so the expected figures depend on both.
class SoukatuGeppouTest : public TSoukatuFixture {
protected:
    // Replaces the stored time zones with one row. The columns count from 0, Start0 to End3, while
    // the report numbers its zones from 1, so the first pair given here is zone 1 on the page.
    void Zones(const std::array<std::pair<QTime, QTime>, 4>& zones)
    {
        std::vector<std::pair<QString, QVariant>> row{{u"Tenpo"_s, 0}};
        for (int n = 0; n < 4; ++n) {
            row.emplace_back(u"Start%1"_s.arg(n), zones[size_t(n)].first);
            row.emplace_back(u"End%1"_s.arg(n), zones[size_t(n)].second);
        }
        // The old rows go first, so that this row is the only one there is to load.
        TTestDataBuilder(Db()).Execute(u"DELETE FROM \"ReportTimeZone\""_s).Row(u"ReportTimeZone"_s, row);
    }

    // The month of the case table.
    void WriteMonth()
    {
        // The masters come first: the next statement deletes one of their rows.
        WriteMasters();
        TTestDataBuilder data(Db());
        // Leaves payout kind 8 without a name, so the 300 booked on it below comes out as
        // "**不明**".
        data.Execute(u"DELETE FROM \"SuitouOutKind\" WHERE \"Code\" = 8"_s);
        WriteSales();
        // The nominated cast on receipt 2; on receipt 3 her table-charge item was cancelled.
        data.UriageOrder(2, {.MenuCode = 2, .Quantity = 1, .Price = Currency(5000), .Tanto = 1, .DateTime = At(Day2, 18, 40)});
        // The order and its cancellation below add up to a quantity and an amount of 0. Receipt 3
        // therefore counts neither as nominated nor as the cast's sales, which stay at the 60,500
        // of receipt 2.
        data.UriageOrder(3, {.MenuCode = 2, .Quantity = 1, .Price = Currency(5000), .Tanto = 1, .DateTime = At(Day2, 22, 10)});
        data.UriageOrder(3, {.MenuCode = 2, .Quantity = -1, .Price = Currency(-5000), .Tanto = 1, .DateTime = At(Day2, 22, 20)});

        CashBook(At(Day2, 19), 1, 1, -3000, u"電球"_s);
        // Both entries are of kind 2 and make the 3,500 of its row. Only the text tells them
        // apart: "日払い" goes to the casts' 2,000, "スタッフ日払い" to the staff's 1,500.
        CashBook(At(Day2, 20), 1, 2, -2000, u"日払い"_s);
        CashBook(At(Day2, 20, 30), 1, 2, -1500, u"スタッフ日払い"_s);
        CashBook(At(Day1, 20), 1, 7, -1000, u"タクシー"_s);
        // Last of the payouts: 3,000 + 2,000 + 1,500 + 1,000 + 300 gives the expected total of
        // 7,800.
        CashBook(At(Day2, 21), 1, 8, -300, u"謎"_s);
        CashBook(At(Day2, 19, 30), 0, 1, 10000, u"両替"_s);
        // A receipt of a kind above 4: the total stays at 10,000, and no row "その他" appears for it.
        CashBook(At(Day2, 19, 40), 0, 7, 500, u"範囲外"_s);
        // Booked at the day change itself with a first code of 2; its 30,000 appears in neither
        // the payout total nor the receipt total.
        CashBook(At(Day2, 6), 2, 0, 30000);

        // This one row makes the single cancelled visit of group 7; cancelled settlements stay at
        // 0.
        TTestDataBuilder(Db()).Row(u"Reigai"_s, {{u"DateTime"_s, At(Day2, 19)}, {u"SerialNo"_s, 1}, {u"Code"_s, 1001},
                                                 {u"Tanto"_s, 0}, {u"Memo"_s, u"来店取消"_s}});
        WritePeopleAndCollections();
    }

    // Computes the new report afresh at each call, so a test can change data or presets in
    // between. The default set is the floor tables alone, not an empty set, which would give no
    // rows at all.
    TSoukatuNippou2 Report(const QDate& from = From, const QDate& to = To, TBumonSet bumon = {})
    {
        return TSoukatuGeppou(Db(), false, bumon).MakeNewReport(from, to);
    }

};

// Counts the rows of one group, 0 when the group is absent.
int RowsOf(const TSoukatuNippou2& rows, int group)
{
    return int(std::count_if(rows.begin(), rows.end(), [group](const auto& r) { return r.GroupID == group; }));
}

} // namespace

TEST_F(SoukatuGeppouTest, TheMonthsFiguresAreThoseWorkedOutByHand)
{
    WriteMonth();
    const TSoukatuNippou2 rows = Report();
    // Each case names its reason, then the group, the item, a further key where names need one,
    // and three figures, of which the first is the row's Amount and the second its TotalAmount.
    // Blank means that the row has no figure there, which differs from 0. Many cases check each
    // other: cash 90,800, cards 20,500 and vouchers 3,000 make the sales of 114,300. The stay
    // averages day fractions kept to four decimals: 0.2152 / 3 becomes 0.0717, and times 1,440
    // minutes that is 103.248, not the 103.3 of exact times.
    ExpectFigures(rows, {
        {"sales: every payment of the month, ÷ 2 business days", 1, u"売上"_s, {}, Blank, Yen("114300"), Yen("57150")},
        {"cash: 0 of every department", 1, u"現金売上"_s, {}, Blank, Yen("90800"), Yen("45400")},
        {"cards", 1, u"カード売上"_s, {}, Blank, Yen("20500"), Yen("10250")},
        {"vouchers", 1, u"金券売上"_s, {}, Blank, Yen("3000"), Yen("1500")},
        {"no receivable", 1, u"売掛金"_s, {}, Blank, Yen("0"), Yen("0")},
        {"guests of the floor tables", 1, u"客数"_s, {}, Blank, Yen("6"), Yen("3")},
        {"groups", 1, u"組数"_s, {}, Blank, Yen("3"), Yen("1.5")},
        {"S / P, no average", 1, u"客単価"_s, {}, Blank, Yen("19050"), Blank},
        {"S / G, no average", 1, u"組単価"_s, {}, Blank, Yen("38100"), Blank},
        {"table charges", 2, u"テーブル売上"_s, {}, Blank, Yen("60000"), Yen("30000")},
        {"the lounge's food is not in the breakdown", 2, u"フード売上"_s, {}, Blank, Yen("0"), Yen("0")},
        {"the front's goods are", 2, u"物販売上"_s, {}, Blank, Yen("3000"), Yen("1500")},
        {"discounts: member and ticket", 2, u"割引"_s, {}, Blank, Yen("-3000"), Yen("-1500")},
        {"tax", 2, u"消費税"_s, {}, Blank, Yen("9200"), Yen("4600")},
        {"a payout kind", 3, u"消耗品"_s, {}, Blank, Yen("-3000"), Yen("-1500")},
        {"the daily wages' kind", 3, u"日払い"_s, {}, Blank, Yen("-3500"), Yen("-1750")},
        {"a kind without a name", 3, u"**不明**"_s, {}, Blank, Yen("-300"), Yen("-150")},
        {"payouts of kinds 0 to 99", 3, u"出金合計"_s, {}, Blank, Yen("-7800"), Blank},
        {"日払い alone: the casts", 3, u"キャスト日払い合計"_s, {}, Blank, Yen("-2000"), Blank},
        {"日払い with スタッフ: the staff", 3, u"スタッフ日払い合計"_s, {}, Blank, Yen("-1500"), Blank},
        {"a receipt kind", 4, u"釣銭入金"_s, {}, Blank, Yen("10000"), Yen("5000")},
        {"kinds above 4 are not added", 4, u"入金合計"_s, {}, Blank, Yen("10000"), Blank},
        {"a card class", 5, u"VISA"_s, 1, Blank, Yen("20500"), Yen("10250")},
        {"card total", 5, u"クレジット合計"_s, 1, Blank, Yen("20500"), Yen("10250")},
        {"a voucher class", 6, u"商品券"_s, 1, Blank, Yen("3000"), Yen("1500")},
        {"voucher count", 6, u"合計件数"_s, {}, Blank, Yen("1"), Yen("0.5")},
        {"visits cancelled", 7, u"来店取消回数"_s, {}, Yen("1"), Blank, Blank},
        {"settlements cancelled", 7, u"精算取消回数"_s, {}, Yen("0"), Blank, Blank},
        {"staff on duty", 9, u"スタッフ出勤数"_s, {}, Yen("2"), Blank, Blank},
        {"sales per staff", 9, u"スタッフ売上単価"_s, {}, Yen("57150"), Blank, Blank},
        {"casts on duty", 9, u"キャスト出勤数"_s, {}, Yen("1"), Blank, Blank},
        {"turnover: 6 / 8 / 2", 9, u"回転数"_s, {}, Yen("0.375"), Blank, Blank},
        {"stay: (0.0833 + 0.0694 + 0.0625) / 3 days, in minutes", 9, u"平均利用時間"_s, {}, Yen("103.248"), Blank, Blank},
        {"casts per business day", 9, u"キャスト平均出勤数"_s, {}, Yen("0.5"), Blank, Blank},
        {"S over that", 9, u"キャスト出勤平均売上"_s, {}, Yen("228600"), Blank, Blank},
        {"members: new in the period, all", 10, u"会員登録数"_s, {}, Yen("1"), Yen("3"), Blank},
        {"member discount", 11, u"会員区分割引"_s, {}, Blank, Blank, Yen("-2000")},
        {"a discount row with nothing", 11, u"ポイント割引"_s, {}, Blank, Blank, Yen("0")},
        {"the ticket used, by its name", 11, u"早割"_s, {}, Blank, Blank, Yen("-1000")},
        {"check-in 18:30: from the day change to 18:59", 15, u"～18:59"_s, {}, Yen("1"), Yen("0.5"), Blank},
        {"the front's check-in at 20:50", 15, u"20:00～20:59"_s, {}, Yen("1"), Yen("0.5"), Blank},
        {"nobody after midnight", 15, u"00:00～00:59"_s, {}, Yen("0"), Yen("0"), Blank},
        {"sets: 5, 2.5 a day", 16, u"総セット数"_s, {}, Yen("5"), Yen("2.5"), Blank},
        {"extension sets", 16, u"延長セット数"_s, {}, Yen("1"), Yen("0.5"), Blank},
        {"extension rate", 16, u"延長率"_s, {}, Yen("20"), Yen("20"), Blank},
        {"cast sales: the whole bill of receipt 2, not the cancelled 3", 17, u"キャスト売上"_s, {}, Yen("60500"), Blank, Blank},
        {"フリー売上 = S − C", 17, u"フリー売上"_s, {}, Yen("53800"), Blank, Blank},
        {"the cast's pay of the period, net", 17, u"キャスト給"_s, {}, Yen("12000"), Blank, Blank},
        {"差額 = S − W", 17, u"差額"_s, {}, Yen("102300"), Blank, Blank},
        {"比率 = W / S × 100", 17, u"比率"_s, {}, Yen("10.4987"), Blank, Blank},
        {"free parties: 4 less 1 nominated", 17, u"総フリー客数"_s, {}, Yen("3"), Blank, Blank},
        {"nominated parties", 17, u"総指名客数"_s, {}, Yen("1"), Blank, Blank},
        {"a receivable collected in cash", 18, u"現金"_s, 1, Yen("5000"), Blank, Blank},
        {"one collected by card", 18, u"VISA"_s, 1, Yen("8000"), Blank, Blank},
        {"card collections", 18, u"クレジット合計"_s, 1, Yen("8000"), Blank, Blank},
        {"card money: payments and collections", 19, u"合計"_s, 2, Yen("28500"), Blank, Blank},
    });
    // Passes a way to compute the report and not the finished rows, so the check can run it
    // itself.
    ExpectCastPayOfThePeriod(From, To, [this] { return Report(); });
    EXPECT_EQ(Find(rows, 4, u"その他"_s), nullptr);

    // The groups in their order, none of the daily summary's own.
    std::vector<int> groups;
    // A group is noted whenever it differs from the one before, so rows of one group that are not
    // together would list it twice and fail the comparison.
    for (const TSoukatuNippou2Row& r : rows)
        if (groups.empty() || groups.back() != r.GroupID) groups.push_back(r.GroupID);
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 15, 16, 17, 18, 19}));
    // Runs the report once more inside the check; its rows are not needed here.
    ExpectRelationsKept(Db(), [&] { Report(); });
}

TEST_F(SoukatuGeppouTest, EdgesOfThePeriod)
{
    // No business day: averages 0, but the three named rows divide by the attendance itself.
    TTestDataBuilder data(Db());
    // The month of the case table is not written here: these two casts, their attendance and one
    // sale are all this test adds.
    data.Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桜"_s});
    data.Row(u"Kintai"_s, {{u"DataDate"_s, Day2}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, At(Day2, 19)}});
    data.Row(u"Kintai"_s, {{u"DataDate"_s, Day2}, {u"CompanionCode"_s, 2}, {u"StartTime"_s, At(Day2, 20)}});
    // The values are receipt number, table, check-in, check-out, guests, charges by class and
    // payments by kind. Four guests over a seat base of 8 give the turnover of 0.5, and 10,000
    // over two casts gives 5,000.
    Sale({1, 1, At(Day2, 20), At(Day2, 21), 4, {{1, 10000}}, {{0, 10000}}});
    ExpectFigures(Report(), {
        {"no business day: no average", 1, u"売上"_s, {}, Blank, Yen("10000"), Yen("0")},
        {"turnover: P / FillRateBase", 9, u"回転数"_s, {}, Yen("0.5"), Blank, Blank},
        {"casts per day: the attendance", 9, u"キャスト平均出勤数"_s, {}, Yen("2"), Blank, Blank},
        {"sales per cast", 9, u"キャスト出勤平均売上"_s, {}, Yen("5000"), Blank, Blank},
        {"sets per day 0", 16, u"延長率"_s, {}, Yen("0"), Yen("0"), Blank},
    });

    // Three business days: the casts per day, 2 / 3, is kept to 0.6667, but the sales per cast
    // divide by 2 / 3 itself: 10,000 × 3 / 2, not 10,000 / 0.6667 = 14,999.25.
    for (const QDate& day : {Day1, Day2, Day2.addDays(1)}) data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, day}});
    ExpectFigures(Report(), {
        {"casts per day to four decimals", 9, u"キャスト平均出勤数"_s, {}, Yen("0.6667"), Blank, Blank},
        {"sales per cast over the unrounded average", 9, u"キャスト出勤平均売上"_s, {}, Yen("15000"), Blank, Blank},
    });

    // Without a seat base there is no turnover rather than a division by zero.
    SystemPreset.FillRateBase = 0;
    // The row stays in the list with 0. SystemPreset is shared by the reports that follow, so the
    // rest of this test also runs without a seat base.
    EXPECT_EQ(Find(Report(), 9, u"回転数"_s)->Amount, Yen("0"));

    // A period without sales keeps each group's fixed rows only.
    const TSoukatuNippou2 quiet = Report(QDate(2025, 6, 1), QDate(2025, 6, 30));
    // Pairs of group and row count. Groups 3 and 4 keep their totals, three and one; group 6 keeps
    // its count row. Groups 5, 18 and 19 have rows only for what was actually paid or collected,
    // so they are empty.
    const std::vector<std::pair<int, int>> counts{{1, 10}, {2, 9}, {3, 3}, {4, 1}, {5, 0}, {6, 1}, {11, 4}, {18, 0}, {19, 0}};
    for (const auto& [group, n] : counts) EXPECT_EQ(RowsOf(quiet, group), n) << "group " << group;
    // Without sales the ratio W / S and the mean stay have nothing to divide by, and both give 0.
    EXPECT_EQ(Find(quiet, 17, u"比率"_s)->Amount, Yen("0"));
    EXPECT_EQ(Find(quiet, 9, u"平均利用時間"_s)->Amount, Yen("0"));

    // An empty department set or a period that ends before it starts computes nothing.
    EXPECT_TRUE(Report(From, To, TBumonSet{false, false, false}).empty());
    // No rows at all, unlike the quiet month above, which still lists its fixed rows.
    EXPECT_TRUE(Report(To, From).empty());
}

// The hour rows go by the hour of the clock and not by the exact minute of the change. With a
// change at 06:30 the first row starts at hour 7, so a check-in between 06:30 and 06:59 is counted
// in the last row.
TEST_F(SoukatuGeppouTest, HourRowsFollowTheDayChange)
{
    // Set before the report runs; the times below are written out because At() assumes a change at
    // 06:00.
    SystemPreset.UpdateTime = QTime(6, 30);
    // Check-ins at 06:45 (hour 6, before the first row's hour 7) and 07:10, 18:59 and 03:15.
    Sale({1, 1, QDateTime(Day2, QTime(6, 45)), QDateTime(Day2, QTime(8, 0)), 1, {}, {}});
    Sale({2, 1, QDateTime(Day2, QTime(7, 10)), QDateTime(Day2, QTime(8, 0)), 1, {}, {}});
    Sale({3, 1, QDateTime(Day2, QTime(18, 59)), QDateTime(Day2, QTime(20, 0)), 1, {}, {}});
    // On the next calendar date, but still before 06:30, so it belongs to the business day of the
    // 2nd.
    Sale({4, 1, QDateTime(Day2.addDays(1), QTime(3, 15)), QDateTime(Day2.addDays(1), QTime(4, 0)), 1, {}, {}});
    const TSoukatuNippou2 rows = Report();
    // The check-ins at 07:10 and 18:59, the two ends of what this row takes here.
    EXPECT_EQ(Find(rows, 15, u"～18:59"_s)->Amount, Yen("2"));
    // The check-in at 03:15 together with the one at 06:45, whose hour 6 comes before the first
    // row.
    EXPECT_EQ(Find(rows, 15, u"03:00～"_s)->Amount, Yen("2"));
    EXPECT_EQ(Find(rows, 15, u"02:00～02:59"_s)->Amount, Yen("0"));
}

// Departments are told apart by table number: below 128 the floor, above 128 the lounge. With all
// three chosen the condition is empty, so the query is not narrowed, and an empty text therefore
// means everything and not nothing.
TEST_F(SoukatuGeppouTest, DepartmentConditions)
{
    struct TCase {
        const char* Case;
        TBumonSet Bumon;
        QString Condition, Title;
    };
    const std::vector<TCase> cases{
        {"the floor tables", {true, false, false}, u"U.\"Rptr\" < 128"_s, u"【ＣＬＵＢ売上】"_s},
        {"floor and lounge", {true, false, true}, u"U.\"Rptr\" < 128 OR U.\"Rptr\" > 128"_s, u"【ＣＬＵＢ売上＋レストラン売上】"_s},
        {"all three: no condition", {true, true, true}, QString(), u"【全売上】"_s},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(SoukatuBumonCondition(c.Bumon), c.Condition);
        EXPECT_EQ(TSoukatuGeppou::GetBumonTitle(c.Bumon), c.Title);
    }
    // With every department the lounge's stay counts too: (60 + 120) / 2 minutes.
    Sale({1, 1, At(Day2, 20), At(Day2, 21), 1, {}, {}});
    // Table 130 is above 128, so this two-hour visit belongs to the lounge and is left out of the
    // default report.
    Sale({2, 130, At(Day2, 20), At(Day2, 22), 1, {}, {}});
    // One hour is 0.041666 of a day, kept as 0.0417; times 1,440 minutes that is 60.048 and not
    // 60.
    EXPECT_EQ(Find(Report(), 9, u"平均利用時間"_s)->Amount, Yen("60.048"));
    // With the lounge added, (0.0417 + 0.0833) / 2 is 0.0625 of a day, exactly 90 minutes.
    EXPECT_EQ(Find(Report(From, To, {true, true, true}), 9, u"平均利用時間"_s)->Amount, Yen("90"));
}

// Runs the report for August and for July at the same moment on two connections to one database.
// Each has to find its own month only; work data shared between them would mix the sums or the
// guests.
TEST_F(SoukatuGeppouTest, TwoTerminalsRunningAtOnceGetTheirOwnPeriods)
{
    Sale({1, 1, At(Day2, 20), At(Day2, 21), 2, {{1, 10000}}, {{0, 10000}}});
    Sale({2, 1, At(QDate(2025, 7, 5), 20), At(QDate(2025, 7, 5), 21), 3, {{1, 20000}}, {{0, 20000}}});
    // A connection of its own to the same database, as a second terminal would have.
    TDatabase second;
    second.Attach(DatabasePath());
    // Works as a starting signal: both threads wait on the shared future until the value is set,
    // so neither is finished before the other begins.
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    const auto run = [start](TDatabase& db, const QDate& from, const QDate& to) {
        start.wait();
        TSoukatuNippou2 rows;
        // Repeated so that the two runs overlap for longer; the last result is the one compared.
        for (int i = 0; i < 5; ++i) rows = TSoukatuGeppou(db, false).MakeNewReport(from, to);
        return rows;
    };
    // launch::async forces a thread of its own, as a deferred call would only run inside get(),
    // one after the other. std::ref is needed because async otherwise copies its arguments, and
    // the databases have to be the very objects.
    auto first = std::async(std::launch::async, run, std::ref(Db()), From, To);
    auto other = std::async(std::launch::async, run, std::ref(second), QDate(2025, 7, 1), QDate(2025, 7, 31));
    go.set_value();
    // get() waits for the thread and passes on an exception thrown there, so both runs are over
    // before the figures are read.
    const TSoukatuNippou2 mine = first.get(), theirs = other.get();
    EXPECT_EQ(Find(mine, 1, u"売上"_s)->TotalAmount, Yen("10000"));
    EXPECT_EQ(Find(mine, 1, u"客数"_s)->TotalAmount, Yen("2"));
    EXPECT_EQ(Find(theirs, 1, u"売上"_s)->TotalAmount, Yen("20000"));
    EXPECT_EQ(Find(theirs, 1, u"客数"_s)->TotalAmount, Yen("3"));
}

TEST_F(SoukatuGeppouTest, ReceiptAndCsvTexts)
{
    WriteMonth();
    const TSoukatuNippou2 rows = Report();
    // Holds the time still while the texts are built, so that a printed time cannot differ from
    // one run to the next.
    TPinnedClock clock(QDateTime(QDate(2025, 9, 1), QTime(5, 10)));
    // The text ends its lines with \n and is compared with \r\n, hence the replacement here and
    // for the narrower paper below.
    ExpectMonthlyGolden(SoukatuGeppouReceiptText(rows, TReceiptText(48), u"クラブ オルヴァン"_s, From, To)
                            .replace(u"\n"_s, u"\r\n"_s),
                        u"soukatu-geppou48.txt"_s);
    ExpectMonthlyGolden(SoukatuGeppouReceiptText(rows, TReceiptText(42), u"クラブ オルヴァン"_s, From, To)
                            .replace(u"\n"_s, u"\r\n"_s),
                        u"soukatu-geppou42.txt"_s);
    // Every row line is the printer's width (a name cut at 20 bytes).
    for (int width : {42, 48}) {
        TSoukatuNippou2 named = rows;
        // Fifteen full-width characters take 30 bytes in Shift-JIS, well over the 20 a name may
        // have. The character also marks the changed row, which is searched for by it below.
        named[0].ItemName = QString(15, QChar(u'長'));
        const QStringList lines = SoukatuGeppouReceiptText(named, TReceiptText(width), {}, From, To).split(u'\n');
        const auto line = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u'長'); });
        ASSERT_NE(line, lines.end());
        // Counted in Shift-JIS bytes because a full-width character takes two columns on the
        // printer; the number of characters would be too small.
        EXPECT_EQ(ShiftJisLength(*line), width) << line->toStdString();
    }

    TCsvWriter csv;
    WriteSoukatuGeppouCsv(csv, rows);
    ExpectMonthlyGolden(FromShiftJis(csv.Bytes()), u"soukatu-geppou.csv"_s);
    const QString text = FromShiftJis(csv.Bytes());
    EXPECT_TRUE(text.startsWith(u"\"売上関連\",\"合計金額\",\"当月平均\"\r\n\"売上\",114300,57150\r\n"_s));
    // A figure the row does not have is written as an empty quoted cell, while numbers stand
    // without quotes.
    EXPECT_TRUE(text.contains(u"\"客単価\",19050,\"\"\r\n"_s));
    // A line of four empty cells stands between the section before and the breakdown.
    EXPECT_TRUE(text.contains(u"\"\",\"\",\"\",\"\"\r\n\"内訳\""_s));
    EXPECT_EQ(SoukatuGeppouCsvFileName(From, To), u"売上総括月報(20250801-20250831).csv"_s);
}

TEST_F(SoukatuGeppouTest, TheA4ListCarriesTheMonthlyCaptions)
{
    WriteMonth();
    const TSoukatuNippou2 rows = Report();
    // The monthly list uses the layout class of the daily summary, so a change to that layout also
    // reaches this page.
    TSoukatuNippou2BRForm layout(rows, u"2025/8/1(金)～2025/8/31(日)"_s, u"クラブ オルヴァン"_s, true);
    layout.BandReport1.Prepare();
    QStringList texts;
    // Pages count from 1, and the texts of all of them are gathered, so the check does not depend
    // on where the list breaks.
    for (int page = 1; page <= layout.BandReport1.BRPrinter()->PageCount(); ++page)
        texts << PageTexts(*layout.BandReport1.BRPrinter()->GetPage(page));
    // The figures also check the formats: 2.5 sets a day print as 2.50 and the extension rate of
    // 20 as 20.00%.
    for (const QString& t : {u"売上総括月報"_s, u"合計金額"_s, u"当月平均"_s, u"平均来客数"_s, u"114,300"_s, u"2.50"_s, u"20.00%"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) layout.Output(TSoukatuNippou2BRForm::Pdf, dir + u"/SoukatuGeppouList.pdf"_s);
}

// Needs no database. It fixes how a moment finds its zone: the end of a zone already belongs to
// the next one, and times outside all zones go to the nearest in use, the first before it starts
// and the last after it ends. So each moment of the day has a zone as long as one is in use.
TEST(SoukatuTimeZones, ZonesOfTheBusinessDay)
{
    // Zone 1 19:00-22:00, zone 2 not in use, zone 3 22:00-03:00, zone 4 not in use.
    TReportTimeZones zones;
    // Zone 2 starts and ends at the same time, zone 4 has no times at all; both ways mean not in
    // use. Zone 3 runs past midnight, its end being smaller than its start.
    zones.Zones = {{{QTime(19, 0), QTime(22, 0)}, {QTime(22, 0), QTime(22, 0)}, {QTime(22, 0), QTime(3, 0)}, {}}};
    const TSoukatuTimeZones z(zones, QTime(6, 0));
    struct TCase {
        const char* Case;
        QDateTime At;
        int Zone;
    };
    const std::vector<TCase> cases{
        {"the day change itself: the earliest zone", QDateTime(Day2, QTime(6, 0)), 1},
        {"before the first zone's start", QDateTime(Day2, QTime(12, 0)), 1},
        {"the first zone's end opens the third", QDateTime(Day2, QTime(22, 0)), 3},
        {"after midnight", QDateTime(Day2.addDays(1), QTime(2, 0)), 3},
        {"after the last zone's end, up to the next change", QDateTime(Day2.addDays(1), QTime(5, 59)), 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(z.GetTimeZoneNo(c.At), c.Zone);
    }
    // Asked by the number from 1, as GetTimeZoneNo returns it.
    EXPECT_FALSE(z.InUse(2));
    // With no zone in use there is none to fall back on, and -1 is the answer a caller has to
    // expect.
    EXPECT_EQ(TSoukatuTimeZones(TReportTimeZones{}, QTime(6, 0)).GetTimeZoneNo(QDateTime(Day2, QTime(20, 0))), -1);
}

// Checks the old mode's page twice against one table of labels, first the computed texts and then
// the captions of the layout. Unlike the list, whose sales are the payments, its figures build on
// the charges by class, with the tax apart: 95,000 + 9,200 = 104,200.
TEST_F(SoukatuGeppouTest, TheOnePageBesideThePreviousYear)
{
    WriteMonth();
    Zones({{{QTime(19, 0), QTime(22, 0)}, {QTime(22, 0), QTime(22, 0)}, {QTime(22, 0), QTime(3, 0)}, {}}});
    // A year earlier: a restarted visit counts there, and class 60 goes to その他.
    const QDate before(2024, 8, 2);
    // The charges 8,000 - 500 + 750 make the 8,250 paid. The 750 of class 9998 is tax and stays
    // out of the 7,500 expected as the previous year's sum.
    Sale({10, 1, At(before, 20), At(before, 21), 2, {{1, 8000}, {60, -500}, {9998, 750}}, {{0, 8250}}});
    TTestDataBuilder(Db()).Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = 1 WHERE \"ReceiptNo\" = 10"_s);
    // A restarted visit of this year counts in no group.
    Sale({11, 1, At(Day2, 21), At(Day2, 21, 30), 5, {}, {}});
    TTestDataBuilder(Db()).Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = 1 WHERE \"ReceiptNo\" = 11"_s);

    const TReportTimeZones zones = TReportTimeZones::Load(Db());
    // The store code 7 is printed as "007:" before the name.
    const TSoukatuGeppouPage page = TSoukatuGeppou(Db(), false).MakeOldReport(From, To, zones, 7, u"オルヴァン"_s);
    // Rates and prices follow from the other lines: 60,000 / 98,000 is 61.2%, 95,000 / 3 groups is
    // 31,667, and 104,200 / 3 is 34,733 with tax. Zones 1 and 3 share out the whole, 86,000 +
    // 9,000 = 95,000, while the zones not in use stay empty. The turnover of 0.02 fits 6 guests
    // over 8 seats and the 31 days of the period, where the list divides by the 2 business days.
    const std::vector<std::pair<QString, QString>> labels{
        {u"StoreName"_s, u"007:オルヴァン"_s},
        {u"BumonTitle"_s, u"【ＣＬＵＢ売上】"_s},
        {u"DataDate"_s, u"2025/8/1～2025/8/31"_s},
        {u"UriageMonth1"_s, u"60,000"_s},
        // The base: classes 1 to 7 without discounts, 98,000.
        {u"UriageMonthRate1"_s, u" 61.2%"_s},
        {u"UriageMonth5"_s, u"10,000"_s},
        {u"UriageMonth8"_s, u"-3,000"_s},
        {u"UriageMonth0"_s, u"95,000"_s},
        {u"Tax1Month"_s, u"9,200"_s},
        {u"AmountMonth"_s, u"104,200"_s},
        {u"KumisuuMonth"_s, u"3組"_s},
        {u"KumiTankaMonth"_s, u"(31,667)"_s},
        {u"KumiTankaZMonth"_s, u"34,733"_s},
        {u"NinzuuMonth"_s, u"6人"_s},
        {u"StayTimeMonth"_s, u"1時間 24分"_s},
        {u"NewMemberMonth"_s, u"新規 1名"_s},
        {u"TotalMemberMonth"_s, u"累計 3名"_s},
        {u"UriageZennen1"_s, u"8,000"_s},
        {u"UriageZennen5"_s, u"-500"_s},
        {u"UriageZennen8"_s, u"0"_s},
        {u"UriageZennen0"_s, u"7,500"_s},
        {u"KumisuuZennen"_s, u"1組"_s},
        {u"NinzuuZennen"_s, u"2人"_s},
        {u"StayTimeZennen"_s, u"1時間 00分"_s},
        {u"TimeZone1"_s, u"19:00 ～ 22:00"_s},
        {u"TimeZone2"_s, QString()},
        {u"Room2"_s, QString()},
        {u"Room1"_s, u"50,000"_s},
        {u"Total1"_s, u"86,000"_s},
        {u"TotalRate1"_s, u" 90.5%"_s},
        {u"TaxA1"_s, u"8,300"_s},
        {u"Amount1"_s, u"94,300"_s},
        {u"Kumisuu1"_s, u"2組"_s},
        {u"KumiRate1"_s, u" 66.7%"_s},
        {u"Total3"_s, u"9,000"_s},
        {u"ZKumiTanka3"_s, u"9,900"_s},
        {u"TimeZone4"_s, QString()},
        {u"TicketName1"_s, u"会員区分割引"_s},
        {u"TicketQuantity1"_s, u"1件"_s},
        {u"TicketAmount1"_s, u"-2,000"_s},
        {u"TicketName5"_s, u"早割"_s},
        {u"TicketQuantity5"_s, u"1枚"_s},
        {u"TicketName6"_s, QString()},
        {u"TicketAmount"_s, u"-3,000"_s},
        {u"JoshiShukkin"_s, u"1"_s},
        {u"JoshiUriHeikin"_s, u"95,000"_s},
        {u"JoshiKyakuHeikin"_s, u"6.0"_s},
        {u"DanshiShukkin"_s, u"2"_s},
        {u"KaitenSuu"_s, u" 0.02"_s},
    };
    for (const auto& [label, text] : labels) EXPECT_EQ(page.Text(label), text) << label.toStdString();
    // The payment kinds in code order: cash, the card, the voucher; the rest of the slots empty.
    EXPECT_EQ(page.Text(u"SeisanName2"_s), u"VISA"_s);
    // Payments are counted in 件, tickets used in 枚.
    EXPECT_EQ(page.Text(u"SeisanQuantity2"_s), u"1件"_s);
    EXPECT_EQ(page.Text(u"SeisanAmount2"_s), u"20,500"_s);
    EXPECT_EQ(page.Text(u"SeisanName4"_s), QString());

    // The layout binds every label by its name.
    TPinnedClock clock(QDateTime(QDate(2025, 9, 1), QTime(5, 10)));
    // Made after the clock is pinned, since the page carries the time of printing, 2025/09/01
    // 05:10.
    TSoukatuGeppouBRForm layout(page);
    for (const auto& [label, text] : labels) {
        // Stops the test at a label the layout does not know, before its caption is read through a
        // null pointer.
        ASSERT_NE(layout.Label(label), nullptr) << label.toStdString();
        EXPECT_EQ(layout.Label(label)->Caption(), text);
    }
    layout.BandReport1.Prepare();
    // Everything has to fit on one sheet; a second page would mean that the layout has outgrown
    // its paper.
    ASSERT_EQ(layout.BandReport1.BRPrinter()->PageCount(), 1);
    const QStringList texts = PageTexts(*layout.BandReport1.BRPrinter()->GetPage(1));
    for (const QString& t : {u"売上総括月報"_s, u"本年"_s, u"前年"_s, u"〈割引明細〉"_s, u"〈時間帯別売上〉"_s, u"〈精算種別明細〉"_s,
                             u"60,000"_s, u"19:00 ～ 22:00"_s, u"印刷日時 2025/09/01 05:10"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) layout.Output(TSoukatuGeppouBRForm::Pdf, dir + u"/SoukatuGeppouPage.pdf"_s);
    // The same report again inside the check, this time without a store, as the rows and labels
    // are not looked at.
    ExpectRelationsKept(Db(), [&] { TSoukatuGeppou(Db(), false).MakeOldReport(From, To, zones); });
}

// The page has a fixed number of slots, and its totals have to match the lines above them. The
// last slot of each block therefore takes the sum of all kinds left over, under the name "その他",
// once there are more kinds than slots.
TEST_F(SoukatuGeppouTest, SlotsBeyondThePageAreSummedNotDropped)
{
    // Twelve ticket kinds and eight payment kinds in one month.
    TTestDataBuilder data(Db());
    std::vector<std::pair<int, int>> charges{{1, 50000}}, payments;
    for (int k = 0; k < 12; ++k) {
        data.Row(u"TicketPreset"_s, {{u"Code"_s, k}, {u"Name"_s, u"券%1"_s.arg(k)}}, {u"Code"_s});
        // Ticket kind k is charge class 100 + k and takes off (k + 1) × 100: 100 for kind 0 up to
        // 1,200 for kind 11, together 7,800.
        charges.emplace_back(100 + k, -(k + 1) * 100);
    }
    for (int c = 0; c < 8; ++c) payments.emplace_back(101 + c, 1000);
    Sale({1, 1, At(Day2, 20), At(Day2, 21), 1, charges, payments});
    const TSoukatuGeppouPage page = TSoukatuGeppou(Db(), false).MakeOldReport(From, To, {});
    // Slots 5 to 13 hold kinds 0 to 8; slot 14 the kinds 9, 10 and 11 together.
    EXPECT_EQ(page.Text(u"TicketName13"_s), u"券8"_s);
    EXPECT_EQ(page.Text(u"TicketName14"_s), u"その他"_s);
    EXPECT_EQ(page.Text(u"TicketQuantity14"_s), u"3枚"_s);
    // Kinds 9, 10 and 11 took off 1,000, 1,100 and 1,200.
    EXPECT_EQ(page.Text(u"TicketAmount14"_s), u"-3,300"_s);
    EXPECT_EQ(page.Text(u"TicketAmount"_s), u"-7,800"_s);
    // Five of the eight payment kinds have a slot of their own; the other three, at 1,000 each,
    // share the sixth.
    EXPECT_EQ(page.Text(u"SeisanName6"_s), u"その他"_s);
    EXPECT_EQ(page.Text(u"SeisanQuantity6"_s), u"3件"_s);
    EXPECT_EQ(page.Text(u"SeisanAmount6"_s), u"3,000"_s);
    // Without a seat base there is no turnover.
    SystemPreset.FillRateBase = 0;
    // The report is computed again because the preset is read anew; the text keeps its format with
    // two decimals.
    EXPECT_EQ(TSoukatuGeppou(Db(), false).MakeOldReport(From, To, {}).Text(u"KaitenSuu"_s), u" 0.00"_s);
}
