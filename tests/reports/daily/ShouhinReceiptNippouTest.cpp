// Product sales on the receipt printer: which orders each report time zone reads (a table of
// named orders over the zones 18-21, 21-00, 00-04:59 with the day changing at 05:00, the
// boundaries counted once), the item lines and totals against golden text at 48 and 42
// columns, and a day without orders.

#include "reports/daily/ShouhinReceiptNippou.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/ReceiptReport.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

using namespace Qt::StringLiterals;

namespace {

// Three adjoining zones across midnight and a fourth left unused by its equal bounds. An end of
// 0:00 means the coming midnight, and the last zone stops at 4:59, short of the change at 5:00, so
// the tests can see how the gap is covered.
TReportTimeZones ShouhinNightZones()
{
    TReportTimeZones zones;
    zones.Zones = {TReportTimeZone{QTime(18, 0), QTime(21, 0)}, TReportTimeZone{QTime(21, 0), QTime(0, 0)},
                   TReportTimeZone{QTime(0, 0), QTime(4, 59)}, TReportTimeZone{QTime(0, 0), QTime(0, 0)}};
    return zones;
}

// Hangs all orders on one receipt, so the tests vary only product, quantity, price and order time.
// Products and orders are added by each test itself.
class ShouhinReceiptNippouTest : public TSchemaFixture {
protected:
    void Item(int code, const QString& name, int uriageCode)
    {
        // The menu price is fixed at 1000 while the orders carry other prices, so an amount taken
        // from the menu instead of the order would show.
        TTestDataBuilder(Db()).MenuItem({.Code = code, .Name = name, .Price = Currency(1000), .UriageCode = uriageCode});
    }
    void Order(int code, int quantity, int price, const QDateTime& at)
    {
        TTestDataBuilder(Db()).UriageOrder(1, {.MenuCode = code, .Quantity = quantity, .Price = Currency(price), .DateTime = at});
    }
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // The check-out at 4:00 on Sunday lies within Saturday's business day, yet an order at
        // 5:00 is expected outside it: the order's own time decides, not the receipt's.
        TTestDataBuilder(Db()).Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = SaturdayAt(0, 18), .CheckOutTime = SaturdayAt(1, 4)});
    }
};

