// The summary sales report's screens on a terminal whose receipt printer spools to the test's
// folder: the new layout's receipt (kept out of the journal), CSV and A4 layout (its pages'
// texts and a PDF), the one-page layout of the plain screen's "印刷" with last year (its texts,
// a PDF and, with ORVAN_GRAB_DIR set, a grab of the preview), the mail text, the buttons back
// after a failure, and nothing at all on a front-sale terminal; the summary on the receipt
// printer through the daily menu's button 1, printed and shown, and its refused print; the
// product sales of buttons 2 and 3 (per ticked time zone).

#include "reports/daily/SoukatuNippou.h"
#include "reports/daily/ReceiptNippou.h"
#include "reports/daily/ShouhinReceiptNippou.h"
#include "reports/ReportForm.h"

#include "app/DataBaseModule.h"
#include "app/controls/EditNumX.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/ExportFilter.h"
#include "reportengine/PageText.h"
#include "reportengine/StandardPreview.h"
#include "app/MainScreenServices.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/daily/SoukatuNippouBRForm.h"
#include "support/ModalDriver.h"
#include "reports/SoukatuFormFixture.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "support/SpooledReceipts.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Drives the reports' forms by their buttons and looks at what reaches each output: the spooled
// receipts, the CSV file, the page and the memo. Forms are either built here with Sinks(), whose
// callbacks a test may replace, or opened through the registered menu entries, which use the
// terminal's own sinks.
class SoukatuNippouFormTest : public TSoukatuFormFixture {
protected:
    // The terminal's receipt printer; the store of the pages and receipts.
    TReportSinks Sinks()
    {
        // Starts from the terminal's real sinks, so receipts do reach the spool; only the store is
        // replaced. Code 0 and the name appear on the one-page layout as 000:クラブ オルヴァン.
        TReportSinks sinks = ReportSinks(Modules());
        sinks.StoreCode = 0;
        sinks.StoreName = u"クラブ オルヴァン"_s;
        return sinks;
    }
    TReportDefinition NewReport(bool frontSale = false)
    {
        // The flag only selects the department set; the report itself is the same, and with the
        // front-sale set it puts out nothing.
        return SoukatuNippouNewReport(Db(), false, TBumonSet::ForTerminal(frontSale));
    }
    // Lets a test prove that printing a summary added no row to the receipt journal.
    qint64 JournalRows() { return TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\""_s); }
    // Types the day into the form, so the outputs don't depend on the date it opened with. Call it
    // before pressing any button.
    static void Prepare(TReportForm& form)
    {
        form.Year()->Setnum(Day.year());
        form.Month()->Setnum(Day.month());
        form.Day()->Setnum(Day.day());
    }
};

} // namespace

