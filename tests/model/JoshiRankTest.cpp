// The casts' results over recorded sales: the sales share of each receipt among its persons in
// charge, nominations, sets and accompaniments, the B-nomination options, the order of the
// ranking, the daily rankings of a month, and the results summary.
#include "GeppouFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Casts 10 to 14. Items: 500 an A nomination and 501 a B nomination, both dividing the set
// charge; 502 an accompaniment counted as a result; 100 a drink.
class JoshiRankTest : public TGeppouFixture {
protected:
    void SetUp() override
    {
        TGeppouFixture::SetUp();
        for (int code = 10; code <= 14; ++code)
            Data().Cast({.Code = code, .Name = u"キャスト%1"_s.arg(code)});
        Item(500, u"本指名"_s, 3000, {{u"ARankNominateFlag"_s, 1}, {u"TableChargeWhenSelectFlag"_s, 1},
                                       {u"NominateResultFlag"_s, 1}});
        Item(501, u"場内指名"_s, 1000, {{u"BRankNominateFlag"_s, 1}, {u"TableChargeWhenSelectFlag"_s, 1}});
        Item(502, u"同伴"_s, 2000, {{u"AccompanyResultFlag"_s, 1}});
        Item(100, u"ビール"_s, 800, {});
        // Level 0 from one A nomination a day, level 1 from a half, then 2, 3 and 4; no
        // minimum of attendance days.
        const double bounds[] = {1, 0.5, 0.2, 0.1};
        for (int level = 0; level < 4; ++level) {
            ResultLevels[size_t(level)][nkANominate].LowerLevel = Currency::FromDouble(bounds[level]);
            ResultLevels[size_t(level)][nkANominate].UpperLevel =
                Currency::FromDouble(level == 0 ? 999 : bounds[level - 1]);
        }
        ResultLevels[5][nkANominate].LowerLevel = Currency(0);
        Settings().SaveResultLevel();
    }

    void Item(int code, const QString& name, int price, const std::vector<std::pair<QString, QVariant>>& flags)
    {
        Data().MenuItem({.Code = code, .Name = name, .Price = price, .UriageCode = 10});
        if (!flags.empty()) {
            auto columns = flags;
            columns.push_back({u"Code"_s, code});
            Data().Row(u"MenuItem"_s, columns, {u"Code"_s});
        }
    }
    void Attend(int cast, const QDate& date)
    {
        Data().Row(u"Kintai"_s, {{u"DataDate"_s, date}, {u"CompanionCode"_s, cast},
                                 {u"StartTime"_s, QDateTime(date, QTime(19, 0))}});
    }

    struct TOrder {
        int Menu, Quantity, Tanto;
    };
    // A visit of two guests at table 1, its orders, each guest's nominations (menu, cast) in
    // their one set (charged setCharge), the class lines; recorded as a sale.
    qint64 Visit(const QDateTime& in, const QDateTime& out, const std::vector<TOrder>& orders,
                 const std::vector<std::vector<std::pair<int, int>>>& nominations, const TLines& lines,
                 int setCharge = 0)
    {
        for (const char* table : {"MeisaiCharge", "MeisaiSeisan", "MeisaiOrder"})
            Data().Execute(u"DELETE FROM \"%1\" WHERE \"Rptr\" = 0"_s.arg(QLatin1StringView(table)));
        Stay(0, in, out, 2);
        TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(0);
        for (size_t g = 0; g < nominations.size(); ++g) {
            TSetChargeRank* set = guests.Get(int(g))->SetChargeRankList.Get(0);
            set->Charge = setCharge;
            for (const auto& [menu, cast] : nominations[g])
                set->NominateItemList.AddItem(menu, cast);
        }
        for (const TOrder& o : orders)
            Data().Order({.Rptr = 0, .MenuCode = o.Menu, .Quantity = o.Quantity, .Tanto = o.Tanto, .DateTime = in.addSecs(600)});
        for (const auto& [code, price] : lines)
            Data().Charge(0, code, 1, price);
        return Sales().SaveUriageData(0, {}, false, 0);
    }

