// The A4 layouts of the tax report and the category report, run on the test printer: the tax
// report's days pulled from the buffer one a line with its totals (and the page of a buffer
// without days), the category report's class headings, footers, shares and summary (and its page
// for a period without sales); the screen of buttons 6 and 5 previewing them. With
// ORVAN_GRAB_DIR set each page is also saved there as a PNG.

#include "reports/monthly/GeppouPageBands.h"
#include "reports/monthly/GeppouReports.h"
#include "reports/monthly/KubunbetuShouhinGeppouBRForm.h"
#include "reports/monthly/TaxGeppouBRForm.h"
#include "reports/ReportForm.h"

#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"
#include "reports/ReportOutput.h"
#include "support/FormTestSupport.h"
#include "support/GoldenText.h"
#include "support/MonthOfNights.h"
#include "support/PageLook.h"
#include "support/TestDataBuilder.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Store = StoreLine(3, u"クラブ オルヴァン"_s);

// The report run on the test printer: the texts of each page in the order they are drawn.
std::vector<QStringList> PrintedPages(TBandReport& report, const QString& grabName)
{
    TTestPrinterDevice device;
    report.SetPrinterDevice(&device);
    report.SetShowProgress(false);
    report.Prepare();
    std::vector<QStringList> pages;
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    for (int page = 1; page <= report.BRPrinter()->PageCount(); ++page) {
        const TMetafile metafile = *report.BRPrinter()->GetPage(page);
        if (!dir.isEmpty())
            TMetafilePlayer::Render(metafile, metafile.Size()).save(dir + u'/' + grabName + QString::number(page) + u".png"_s);
        EXPECT_EQ(PageFaults(metafile), QStringList()) << grabName.toStdString() << " page " << page;
        pages.push_back(PageTexts(metafile));
    }
    return pages;
}

QString Golden(const QString& name) { return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name; }

TTaxData TaxDay(int day, int kumi, int nsuu, int object, int exclude, int include, qint64 first, qint64 last)
{
    return {QDate(2025, 8, day), kumi, nsuu, Currency(object), Currency(exclude), Currency(include), first, last};
}

TShouhinSales Sale(int menuClass, const QString& className, int code, qint64 quantity, int amount)
{
    return {menuClass, code, u"品%1"_s.arg(code), className, Currency(amount / std::max<qint64>(quantity, 1)), quantity,
            Currency(amount)};
}

} // namespace

TEST(TaxGeppouBRForm, EveryDayOfTheBufferALineThenTheTotals)
{
    TPinnedClock clock(QDateTime(QDate(2025, 9, 1), QTime(10, 30)));
    TTaxGeppouBRForm::TBuffer buffer{};
    buffer[0] = TaxDay(1, 2, 5, 20000, 2000, 0, 12, 15);
    buffer[1] = TaxDay(2, 0, 0, 0, 0, 0, TTaxData::NoReceipt, 0);   // a day without sales
    buffer[2] = TaxDay(3, 1, 3, 1234567, 0, 112233, 16, 16);
    buffer[4] = TaxDay(5, 9, 9, 9, 9, 9, 99, 99);                     // beyond the first undated slot
    TTaxGeppouBRForm layout(buffer, Store, GeppouDataDate(QDate(2025, 8, 1), QDate(2025, 8, 3)));
    const std::vector<QStringList> pages = PrintedPages(layout.BandReport1, u"TaxGeppou"_s);
    ASSERT_EQ(pages.size(), 1u);
    ExpectGoldenFile(pages[0].join(u"\r\n"_s) + u"\r\n"_s, Golden(u"tax-geppou-page.txt"_s));

    // Printed twice (the preview's print runs it again): the totals start at 0 each time.
    const std::vector<QStringList> again = PrintedPages(layout.BandReport1, u"TaxGeppouAgain"_s);
    EXPECT_EQ(again, pages);
}

TEST(TaxGeppouBRForm, ABufferWithoutDaysPrintsTheTotalsOfZero)
{
    TTaxGeppouBRForm layout(TTaxGeppouBRForm::TBuffer{}, Store, GeppouDataDate(QDate(2025, 8, 2), QDate(2025, 8, 1)));
    const std::vector<QStringList> pages = PrintedPages(layout.BandReport1, u"TaxGeppouEmpty"_s);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& t = pages[0];
    EXPECT_TRUE(t.contains(u"レ シ ー ト Ｎ ｏ．"_s));
    const qsizetype total = t.indexOf(u"合  計"_s);
    ASSERT_GE(total, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(total + 1, 5), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s})) << t.join(u'|').toStdString();
}