TEST_F(ShouhinReceiptNippouTest, EachOrderCountsInOneZone)
{
    const TReportPeriod period = TReportPeriod::Day(Saturday, ChangeAtFive);
    const std::vector<TShouhinZone> zones = ShouhinZones(ShouhinNightZones(), period);
    ASSERT_EQ(zones.size(), 3u);   // zone 4 of equal bounds is not in use
    // The first zone is set from 18:00 but reads from the day's start, and the last reads up to
    // the day's end. Orders outside the set hours are thus still counted.
    EXPECT_EQ(zones[0].Read.Start, SaturdayAt(0, 5));
    EXPECT_EQ(zones[2].Read.End, SaturdayAt(1, 5));
    // The printed range keeps the bounds as set, not the widened ones used for reading.
    EXPECT_EQ(ShouhinZoneRange(zones[1]), u"２１：００ ～ ０：００"_s);

    struct TCase {
        const char* name;
        QDateTime at;
        int zone;   // -1: out of the day
    };
    // Every edge is tried on both sides: a start belongs to its zone, an end to the next zone or
    // to the next day.
    const std::vector<TCase> cases{
        {"the day's first instant, before the first zone", SaturdayAt(0, 5), 0},
        {"inside the first zone", SaturdayAt(0, 19), 0},
        {"exactly on the boundary of zones 1 and 2", SaturdayAt(0, 21), 1},
        {"the last millisecond before midnight", SaturdayAt(0, 23, 59, 59, 999), 1},
        {"midnight opens zone 3", SaturdayAt(1, 0), 2},
        {"after the last zone, before the day changes", SaturdayAt(1, 4, 59, 59, 999), 2},
        {"the next day's change time", SaturdayAt(1, 5), -1},
        {"the millisecond before the day", SaturdayAt(0, 4, 59, 59, 999), -1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // One product code per case, 10 to 17, so a code found in the sales names the case it came
        // from.
        const int code = 10 + int(i);
        Item(code, QString::fromLatin1(cases[i].name).left(20), 5);
        Order(code, 1, 500, cases[i].at);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const int code = 10 + int(i);
        // -1 stands for found nowhere and matches the expected value of the cases outside the day.
        int found = -1, times = 0;
        for (size_t z = 0; z < zones.size(); ++z)
            for (const TShouhinSale& s : ReadShouhinSales(Db(), zones[z].Read))
                if (s.Code == code) {
                    found = int(z);
                    ++times;
                }
        // Only the last matching zone is kept here, so the count below is needed to catch an order
        // read twice.
        EXPECT_EQ(found, cases[i].zone) << cases[i].name;
        EXPECT_LE(times, 1) << cases[i].name;
        bool inDay = false;
        for (const TShouhinSale& s : ReadShouhinSales(Db(), period)) inDay = inDay || s.Code == code;
        // The zones together must cover exactly what the whole day reads, with no gap and no
        // excess.
        EXPECT_EQ(inDay, cases[i].zone >= 0) << cases[i].name;
    }
}

TEST_F(ShouhinReceiptNippouTest, ItemLinesAndTotalAt48And42)
{
    Item(5, u"ビール"_s, 10);
    Item(7, u"本指名"_s, 2);                                        // class 2: marked, not in the total
    Item(8, u"フルーツ盛り合わせスペシャルデラックス"_s, 10);        // cut at its field
    Item(9, u"取消した商品"_s, 10);                                 // ordered and cancelled: not printed
    Item(1000, u"シャンパン"_s, 10);                                // code of four digits
    Item(1, u"セット料金"_s, 1);                                    // class 1: not a product
    Item(20, u"消費税"_s, 9000);                                    // beyond 8999: not a product
    // Ordered in two different zones, but the day's list joins them into one line: 3 × 800 + 1 ×
    // 800 = 3,200, quantity 4.
    Order(5, 3, 800, SaturdayAt(0, 20));
    Order(5, 1, 800, SaturdayAt(0, 22));
    Order(7, 2, 3000, SaturdayAt(0, 20));
    Order(8, 1, 12000, SaturdayAt(0, 23));
    Order(9, 1, 500, SaturdayAt(0, 21));
    Order(9, -1, 500, SaturdayAt(0, 21, 5));
    Order(1000, 1, 150000, SaturdayAt(1, 1));
    Order(1, 1, 10000, SaturdayAt(0, 20));
    Order(20, 1, 900, SaturdayAt(0, 20));

    const std::vector<TShouhinSale> sales = ReadShouhinSales(Db(), TReportPeriod::Day(Saturday, ChangeAtFive));
    // Codes 5, 7, 8 and 1000 remain; 9 nets to zero, while 1 and 20 are outside the product
    // classes.
    ASSERT_EQ(sales.size(), 4u);
    EXPECT_EQ(sales[0], (TShouhinSale{5, 10, u"ビール"_s, 4, Currency(3200)}));
    // A fixed time keeps anything the receipt takes from the clock equal to the golden text on
    // every run.
    TPinnedClock clock(SaturdayAt(1, 5, 10));
    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        r.Header(u"商品売上日報"_s, u"クラブ オルヴァン"_s, Saturday).Empty().Empty();
        ShouhinReceiptText(sales, r);
        ExpectDailyGolden(r.Finished(u"<CUT>\n"_s).replace(u"\n"_s, u"\r\n"_s), u"shouhin%1.txt"_s.arg(width));
        // Measured in Shift_JIS bytes, where a kanji takes two, because the string's own length
        // would count it as one column.
        for (const QString& line : r.Lines()) EXPECT_LE(ShiftJisLength(line), width) << line.toStdString();
        // 30 + 8 + 10 fills 48 columns and 30 + 2 + 10 fills 42. The sum is 165,200; the 6,000 of
        // the marked product 7 is not in it.
        EXPECT_TRUE(r.Lines().contains(AnsiFormat(u"%-30s%s%10.0n"_s, {u"合計金額"_s, QString(width == 48 ? 8 : 2, u' '),
                                                                      Currency(3200 + 12000 + 150000)})));
    }
}

TEST_F(ShouhinReceiptNippouTest, DayWithoutOrders)
{
    TReceiptReport r(TReceiptText(42), TReceiptReport::Memo);
    const QStringList lines = ShouhinReceiptText(ReadShouhinSales(Db(), TReportPeriod::Day(Saturday, ChangeAtFive)), r).Lines();
    // Stops the test before the lines are indexed. With no items, the two rules follow each other
    // directly and the total prints as zero.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(u"ｺｰﾄﾞ 商品名"_s));
    EXPECT_EQ(lines[1], QString(42, u'-'));
    EXPECT_EQ(lines[2], QString(42, u'-'));
    EXPECT_EQ(lines[3], AnsiFormat(u"%-30s  %10.0n"_s, {u"合計金額"_s, Currency()}));
    EXPECT_EQ(lines[5], u"金額に＊がある商品は合計に含まれません。"_s);
}

} // namespace