TEST_F(SoukatuNippouFormTest, TheNewLayoutPrintsTheReceiptAndWritesTheCsv)
{
    TReportForm form(NewReport(), Sinks());
    Prepare(form);
    // The chooser is captured by value and lives as long as the sink. It receives the file name
    // the form proposes, which is compared further down.
    form.Sinks.AskCsvPath = [chooser = CsvChooser()](QWidget*, const QString& name) { return chooser(name); };
    bool shownWithButtons = false;
    QStringList texts;
    const QString pdf = TempFolder() + u"/soukatu.pdf"_s;
    // Replaces the preview. Prepare() must come first, as the page read for its texts and the PDF
    // are both taken from the prepared layout.
    form.Sinks.ShowPage = [&](TBandReport& layout) {
        layout.Prepare();
        texts = PageTexts(*layout.BRPrinter()->GetPage(1));
        OutputBandReport(layout, TReportOutputs::Pdf, pdf);
    };
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
                       EXPECT_TRUE(w->grab().save(dir + u"/SoukatuNippouForm.png"_s));
                   }
                   // Only recorded here and judged after the dialog has closed. The title is
                   // tested first, so the buttons are not looked up on a wrong window.
                   shownWithButtons = w->windowTitle() == u"売上総括日報(新)"_s && Button(w, u"ReceiptButton"_s)->isVisible()
                                      && Button(w, u"CSVButton"_s)->isVisible();
                   // All three outputs run in one opening of the form, so each click also needs
                   // the buttons to be enabled again after the one before.
                   QTest::mouseClick(Button(w, u"ReceiptButton"_s), Qt::LeftButton);
                   QTest::mouseClick(Button(w, u"CSVButton"_s), Qt::LeftButton);
                   QTest::mouseClick(Button(w, u"PrintButton"_s), Qt::LeftButton);
                   static_cast<QDialog*>(w)->reject();
               }});
    EXPECT_TRUE(shownWithButtons);
    // "印刷" of the new layout shows the new A4 layout.
    for (const QString& t : {u"売上総括日報"_s, u"2025年 8月 1日 （金）"_s, u"クラブ オルヴァン"_s, u"売上関連"_s,
                             u"当月累計"_s, u"22,000"_s, u"時間帯別客数"_s, u"割引明細"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    // A missing file has size 0 too, so this covers both a PDF never written and an empty one.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    const QStringList receipts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"売上関連"_s);
    // Exactly one: neither the CSV nor the A4 page may queue a receipt of its own.
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts[0].contains(u"クラブ オルヴァン"_s));
    EXPECT_TRUE(receipts[0].contains(u"２０２５年 ８月 １日"_s)) << receipts[0].toStdString();
    EXPECT_TRUE(receipts[0].contains(u"22,000"_s));
    EXPECT_EQ(JournalRows(), 0) << "the summary is no receipt of the journal";

    EXPECT_EQ(Proposed, u"売上総括日報(2025-08-01).csv"_s);
    QFile csv(CsvPath());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file is written in Shift_JIS and has to be decoded before it is compared.
    const QString text = FromShiftJis(csv.readAll());
    // August 1 opens the month, so the month to date and its average both equal the day's 22,000.
    EXPECT_TRUE(text.startsWith(u"\"売上関連\",\"金額\",\"当月累計\",\"当月平均\"\r\n\"売上\",22000,22000,22000\r\n"_s))
        << text.toStdString();
}

