// The range aggregation over sales recorded through the model: totals per business day and
// per table, the tax days and the total check, the business-day change time, front and
// restaurant sales, bottles, empty days, payments by class, bad ranges, and two terminals
// running the reports at once, which write nothing.
#include "GeppouFixture.h"

#include "platform/db/TransactionScope.h"
#include "support/DatabaseRelations.h"

#include <QRandomGenerator>
#include <map>

using namespace Qt::StringLiterals;

namespace {

QString Yen(Currency c) { return c.ToString(); }

// One line per by-day row: date, parties, guests, minutes stayed, open table-days, then the
// money columns in the table's order and the calculated total.
QString Describe(const THibetuGeppouRow& r)
{
    return u"%1 k%2 n%3 stay%4 open%5 | %6 %7 %8 %9 %10 svc%11 disc%12 mem%13 tax%14 | cash%15 card%16 = %17"_s
        .arg(r.Hiduke.toString(Qt::ISODate)).arg(r.Kumi).arg(r.Nsuu).arg(qRound(r.StayTime * 1440)).arg(r.OpenTime)
        .arg(Yen(r.RoomTotal), Yen(r.DrinkTotal), Yen(r.BottleTotal), Yen(r.FoodTotal), Yen(r.OtherTotal),
             Yen(r.ServiceTotal), Yen(r.DiscountTotal), Yen(r.MemberDiscount), Yen(r.Tax1Total))
        .arg(Yen(r.CashTotal), Yen(r.CreditTotal), Yen(r.TotalAmount()));
}

QString Describe(const THeyabetuGeppouRow& r)
{
    return u"%1 k%2 n%3 stay%4 open%5 | %6 %7 %8 %9 disc%10 mem%11 tax%12 = %13"_s.arg(r.RoomNumber).arg(r.Kumi)
        .arg(r.Nsuu).arg(qRound(r.StayTime * 1440)).arg(r.OpenTime)
        .arg(Yen(r.RoomCharge), Yen(r.DrinkCharge), Yen(r.FoodCharge), Yen(r.ItemCharge), Yen(r.TicketDiscount),
             Yen(r.MemberDiscount), Yen(r.Tax1), Yen(r.TotalAmount()));
}

template <typename Row>
std::string Describe(const std::vector<Row>& rows)
{
    QStringList lines;
    for (const Row& r : rows)
        lines << Describe(r);
    return lines.join(u'\n').toStdString();
}

std::string Lines(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

class GeppouTest : public TGeppouFixture {};

// Sales of 1 to 3 March, the business day changing at 06:00, business days 1 and 2 only.
class GeppouMonthTest : public GeppouTest {
protected:
    void SetUp() override
    {
        GeppouTest::SetUp();
        Open(QDate(2026, 3, 1), 2);
        // Table 1, two guests: seat, drinks, a bottle, service and tax; cash and card.
        Sell(0, At(1, 20), At(1, 22), 2, {{0, 10000}, {10, 2000}, {15, 8000}, {52, 2000}, {9998, 2200}},
             {{0, 20000}, {100, 4200}});
        // Table 2, settled at 05:59 on the 2nd: still the 1st's business day. Discounts are
        // negative; payment class 700 counts as cash.
        Sell(1, At(2, 4), At(2, 5, 59), 3, {{1, 6000}, {20, 1500}, {80, -500}, {101, -1000}}, {{700, 6000}});
        // The front: money of the day, no party. The card fee (54) is an other sale.
        Sell(FrontPointer, At(1, 23), At(1, 23), 1, {{200, 3000}, {54, 100}}, {{0, 3100}});
        // Table 1 again, settled at 06:00 sharp: the 2nd's business day; a receivable (200)
        // is no cash.
        Sell(0, At(2, 5), At(2, 6), 2, {{0, 5000}}, {{200, 5000}});
        // Table 3 on the 3rd, which is no business day.
        Sell(2, At(3, 21), At(3, 22), 4, {{0, 4000}}, {{0, 4000}});
    }
};

TEST_F(GeppouMonthTest, ByDayPlacesSalesOnTheirBusinessDayAndOnlyOnOpenDays)
{
    ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 3)));
    // 1st: tables 1 and 2 make the parties (2 + 3 guests, 120 + 119 minutes); the front adds
    // its 3100 to the other sales and the cash but no party. Three tables open 6 hours: 0.75.
    // 2nd: the 06:00 sale; its receivable is neither cash nor card. 3rd: closed, no row.
    EXPECT_EQ(Describe(Geppou().HibetuGeppouTable()),
              Lines({u"2026-03-01 k2 n5 stay239 open0.75 | 16000 2000 8000 1500 3100 svc2000 disc-1000 mem-500 "
                           "tax2200 | cash29100 card4200 = 33300"_s,
                           u"2026-03-02 k1 n2 stay60 open0.75 | 5000 0 0 0 0 svc0 disc0 mem0 tax0 | cash0 card0 = 5000"_s}));
}

