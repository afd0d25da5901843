// The point and order-back reports on the receipt printer, on one night: a cast's own orders
// priced by her rank on the line, order backs shared to casts, adjustments of the day (one cast
// has nothing else), an item whose lines cancel out, a line outside the day. Figures are worked
// out by hand; the receipts are compared with golden text at 48 and 42 columns.

#include "reports/daily/BackPointNippou.h"
#include "reports/daily/OrderBackNippou.h"

#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/ReceiptReport.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

using namespace Qt::StringLiterals;

namespace {

const TReportPeriod Period = TReportPeriod::Day(Saturday, ChangeAtFive);

class BackPointNippouTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        TTestDataBuilder data(Db());
        data.Cast({.Code = 1, .Name = u"あゆみ"_s, .RankNo = 1})
            .Cast({.Code = 2, .Name = u"さくら"_s, .RankNo = 2})
            .Cast({.Code = 3, .Name = u"とても長い名前のキャストです"_s, .RankNo = 1})
            .Cast({.Code = 4, .Name = u"みどり"_s, .RankNo = 1});
        data.MenuItem({.Code = 10, .Name = u"ドンペリ"_s, .Price = Currency(50000), .UriageCode = 15})
            .MenuItem({.Code = 11, .Name = u"シャンパン"_s, .Price = Currency(20000), .UriageCode = 15})
            .MenuItem({.Code = 12, .Name = u"ビール"_s, .Price = Currency(1000), .UriageCode = 10});
        // Back values per item and rank: points, money.
        data.BackPoint(10, 1, Currency(10), Currency(5000)).BackPoint(10, 2, Currency(12), Currency(6000));
        data.BackPoint(11, 1, Currency::FromDouble(2.5), Currency(1000));
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(Saturday, QTime(20, 0)),
                     .CheckOutTime = QDateTime(Saturday.addDays(1), QTime(1, 0))});
        data.Uriage({.ReceiptNo = 2, .Rptr = 2, .CheckInTime = QDateTime(Saturday.addDays(-1), QTime(20, 0)),
                     .CheckOutTime = QDateTime(Saturday.addDays(-1), QTime(23, 0))});
        // Cast 1 at rank 1: 2 × item 10 and 1 × item 11; item 11 again, cancelled.
        Order(101, 1, 10, 2, 50000, 1, 1, QTime(21, 0));
        Order(102, 1, 11, 1, 20000, 1, 1, QTime(22, 0));
        Order(103, 1, 11, -1, 20000, 1, 1, QTime(22, 30));
        // Cast 2 at rank 2: 1 × item 10; item 12 has no back values.
        Order(104, 1, 10, 1, 50000, 2, 2, QTime(23, 0));
        Order(105, 1, 12, 3, 1000, 2, 2, QTime(23, 10));
        // Yesterday's order counts nowhere.
        Order(106, 2, 10, 5, 50000, 1, 1, QTime(21, 0), -1);
        // Line 104 shared with cast 3: 3 points and 1 free point, 1,500 yen.
        data.Row(u"UriageOrderBack"_s, {{u"KeyNo"_s, 104}, {u"CompanionCode"_s, 3}, {u"BackPoint"_s, 3.0},
                                        {u"BackCharge"_s, 1500.0}, {u"Sales"_s, 25000.0}, {u"FreePoint"_s, 1.0}});
        data.Row(u"UriageOrderBack"_s, {{u"KeyNo"_s, 104}, {u"CompanionCode"_s, 2}, {u"BackPoint"_s, 6.0},
                                        {u"BackCharge"_s, 3000.0}, {u"Sales"_s, 25000.0}, {u"FreePoint"_s, 0.0}});
        // Adjustments: cast 1 gains half a point; cast 4 has nothing else.
        Adjust(1, 0.5, 500, Saturday);
        Adjust(4, 2, 2000, Saturday);
        Adjust(2, 100, 100000, Saturday.addDays(1));
    }
    void Order(qint64 key, qint64 receipt, int menu, int quantity, int price, int tanto, int rank, const QTime& at,
               int dayOffset = 0)
    {
        TTestDataBuilder(Db()).Row(u"UriageOrder"_s, {{u"KeyNo"_s, key}, {u"ReceiptNo"_s, receipt}, {u"MenuCode"_s, menu},
                                                      {u"Quantity"_s, quantity}, {u"Price"_s, double(price)},
                                                      {u"Tanto"_s, tanto}, {u"TantoRank"_s, rank},
                                                      {u"DateTime"_s, QDateTime(Saturday.addDays(dayOffset), at)}});
    }
    void Adjust(int cast, double points, double money, const QDate& date)
    {
        TTestDataBuilder(Db()).Row(u"OrderBackAdjust"_s, {{u"DataDate"_s, date}, {u"CompanionCode"_s, cast},
                                                          {u"BackPoint"_s, points}, {u"BackCharge"_s, money},
                                                          {u"FreePoint"_s, 0.0}});
    }
    static void Header(TReceiptReport& r, const QString& title)
    {
        r.Header(title, u"クラブ オルヴァン"_s, Saturday).Empty().Empty();
    }
    static void Golden(const QString& text, const QString& name)
    {
        ExpectDailyGolden(QString(text).replace(u"\n"_s, u"\r\n"_s), name);
    }
    TPinnedClock FClock{QDateTime(Saturday.addDays(1), QTime(5, 10))};
    static void ExpectWidth(const QString& text, int width)
    {
        for (const QString& line : text.split(u'\n'))
            if (!line.startsWith(u'\x1b')) {
                EXPECT_LE(ShiftJisLength(line), width) << line.toStdString();
            }
    }
};

} // namespace

