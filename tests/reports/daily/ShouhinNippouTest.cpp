// The product sales of a day on A4: the day's orders of the sales classes 2 to 8999 by product
// (the order prices summed, a product netting to no quantity left out), ranked per class by
// amount and by quantity with shared ranks (1, 2, 2, 4), shares of the class adding up to
// 100.0%, any class code, codes above 999 as "***"; the screen's A4 pages.

#include "reports/daily/ShouhinNippou.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/BandReport.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TShouhinSales Sale(int menuClass, int code, qint64 quantity, int amount)
{
    return {menuClass, code, u"品"_s + QString::number(code), u"区分"_s, Currency(1000), quantity, Currency(amount)};
}

} // namespace

TEST(ShouhinNippou, RanksShareEqualValuesAndSharesAddUpPerClass)
{
    const auto rows = RankShouhinSales({Sale(150, 1, 1, 3000), Sale(150, 2, 4, 2000), Sale(150, 3, 2, 2000),
                                        Sale(150, 4, 1, 1000), Sale(3, 1000, 2, 500)});
    ASSERT_EQ(rows.size(), 7u);   // class 3: one product and its total; class 150: four and the total
    EXPECT_EQ(rows[0].MenuClass, 3);
    EXPECT_EQ(ShouhinMenuCodeText(rows[0].MenuCode1), u"***"_s);
    EXPECT_EQ(ShouhinMenuCodeText(999), u"999"_s);
    EXPECT_TRUE(rows[1].Total);
    std::vector<int> amountRanks, amountCodes, quantityRanks, quantityCodes;
    double rates = 0, rates2 = 0;
    for (size_t i = 2; i < 6; ++i) {
        amountRanks.push_back(rows[i].Junni1);
        amountCodes.push_back(rows[i].MenuCode1);
        quantityRanks.push_back(rows[i].Junni2);
        quantityCodes.push_back(rows[i].MenuCode2);
        rates += rows[i].Rate;
        rates2 += rows[i].Rate2;
    }
    EXPECT_EQ(amountRanks, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(amountCodes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(quantityRanks, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(quantityCodes, (std::vector<int>{2, 3, 1, 4}));
    EXPECT_NEAR(rates, 100.0, 1e-9);
    EXPECT_NEAR(rates2, 100.0, 1e-9);
    // The share of the amount is the menu price × the quantity over the class's amounts:
    // 1,000 × 1 of 8,000.
    EXPECT_NEAR(rows[2].Rate, 12.5, 1e-9);
    const TShouhinRankRow& total = rows[6];
    EXPECT_TRUE(total.Total);
    EXPECT_EQ(total.Kingaku, Currency(8000));
    EXPECT_EQ(total.Quantity1, 8);
    EXPECT_EQ(RankShouhinSales({}).size(), 0u);
}

class ShouhinNippouTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Row(u"MenuClass"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ドリンク"_s}}, {u"Code"_s});
        data.MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = Currency(800), .UriageCode = 10, .MenuClass = 1});
        data.MenuItem({.Code = 6, .Name = u"焼酎"_s, .Price = Currency(600), .UriageCode = 10, .MenuClass = 1});
        data.MenuItem({.Code = 7, .Name = u"返品"_s, .Price = Currency(600), .UriageCode = 10, .MenuClass = 1});
        data.MenuItem({.Code = 8, .Name = u"セット料金"_s, .Price = Currency(5000), .UriageCode = 1, .MenuClass = 1});
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckOutTime = QDateTime(Friday, QTime(23, 0))});
        const std::tuple<int, int, int> orders[] = {{5, 2, 800}, {5, 1, 700}, {6, 1, 600}, {7, 1, 600}, {7, -1, 600}, {8, 1, 5000}};
        for (const auto& [code, quantity, price] : orders)
            data.UriageOrder(1, {.MenuCode = code, .Quantity = quantity, .Price = Currency(price),
                                 .DateTime = QDateTime(Friday, QTime(21, 0))});
    }
};

TEST_F(ShouhinNippouTest, TheDaysProductsOnAFourPages)
{
    const auto sales = ReadShouhinSalesByClass(Db(), TReportPeriod::Day(Friday, QTime(6, 0)));
    ASSERT_EQ(sales.size(), 2u);   // no set charge, nothing netting to zero
    const auto beer = std::find_if(sales.begin(), sales.end(), [](const TShouhinSales& s) { return s.Code == 5; });
    ASSERT_NE(beer, sales.end());
    EXPECT_EQ(beer->Kingaku, Currency(2300));   // the order prices
    EXPECT_EQ(beer->Price, Currency(800));
    EXPECT_EQ(beer->ClassName, u"ドリンク"_s);

    const TPinnedClock clock(QDateTime(Friday.addDays(1), QTime(10, 0)));
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_NE(reports.Find(rsShouhinNippou), nullptr);
    QStringList texts;
    DriveModal([&] { (*reports.Find(rsShouhinNippou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(form->windowTitle(), u"商品売上日報"_s);
                   form->Year()->Setnum(Friday.year());
                   form->Month()->Setnum(Friday.month());
                   form->Day()->Setnum(Friday.day());
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       texts = PageTexts(*report.BRPrinter()->GetPage(1));
                       EXPECT_EQ(PageFaults(*report.BRPrinter()->GetPage(1)), QStringList());
                       const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                       if (dir.isEmpty()) return;
                       const TMetafile page = *report.BRPrinter()->GetPage(1);
                       EXPECT_TRUE(TMetafilePlayer::Render(page, page.Size()).save(dir + u"/ShouhinNippouPage.png"_s));
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    // The headings, whole captions, the moment of printing and the class's footer "合計" (no
    // class name repeated in it). The beer's share: its menu price 800 × 3 of the class's
    // 2,900 sold (82.8%), though its order lines came to 2,300.
    for (const QString& t : {u"商品売上日報"_s, u"2025年 8月 1日分"_s, u"印刷日時 2025/08/02 10:00"_s, u"【売上高順位】"_s,
                             u"【販売数量順位】"_s, u"コード"_s, u"商品区分"_s, u"ビール"_s, u"2,300"_s, u"82.8%"_s,
                             u"100.0%"_s, u"合計"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(u"ドリンク"_s), 2) << "the class name on its two lines only: " << texts.join(u'|').toStdString();
}
