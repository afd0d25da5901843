// The stocktaking list of a month worked out by hand: a count at the end of October, a month
// of purchases entered as slips, sales recorded by the sales module, a loss and the count at
// the end of November give the figures beside each expectation. Then both reports as page
// text (golden dumps) and as pictures.

#include "masters/MenuLoss.h"
#include "masters/SiireEntry.h"
#include "masters/StockCheckListBRForm.h"
#include "masters/StockListBRForm.h"
#include "masters/StockTestData.h"
#include "model/GeppouDataModule.h"
#include "model/SalesFixture.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "platform/db/TransactionScope.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class StockListTest : public TSalesFixture {
protected:
    void BeforeModules() override
    {
        TSalesFixture::BeforeModules();
        // Beer: a case of 24 at 4800, a bottle at 200. Whisky: a bottle of 20 glasses at 3000.
        AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s, .UnitCost = 4800, .LooseCost = 200, .UnitLoose = 24});
        AddMaterial(Data(), {.Code = 2, .Name = u"ウイスキー"_s, .UnitCost = 3000, .UnitLoose = 20, .UnitName = u"本"_s,
                             .LooseName = u"杯"_s});
        AddVendor(Data(), 10, u"山田酒店"_s);
        Data().MenuItem({.Code = 5, .Name = u"瓶ビール"_s, .Price = 600}).MenuItem({.Code = 6, .Name = u"ハイボール"_s, .Price = 800});
        AddRecipe(Data(), 5, 1, 1);
        AddRecipe(Data(), 6, 2, 1);
    }

    // A visit of table rptr settled at `at` with the orders (menu, quantity, price), recorded
    // by the sales module.
    void Sell(int rptr, const QDateTime& at, std::initializer_list<std::tuple<int, int, int>> orders)
    {
        TClock::Pin(at);
        Stay(rptr, at.addSecs(-3600), at);
        Currency billed;
        for (const auto& [code, quantity, price] : orders) {
            Data().Order({.Rptr = rptr, .MenuCode = code, .Quantity = quantity, .Price = Currency(price), .DateTime = at});
            billed += Currency(qint64(quantity) * price);
        }
        Data().Charge(rptr, 0, 1, billed);
        {
            TTransactionScope settlement(Db());
            Modules().Sales().SaveUriageData(rptr, {}, false, billed);
            settlement.Commit();
        }
        for (const QString& table : {u"MeisaiOrder"_s, u"MeisaiCharge"_s})
            Data().Execute(u"DELETE FROM \"%1\" WHERE \"Rptr\" = :P1"_s.arg(table), {rptr});
    }
    void Purchase(const QDate& date, std::initializer_list<std::tuple<int, const char*, const char*>> lines)
    {
        TSiireEntry entry(Db(), Modules().Stock(), Modules().Settings().GetClientNo());
        entry.Start();
        for (const auto& [code, units, loose] : lines)
            ASSERT_TRUE(entry.AddLine(QString::number(code), QLatin1String(units), QLatin1String(loose)).Ok());
        entry.Register(date, 10);
    }
    void Count(const QDate& date, int code, double units, double loose)
    {
        Data().Row(u"RealStock"_s, {{u"DataDate"_s, date}, {u"MaterialCode"_s, code}, {u"UnitStock"_s, units},
                                    {u"LooseStock"_s, loose}},
                   {u"DataDate"_s, u"MaterialCode"_s});
    }
    // The month of November 2026 as the staff lived it.
    void November()
    {
        Count(QDate(2026, 10, 31), 1, 2, 5);   // beer 2 cases 5 bottles = 53 bottles
        Count(QDate(2026, 10, 31), 2, 1, 0);   // whisky 1 bottle = 20 glasses
        Purchase(QDate(2026, 11, 2), {{1, "3", "0"}});    // beer 3 cases
        Purchase(QDate(2026, 11, 10), {{2, "2", ""}});    // whisky 2 bottles
        Purchase(QDate(2026, 11, 20), {{1, "0", "12"}});  // beer 12 bottles
        Sell(0, QDateTime(QDate(2026, 11, 12), QTime(22, 0)), {{5, 30, 600}, {6, 15, 800}});
        Sell(1, QDateTime(QDate(2026, 11, 25), QTime(23, 0)), {{5, 10, 600}});
        // A sale on 1 December before the day change still belongs to 30 November.
        Sell(2, QDateTime(QDate(2026, 12, 1), QTime(2, 0)), {{6, 1, 800}});
        // Out of the month: 1 December after the day change.
        Sell(0, QDateTime(QDate(2026, 12, 1), QTime(7, 0)), {{5, 99, 600}});
        TClock::Pin(QDateTime(QDate(2026, 11, 15), QTime(21, 0)));
        TMenuLoss(Db(), Modules().Stock(), nullptr, [] { return QString(); })
            .Register(1, u"ビール"_s, Currency(2), u"本"_s, u"素材不良"_s);
        Count(QDate(2026, 11, 30), 1, 3, 10);  // beer 82 bottles
        Count(QDate(2026, 11, 30), 2, 2, 4);   // whisky 44 glasses
    }
    std::unique_ptr<TGeppouDataModule> Geppou()
    {
        return std::make_unique<TGeppouDataModule>(Db(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(),
                                                   Modules().Stock());
    }
    static void SaveGrab(const TMetafile& page, const QString& name)
    {
        QDir().mkpath(u"gallery"_s);
        TMetafilePlayer::Render(page, page.Size()).save(u"gallery/"_s + name);
    }
};