TEST_F(BackPointNippouTest, PointsPerCastFromOrdersBacksAndAdjustments)
{
    const std::vector<TBackPointRow> rows = ReadBackPointList(Db(), Period);
    ASSERT_EQ(rows.size(), 4u);
    // Cast 1: 2 × 10 + 1 × 2.5 − 1 × 2.5 + 0.5 = 20.5 points; 10,000 + 1,000 − 1,000 + 500 money.
    EXPECT_EQ(rows[0].Code, 1);
    EXPECT_EQ(rows[0].BackPoint, Currency::FromDouble(20.5));
    EXPECT_EQ(rows[0].BackCharge, Currency(10500));
    // Cast 2: her own line at rank 2 (12, 6,000) and her share of it (6, 3,000); tomorrow's
    // adjustment is not hers today.
    EXPECT_EQ(rows[1].BackPoint, Currency(18));
    EXPECT_EQ(rows[1].BackCharge, Currency(9000));
    // Cast 3: her share, points and free points (3 + 1).
    EXPECT_EQ(rows[2].BackPoint, Currency(4));
    EXPECT_EQ(rows[2].BackCharge, Currency(1500));
    // Cast 4: the adjustment alone.
    EXPECT_EQ(rows[3].Code, 4);
    EXPECT_EQ(rows[3].BackCharge, Currency(2000));

    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        Header(r, u"担当別ポイント一覧"_s);
        const QString text = BackPointListText(rows, r).Result();
        Golden(text, u"backpoint%1.txt"_s.arg(width));
        // The point lines fill the printer's width exactly.
        EXPECT_EQ(ShiftJisLength(r.Lines().last()), width);
        ExpectWidth(text, width);
    }
}

TEST_F(BackPointNippouTest, DetailPerCastWithItsAdjustment)
{
    const std::vector<TBackPointItem> items = ReadBackPointDetail(Db(), Period);
    std::vector<TBackPointItem> first;
    for (const TBackPointItem& i : items)
        if (i.Tanto == 1) first.push_back(i);
    // Item 11's lines cancel out (quantity 0): no line; the adjustment is one line of quantity 1.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Code, 10);
    EXPECT_EQ(first[0].Quantity, 2);
    EXPECT_EQ(first[1].Code, BackPointAdjustCode);
    EXPECT_EQ(first[1].Name, u"調整分"_s);
    EXPECT_EQ(first[1].Quantity, 1);

    // Every cast with points is in the screen's list, the one with an adjustment only too.
    const std::vector<TCastName> casts = ReadBackPointCasts(Db(), Period);
    ASSERT_EQ(casts.size(), 4u);
    EXPECT_EQ(casts[3], (TCastName{4, u"みどり"_s}));

    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        Header(r, u"担当別ポイント明細"_s);
        const QString text = BackPointDetailText(casts[0], items, r).Result();
        Golden(text, u"backpoint-detail%1.txt"_s.arg(width));
        ExpectWidth(text, width);
    }
}

TEST_F(BackPointNippouTest, OrderBackItemsPerCast)
{
    const std::vector<TOrderBackItem> items = ReadOrderBackItems(Db(), Period);
    // Item 10: cast 1 (2), cast 2 on her own line (1), cast 2 and 3 by the shares of line 104;
    // item 11: cast 1's lines cancel out; item 12 has no back values.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Tanto, 1);
    EXPECT_EQ(items[0].Price, Currency(100000));
    // Cast 2 twice: her own line and her share of it, each select grouped on its own.
    EXPECT_EQ(items[1].Tanto, 2);
    EXPECT_EQ(items[2].Tanto, 2);
    EXPECT_EQ(items[3].Tanto, 3);
    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        Header(r, u"オーダーバック商品日報"_s);
        const QString text = OrderBackText(items, r).Result();
        Golden(text, u"orderback%1.txt"_s.arg(width));
        ExpectWidth(text, width);
    }
    // A day without order backs still prints one zero group and the grand total.
    TReceiptReport empty{TReceiptText(48)};
    const QString none = OrderBackText({}, empty).Result();
    EXPECT_TRUE(none.contains(AnsiFormat(u"     %-20s        %4d %10.0n"_s, {u"合  計"_s, 0, Currency()})));
    EXPECT_TRUE(none.contains(u"総合計"_s));
}

TEST_F(BackPointNippouTest, SplitOrderSlip)
{
    const std::vector<TSplitOrder> orders = ReadSplitOrders(Db(), Period);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].KeyNo, 104);
    EXPECT_EQ(orders[0].ReceiptNo, 1);
    const std::vector<TSplitShare> shares = ReadSplitShares(Db(), 104);
    ASSERT_EQ(shares.size(), 2u);
    for (int width : {48, 42})
        Golden(SplitSlipText(TReceiptText(width), orders[0], shares), u"split%1.txt"_s.arg(width));
    // The day before has no split lines.
    EXPECT_TRUE(ReadSplitOrders(Db(), TReportPeriod::Day(Saturday.addDays(-1), ChangeAtFive)).empty());
}
