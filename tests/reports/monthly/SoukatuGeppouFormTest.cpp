// The monthly sales summary's screen on a terminal whose receipt printer spools to the test's
// folder: both modes as the monthly menu opens them (buttons 3 and 19), the new mode's receipt
// and CSV, the A4 list and the one page of "印刷" (with ORVAN_GRAB_DIR set, grabs of the screen
// and PDFs of the pages), a failed CSV that writes nothing and gives the buttons back, and the
// receipt button off on a terminal that prints no receipt.

#include "reports/monthly/SoukatuGeppou.h"
#include "reports/ReportForm.h"

#include "app/controls/EditNumX.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRBand.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "support/ModalDriver.h"
#include "reports/SoukatuFormFixture.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/SpooledReceipts.h"
#include "support/TestDataBuilder.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Presses the buttons of the monthly sales summary's form and reads back what came out: spooled
// receipts, prepared pages, CSV bytes and recorded prompts. Tests that build a form themselves
// hand it Sinks(), and some then replace ShowPage or AskCsvPath in form.Sinks, which has to happen
// before the button that uses it is pressed. Prepare sets August 2025 first wherever the expected
// texts carry dates. The sales behind the expected 22,000 and 20,000 are the base fixture's, so a
// change there moves the figures here.
class SoukatuGeppouFormTest : public TSoukatuFormFixture {
protected:
    // The terminal's receipt printer, the store of the pages; the files to CsvPath, the name
    // proposed kept.
    TReportSinks Sinks()
    {
        TReportSinks sinks = ReportSinks(Modules());
        // The old mode's page prints this as three digits before the store name, "003:クラブ オルヴァン".
        sinks.StoreCode = 3;
        sinks.StoreName = u"クラブ オルヴァン"_s;
        // The chooser is held by the lambda itself, so it still exists when the form calls it
        // after this method has returned. The parent widget is dropped because no dialog is
        // opened.
        sinks.AskCsvPath = [chooser = CsvChooser()](QWidget*, const QString& proposed) { return chooser(proposed); };
        return sinks;
    }
    // The caption of the page's label of that name; empty when it has none.
    static QString LabelCaption(const TBandReport& report, const QString& name)
    {
        // A band holds printables of several kinds, so the cast picks out the labels and skips the
        // rest. The first label with the name wins.
        for (const TBRCustomBand* band : report.OwnedBands())
            for (const auto& printable : band->Printables())
                if (const auto* label = dynamic_cast<const TBRLabel*>(printable.get()); label && label->Name() == name)
                    return label->Caption();
        return {};
    }
    // Fills both ends of the period, 1 to 31 August 2025. The receipt's date line, the list's
    // heading and the proposed CSV name are all compared with these dates.
    static void Prepare(TReportForm& form)
    {
        form.FromFields().Year->Setnum(2025);
        form.FromFields().Month->Setnum(8);
        form.FromFields().Day->Setnum(1);
        form.ToFields().Year->Setnum(2025);
        form.ToFields().Month->Setnum(8);
        form.ToFields().Day->Setnum(31);
    }
    static void Grab(QWidget* w, const QString& name)
    {
        // Without the variable nothing is grabbed, so an ordinary run leaves no pictures behind;
        // with it, a picture that cannot be saved fails the test.
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(w->grab().save(dir + u'/' + name));
        }
    }
};

} // namespace

