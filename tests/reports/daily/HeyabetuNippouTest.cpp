// The table sales of one business day on A4 (daily menu button 5): each floor table, a table
// without sales included, then the restaurant and the front, with parties, guests, stay,
// utilisation against the day's opening hours and the sales by kind; a bill settled again
// after reopening adds its money and stay but no second party; sales of the days around are
// left out; the totals and averages; every print sums its day afresh; an impossible date
// prints nothing.

#include "reports/daily/HeyabetuNippou.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class HeyabetuNippouTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        // Tables 1, 2 and 5; the next pointer has no number and ends the floor. Open 19:00 to
        // 01:30: 6.5 hours a table.
        data.Room({.Rptr = 0, .Number = 1, .Name = u"A"_s})
            .Room({.Rptr = 1, .Number = 2, .Name = u"B"_s})
            .Room({.Rptr = 2, .Number = 5, .Name = u"C"_s})
            .ChargeMode(1, u"通常"_s, 19 * 60, 90);
        for (int week = 0; week <= 8; ++week) data.WeekMode(week, 1);
        const auto sale = [&data](qint64 receipt, int rptr, const QDateTime& in, const QDateTime& out, int persons,
                                  std::initializer_list<std::pair<int, int>> charges) {
            data.Uriage({.ReceiptNo = receipt, .Rptr = rptr, .CheckInTime = in, .CheckOutTime = out, .Person = persons});
            for (const auto& [code, price] : charges) data.UriageCharge(receipt, code, 1, Currency(price));
        };
        // Table 1: two guests 20:00-22:00 with set, drink, service and tax.
        sale(1, 0, FridayAt(20), FridayAt(22), 2, {{1, 10000}, {10, 3000}, {52, 2600}, {9998, 1560}});
        // Table 1 reopened and settled again 23:00-00:30: food and a discount ticket, 1.5
        // hours more, but the same party.
        sale(2, 0, FridayAt(23), FridayAt(0, 30), 3, {{20, 2000}, {101, -500}});
        data.Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = 1 WHERE \"ReceiptNo\" = 2"_s);
        // Table 2: four guests 21:00-02:00; the bottle (15) is in no column, the member
        // discount is.
        sale(3, 1, FridayAt(21), FridayAt(2), 4, {{0, 10000}, {15, 8000}, {80, -1000}, {9998, 900}});
        // The front and a lounge, which counts as the restaurant: no stay.
        sale(4, 128, FridayAt(23), FridayAt(23), 1, {{200, 3000}});
        sale(5, 129, FridayAt(22), FridayAt(23), 2, {{10, 1500}});
        // Settled at 06:00 the next morning and at 05:59 this morning: other business days.
        sale(6, 0, FridayAt(5), QDateTime(Friday.addDays(1), QTime(6, 0)), 2, {{1, 5000}});
        sale(7, 1, QDateTime(Friday, QTime(4, 0)), QDateTime(Friday, QTime(5, 59)), 2, {{0, 7777}});
    }

    // The page's texts, each trimmed, joined by "|", so that a row reads as its cells in order.
    static QString Joined(TBandReport& report)
    {
        report.Prepare();
        QStringList texts;
        for (const QString& t : PageTexts(*report.BRPrinter()->GetPage(1))) texts << t.trimmed();
        EXPECT_EQ(PageFaults(*report.BRPrinter()->GetPage(1)), QStringList());
        return texts.join(u'|');
    }
};

} // namespace