    // The receipt of these tests, on 1 March: casts 10 and 11 each in charge of an A
    // nomination, 12 of a B nomination and a drink; 13's nomination was taken back (net 0).
    // Sales of the casts: 27000 + 3000 = 30000; with service 3000 and tax 3300 the whole
    // receipt is 36300. Guest 1 nominates cast 10 (A) with cast 11 accompanying; guest 2 cast
    // 12 (B).
    void TheReceipt()
    {
        for (int cast : {10, 11, 12, 13})
            Attend(cast, QDate(2026, 3, 1));
        Visit(At(1, 20), At(1, 22),
              {{500, 1, 10}, {500, 1, 11}, {501, 1, 12}, {100, 2, 12}, {500, 1, 13}, {500, -1, 13}},
              {{{500, 10}, {502, 11}}, {{501, 12}}}, {{0, 27000}, {10, 3000}, {52, 3000}, {9998, 3300}}, 6000);
        Data().Row(u"CastSalesAdjust"_s, {{u"DataDate"_s, QDate(2026, 3, 1)}, {u"CompanionCode"_s, 11},
                                          {u"Sales"_s, 500.0}, {u"SalesB"_s, 0.0}});
    }

    static const TJoshiRank& Of(const TJoshiRankList& list, int cast)
    {
        const int i = list.FindCompanion(cast);
        EXPECT_GE(i, 0) << cast;
        return list.Get(i);
    }
};

TEST_F(JoshiRankTest, ReceiptSalesAreSharedAmongThePersonsInCharge)
{
    TheReceipt();
    TJoshiRankList list;
    Geppou().CalcJoshiRank(QDate(2026, 3, 1), QDate(2026, 3, 1), list, false, true, true);
    ASSERT_EQ(list.Count(), 4);
    // 30000 among 10, 11 and 12; 13 takes no part; 11 has her 500 of correction on top.
    EXPECT_EQ(Of(list, 10).Uriage, Currency(10000));
    EXPECT_EQ(Of(list, 11).Uriage, Currency(10500));
    EXPECT_EQ(Of(list, 13).Uriage, Currency(0));
    // Computing the B sales leaves the B nominations out of the sales: 12 takes nothing, though
    // she still counts among the three.
    EXPECT_EQ(Of(list, 12).Uriage, Currency(0));
    EXPECT_EQ(Of(list, 12).UriageB, Currency(10000));
    EXPECT_EQ(Of(list, 10).UriageB, Currency(0));
    // A third of the whole receipt, its service charge and its tax.
    EXPECT_EQ(Of(list, 10).TotalUriage, Currency(12100));
    EXPECT_EQ(Of(list, 10).ServiceCharge, Currency(1000));
    EXPECT_EQ(Of(list, 10).Tax, Currency(1100));
    EXPECT_EQ(Of(list, 12).TotalUriageB, Currency(12100));
    // Nominations by guest set; the set's two nominated casts share it, 10 counting it by her
    // A nomination: half a set and half its 6000. 11's accompaniment is a result of 2000.
    EXPECT_EQ(Of(list, 10).ANominateCount, 1);
    EXPECT_EQ(Of(list, 12).BNominateCount, 1);
    EXPECT_EQ(Of(list, 10).SetCount, Currency::FromDouble(0.5));
    EXPECT_EQ(Of(list, 10).SetUriage, Currency(3000));
    EXPECT_EQ(Of(list, 10).NominateUriage, Currency(3000));
    EXPECT_EQ(Of(list, 11).AccompanyUriage, Currency(2000));
    EXPECT_EQ(Of(list, 11).AccompanyCount, 1);
    // The price per nomination: 10000 over her one A nomination; 13 with none keeps 0.
    EXPECT_EQ(Of(list, 10).UriTanka, Currency(10000));
    EXPECT_EQ(Of(list, 13).UriTanka, Currency(0));
}