TEST_F(SoukatuGeppouFormTest, TheMenusButtonsThreeAndNineteenOpenBothModes)
{
    TReportScreens screens;
    RegisterMonthlyReportScreens(screens, Modules());
    struct TCase {
        TReportKey Key;
        QString Title;
        bool ReceiptAndCsv;
        QString Grab;
    };
    // The old mode is expected without receipt and CSV buttons, the new one with both; the flag
    // also decides whether the receipt is pressed below.
    for (const TCase& c : {TCase{rsSoukatuGeppou, u"売上総括月報"_s, false, u"SoukatuGeppouForm.png"_s},
                           TCase{rsSoukatuGeppouNew, u"売上総括月報(新)"_s, true, u"SoukatuGeppouFormNew.png"_s}}) {
        ASSERT_NE(screens.Find(c.Key), nullptr);
        QString shown;
        std::vector<bool> visible;
        // The registry entry opens a modal dialog and returns once it is closed, so all the
        // looking and clicking happens in the callback, which has to end with reject().
        DriveModal([&] { (*screens.Find(c.Key))(nullptr); }, {[&](QWidget* w) {
                       shown = w->windowTitle();
                       // One flag for each name in this order, matching the vector compared after
                       // the dialog closes. A button the form does not have counts as not visible,
                       // so both cases give four flags.
                       for (const char* b : {"ReceiptButton", "CSVButton", "PrintButton", "CloseButton"})
                           if (QPushButton* button = Button(w, QString::fromLatin1(b))) visible.push_back(button->isVisible());
                           else visible.push_back(false);
                       for (QCheckBox* box : w->findChildren<QCheckBox*>()) EXPECT_FALSE(box->isVisible());
                       Grab(w, c.Grab);
                       if (c.ReceiptAndCsv) {
                           // The entry hands over a plain QWidget; the cast relies on it having
                           // opened a TReportForm.
                           Prepare(*static_cast<TReportForm*>(w));
                           QTest::mouseClick(Button(w, u"ReceiptButton"_s), Qt::LeftButton);
                       }
                       static_cast<QDialog*>(w)->reject();
                   }});
        EXPECT_EQ(shown, c.Title);
        EXPECT_EQ(visible, (std::vector<bool>{c.ReceiptAndCsv, c.ReceiptAndCsv, true, true}));
    }
    // Button 19's receipt went to this terminal's printer.
    const QStringList receipts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"売上関連"_s);
    // Only the new mode presses the button, so exactly one receipt may be in the spool.
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts[0].contains(u"2025年 8月 1日～2025年 8月31日"_s)) << receipts[0].toStdString();
    EXPECT_TRUE(receipts[0].contains(u"22,000"_s));
}

TEST_F(SoukatuGeppouFormTest, TheNewModePrintsTheListAndWritesTheCsv)
{
    TReportForm form(SoukatuGeppouNewReport(Db(), false), Sinks());
    Prepare(form);
    QStringList texts;
    // Takes the place of the page's display, so the click returns without a preview and the test
    // keeps the texts. The layout has to be prepared before its printer has a page 1 to read.
    form.Sinks.ShowPage = [&](TBandReport& layout) {
        layout.Prepare();
        texts = PageTexts(*layout.BRPrinter()->GetPage(1));
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) OutputBandReport(layout, TReportOutputs::Pdf, dir + u"/SoukatuGeppouFormList.pdf"_s);
    };
    DriveModal([&] { return form.Execute(); }, {[&](QWidget*) {
                   QTest::mouseClick(form.PrintButton, Qt::LeftButton);
                   QTest::mouseClick(Button(&form, u"CSVButton"_s), Qt::LeftButton);
                   form.reject();
               }});
    for (const QString& t : {u"売上総括月報"_s, u"2025/8/1(金)～2025/8/31(日)"_s, u"クラブ オルヴァン"_s, u"合計金額"_s,
                             u"22,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_EQ(Proposed, u"売上総括月報(20250801-20250831).csv"_s);
    // The file is read as bytes and decoded from Shift-JIS, so the encoding is checked along with
    // the text.
    QFile csv(CsvPath());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = FromShiftJis(csv.readAll());
    // Total and average are both 22000, which is the total over a single business day.
    EXPECT_TRUE(text.startsWith(u"\"売上関連\",\"合計金額\",\"当月平均\"\r\n\"売上\",22000,22000\r\n"_s)) << text.toStdString();
}

// A period without a day marked a business day averages over nothing: every "当月平均" reads 0,
// and staff are told why before the list prints as it stands.
TEST_F(SoukatuGeppouFormTest, APeriodWithoutABusinessDaySaysWhyItsAveragesAreNought)
{
    // Takes away the fixture's business days before the report is computed; the sales stay, so
    // only the averages lose their divisor.
    Exec(u"DELETE FROM \"Eigyoubi\""_s);
    TReportForm form(SoukatuGeppouNewReport(Db(), false), Sinks());
    Prepare(form);
    TPromptsInstalled prompts;
    QStringList texts;
    form.Sinks.ShowPage = [&](TBandReport& layout) {
        layout.Prepare();
        texts = PageTexts(*layout.BRPrinter()->GetPage(1));
    };
    form.show();
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    // The prompt is recorded instead of waiting for an answer, so the click above runs through to
    // the page.
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"期間内に営業日が登録されていません"_s);
    EXPECT_TRUE(texts.contains(u"22,000"_s)) << "the totals print all the same: " << texts.join(u'|').toStdString();
    form.close();
}