TEST_F(StockListTest, AMonthOfStockWorkedOutByHand)
{
    November();
    auto geppou = Geppou();
    geppou->CalcStockTakeList(2026, 11);
    const std::vector<TStockListRow> rows = geppou->StockListQuery();
    ASSERT_EQ(rows.size(), 2u);
    const TStockListRow& beer = rows[0];
    EXPECT_EQ(beer.CarryUnitQuantity, Currency(2));
    EXPECT_EQ(beer.CarryLooseQuantity, Currency(5));
    EXPECT_EQ(beer.InUnitQuantity, Currency(3));
    EXPECT_EQ(beer.InLooseQuantity, Currency(12));
    EXPECT_EQ(beer.OutQuantity, Currency(40));           // 30 + 10 glasses of the recipe, 1 bottle each
    EXPECT_EQ(beer.LossQuantity, Currency(2));
    EXPECT_EQ(beer.RealUnitQuantity, Currency(3));
    EXPECT_EQ(beer.RealLooseQuantity, Currency(10));
    // expected 53 + 72 + 12 - 40 - 2 = 95 bottles, counted 3 x 24 + 10 = 82: 13 short
    EXPECT_EQ(beer.DiffUnitQuantity, Currency(0));
    EXPECT_EQ(beer.DiffLooseQuantity, Currency(-13));
    EXPECT_EQ(beer.InAmount, Currency(16800));           // 3 x 4800 + 12 x 200
    EXPECT_EQ(beer.SaleAmount, Currency(24000));         // 40 x 600
    EXPECT_EQ(beer.LossAmount, Currency(400));           // 2 x 200
    EXPECT_EQ(beer.DiffAmount, Currency(6800));          // 24000 - 16800 - 400
    EXPECT_EQ(beer.StockAmount, Currency(16400));        // 3 x 4800 + 10 x 200
    const TStockListRow& whisky = rows[1];
    EXPECT_EQ(whisky.InUnitQuantity, Currency(2));
    EXPECT_EQ(whisky.OutQuantity, Currency(16));         // 15 + 1 on the night of the 30th
    // expected 20 + 40 - 16 = 44 glasses, counted 2 x 20 + 4 = 44: nothing missing
    EXPECT_EQ(whisky.DiffUnitQuantity, Currency(0));
    EXPECT_EQ(whisky.DiffLooseQuantity, Currency(0));
    EXPECT_EQ(whisky.InAmount, Currency(6000));          // 2 x 3000
    EXPECT_EQ(whisky.SaleAmount, Currency(12800));       // 16 x 800
    EXPECT_EQ(whisky.StockAmount, Currency(6600));       // 2 x 3000 + 4 x 3000 / 20
    EXPECT_EQ(whisky.DiffAmount, Currency(6800));        // 12800 - 6000
}

