// The cast pay of a range on a small night written for the test, every figure worked out by
// hand: model A day by day for one cast (backs per item from her orders, her split order backs
// and her adjustments; sundries; co-serving receipts counted once each), model C for every cast
// (summary classes, order back, income tax, advances, sundries by kind, manual amounts) and the
// period's pay of every cast.

#include "payroll/CastSalary.h"

#include "SalaryScene.h"
#include "app/SystemPreset.h"
#include "payroll/CastFigures.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

// Inside the scene's namespace: its names stay out of the other files of this unity build.
namespace SalaryScene {
namespace {

using CastSalaryTest = TSalarySceneTest;

TEST_F(CastSalaryTest, ModelATalliesOneCastDayByDay)
{
    const TCastSalaryA tally = CalcCastSalary(Db(), Hanako, D, D.addDays(1), false);
    EXPECT_EQ(tally.Items, (std::vector<TSalaryColumn>{{Beer, u"ビール"_s}, {Main, u"本指名"_s}, {Accompany, u"同伴"_s},
                                                       {BackAdjustItem, u"バック調整"_s}}));
    EXPECT_EQ(tally.Sundries, (std::vector<TSalaryColumn>{{1, u"送迎"_s}, {2, u"ヘアメイク"_s}}));
    ASSERT_EQ(tally.Days.Count(), 3);
    EXPECT_EQ(tally.WorkDays, 1) << "the row without times is no working day";

    const SalaryA::TSalaryData& night = tally.Days.Get(1);
    EXPECT_EQ(night.DataDate, D);
    EXPECT_EQ(night.StartTime, QTime(19, 30));
    EXPECT_EQ(night.RestTime, 30);
    EXPECT_EQ(night.WorkTime, 370);
    EXPECT_EQ(night.BaseSalary, Currency(16500));
    // Beer: 3 × 100 of receipt 1 and the split row of receipt 2; the beers of receipt 2 never
    // count from the order line.
    EXPECT_EQ(night.ItemBackCharge, (std::vector<Currency>{Currency(400), Currency(1000), Currency(), Currency(500)}));
    EXPECT_EQ(night.ItemBackPoint[0], Currency(2)) << "1.5 + 0.5";
    EXPECT_EQ(night.TotalBackCharge, Currency(1900));
    EXPECT_EQ(night.Shoji, (std::vector<Currency>{Currency(1000), Currency()}));
    EXPECT_EQ(night.TotalAiban, 2) << "two receipts checked out in the same second";
    EXPECT_EQ(night.TotalAmount, Currency(16500 - 1000 + 1900));

    const SalaryA::TSalaryData& next = tally.Days.Get(2);
    EXPECT_FALSE(next.StartTime.isValid());
    EXPECT_EQ(next.TotalAmount, Currency(0));

    const SalaryA::TSalaryData& total = tally.Days.Get(0);
    EXPECT_EQ(total.DataDate, QDate());
    EXPECT_EQ(total.PaymentPerHour, Currency(3000));
    EXPECT_EQ(total.TotalAmount, night.TotalAmount);
    EXPECT_EQ(total.TotalAiban, 2);

    // The paid time as the working time.
    EXPECT_EQ(CalcCastSalary(Db(), Hanako, D, D, true).Days.Get(1).WorkTime, 330);
}

TEST_F(CastSalaryTest, ModelAOfNoCastOrNoDays)
{
    const TCastSalaryA unknown = CalcCastSalary(Db(), 99, D, D, false);
    EXPECT_EQ(unknown.Days.Count(), 0);
    EXPECT_EQ(unknown.Items.size(), 4u) << "the columns stand";
    const TCastSalaryA reversed = CalcCastSalary(Db(), Hanako, D, D.addDays(-1), false);
    ASSERT_EQ(reversed.Days.Count(), 1) << "the totals record alone";
    EXPECT_EQ(reversed.Days.Get(0).TotalAmount, Currency(0));
}

TEST_F(CastSalaryTest, ModelCTalliesEveryCastOfTheRegister)
{
    const auto lists = CalcCastSalariesC(Db(), std::nullopt, D, D.addDays(1), false);
    ASSERT_EQ(lists.size(), 2u) << "the cast who left is not paid";

    const SalaryC::TSalaryData& hanako = lists.at(Hanako).Get(1);
    EXPECT_EQ(hanako.BaseSalary, Currency(16500));
    EXPECT_EQ(hanako.SummaryCount[0], 1);
    EXPECT_EQ(hanako.SummaryAmount[0], Currency(1000));
    // Beer of class 0: 300 from receipt 1, the split row 100, the adjustment 500.
    EXPECT_EQ(hanako.OrderBack, Currency(900));
    EXPECT_EQ(hanako.Adjust1, Currency(2000));
    EXPECT_EQ(hanako.TotalAmount, Currency(16500 + 2000 + 1900));
    EXPECT_EQ(hanako.Tax, Currency(1572)) << "15,400 × 0.1021 = 1,572.34";
    EXPECT_EQ(hanako.Hibarai, Currency(5000));
    EXPECT_EQ(hanako.Shoji[0], Currency(1000));
    EXPECT_EQ(hanako.Adjust2, Currency(300));
    EXPECT_EQ(hanako.Subtract, Currency(1572 + 5000 + 1000 + 300));
    EXPECT_EQ(lists.at(Hanako).Get(0).Net(), Currency(20400 - 7872));

    // Momoko: 240 minutes less 30, at 2,000 yen; her split row; the next night's accompaniment.
    const SalaryC::TSalaryDataList& momoko = lists.at(Momoko);
    EXPECT_EQ(momoko.Get(1).WorkTime, 210);
    EXPECT_EQ(momoko.Get(1).BaseSalary, Currency(7000));
    EXPECT_EQ(momoko.Get(1).OrderBack, Currency(100));
    EXPECT_EQ(momoko.Get(1).Tax, Currency(214)) << "2,100 × 0.1021";
    EXPECT_EQ(momoko.Get(2).SummaryCount[5], 1);
    EXPECT_EQ(momoko.Get(2).SummaryAmount[5], Currency(2000));
    EXPECT_EQ(momoko.Get(2).Tax, Currency(0));
    EXPECT_EQ(momoko.Get(0).TotalAmount, Currency(9100));
    EXPECT_EQ(momoko.Get(0).Net(), Currency(9100 - 214));

    // One cast alone gives the same figures.
    const auto one = CalcCastSalariesC(Db(), Momoko, D, D.addDays(1), false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.at(Momoko).Get(0).Net(), momoko.Get(0).Net());
}

TEST_F(CastSalaryTest, TotalSalaryOfEveryCast)
{
    EXPECT_EQ(CalcTotalSalary(Db(), D, D.addDays(1), false, false), Currency(20400 + 9100));
    EXPECT_EQ(CalcTotalSalary(Db(), D, D.addDays(1), true, false), Currency(12528 + 8886));
    EXPECT_EQ(CalcTotalSalary(Db(), D.addDays(5), D.addDays(6), true, false), Currency(0)) << "no attendance, no sales";
    EXPECT_EQ(CalcTotalSalary(Db(), D, D.addDays(-1), true, false), Currency(0)) << "a reversed range";
    // Advances above the pay give a negative net.
    Exec(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:D, 2, 20000)"_s,
         {{u"D"_s, D.addDays(1)}});
    EXPECT_EQ(CalcTotalSalary(Db(), D.addDays(1), D.addDays(1), true, false), Currency(2000 - 20000));
}

// An order line counts once for its cast in charge however many split rows it has, each split
// row counts for its own cast at the line's quantity, and a split row of a line without an item
// counts for nobody.
TEST_F(CastSalaryTest, ModelCCountsEachOrderLineOnceBesideItsSplitRows)
{
    // The next night on Momoko's receipt 4, which no cast co-served: Hanako's 2 main
    // nominations split 300 yen to each of them, water split 50 yen to Momoko, and a line whose
    // item is gone split 70 yen to Momoko.
    TTestDataBuilder data(Db());
    data.UriageOrder(4, {.MenuCode = Main, .Quantity = 2, .Tanto = Hanako, .DateTime = At(1, 21)});
    data.UriageOrder(4, {.MenuCode = Water, .Quantity = 1, .Tanto = Hanako, .DateTime = At(1, 21)});
    data.UriageOrder(4, {.MenuCode = Beer, .Quantity = 1, .Tanto = Hanako, .DateTime = At(1, 22)});
    Exec(u"UPDATE \"UriageOrder\" SET \"MenuCode\" = NULL WHERE \"ReceiptNo\" = 4 AND \"MenuCode\" = 1"_s);
    const auto split = [&](const QString& line, int cast, int amount) {
        Exec(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", "
             u"\"FreePoint\") SELECT \"KeyNo\", :C, 0, :A, 0, 0 FROM \"UriageOrder\" WHERE \"ReceiptNo\" = 4 AND "_s + line,
             {{u"C"_s, cast}, {u"A"_s, amount}});
    };
    split(u"\"MenuCode\" = 2"_s, Hanako, 300);
    split(u"\"MenuCode\" = 2"_s, Momoko, 300);
    split(u"\"MenuCode\" = 4"_s, Momoko, 50);
    split(u"\"MenuCode\" IS NULL"_s, Momoko, 70);

    const auto full = CalcCastSalariesC(Db(), std::nullopt, D, D.addDays(1), false);
    const SalaryC::TSalaryData& hanako = full.at(Hanako).Get(2);
    EXPECT_EQ(hanako.SummaryCount[0], 2 + 2) << "the line once, her split row at its quantity";
    EXPECT_EQ(hanako.SummaryAmount[0], Currency(2 * 1000 + 300));
    EXPECT_EQ(hanako.OrderBack, Currency()) << "water has no back value; the line without an item is nobody's";
    const SalaryC::TSalaryData& momoko = full.at(Momoko).Get(2);
    EXPECT_EQ(momoko.SummaryCount[0], 2);
    EXPECT_EQ(momoko.SummaryAmount[0], Currency(300));
    EXPECT_EQ(momoko.SummaryAmount[5], Currency(2000)) << "her accompaniment stands";
    EXPECT_EQ(momoko.OrderBack, Currency(50)) << "the water's split row, of no class";

    // The provisional tally counts each line and each split row once.
    const auto provisional = CalcCastSalariesC(Db(), std::nullopt, D, D.addDays(1), false, tcProvisional);
    EXPECT_EQ(provisional.at(Hanako).Get(2).SummaryCount[0], 2);
    EXPECT_EQ(provisional.at(Momoko).Get(2).SummaryCount[0], 1);

    // Each cast alone gets what she gets in the tally of every cast.
    for (const int cast : {Hanako, Momoko}) {
        const SalaryC::TSalaryData one = CalcCastSalariesC(Db(), cast, D, D.addDays(1), false).at(cast).Get(2);
        const SalaryC::TSalaryData& all = full.at(cast).Get(2);
        EXPECT_EQ(one.SummaryCount, all.SummaryCount) << cast;
        EXPECT_EQ(one.SummaryAmount, all.SummaryAmount) << cast;
        EXPECT_EQ(one.OrderBack, all.OrderBack) << cast;
    }
}

// A day's manual amounts are inserted once, then replaced; the net follows.
TEST_F(CastSalaryTest, ManualAmountsReplaceTheDaysEarlierOnes)
{
    StoreSalaryAdjust(Db(), Momoko, D, Currency(2000), Currency(0));
    StoreSalaryAdjust(Db(), Momoko, D.addDays(1), Currency(500), Currency(100));
    StoreSalaryAdjust(Db(), Momoko, D.addDays(1), Currency(1000), Currency(0));
    StoreSalaryAdjust(Db(), Hanako, D, Currency(-500), Currency(50));
    const auto lists = CalcCastSalariesC(Db(), std::nullopt, D, D.addDays(1), false);
    EXPECT_EQ(lists.at(Momoko).Get(1).Adjust1, Currency(2000));
    EXPECT_EQ(lists.at(Momoko).Get(2).Adjust1, Currency(1000));
    EXPECT_EQ(lists.at(Momoko).Get(2).Adjust2, Currency(0));
    EXPECT_EQ(lists.at(Hanako).Get(1).Adjust1, Currency(-500));
    EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"SalaryAdjust\""_s), 3);
    // Momoko's first night: 7,100 + 2,000 = 9,100, tax ⌊4,100 × 0.1021⌋ = 418.
    EXPECT_EQ(lists.at(Momoko).Get(1).Net(), Currency(9100 - 418));
}

// A sundry of a kind beyond the three shown is deducted all the same.
TEST_F(CastSalaryTest, ModelCDeductsSundriesOfEveryKind)
{
    const Currency before = CalcCastSalariesC(Db(), Hanako, D, D, false).at(Hanako).Get(1).Subtract;
    TTestDataBuilder data(Db());
    data.Execute(u"INSERT INTO \"ShojiName\" (\"Code\", \"Kind\", \"Name\", \"Price\") VALUES (9, 7, 'クリーニング', 0)"_s);
    data.Execute(u"INSERT INTO \"Shoji\" (\"SerialNo\", \"DataDate\", \"CompanionCode\", \"ShojiCode\", \"Amount\") "
                 u"VALUES (77, :P1, 1, 9, 400)"_s,
                 {D});
    const SalaryC::TSalaryData day = CalcCastSalariesC(Db(), Hanako, D, D, false).at(Hanako).Get(1);
    EXPECT_EQ(day.Subtract, before + Currency(400));
    EXPECT_EQ(day.Shoji[0], Currency(1000)) << "the shown kinds keep their amounts";
    EXPECT_EQ(day.Shoji[2], Currency());
}

} // namespace
} // namespace SalaryScene