TEST_F(SoukatuGeppouFormTest, TheOldModePrintsTheOnePage)
{
    TReportForm form(SoukatuGeppouReport(Db(), false), Sinks());
    Prepare(form);
    form.show();
    // The old mode has no such buttons at all, so the lookup gives a null pointer and not a hidden
    // button.
    EXPECT_EQ(Button(&form, u"ReceiptButton"_s), nullptr);
    EXPECT_EQ(Button(&form, u"CSVButton"_s), nullptr);
    // Serves only as a holder for two captions, copied inside the callback while the report handed
    // to it is still there.
    TSoukatuGeppouPage shown;
    form.Sinks.ShowPage = [&](TBandReport& page) {
        shown.Labels[u"StoreName"_s] = LabelCaption(page, u"StoreName"_s);
        shown.Labels[u"UriageMonth1"_s] = LabelCaption(page, u"UriageMonth1"_s);
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) OutputBandReport(page, TReportOutputs::Pdf, dir + u"/SoukatuGeppouFormPage.pdf"_s);
    };
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_EQ(shown.Text(u"StoreName"_s), u"003:クラブ オルヴァン"_s);
    EXPECT_EQ(shown.Text(u"UriageMonth1"_s), u"20,000"_s);
    EXPECT_TRUE(form.PrintButton->isEnabled());
    form.close();
}

TEST_F(SoukatuGeppouFormTest, AFailedCsvWritesNothingAndTheButtonsComeBack)
{
    TReportForm form(SoukatuGeppouNewReport(Db(), false), Sinks());
    Prepare(form);
    TPromptsInstalled prompts;
    // The folder does not exist below the test's own folder, so the file cannot be opened for
    // writing.
    const QString path = TempFolder() + u"/missing/folder/out.csv"_s;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return path; };
    QPushButton* csvButton = Button(&form, u"CSVButton"_s);
    DriveModal([&] { return form.Execute(); }, {[&](QWidget*) {
                   QTest::mouseClick(csvButton, Qt::LeftButton);
                   form.reject();
               }});
    EXPECT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(path));
    // All four are checked, not just the one pressed, so a failure that left the form locked would
    // show.
    for (QPushButton* b : {form.PrintButton, Button(&form, u"ReceiptButton"_s), csvButton, form.CloseButton()})
        EXPECT_TRUE(b->isEnabled());

    // A cancelled save dialog writes nothing and says nothing.
    form.Sinks.AskCsvPath = [](QWidget*, const QString&) { return QString(); };
    form.show();
    QTest::mouseClick(csvButton, Qt::LeftButton);
    // The count is still the one prompt of the failure above.
    EXPECT_EQ(prompts->Prompts.size(), 1u);
    form.close();
}

TEST_F(SoukatuGeppouFormTest, NoReceiptButtonWhereTheTerminalPrintsNoReceipt)
{
    for (bool refused : {true, false}) {
        // A terminal whose receipts do not print, and one without a receipt printer.
        TReportSinks sinks = Sinks();
        // The first case keeps the printer but refuses receipts; the second builds the sinks anew
        // with only the store, so no printer is set.
        if (refused) sinks.ReceiptsPrint = false;
        else sinks = TReportSinks{.StoreCode = 3, .StoreName = u"クラブ オルヴァン"_s};
        TReportForm form(SoukatuGeppouNewReport(Db(), false), sinks);
        // Starts as true so that the test also fails when the callback never runs.
        bool enabled = true;
        DriveModal([&] { return form.Execute(); }, {[&](QWidget*) {
                       enabled = Button(&form, u"ReceiptButton"_s)->isEnabled();
                       form.reject();
                   }});
        EXPECT_FALSE(enabled);
    }
}