// The stocktaking list as its page reads, in order, and as a picture.
TEST_F(StockListTest, TheStockListPage)
{
    November();
    TClock::Pin(QDateTime(QDate(2026, 12, 2), QTime(10, 30)));
    auto geppou = Geppou();
    TStockListBRForm list;
    TTestPrinterDevice device;
    list.BandReport1.SetPrinterDevice(&device);
    list.BandReport1.SetShowProgress(false);
    ASSERT_TRUE(list.Open(*geppou, 2026, 11));
    list.BandReport1.Prepare();
    ASSERT_EQ(list.BandReport1.BRPrinter()->PageCount(), 1);
    const TMetafile page = *list.BandReport1.BRPrinter()->GetPage(1);
    EXPECT_EQ(PageTexts(page),
              (QStringList{u"棚卸在庫一覧表"_s, u"2026年 11月分"_s, u"印刷日時"_s, u"2026/12/02 10:30"_s,
                           u"コード"_s, u"素材名"_s, u"前月繰越"_s, u"当月入庫数"_s, u"当月出庫数"_s, u"ロス数量"_s,
                           u"当月末実在庫数"_s, u"数量誤差"_s, u"ロス金額"_s, u"仕入金額"_s, u"出庫売金額"_s, u"差益金額"_s,
                           u"在庫金額"_s, u"単位名"_s, u"数量"_s, u"ﾊﾞﾗ数量"_s, u"数量"_s, u"ﾊﾞﾗ数量"_s, u"数量"_s,
                           u"ﾊﾞﾗ数量"_s, u"数量"_s, u"ﾊﾞﾗ数量"_s, u"ケース"_s, u"バラ"_s,
                           u"1"_s, u"ビール"_s, u"2"_s, u"5"_s, u"3"_s, u"12"_s, u"40"_s, u"2"_s, u"3"_s, u"10"_s, u"0"_s,
                           u"-13"_s, u"400"_s, u"16,800"_s, u"24,000"_s, u"6,800"_s, u"16,400"_s, u"ケース"_s, u"本"_s,
                           u"2"_s, u"ウイスキー"_s, u"1"_s, u"0"_s, u"2"_s, u"0"_s, u"16"_s, u"0"_s, u"2"_s, u"4"_s, u"0"_s,
                           u"0"_s, u"0"_s, u"6,000"_s, u"12,800"_s, u"6,800"_s, u"6,600"_s, u"本"_s, u"杯"_s,
                           u"合計"_s, u"400"_s, u"22,800"_s, u"36,800"_s, u"13,600"_s, u"23,000"_s, u"1"_s}));
    SaveGrab(page, u"StockListBRForm.png"_s);
    // Nothing to print for a month without materials.
    Data().Execute(u"DELETE FROM \"Material\""_s);
    EXPECT_FALSE(list.Open(*geppou, 2026, 11));
}

// The check list: every material with its stock as last calculated and boxes for the count.
TEST_F(StockListTest, TheCheckListPage)
{
    November();
    TClock::Pin(QDateTime(QDate(2026, 12, 2), QTime(10, 30)));
    Modules().Stock().CalcStockOnNow();
    auto geppou = Geppou();
    TStockCheckListBRForm list;
    TTestPrinterDevice device;
    list.BandReport1.SetPrinterDevice(&device);
    list.BandReport1.SetShowProgress(false);
    ASSERT_TRUE(list.Open(*geppou, 2026, 12));
    list.BandReport1.Prepare();
    const TMetafile page = *list.BandReport1.BRPrinter()->GetPage(1);
    // From the November counts: beer 82 bottles less the 99 sold on 1 December = -17.
    EXPECT_EQ(PageTexts(page),
              (QStringList{u"棚卸チェックリスト"_s, u"2026年 12月分"_s, u"印刷日時"_s, u"2026/12/02 10:30"_s, u"コード"_s,
                           u"素材名"_s, u"計算上在庫数"_s, u"当月在庫数"_s, u"ケース数量"_s, u"バラ数量"_s, u"ケース数量"_s,
                           u"バラ数量"_s, u"1"_s, u"ビール"_s, u"0"_s, u"ケース"_s, u"-17"_s, u"本"_s, u"ケース"_s, u"本"_s,
                           u"2"_s, u"ウイスキー"_s, u"2"_s, u"本"_s, u"4"_s, u"杯"_s, u"本"_s, u"杯"_s, u"1"_s}));
    SaveGrab(page, u"StockCheckListBRForm.png"_s);
}

} // namespace
