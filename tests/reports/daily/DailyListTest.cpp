// The receipt and order lists of one day (daily menu buttons 19 and 20): a receipt paid partly
// in cash and partly by card with a voucher beside (its total holds every payment), a receipt
// without a member, a front-sale order shown as "その他"; the CSV files against golden copies,
// the buttons after "集計" on a day with and without rows, and the A4 list's texts (the order
// list's code kept apart from its class, a day without orders printed as its captions).

#include "reports/daily/DailyList.h"
#include "reports/daily/DailyListReport.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class DailyListTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    TPinnedClock FClock{QDateTime(Friday, QTime(23, 0))};

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Room({.Rptr = 1, .Number = 11, .Name = u"A"_s});
        data.Row(u"Member"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 1234}, {u"Name"_s, u"山田 \"社長\""_s},
                               {u"CompanyName"_s, u"山田商事"_s}});
        data.Row(u"MenuClass"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ドリンク"_s}}, {u"Code"_s});
        data.MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = Currency(800), .UriageCode = 10, .MenuClass = 1});
        data.Uriage({.ReceiptNo = 7, .Rptr = 1, .CheckInTime = QDateTime(Friday, QTime(20, 0)),
                     .CheckOutTime = QDateTime(Friday, QTime(21, 30)), .MemberNo = 1234});
        data.UriageSeisan(7, 0, 1, Currency(10000)).UriageSeisan(7, 100, 1, Currency(20000)).UriageSeisan(7, 500, 1, Currency(3000));
        data.Uriage({.ReceiptNo = 8, .Rptr = 128, .CheckInTime = QDateTime(Friday, QTime(22, 0)),
                     .CheckOutTime = QDateTime(Friday, QTime(22, 5))});
        data.UriageSeisan(8, 200, 1, Currency(1600));
        Order(data, 1, 7, 2, u"氷少なめ"_s, QTime(20, 10));
        Order(data, 2, 8, 2, QString(), QTime(22, 1));
    }
    static void Order(TTestDataBuilder& data, qint64 key, qint64 receipt, int quantity, const QString& comment, const QTime& at)
    {
        data.Row(u"UriageOrder"_s, {{u"KeyNo"_s, key}, {u"ReceiptNo"_s, receipt}, {u"MenuCode"_s, 5}, {u"Quantity"_s, quantity},
                                    {u"Price"_s, 800.0}, {u"Comment"_s, comment}, {u"DateTime"_s, QDateTime(Friday, at)}});
    }
    static void Golden(const TDailyList& list, const QString& name)
    {
        TCsvWriter csv;
        WriteCsv(csv, list.Table());
        ExpectDailyGolden(FromShiftJis(csv.Bytes()), name);
    }
};

} // namespace

TEST_F(DailyListTest, ReceiptsAndOrdersOfTheDay)
{
    const TReportPeriod day = TReportPeriod::Day(Friday, QTime(6, 0));
    THibetsuDenpyouList receipts;
    receipts.Read(Db(), day);
    ASSERT_EQ(receipts.Rows.size(), 2u);
    EXPECT_EQ(receipts.Rows[0].Total, Currency(33000));   // the voucher too
    EXPECT_EQ(receipts.Rows[0].Cash, Currency(10000));
    EXPECT_EQ(receipts.Rows[0].Credit, Currency(20000));
    EXPECT_EQ(receipts.Rows[1].Name, QString());
    EXPECT_EQ(receipts.Rows[1].Bill, Currency(1600));
    Golden(receipts, u"hibetsu-denpyou.csv"_s);
    EXPECT_EQ(receipts.CsvFileName(Friday), u"日別伝票一覧.csv"_s);

    TCommentOrderList orders;
    orders.Read(Db(), day);
    ASSERT_EQ(orders.Rows.size(), 2u);
    EXPECT_EQ(orders.Table().Rows[1][1].toString(), u"その他"_s);
    Golden(orders, u"comment-order-list.csv"_s);
    EXPECT_EQ(orders.CsvFileName(Friday), u"オーダーリスト(2025-08-01).csv"_s);
}