TEST_F(SoukatuNippouFormTest, PrintShowsTheOnePageLayoutWithLastYear)
{
    TReportForm form(SoukatuNippouReport(Db(), TBumonSet{}), Sinks());
    Prepare(form);
    // Shown without a modal loop, so the test goes on, clicks directly and closes the form itself
    // at the end.
    form.show();
    EXPECT_EQ(form.windowTitle(), u"売上総括日報"_s);
    // The plain report has no such button at all; a null result is expected, not a hidden button.
    EXPECT_EQ(Button(&form, u"ReceiptButton"_s), nullptr);
    EXPECT_EQ(Button(&form, u"CSVButton"_s), nullptr);
    QStringList texts;
    const QString pdf = TempFolder() + u"/soukatu.pdf"_s;
    form.Sinks.ShowPage = [&](TBandReport& layout) {
        layout.Prepare();
        texts = PageTexts(*layout.BRPrinter()->GetPage(1));
        OutputBandReport(layout, TReportOutputs::Pdf, pdf);
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        // What follows serves only the grab of the preview; the texts and the PDF have been taken
        // already.
        if (dir.isEmpty()) return;
        // The preview as the user sees it, grabbed once its pages are made.
        TBRStandardPreviewInterface::Install();
        QTimer poll;
        // Looks for the preview among the top-level windows, since Preview() returns no handle to
        // it. The enabled print button is the sign that its pages are ready.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TBRStandardPreview*>(widget);
                    window && window->isVisible()
                    && window->findChild<QToolButton*>(u"Print"_s)->isEnabled()) {
                    // Stopped before processEvents() below, which could otherwise deliver another
                    // tick and enter this code again.
                    poll.stop();
                    // A maximized window would not keep the fixed size set next, and the grab
                    // would vary with the screen.
                    window->setWindowState(Qt::WindowNoState);
                    window->setGeometry(0, 0, 1366, 768);
                    QApplication::processEvents();
                    window->grab().save(dir + u"/SoukatuNippouOnePagePreview.png"_s);
                    // Closing the window is what lets the Preview() call below return.
                    window->close();
                }
        });
        // Must run before Preview(), because the ticks are delivered while the preview is open.
        poll.start(10);
        layout.Preview();
        // The preview interface and the PDF filter are global; both are taken back so that later
        // tests start without them.
        TBRPrinter::PreviewInterface = nullptr;
        ExportFilterLibrary().RemoveFilter(ExportFilterClassOf<TBRPDFDocumentFilter>(u"TBRPDFDocumentFilter"_s));
    };
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    // This year's night beside an empty last year.
    for (const QString& t : {u"売上総括日報"_s, u"2025年 8月 1日 （金）"_s, u"000:クラブ オルヴァン"_s, u"【ＣＬＵＢ売上】"_s,
                             u"00000001"_s, u"20,000"_s, u"22,000"_s, u"100.0%"_s, u"1時間 30分"_s, u"*時間 **分"_s,
                             u"0.0%"_s, u"〈時間帯別売上〉"_s, u"〈割引明細〉"_s, u"〈精算種別明細〉"_s, u"前年"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // The print button has to be usable again once the page has been shown.
    EXPECT_TRUE(form.PrintButton->isEnabled());
    form.close();
}

TEST_F(SoukatuNippouFormTest, MailTextFailuresAndTheFrontSaleTerminal)
{
    // The mail text is laid out at the column count of the terminal's receipt printer.
    const int width = Modules().Receipts().CharCount();
    const QString mail = SoukatuMailDocument(Db(), false, TBumonSet{}, Day, width);
    // The mail starts with a blank line and goes straight to the first section; the store name
    // that heads the printed receipt is left out.
    EXPECT_TRUE(mail.startsWith(u"\r\n売上関連"_s)) << mail.toStdString();
    EXPECT_FALSE(mail.contains(u"クラブ"_s));

    // A file that cannot be written is told; the buttons come back.
    TReportForm form(NewReport(), Sinks());
    Prepare(form);
    // Has to be in place before the click, so that the failure message is recorded here instead of
    // waiting for a user.
    TPromptsInstalled prompts;
    // The folder does not exist, so opening the file for writing fails.
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return TempFolder() + u"/missing/folder/out.csv"_s; };
    form.show();
    QTest::mouseClick(Button(&form, u"CSVButton"_s), Qt::LeftButton);
    // One failure gives one message, neither silence nor a repeat.
    EXPECT_EQ(prompts->Prompts.size(), 1u);
    for (const QString& b : {u"PrintButton"_s, u"ReceiptButton"_s, u"CSVButton"_s, u"CloseButton"_s})
        EXPECT_TRUE(Button(&form, b)->isEnabled()) << b.toStdString();
    form.close();

    // A front-sale terminal computes and puts out nothing: no path asked, no page, no receipt.
    TReportForm front(NewReport(true), Sinks());
    Prepare(front);
    // Each flag is set only by its sink, so a value left unchanged means that the output was never
    // reached.
    bool asked = false, shown = false;
    QStringList queued;
    front.Sinks.AskCsvPath = [&](QWidget*, const QString&) {
        asked = true;
        return QString();
    };
    front.Sinks.ShowPage = [&](TBandReport&) { shown = true; };
    // Takes the place of the real queue, the route on which summaries bypass the journal; a
    // receipt sent this way would be held here and not spooled.
    front.Sinks.QueueReceiptUnjournaled = [&](const QString& text) { queued << text; };
    front.show();
    for (const QString& b : {u"CSVButton"_s, u"PrintButton"_s, u"ReceiptButton"_s})
        QTest::mouseClick(Button(&front, b), Qt::LeftButton);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(queued.isEmpty());
    // The mail follows the same rule as the buttons: the front-sale set gives no text.
    EXPECT_TRUE(SoukatuMailDocument(Db(), false, TBumonSet::ForTerminal(true), Day, width).isEmpty());
    front.close();
}