TEST_F(HeyabetuNippouTest, TheDaysSalesPerTableOnAFour)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_NE(reports.Find(rsHeyabetuNippou), nullptr);
    const QString grabs = qEnvironmentVariable("ORVAN_GRAB_DIR");
    const QString pdf = TempFolder() + u"/heyabetu.pdf"_s;
    QString first, second;
    int outputs = 0;
    bool printSetup = true;
    DriveModal([&] { (*reports.Find(rsHeyabetuNippou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(form->windowTitle(), u"テーブル別売上日報"_s);
                   form->Year()->Setnum(Friday.year());
                   form->Month()->Setnum(Friday.month());
                   form->Day()->Setnum(Friday.day());
                   if (!grabs.isEmpty()) {
                       EXPECT_TRUE(form->grab().save(grabs + u"/HeyabetuNippouForm.png"_s));
                   }
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       ++outputs;
                       printSetup = report.PreviewController->ShowPrintSetupButton;
                       first = Joined(report);
                       OutputBandReport(report, TReportOutputs::Pdf, pdf);
                       if (grabs.isEmpty()) return;
                       const TMetafile page = *report.BRPrinter()->GetPage(1);
                       EXPECT_TRUE(TMetafilePlayer::Render(page, page.Size()).save(grabs + u"/HeyabetuNippouPage.png"_s));
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   EXPECT_TRUE(form->PrintButton->isEnabled());
                   EXPECT_TRUE(form->CloseButton()->isEnabled());
                   // The next day, summed afresh: only the sale settled at 06:00 on table 1.
                   form->Day()->Setnum(2);
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       ++outputs;
                       second = Joined(report);
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   // 31 September is no day: nothing is summed or printed.
                   form->Month()->Setnum(9);
                   form->Day()->Setnum(31);
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_EQ(outputs, 2);
    EXPECT_FALSE(printSetup);   // printed from the preview as it is set
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Title, store and the day in this report's own format, then the captions.
    for (const QString& t : {u"テーブル別売上日報"_s, u"2025年8月1日分"_s,
                             u"ﾃｰﾌﾞﾙ|組数|人数|滞 在|稼働率|テーブル料|ドリンク料|フード料|商品代他|割引券合計|区分割引|消費税|合  計"_s,
                             // Table 1: one party (the reopened bill adds none) of two guests,
                             // 2 + 1.5 hours = 3:30 of 6.5 open = 53.8%; set 10,000, drink
                             // 3,000, food 2,000, service as goods 2,600, ticket -500, tax 1,560.
                             u"|1|1|2|3:30|53.8%|10,000|3,000|2,000|2,600|-500|0|1,560|18,660|"_s,
                             // Table 2: 21:00-02:00 = 5:00, 76.9%; the bottle's 8,000 nowhere.
                             u"|2|1|4|5:00|76.9%|10,000|0|0|0|0|-1,000|900|9,900|"_s,
                             // Table 5 had no guests: a line of zeros.
                             u"|5|0|0|0:00|0.0%|0|0|0|0|0|0|0|0|"_s,
                             u"|ﾚｽﾄﾗﾝ|1|2|0:00|0.0%|0|1,500|0|0|0|0|0|1,500|"_s,
                             u"|ﾌﾛﾝﾄ|1|1|0:00|0.0%|0|0|0|3,000|0|0|0|3,000|"_s,
                             // 8.5 hours of 3 x 6.5 = 43.6%; 33,060 in all.
                             u"|合 計|4|9|8:30|43.6%|20,000|4,500|2,000|5,600|-500|-1,000|2,460|33,060|"_s,
                             // Over the five lines: 0.8 and 1.8 parties and guests, 1:42 stay.
                             u"|平 均|1|2|1:42|43.6%|4,000|900|400|1,120|-100|-200|492|6,612|"_s})
        EXPECT_TRUE(first.contains(t)) << t.toStdString() << "\n" << first.toStdString();
    for (const QString& t : {u"7,777"_s, u"5,000"_s, u"8,000"_s})
        EXPECT_FALSE(first.contains(t)) << t.toStdString();
    EXPECT_TRUE(second.contains(u"2025年8月2日分"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"|1|1|2|1:00|15.4%|5,000|0|0|0|0|0|0|5,000|"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"|合 計|1|2|1:00|5.1%|"_s)) << second.toStdString();
}