TEST(TaxGeppouBRForm, ThirtyOneDaysOnOnePage)
{
    TTaxGeppouBRForm::TBuffer buffer{};
    for (int d = 1; d <= 31; ++d) buffer[size_t(d - 1)] = TaxDay(d, 1, 2, 1000, 100, 0, d, d);
    TTaxGeppouBRForm layout(buffer, Store, GeppouDataDate(QDate(2025, 8, 1), QDate(2025, 8, 31)));
    const std::vector<QStringList> pages = PrintedPages(layout.BandReport1, u"TaxGeppou31"_s);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& t = pages[0];
    EXPECT_TRUE(t.contains(u"31(日)"_s));
    EXPECT_TRUE(t.contains(u"00000031"_s));
    const qsizetype total = t.indexOf(u"合  計"_s);
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.mid(total + 1, 5), (QStringList{u"31"_s, u"62"_s, u"31,000"_s, u"3,100"_s, u"0"_s}));
}

TEST(KubunbetuShouhinGeppouBRForm, ClassesWithTheirFootersSharesAndTheSummary)
{
    TPinnedClock clock(QDateTime(QDate(2025, 9, 1), QTime(10, 30)));
    // Class 1: 12,000 of 12,400 in all; quantities 16 of 18. Class 7 sold only at no charge.
    const std::vector<TShouhinSales> sales{Sale(1, u"ボトル"_s, 11, 1, 5000),  Sale(1, u"ボトル"_s, 12, 6, 3000),
                                           Sale(1, u"ボトル"_s, 13, 3, 3000),  Sale(1, u"ボトル"_s, 14, 6, 1000),
                                           Sale(5, u"フード"_s, 51, 1, 400),   Sale(7, u"サービス"_s, 71, 1, 0)};
    TKubunbetuShouhinGeppouBRForm layout(sales, Store, GeppouDataDate(QDate(2025, 8, 1), QDate(2025, 8, 31)));
    const std::vector<QStringList> pages = PrintedPages(layout.BandReport1, u"KubunbetuShouhinGeppou"_s);
    ASSERT_EQ(pages.size(), 1u);
    ExpectGoldenFile(pages[0].join(u"\r\n"_s) + u"\r\n"_s, Golden(u"kubunbetu-shouhin-page.txt"_s));
}

TEST(KubunbetuShouhinGeppouBRForm, AClassRunningOverAPageAndAnEmptyPeriod)
{
    std::vector<TShouhinSales> sales;
    for (int code = 1; code <= 80; ++code) sales.push_back(Sale(2, u"ドリンク"_s, code, 1, 100));
    sales.push_back(Sale(3, u"フード"_s, 300, 4, 400));
    TKubunbetuShouhinGeppouBRForm layout(sales, Store, GeppouDataDate(QDate(2025, 8, 1), QDate(2025, 8, 31)));
    const std::vector<QStringList> pages = PrintedPages(layout.BandReport1, u"KubunbetuShouhinGeppouLong"_s);
    ASSERT_EQ(pages.size(), 2u);
    // Every page has its headings; the drink class's footer and the summary come on the second.
    for (const QStringList& t : pages)
        for (const QString& s : {u"区分別商品売上月報"_s, u"商品コード"_s, u"金額構成比"_s})
            EXPECT_TRUE(t.contains(s)) << s.toStdString();
    EXPECT_FALSE(pages[0].contains(u"区分合計"_s));
    const QStringList& last = pages[1];
    const qsizetype drink = last.indexOf(u"区分合計"_s);
    ASSERT_GE(drink, 0);
    EXPECT_EQ(last.mid(drink + 1, 4), (QStringList{u"80"_s, u" 95.2%"_s, u"8,000"_s, u" 95.2%"_s}));
    const qsizetype all = last.indexOf(u"全合計"_s);
    ASSERT_GT(all, drink);
    EXPECT_EQ(last.mid(all + 1, 2), (QStringList{u"84"_s, u"8,400"_s}));

    TKubunbetuShouhinGeppouBRForm empty({}, Store, GeppouDataDate(QDate(2025, 8, 1), QDate(2025, 8, 31)));
    const std::vector<QStringList> emptyPages = PrintedPages(empty.BandReport1, u"KubunbetuShouhinGeppouEmpty"_s);
    ASSERT_EQ(emptyPages.size(), 1u);
    const QStringList& t = emptyPages[0];
    EXPECT_TRUE(t.contains(u"商 品 名"_s));
    EXPECT_FALSE(t.contains(u"区分合計"_s));
    const qsizetype none = t.indexOf(u"全合計"_s);
    ASSERT_GE(none, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(none + 1, 2), (QStringList{u"0"_s, u"0"_s}));
}

class GeppouLayoutsFormTest : public TFormTest {};