TEST_F(SoukatuNippouFormTest, TheDailyMenusButtonsFourAndSixteenOpenIt)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    // The same steps for both entries; the last value tells whether the screen must offer the
    // receipt button.
    for (const auto& [key, title, receipt] : {std::tuple{rsSoukatuNippou, u"売上総括日報"_s, false},
                                              std::tuple{rsSoukatuNippouNew, u"売上総括日報(新)"_s, true}}) {
        ASSERT_NE(reports.Find(key), nullptr);
        QString shown;
        // Starts as the opposite of what is expected, so the test fails if the callback never
        // runs.
        bool receiptShown = !receipt;
        DriveModal([&] { (*reports.Find(key))(nullptr); }, {[&](QWidget* w) {
                       shown = w->windowTitle();
                       // The button is looked up before it is asked for its visibility, because
                       // the plain screen has none and the lookup gives null.
                       receiptShown = Button(w, u"ReceiptButton"_s) && Button(w, u"ReceiptButton"_s)->isVisible();
                       static_cast<QDialog*>(w)->reject();
                   }});
        EXPECT_EQ(shown, title);
        EXPECT_EQ(receiptShown, receipt);
    }
}

TEST_F(SoukatuNippouFormTest, TheReceiptSummaryPrintsAndShowsThroughTheDailyMenusButtonOne)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_NE(reports.Find(rsReceiptNippou), nullptr);
    QString shown, memo;
    DriveModal([&] { (*reports.Find(rsReceiptNippou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   shown = w->windowTitle();
                   Prepare(*form);
                   // Print and display are pressed in the same opening: the first goes to the
                   // spool, the second fills the memo.
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   QTest::mouseClick(Button(w, u"DisplayButton"_s), Qt::LeftButton);
                   // Read while the form is still open; the comparison comes after it has closed.
                   memo = form->Memo->toPlainText();
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
                       EXPECT_TRUE(w->grab().save(dir + u"/ReceiptNippouForm.png"_s));
                   }
                   form->reject();
               }});
    EXPECT_EQ(shown, u"売上総括日報（レシート）"_s);
    const QStringList receipts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"【総　合　計】"_s);
    // Two buttons were pressed but one receipt is expected, so showing the report must not print
    // it as well.
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts[0].contains(u"【フロア売上】"_s));
    EXPECT_FALSE(receipts[0].contains(u"【フロント販売】"_s));
    EXPECT_TRUE(receipts[0].contains(u"２２，０００"_s)) << receipts[0].toStdString();
    // The memo begins with the first section, without the heading of a printed receipt. With a
    // single receipt in the day, the number range has the same number at both ends.
    EXPECT_TRUE(memo.startsWith(u"【フロア売上】\nレシートＮｏ．00000001～00000001\n"_s)) << memo.toStdString();
}

TEST_F(SoukatuNippouFormTest, TheReceiptSummaryPrintsNothingOnABackOfficeTerminalOrThePantry)
{
    TReportSinks sinks = Sinks();
    // The only difference from a printing terminal; the report and its data stay the same.
    sinks.ReceiptsPrint = false;
    TReportForm form(ReceiptNippouReport(Db(), TBumonSet{}), sinks);
    Prepare(form);
    QPushButton* display = Button(&form, u"DisplayButton"_s);
    EXPECT_FALSE(form.PrintButton->isEnabled());
    QTest::mouseClick(display, Qt::LeftButton);
    // Checked again after the display run, because giving the buttons back after an output must
    // not enable one that was off from the start.
    EXPECT_FALSE(form.PrintButton->isEnabled());
    EXPECT_TRUE(display->isEnabled());
    // The figures are still computed and shown; only the way to the printer is closed.
    EXPECT_TRUE(form.Memo->toPlainText().contains(u"２２，０００"_s));
}