TEST_F(GeppouMonthTest, ByTableCountsFloorFrontAndRestaurantRows)
{
    Sell(FirstLoungePointer, At(1, 21), At(1, 22), 2, {{10, 1000}});
    Geppou().CalcHeyabetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 3));
    // Floor tables open 3 days x 6 hours = 0.75 days each. The bottle is in no column of this
    // report (table 1 shows 15000 + 2000 + service 2000 + tax 2200); the service charge is an
    // item charge. The front row has no stay; the lounge counts as the restaurant.
    EXPECT_EQ(Describe(Geppou().HeyabetuGeppouTable()),
              Lines({u"1 k2 n4 stay180 open0.75 | 15000 2000 0 2000 disc0 mem0 tax2200 = 21200"_s,
                           u"2 k1 n3 stay119 open0.75 | 6000 0 1500 0 disc-1000 mem-500 tax0 = 6000"_s,
                           u"3 k1 n4 stay60 open0.75 | 4000 0 0 0 disc0 mem0 tax0 = 4000"_s,
                           u"88888 k1 n2 stay0 open0 | 0 1000 0 0 disc0 mem0 tax0 = 1000"_s,
                           u"99999 k1 n1 stay0 open0 | 0 0 0 3100 disc0 mem0 tax0 = 3100"_s}));
}

TEST_F(GeppouTest, TaxDaysSumTheRecordedTaxAndLeaveEmptyDaysMarked)
{
    const TTaxAmount tax{.Tax1Exclude = 1000, .Tax1Include = 0, .Tax1Object = 10000};
    const qint64 first = Sell(0, At(1, 20), At(1, 21), 2, {{0, 10000}, {9998, 1000}}, {}, tax);
    const qint64 second = Sell(1, At(2, 3), At(2, 4), 1, {{0, 10000}, {9998, 1000}}, {}, tax);
    ASSERT_TRUE(Geppou().CalcTaxGeppou(QDate(2026, 3, 1), QDate(2026, 3, 3)));
    const auto& days = Geppou().TaxDataBuffer;
    // Both sales fall on the 1st's business day (the second at 04:00 on the 2nd).
    EXPECT_EQ(days[0].DataDate, QDate(2026, 3, 1));
    EXPECT_EQ(days[0].Kumi, 2);
    EXPECT_EQ(days[0].Nsuu, 3);
    EXPECT_EQ(days[0].Tax1Object, Currency(20000));
    EXPECT_EQ(days[0].Tax1Exclude, Currency(2000));
    EXPECT_EQ(days[0].StartReceiptNo, first);
    EXPECT_EQ(days[0].EndReceiptNo, second);
    // A day without sales keeps its empty receipt range; days after the range have no date.
    EXPECT_EQ(days[1].DataDate, QDate(2026, 3, 2));
    EXPECT_EQ(days[1].StartReceiptNo, TTaxData::NoReceipt);
    EXPECT_EQ(days[1].EndReceiptNo, 0);
    EXPECT_EQ(days[2].DataDate, QDate(2026, 3, 3));
    EXPECT_FALSE(days[3].DataDate.isValid());
}

TEST_F(GeppouTest, TotalCheckLeavesOutServiceCardFeeAndTax)
{
    Sell(0, At(1, 20), At(1, 21), 2, {{0, 10000}, {52, 1000}, {54, 300}, {9998, 1100}});
    Sell(1, At(2, 6), At(2, 7), 2, {{0, 7000}});   // the next business day
    EXPECT_EQ(Geppou().CalcTotalCheck(QDate(2026, 3, 1)), Currency(10000));
    EXPECT_EQ(Geppou().CalcTotalCheck(QDate(2026, 3, 2)), Currency(7000));
    EXPECT_EQ(Geppou().CalcTotalCheck(QDate(2026, 3, 3)), Currency(0));
}

TEST_F(GeppouTest, BadRangesGiveNoRowsOrAreRefused)
{
    TPromptsInstalled prompts;
    Open(QDate(2026, 3, 1), 1);
    Sell(0, At(1, 20), At(1, 21), 2, {{0, 10000}});
    // A sales class removed from the master still counts by its code.
    Data().Execute(u"DELETE FROM \"UriageClass\" WHERE \"Code\" = 0"_s);
    ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 1)));
    ASSERT_EQ(Geppou().HibetuGeppouTable().size(), 1u);
    EXPECT_EQ(Geppou().HibetuGeppouTable()[0].RoomTotal, Currency(10000));

    // More than 31 days: refused with a word, the last rows kept.
    EXPECT_FALSE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 4, 1)));
    EXPECT_FALSE(Geppou().CalcTaxGeppou(QDate(2026, 3, 1), QDate(2026, 4, 1)));
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    for (const TRecordedPrompt& p : prompts->Prompts)
        EXPECT_EQ(p.Text, u"31日分を超える印刷はできません"_s);
    EXPECT_EQ(Geppou().HibetuGeppouTable().size(), 1u);

    // An end before the start is an empty range: no days, no sums.
    ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 2), QDate(2026, 3, 1)));
    EXPECT_TRUE(Geppou().HibetuGeppouTable().empty());
    Geppou().CalcHeyabetuGeppou(QDate(2026, 3, 2), QDate(2026, 3, 1));
    for (const THeyabetuGeppouRow& r : Geppou().HeyabetuGeppouTable())
        EXPECT_EQ(r.TotalAmount(), Currency(0)) << r.RoomNumber;
    // Thirty-one days are the most a by-day report covers.
    EXPECT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 31)));
}