TEST_F(GeppouLayoutsFormTest, ButtonsSixFiveAndFourPreviewTheirLayouts)
{
    BuildMonthOfNights(Db(), {.Days = 3});
    // Items 3 to 5 are sold as goods, each in a class of its own (0 to 2); the nights sell 4 and 5.
    TTestDataBuilder(Db()).Execute(
        u"UPDATE \"MenuItem\" SET \"UriageCode\" = 3, \"MenuClass\" = \"Code\" - 3 WHERE \"Code\" >= 3"_s);
    TGeppouDataModule geppou(Db(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(), Modules().Stock());
    const auto period = [](TReportForm& form, const QDate& from, const QDate& to) {
        form.FromFields().Year->Setnum(from.year());
        form.FromFields().Month->Setnum(from.month());
        form.FromFields().Day->Setnum(from.day());
        form.ToFields().Year->Setnum(to.year());
        form.ToFields().Month->Setnum(to.month());
        form.ToFields().Day->Setnum(to.day());
    };
    std::vector<QStringList> pages;
    const auto show = [&pages](const QString& name) {
        return [&pages, name](TBandReport& report) { pages = PrintedPages(report, name); };
    };
    // 印刷 over a period: pages holds what it printed (nothing where it printed nothing).
    const auto print = [&pages, &period](TReportForm& form, const QDate& from, const QDate& to) {
        pages.clear();
        period(form, from, to);
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    };

    // The tax report of the three nights: a line a night.
    TReportForm tax(GeppouReport(Db(), &geppou, TGeppouReportKind::Tax), {.StoreCode = 3, .StoreName = u"オルヴァン"_s});
    tax.Sinks.ShowPage = show(u"TaxGeppouForm"_s);
    tax.show();
    print(tax, QDate(2026, 3, 1), QDate(2026, 3, 3));
    ASSERT_EQ(pages.size(), 1u);
    for (const QString& t : {u"税金月報"_s, u"003:オルヴァン"_s, u"2026年3月1日から 2026年3月3日まで"_s, u"1(日)"_s, u"3(火)"_s})
        EXPECT_TRUE(pages[0].contains(t)) << t.toStdString() << ": " << pages[0].join(u'|').toStdString();
    EXPECT_FALSE(pages[0].contains(u"4(水)"_s));
    // To before From: the page with its totals of 0.
    print(tax, QDate(2026, 3, 3), QDate(2026, 3, 1));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(u"合  計"_s));
    EXPECT_FALSE(pages[0].contains(u"1(日)"_s));
    for (QPushButton* b : {tax.PrintButton, tax.CloseButton()}) EXPECT_TRUE(b->isEnabled());
    tax.close();

    // The category report of the nights: the classes with their footers and the summary.
    TReportForm kubun(GeppouReport(Db(), nullptr, TGeppouReportKind::Kubunbetu), {.StoreCode = 3, .StoreName = u"オルヴァン"_s});
    kubun.Sinks.ShowPage = show(u"KubunbetuShouhinGeppouForm"_s);
    kubun.show();
    print(kubun, QDate(2026, 3, 1), QDate(2026, 3, 3));
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& t = pages[0];
    for (const QString& s : {u"区分別商品売上月報"_s, u"商品区分1"_s, u"商品区分2"_s, u"区分合計"_s, u"全合計"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << ": " << t.join(u'|').toStdString();
    EXPECT_EQ(t.count(u"区分合計"_s), 2);
    EXPECT_FALSE(t.contains(u"商品区分0"_s));
    // Each class holds one item: all of its class.
    for (const QString& kubun : {u"商品区分1"_s, u"商品区分2"_s})
        EXPECT_EQ(t.mid(t.indexOf(kubun) + 1, 6).mid(3, 1), QStringList{u"100.0%"_s}) << kubun.toStdString();
    kubun.close();

    // The product report of the nights on the daily product page under its own title: the
    // period, the moment of printing, both rankings; three visits a night bought three beers
    // each (27 at 800) and the third a champagne (3 at 30,000), each alone in its class.
    const TPinnedClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    TReportForm shouhin(GeppouReport(Db(), nullptr, TGeppouReportKind::Shouhin), {.StoreCode = 3, .StoreName = u"オルヴァン"_s});
    shouhin.Sinks.ShowPage = show(u"ShouhinGeppouForm"_s);
    shouhin.show();
    print(shouhin, QDate(2026, 3, 1), QDate(2026, 3, 3));
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& p = pages[0];
    for (const QString& s : {u"商品売上月報"_s, u"003:オルヴァン"_s, u"2026年3月1日から 2026年3月3日まで"_s,
                             u"印刷日時 2026/03/04 10:00"_s, u"【売上高順位】"_s, u"【販売数量順位】"_s, u"ビール"_s, u"27"_s,
                             u"21,600"_s, u"シャンパン"_s, u"90,000"_s, u"100.0%"_s})
        EXPECT_TRUE(p.contains(s)) << s.toStdString() << ": " << p.join(u'|').toStdString();
    EXPECT_FALSE(p.contains(u"商品売上日報"_s));
    // Nothing sold in a period: no page.
    print(shouhin, QDate(2026, 4, 1), QDate(2026, 4, 3));
    EXPECT_TRUE(pages.empty());
    for (QPushButton* b : {shouhin.PrintButton, shouhin.CloseButton()}) EXPECT_TRUE(b->isEnabled());
    shouhin.close();
}