TEST_F(SoukatuNippouFormTest, ProductSalesPrintForTheDayAndPerTickedZoneThroughButtonsTwoAndThree)
{
    TTestDataBuilder data(Db());
    // Row for store 0 with three zones in use. The fourth has equal bounds, so its box is expected
    // disabled and its caption without times.
    data.Row(u"ReportTimeZone"_s, {{u"Tenpo"_s, 0}, {u"Start0"_s, QTime(18, 0)}, {u"End0"_s, QTime(21, 0)},
                                   {u"Start1"_s, QTime(21, 0)}, {u"End1"_s, QTime(0, 0)}, {u"Start2"_s, QTime(0, 0)},
                                   {u"End2"_s, QTime(4, 59)}, {u"Start3"_s, QTime(0, 0)}, {u"End3"_s, QTime(0, 0)}},
             {u"Tenpo"_s});
    data.MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = Currency(800), .UriageCode = 10});
    // 2 × 800 = 1,600 at 20:00, an amount that only the first zone's receipt and the day's receipt
    // can carry.
    data.UriageOrder(1, {.MenuCode = 5, .Quantity = 2, .Price = Currency(800), .DateTime = QDateTime(Day, QTime(20, 0))});
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());

    DriveModal([&] { (*reports.Find(rsShouhinReceiptNippou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"商品売上日報(ﾚｼｰﾄ)"_s);
                   Prepare(*form);
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    QStringList captions;
    std::vector<bool> enabled;
    DriveModal([&] { (*reports.Find(rsShouhinReceiptNippou2))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"時間帯別商品日報"_s);
                   // The boxes are found by name and numbered from 1, while the columns of the
                   // zone table count from 0.
                   for (int n = 1; n <= ReportTimeZoneCount; ++n) {
                       auto* c = w->findChild<QCheckBox*>(u"ZoneCheck%1"_s.arg(n));
                       ASSERT_NE(c, nullptr);
                       captions << c->text();
                       enabled.push_back(c->isEnabled());
                   }
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
                       EXPECT_TRUE(w->grab().save(dir + u"/ShouhinReceiptNippou2Form.png"_s));
                   }
                   Prepare(*form);
                   // The other boxes are not touched, so zones 1 and 3 can print only if they open
                   // ticked.
                   w->findChild<QCheckBox*>(u"ZoneCheck2"_s)->setChecked(false);
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_EQ(captions, (QStringList{u"時間帯１ 18:00 ～ 21:00"_s, u"時間帯２ 21:00 ～ 00:00"_s,
                                     u"時間帯３ 00:00 ～ 04:59"_s, u"時間帯４ "_s}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false}));
    // The text asked for belongs to zone 3, the last receipt queued, but the list also holds the
    // earlier ones, as the counts below require.
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"０：００ ～ ４：５９"_s);
    ASSERT_EQ(spooled.filter(u"時間帯別商品売上日報"_s).size(), 2);   // zone 2 unticked
    // The zone title contains the day title, so this filter finds all three: the day's receipt and
    // two zone receipts.
    ASSERT_EQ(spooled.filter(u"商品売上日報"_s).size(), 3);
    // For the same reason the day's receipt is told apart by the missing 時間帯別.
    const auto day = std::find_if(spooled.begin(), spooled.end(), [](const QString& t) {
        return t.contains(u"商品売上日報"_s) && !t.contains(u"時間帯別"_s);
    });
    ASSERT_NE(day, spooled.end());
    EXPECT_TRUE(day->contains(u"ビール"_s));
    // Zone 1 reads from the day's start: its receipt holds the 20:00 order.
    const QStringList first = spooled.filter(u"１８：００ ～ ２１：００"_s);
    // The range printed is still the one set, 18:00 to 21:00, which also makes the receipt easy to
    // find.
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(u"1,600"_s)) << first[0].toStdString();
}