// The reports compute in memory: a run of each leaves the database's tables as they were.
TEST_F(GeppouTest, ARunLeavesTheRelationsAsTheyWere)
{
    Open(QDate(2026, 3, 1), 1);
    Sell(0, At(1, 20), At(1, 21), 2, {{0, 10000}});
    ExpectRelationsKept(Db(), [&] {
        ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 1)));
        Geppou().CalcHeyabetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 1));
        ASSERT_TRUE(Geppou().CalcTaxGeppou(QDate(2026, 3, 1), QDate(2026, 3, 1)));
        Geppou().CalcStockTakeList(2026, 3);
    });
    ASSERT_EQ(Geppou().HibetuGeppouTable().size(), 1u);
    EXPECT_EQ(Geppou().HibetuGeppouTable()[0].Kumi, 1);
}

// Two terminals run the by-day and by-table reports at the same moment: the second computes
// while the first one's unit is still open; each reads its own range afterwards.
TEST_F(GeppouTest, TwoTerminalsRunTheReportsAtOnce)
{
    Open(QDate(2026, 3, 1), 2);
    Sell(0, At(1, 20), At(1, 21), 2, {{0, 10000}});
    Sell(0, At(2, 20), At(2, 21), 3, {{0, 7000}});
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    {
        auto other = NewGeppou(otherDb);
        {
            TTransactionScope first(Db());
            ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 2)));
            Geppou().CalcHeyabetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 1));
            ASSERT_TRUE(other->CalcHibetuGeppou(QDate(2026, 3, 2), QDate(2026, 3, 2)));
            other->CalcHeyabetuGeppou(QDate(2026, 3, 2), QDate(2026, 3, 2));
            first.Commit();
        }
        const auto mine = Geppou().HibetuGeppouTable();
        ASSERT_EQ(mine.size(), 2u);
        EXPECT_EQ(mine[0].RoomTotal + mine[1].RoomTotal, Currency(17000));
        const auto theirs = other->HibetuGeppouTable();
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_EQ(theirs[0].RoomTotal, Currency(7000));
        EXPECT_EQ(Geppou().HeyabetuGeppouTable()[0].RoomCharge, Currency(10000));
        EXPECT_EQ(other->HeyabetuGeppouTable()[0].RoomCharge, Currency(7000));
    }
    otherDb.Detach();
}

// A generated month of sales at random tables, times and classes, recorded through the model:
// the by-day and by-table reports reproduce the totals summed here sale by sale.
TEST_F(GeppouTest, AGeneratedMonthReproducesIndependentTotals)
{
    Open(QDate(2026, 3, 1), 31);
    QRandomGenerator random(20260301);
    const int codes[] = {0, 1, 10, 15, 20, 30, 52, 53, 80, 101, 200, 9998};
    std::map<QDate, Currency> dayTotals;          // by-day TotalAmount: every summed class
    std::map<int, Currency> tableTotals;          // by-table: the same without bottles
    std::map<QDate, int> dayGuests;
    for (int i = 0; i < 40; ++i) {
        const int rptr = int(random.bounded(4));              // 3 is the front
        const QDateTime out = At(1, 18).addSecs(qint64(random.bounded(31 * 24 * 60)) * 60);
        const int persons = 1 + int(random.bounded(4));
        TLines lines;
        for (int code : codes)
            if (random.bounded(2))
                lines.push_back({code, Currency(int(random.bounded(1, 200)) * 100) * (code == 80 || code == 101 ? -1 : 1)});
        if (lines.empty())
            lines.push_back({0, 1000});
        const QDate day = GetBusinessDate(out, QTime(6, 0));
        if (day > QDate(2026, 3, 31))
            continue;
        Sell(rptr == 3 ? FrontPointer : rptr, out.addSecs(-3600), out, persons, lines);
        for (const auto& [code, price] : lines) {
            dayTotals[day] += price;
            if (code != 15)
                tableTotals[rptr == 3 ? THeyabetuGeppouRow::FrontRoomNumber : rptr + 1] += price;
        }
        if (rptr != 3)
            dayGuests[day] += persons;
    }
    ASSERT_TRUE(Geppou().CalcHibetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    const auto days = Geppou().HibetuGeppouTable();
    EXPECT_EQ(days.size(), 31u);
    for (const THibetuGeppouRow& r : days) {
        EXPECT_EQ(r.TotalAmount(), dayTotals[r.Hiduke]) << r.Hiduke.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.Nsuu, dayGuests[r.Hiduke]) << r.Hiduke.toString(Qt::ISODate).toStdString();
    }
    Geppou().CalcHeyabetuGeppou(QDate(2026, 3, 1), QDate(2026, 3, 31));
    for (const THeyabetuGeppouRow& r : Geppou().HeyabetuGeppouTable())
        EXPECT_EQ(r.TotalAmount(), tableTotals[r.RoomNumber]) << r.RoomNumber;
}

} // namespace