// Each receipt is divided among its own persons, and a cast's shares add up over receipts: 10
// serves both, 11 the first with 10 and 12 the second only by a nomination taken back there
// (a line of +1 and a later one of -1 of the same item), so the second is 10's alone.
TEST_F(JoshiRankTest, EachReceiptIsDividedAmongItsOwnPersons)
{
    for (int cast : {10, 11, 12})
        Attend(cast, QDate(2026, 3, 1));
    Visit(At(1, 20), At(1, 21), {{500, 1, 10}, {500, 1, 11}}, {}, {{0, 9000}});
    Visit(At(1, 22), At(1, 23), {{500, 2, 10}, {500, 1, 12}, {500, -1, 12}, {501, -1, 11}}, {}, {{0, 3000}});
    TJoshiRankList list;
    Geppou().CalcJoshiRank(QDate(2026, 3, 1), QDate(2026, 3, 1), list, true, true, false);
    EXPECT_EQ(Of(list, 10).Uriage, Currency(4500 + 3000));
    EXPECT_EQ(Of(list, 11).Uriage, Currency(4500));
    EXPECT_EQ(Of(list, 12).Uriage, Currency(0));
    EXPECT_EQ(Of(list, 10).TotalUriage, Currency(7500));
}

TEST_F(JoshiRankTest, WithoutBNominateOnlyAReceiptsCount)
{
    TheReceipt();
    TJoshiRankList list;
    Geppou().CalcJoshiRank(QDate(2026, 3, 1), QDate(2026, 3, 1), list, true, false, false);
    EXPECT_EQ(Of(list, 12).Uriage, Currency(10000));   // the option is off: her B receipt counts
    Geppou().SetWithoutBNominate(true);
    list.Clear();
    Geppou().CalcJoshiRank(QDate(2026, 3, 1), QDate(2026, 3, 1), list, true, false, false);
    EXPECT_EQ(Of(list, 12).Uriage, Currency(0));
    EXPECT_EQ(Of(list, 10).Uriage, Currency(10000));
    // One day: no sets.
    EXPECT_EQ(Of(list, 10).SetCount, Currency(0));
}

// Level first (10: one A a day, level 0; 14: one in two days, level 1), then within a level
// the higher A average; casts equal in both stay in code order.
TEST_F(JoshiRankTest, RankingOrdersByLevelThenNominationAverage)
{
    TheReceipt();
    Attend(14, QDate(2026, 3, 1));
    Attend(14, QDate(2026, 3, 2));
    Visit(At(2, 20), At(2, 21), {{500, 1, 14}}, {{{500, 14}}}, {{0, 5000}});
    TJoshiRankList list;
    Geppou().CalcJoshiRank(QDate(2026, 3, 1), QDate(2026, 3, 2), list, false, false, false);
    QList<int> order, ranks;
    for (int i = 0; i < list.Count(); ++i) {
        order << list.Get(i).CompanionCode;
        ranks << list.Get(i).Rank;
    }
    EXPECT_EQ(order, QList<int>({10, 14, 11, 12, 13}));
    EXPECT_EQ(ranks, QList<int>({0, 1, 4, 4, 4}));
    EXPECT_EQ(list.Get(1).ShukkinSuu, 2);
    EXPECT_DOUBLE_EQ(list.Get(1).ANominateAverage, 0.5);
    EXPECT_THROW(list.Get(5), std::out_of_range);
}

