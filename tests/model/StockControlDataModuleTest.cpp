// Stock in whole and loose units: booking off by recipe and by hand, the present stock
// recomputed from the last count, the stock month, and a booking that meets another terminal's
// lock.
#include "GeppouFixture.h"

#include "model/StockControlDataModule.h"

#include <string>

using namespace Qt::StringLiterals;

namespace {

class StockTest : public TGeppouFixture {
protected:
    void SetUp() override
    {
        TGeppouFixture::SetUp();
        // Whisky: 12 glasses to a bottle; beer: counted in cans only.
        Material(1, u"ウイスキー"_s, 12, 3, 5);
        Material(2, u"ビール"_s, 1, 24, 0);
        Data().MenuItem({.Code = 100, .Name = u"水割り"_s, .Price = 800, .UriageCode = 10});
        Data().MenuItem({.Code = 101, .Name = u"ボトル"_s, .Price = 8000, .UriageCode = 15});
        Data().MenuItem({.Code = 102, .Name = u"ビール"_s, .Price = 700, .UriageCode = 10});
        Link(100, 1, 1);
        Link(101, 1, 12);
        Link(102, 2, 1);
    }
    void Material(int code, const QString& name, double unitLoose, double units, double loose)
    {
        Data().Row(u"Material"_s, {{u"Code"_s, code}, {u"Name"_s, name}, {u"MaterialClass"_s, 1}, {u"UnitLoose"_s, unitLoose},
                                   {u"UnitStock"_s, units}, {u"LooseStock"_s, loose}, {u"UnitCost"_s, 0.0},
                                   {u"LooseCost"_s, 0.0}},
                   {u"Code"_s});
    }
    void Link(int menu, int material, double use)
    {
        Data().Row(u"ItemLink"_s, {{u"MenuCode"_s, menu}, {u"MaterialCode"_s, material}, {u"UseQuantity"_s, use}});
    }
    // An order line waiting in a terminal's order entry.
    void Pending(int clientNo, int menu, int quantity)
    {
        Data().Execute(u"EXECUTE PROCEDURE \"AppendOrderTemp\" (:P1, :P2, :P3, 0, 0, :P4, 0, 0, '')"_s,
                       {clientNo, menu, quantity, TClock::Now()});
    }
    QString Stock(int code)
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"UnitStock\", \"LooseStock\" FROM \"Material\" WHERE \"Code\" = :C"_s);
        q.Param(u"C"_s).SetInteger(code);
        QString text;
        if (q.OpenFirst())
            text = q.Field(0).AsCurrency().ToString() + u"/"_s + q.Field(1).AsCurrency().ToString();
        q.Close();
        tr.Commit();
        return text;
    }

    // The stand-alone terminal's number, which keys its pending orders.
    static constexpr int ThisTerminal = 0;

    TStockControlDataModule& StockModule() { return Modules().Stock(); }
};

struct TBookingCase {
    const char* Name;
    double UnitLoose, Units, Loose;
    int Quantity;
    const char* Expected;   // units/loose
};

class StockBookingTest : public StockTest, public ::testing::WithParamInterface<TBookingCase> {};