// Each column of a list's grid W × its units div total wide (W the width of its rows, never
// narrower than the caption), the column rest what the others leave (at least its caption: on
// the small test screen the captions may take more than the units give).
static void ExpectUnitWidths(const TReportGrid* grid, const std::vector<int>& units, int total, int rest)
{
    QTableView* rows = grid->RowsView();
    const QFontMetrics captions = rows->horizontalHeader()->fontMetrics();
    const int width = rows->viewport()->width();
    ASSERT_EQ(grid->Table().Columns.size(), units.size());
    int used = 0;
    for (int c = 0; c < int(units.size()); ++c) {
        if (c == rest) continue;
        const int caption = captions.horizontalAdvance(grid->Table().Columns[size_t(c)].Caption) + TReportGrid::CellMargin;
        EXPECT_EQ(rows->columnWidth(c), std::max(width * units[size_t(c)] / total, caption)) << c;
        used += rows->columnWidth(c);
    }
    const int caption = captions.horizontalAdvance(grid->Table().Columns[size_t(rest)].Caption) + TReportGrid::CellMargin;
    EXPECT_EQ(rows->columnWidth(rest), std::max(width - used, caption));
}

TEST_F(DailyListTest, TheScreensCountWriteAndPrint)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    const QString path = TempFolder() + u"/list.csv"_s;
    QString proposed;
    QStringList texts;
    DriveModal([&] { (*reports.Find(rsHibetsuDenpyou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"日別伝票一覧"_s);
                   EXPECT_FALSE(form->PrintButton->isEnabled());
                   form->Day()->Setnum(2);   // a day without receipts
                   QTest::mouseClick(form->CalcButton, Qt::LeftButton);
                   EXPECT_FALSE(form->CSVButton->isEnabled());
                   form->Day()->Setnum(1);
                   QTest::mouseClick(form->CalcButton, Qt::LeftButton);
                   ASSERT_TRUE(form->CSVButton->isEnabled());
                   ExpectUnitWidths(form->DBGrid1, {0, 74, 88, 134, 99, 96, 96, 96, 96}, 892, 0);
                   form->Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
                       proposed = name;
                       return path;
                   };
                   QTest::mouseClick(form->CSVButton, Qt::LeftButton);
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       texts = PageTexts(*report.BRPrinter()->GetPage(1));
                       EXPECT_EQ(PageFaults(*report.BRPrinter()->GetPage(1)), QStringList());
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_EQ(proposed, u"日別伝票一覧.csv"_s);
    EXPECT_TRUE(QFile::exists(path));
    for (const QString& t : {u"日別伝票一覧"_s, u"2025年 8月 1日 （金）"_s, u"33,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();

    bool enabledWhenEmpty = false;
    std::vector<TPageText> orders;
    QStringList emptyDay;
    DriveModal([&] { (*reports.Find(rsCommentOrderList))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(form->CSVButton->text(), u"CSV"_s);
                   QTest::mouseClick(form->CalcButton, Qt::LeftButton);
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       orders = PageTextBoxes(*report.BRPrinter()->GetPage(1));
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->Day()->Setnum(2);
                   QTest::mouseClick(form->CalcButton, Qt::LeftButton);
                   enabledWhenEmpty = form->PrintButton->isEnabled() && form->CSVButton->isEnabled();
                   ExpectUnitWidths(form->DBGrid1, {6, 6, 6, 20, 20, 20, 4, 0}, 94, 7);
                   // A day without orders prints the headings and the captions.
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       emptyDay = PageTexts(*report.BRPrinter()->GetPage(1));
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_TRUE(enabledWhenEmpty);
    // The code stands at the right of its column, the class at the left of the next: two texts a
    // millimetre apart (4 reference pixels; set closer the page reads "5ドリンク").
    const auto box = [&orders](const QString& text) {
        const auto it = std::ranges::find(orders, text, &TPageText::Text);
        return it == orders.end() ? QRect() : it->Bounds;
    };
    ASSERT_FALSE(box(u"5"_s).isNull());
    ASSERT_FALSE(box(u"ドリンク"_s).isNull());
    EXPECT_GE(box(u"ドリンク"_s).left() - box(u"5"_s).right() - 1, 4);
    for (const QString& t : {u"オーダーリスト"_s, u"2025年8月2日"_s, u"コード"_s, u"商品区分"_s})
        EXPECT_TRUE(emptyDay.contains(t)) << t.toStdString() << ": " << emptyDay.join(u'|').toStdString();
}