// Every day of a leap February ranked; each day's store sales against the casts'.
TEST_F(JoshiRankTest, MonthOfDailyRankings)
{
    for (int cast : {10, 11})
        Attend(cast, QDate(2028, 2, 10));
    Visit(QDateTime(QDate(2028, 2, 10), QTime(20, 0)), QDateTime(QDate(2028, 2, 10), QTime(22, 0)),
          {{500, 1, 10}}, {}, {{0, 8000}, {10, 2000}, {52, 1000}});
    TJoshiShukkinList month;
    Geppou().CalcJoshiShukkinList(QDate(2028, 2, 17), month);
    ASSERT_EQ(month.Count(), 29);
    const TJoshiShukkin& day = month.Get(9);
    EXPECT_EQ(day.DataDate, QDate(2028, 2, 10));
    EXPECT_EQ(day.ShukkinGoukei, 2);
    EXPECT_EQ(day.JoshiUriage, Currency(10000));       // cast 10 alone served it
    EXPECT_EQ(day.TotalUriage, Currency(10000));       // the total check leaves the service out
    EXPECT_EQ(day.TenpoUriage, Currency(0));
    EXPECT_EQ(month.MaxShukkinCount(), 2);
    EXPECT_EQ(month.Get(0).ShukkinGoukei, 0);
}

QStringList Summary(TGeppouDataModule& geppou, const QDate& from, const QDate& to)
{
    QStringList captions, values, lines;
    geppou.CalcJisseki(from, to, captions, values);
    for (int i = 0; i < captions.size(); ++i)
        lines << captions[i] + u"="_s + values[i];
    return lines;
}

TEST_F(JoshiRankTest, ResultsSummaryLines)
{
    TheReceipt();
    SystemPreset.FillRateBase = 4;
    const QStringList lines = Summary(Geppou(), QDate(2026, 3, 1), QDate(2026, 3, 2));
    // One day of attendance by four casts; sales 36300, all of it on a receipt with casts in
    // charge; two guests in one party, one nominating A (cast 10) and one B (12).
    EXPECT_EQ(lines.mid(0, 10), QStringList({u"集計開始日=2026/03/01"_s, u"集計終了日=2026/03/02"_s, u"="_s,
                                              u"売上=36,300円"_s, u"平均売り/日(1日)=36,300円"_s, u"="_s,
                                              u"キャスト出勤平均/日=4.0人"_s, u"出勤合計=4人"_s,
                                              u"キャスト売り/人=9,075円"_s, u"キャスト売=36,300円"_s}));
    EXPECT_TRUE(lines.contains(u"キャスト売比率=100.0％"_s));
    EXPECT_TRUE(lines.contains(u"総客数=2人"_s));
    EXPECT_TRUE(lines.contains(u"総組数=1組"_s));
    EXPECT_TRUE(lines.contains(u"組平均=2.0人"_s));
    EXPECT_TRUE(lines.contains(u"フリー客数=1人"_s));
    EXPECT_TRUE(lines.contains(u"Ｃ客数=0人"_s));
    EXPECT_TRUE(lines.contains(u"Ａ指名比率=50.0％"_s));
    EXPECT_TRUE(lines.contains(u"指名達成率=100.0％"_s));
    EXPECT_TRUE(lines.contains(u"総出勤人数=4人"_s));
    // Cast 10 is level 0 (one A nomination in her one day), the other three level 4.
    EXPECT_TRUE(lines.contains(u"AAランク=1人 25.0%"_s));
    EXPECT_TRUE(lines.contains(u"下位比率=3人 75.0%"_s));
}

TEST_F(JoshiRankTest, SummaryOfAnEmptyRange)
{
    const QStringList lines = Summary(Geppou(), QDate(2026, 3, 1), QDate(2026, 3, 1));
    EXPECT_TRUE(lines.contains(u"平均売り/日(0日)=0円"_s));
    for (const QString& ratio : {u"キャスト売比率"_s, u"フリー比率"_s, u"Ａ指名比率"_s, u"指名達成率"_s})
        EXPECT_TRUE(lines.contains(ratio + u"=--.-％"_s)) << ratio.toStdString();
    EXPECT_TRUE(lines.contains(u"AAランク=0人  0.0%"_s));
}

} // namespace