TEST_P(StockBookingTest, BookingOffSplitsTheRestIntoUnitsAndLoose)
{
    const TBookingCase& c = GetParam();
    Material(1, u"ウイスキー"_s, c.UnitLoose, c.Units, c.Loose);
    StockModule().DecrementStockDirect(1, c.Quantity);
    EXPECT_EQ(Stock(1), QString::fromUtf8(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockBookingTest,
    ::testing::Values(
        // 3 x 12 + 5 - 10 = 31 glasses: 2 bottles and 7.
        TBookingCase{"GlassesFromOpenBottle", 12, 3, 5, 10, "2/7"},
        // 36 - 40 = -4: below zero but within one bottle shows as 0 bottles, -4 glasses.
        TBookingCase{"BelowZeroWithinABottle", 12, 3, 0, 40, "0/-4"},
        // -4 - 16 = -20: one whole bottle short and 8 glasses.
        TBookingCase{"BelowZeroPastABottle", 12, 0, -4, 16, "-1/-8"},
        // A negative quantity (a loss taken back) adds: 0 x 12 + 11 + 1 = one whole bottle.
        TBookingCase{"TakenBackMakesABottle", 12, 0, 11, -1, "1/0"},
        // No unit size: every loose unit is a whole one (5 + 2 - 3 = 4).
        TBookingCase{"NoUnitSize", 0, 5, 2, 3, "4/0"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A day of order entry on this terminal: each committed batch books its recipes off; the other
// terminal's pending rows stay its own. By hand: whisky 3 x 12 + 5 = 41 glasses, less 3
// glasses, a bottle (12) and 2 glasses = 24 glasses: 2 bottles and 0; beer 24 - 5 = 19 cans.
TEST_F(StockTest, ADayOfOrdersMatchesAHandCount)
{
    TPromptsInstalled prompts;
    const auto batch = [&](std::initializer_list<std::pair<int, int>> orders) {
        for (const auto& [menu, quantity] : orders)
            Pending(ThisTerminal, menu, quantity);
        StockModule().DecrementStock(dsOrderEntry);
        Data().Execute(u"DELETE FROM \"OrderTemp\" WHERE \"ClientNo\" = :P1"_s, {ThisTerminal});
    };
    Pending(ThisTerminal + 1, 102, 10);   // another terminal's order entry, not yet committed
    batch({{100, 3}, {102, 2}});
    batch({{101, 1}, {102, 3}});
    batch({{100, 2}});
    EXPECT_EQ(Stock(1), u"2/0"_s);
    EXPECT_EQ(Stock(2), u"19/0"_s);
    EXPECT_TRUE(prompts->Prompts.empty());

    // A settlement correction books its own pending rows.
    Data().Execute(u"EXECUTE PROCEDURE \"AppendRegiMinusOrderTemp\" (:P1, 100, 1, 0, 0, :P2, 0, 0, '')"_s,
                   {ThisTerminal, TClock::Now()});
    StockModule().DecrementStock(dsRegiMinus);
    EXPECT_EQ(Stock(1), u"1/11"_s);
}

// Another terminal holds the material's row: the booking fails as a whole, says so, and
// changes no stock.
TEST_F(StockTest, ABookingThatMeetsALockChangesNothing)
{
    TPromptsInstalled prompts;
    TDatabase other;
    other.Attach(DatabasePath());
    {
        TTransaction holding(other);
        holding.ExecuteImmediate(u"UPDATE \"Material\" SET \"Name\" = 'X' WHERE \"Code\" = 2"_s);
        Pending(ThisTerminal, 100, 1);
        Pending(ThisTerminal, 102, 1);
        StockModule().DecrementStock(dsOrderEntry);
        holding.Rollback();
    }
    other.Detach();
    EXPECT_EQ(Stock(1), u"3/5"_s);
    EXPECT_EQ(Stock(2), u"24/0"_s);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"在庫数の減算で問題が発生しました\r"_s)) << prompts->Prompts[0].Text.toStdString();
}

TEST_F(StockTest, StockMonthFollowsTheClosingDay)
{
    EXPECT_EQ(StockModule().GetStockStartDate(2026, 3), QDate(2026, 3, 1));
    EXPECT_EQ(StockModule().GetStockUpdateDate(2026, 2), QDate(2026, 2, 28));
    StockModule().SetStockUpdateDay(20);
    StockModule().SaveStockPreset();
    TStockControlDataModule reloaded(Db(), Settings(), ThisTerminal);
    EXPECT_EQ(reloaded.GetStockUpdateDay(), 20);
    EXPECT_EQ(reloaded.GetStockStartDate(2026, 3), QDate(2026, 2, 21));
    EXPECT_EQ(reloaded.GetStockUpdateDate(2026, 3), QDate(2026, 3, 20));
    EXPECT_EQ(reloaded.GetStockStartDate(2026, 1), QDate(2025, 12, 21));
}

TEST_F(StockTest, BarcodeFindsItsMaterial)
{
    Data().Row(u"Material"_s, {{u"Code"_s, 1}, {u"Barcode"_s, u"4901234"_s}}, {u"Code"_s});
    EXPECT_EQ(StockModule().GetMaterialCodeByBarCode(u"4901234"_s), 1);
    EXPECT_EQ(StockModule().GetMaterialCodeByBarCode(u"0000000"_s), 0);
}

// The present stock on 25 March with the closing day 20: the count of March (stored under 31
// March) plus what was bought, sold and lost from 21 March 06:00 on. Sales are recorded
// through the model; an order before the stock month does not count.
TEST_F(StockTest, PresentStockStartsFromTheLastCountOfTheStockMonth)
{
    TPromptsInstalled prompts;
    TPinnedClock pin(QDateTime(QDate(2026, 3, 25), QTime(22, 0)));
    StockModule().SetStockUpdateDay(20);
    Data().Row(u"RealStock"_s, {{u"DataDate"_s, QDate(2026, 3, 31)}, {u"MaterialCode"_s, 1}, {u"UnitStock"_s, 5.0},
                                {u"LooseStock"_s, 0.0}});
    Data().Row(u"RealStock"_s, {{u"DataDate"_s, QDate(2026, 3, 31)}, {u"MaterialCode"_s, 2}, {u"UnitStock"_s, 10.0},
                                {u"LooseStock"_s, 0.0}});
    Data().Row(u"Vendor"_s, {{u"Code"_s, 1}, {u"Name"_s, u"酒店"_s}, {u"Meigi"_s, u"酒店"_s}, {u"UpdateDate"_s, 20}});
    qint64 siire = 0;
    {
        TTransaction tr(Db());
        siire = ExecuteProcedure(tr, u"AppendSiireHeader"_s,
                                 {{u"SiireDate"_s, QDate(2026, 3, 22)}, {u"VendorCode"_s, 1}, {u"Tanto"_s, 0}})[0]
                    .AsInteger();
        tr.Commit();
    }
    Data().Row(u"SiireDetail"_s, {{u"SerialNo"_s, siire}, {u"Code"_s, 2}, {u"UnitQuantity"_s, 24.0},
                                  {u"LooseQuantity"_s, 0.0}});
    Data().Row(u"MenuLoss"_s, {{u"DateTime"_s, At(23, 21)}, {u"MaterialCode"_s, 1}, {u"Quantity"_s, 2.0}});
    for (const auto& [when, orders] : std::vector<std::pair<QDateTime, std::vector<std::pair<int, int>>>>{
             {At(21, 5), {{100, 4}}},                      // 05:00 on the 21st: before the stock month
             {At(24, 21), {{100, 3}, {102, 6}}},
             {At(25, 20), {{101, 1}}}}) {
        for (const char* table : {"MeisaiCharge", "MeisaiSeisan", "MeisaiOrder"})
            Data().Execute(u"DELETE FROM \"%1\" WHERE \"Rptr\" = 0"_s.arg(QLatin1StringView(table)));
        Stay(0, when.addSecs(-600), when, 1);
        for (const auto& [menu, quantity] : orders)
            Data().Order({.Rptr = 0, .MenuCode = menu, .Quantity = quantity, .DateTime = when});
        Sales().SaveUriageData(0, {}, false, 0);
    }
    StockModule().CalcStockOnNow();
    // Whisky: 60 glasses - 2 lost - 3 - 12 = 43: 3 bottles and 7. Beer: 10 + 24 - 6 = 28.
    EXPECT_EQ(Stock(1), u"3/7"_s);
    EXPECT_EQ(Stock(2), u"28/0"_s);
    EXPECT_TRUE(prompts->Prompts.empty());
}

// The stock movement list of March (closing at the month's end): counts of 28 February and
// 31 March, purchases, usage by sales recorded through the model, and a loss.
TEST_F(StockTest, StockTakeListOfAMonth)
{
    TPromptsInstalled prompts;
    Data().Row(u"Material"_s, {{u"Code"_s, 1}, {u"UnitCost"_s, 3000.0}}, {u"Code"_s});
    Data().Row(u"Material"_s, {{u"Code"_s, 2}, {u"UnitCost"_s, 200.0}}, {u"Code"_s});
    Material(3, u"氷"_s, 1, 0, 0);
    Material(4, u"焼酎"_s, 12, 0, 0);
    Data().Row(u"Material"_s, {{u"Code"_s, 4}, {u"UnitCost"_s, 3000.0}}, {u"Code"_s});
    const auto count = [&](const QDate& date, int code, double units, double loose) {
        Data().Row(u"RealStock"_s, {{u"DataDate"_s, date}, {u"MaterialCode"_s, code}, {u"UnitStock"_s, units},
                                    {u"LooseStock"_s, loose}});
    };
    count(QDate(2026, 2, 28), 1, 2, 0);
    count(QDate(2026, 3, 31), 1, 0, 10);
    count(QDate(2026, 3, 31), 4, 2, 6);
    Data().Row(u"Vendor"_s, {{u"Code"_s, 1}, {u"Name"_s, u"酒店"_s}, {u"Meigi"_s, u"酒店"_s}, {u"UpdateDate"_s, 20}});
    const auto buy = [&](const QDate& date, int code, double units, double unitCost) {
        TTransaction tr(Db());
        const qint64 serial = ExecuteProcedure(tr, u"AppendSiireHeader"_s,
                                               {{u"SiireDate"_s, date}, {u"VendorCode"_s, 1}, {u"Tanto"_s, 0}})[0]
                                  .AsInteger();
        tr.Commit();
        Data().Row(u"SiireDetail"_s, {{u"SerialNo"_s, serial}, {u"Code"_s, code}, {u"UnitQuantity"_s, units},
                                      {u"LooseQuantity"_s, 0.0}, {u"UnitCost"_s, unitCost}, {u"LooseCost"_s, 0.0}});
    };
    buy(QDate(2026, 3, 5), 1, 1, 3000);
    buy(QDate(2026, 3, 6), 2, 24, 200);
    buy(QDate(2026, 3, 20), 2, 24, 250);
    buy(QDate(2026, 4, 1), 2, 24, 250);          // April
    Data().Row(u"MenuLoss"_s, {{u"DateTime"_s, At(12, 23)}, {u"MaterialCode"_s, 2}, {u"Quantity"_s, 2.0}});
    Stay(0, At(10, 20), At(10, 22), 2);
    Data().Order({.Rptr = 0, .MenuCode = 100, .Quantity = 20, .Price = 800, .DateTime = At(10, 21)});
    Sales().SaveUriageData(0, {}, false, 0);

    Geppou().CalcStockTakeList(2026, 3);
    QStringList rows;
    for (const TStockListRow& r : Geppou().StockListQuery())
        rows << u"%1 carry %2/%3 in %4/%5 out %6 loss %7 real %8/%9 diff %10/%11"_s.arg(r.Code)
                    .arg(r.CarryUnitQuantity.ToString(), r.CarryLooseQuantity.ToString(), r.InUnitQuantity.ToString(),
                         r.InLooseQuantity.ToString(), r.OutQuantity.ToString(), r.LossQuantity.ToString(),
                         r.RealUnitQuantity.ToString(), r.RealLooseQuantity.ToString(), r.DiffUnitQuantity.ToString())
                    .arg(r.DiffLooseQuantity.ToString())
                    + u" | loss %1 in %2 sale %3 diff %4 stock %5"_s.arg(
                        r.LossAmount.ToString(), r.InAmount.ToString(), r.SaleAmount.ToString(), r.DiffAmount.ToString(),
                        r.StockAmount.ToString());
    // 1: X = 10 - 24 - 12 + 20 = -6 glasses: 0 bottles and -6; the count of 10 glasses at a
    //    twelfth of 3000 each is 2500; 20 glasses sold at 800.
    // 2: bought twice at different costs: 48 cans worth 4800 + 6000; 2 lost at 200; the April
    //    purchase is not this month's. Expected 48 - 2, counted 0: X = -46.
    // 3: nothing at all. 4: 2 bottles and 6 glasses by the unit cost alone: 6000 + 1500.
    EXPECT_EQ(rows.join(u'\n').toStdString(),
              QStringList({u"1 carry 2/0 in 1/0 out 20 loss 0 real 0/10 diff 0/-6 | loss 0 in 3000 sale 16000 diff 13000 stock 2500"_s,
                           u"2 carry 0/0 in 48/0 out 0 loss 2 real 0/0 diff -46/0 | loss 400 in 10800 sale 0 diff -11200 stock 0"_s,
                           u"3 carry 0/0 in 0/0 out 0 loss 0 real 0/0 diff 0/0 | loss 0 in 0 sale 0 diff 0 stock 0"_s,
                           u"4 carry 0/0 in 0/0 out 0 loss 0 real 2/6 diff 2/6 | loss 0 in 0 sale 0 diff 0 stock 7500"_s})
                  .join(u'\n')
                  .toStdString());
    EXPECT_TRUE(prompts->Prompts.empty());
}

// The stock check list: every material with its stock as it stands, by code.
TEST_F(StockTest, StockCheckListGivesEveryMaterialsStock)
{
    Material(3, u"氷"_s, 1, 0, 0);
    Data().Row(u"Material"_s, {{u"Code"_s, 1}, {u"UnitName"_s, u"本"_s}, {u"LooseName"_s, u"杯"_s}}, {u"Code"_s});
    const TQueryRows rows = Geppou().StockCheckListQuery();
    QStringList lines;
    for (int i = 0; i < rows.Count(); ++i)
        lines << u"%1 %2 %3%4 %5%6"_s.arg(rows.Field(i, u"Code"_s).AsInteger())
                     .arg(rows.Field(i, u"Name"_s).AsString(), rows.Field(i, u"UnitStock"_s).AsCurrency().ToString(),
                          rows.Field(i, u"UnitName"_s).AsString(), rows.Field(i, u"LooseStock"_s).AsCurrency().ToString(),
                          rows.Field(i, u"LooseName"_s).AsString());
    EXPECT_EQ(lines, QStringList({u"1 ウイスキー 3本 5杯"_s, u"2 ビール 24 0"_s, u"3 氷 0 0"_s}));
}

} // namespace
