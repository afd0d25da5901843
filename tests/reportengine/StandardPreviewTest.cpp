// The standard preview window: the state of its buttons and status bar as pages arrive,
// paging by buttons, keys and the page box, zoom, search, save, load, printing through Qt's
// print dialog to a PDF printer, and closing.
#include "reportengine/StandardPreview.h"

#include "MemoryDataSet.h"
#include "StandardPreviewInstalled.h"
#include "PreviewSupport.h"
#include "platform/Clock.h"
#include "reportengine/BandReport.h"
#include "reportengine/BRPreview.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/PrintDialog.h"
#include "reportengine/PrinterDevice.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

// Each test builds a printer over a recording report and an image device, opens a window on it
// with Open() and then calls the window's click handlers directly or sends it keys. Dialogs are
// answered through ChooseFile() and Search(), and message boxes are read back from Prompts. The
// clock is pinned to PrintEvening.
class StandardPreviewTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the window goes while Printer, Report and
    // Device still exist. A window over a running report refuses to close, which is why tests that
    // call BeginDoc() themselves also call EndDoc() before they finish. PrintStoredPages is shared
    // by the whole binary and would otherwise leak from a load into later tests.
    ~StandardPreviewTest() override
    {
        if (Window)
            Window->close();
        // A deferred delete normally waits for an event loop, and none runs here, so it has to be
        // delivered by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintStoredPages = false;
    }

    // With Pages above 0 the report has run to its end before the window opens. With 0 the printer
    // is left as the test prepared it, which is how a window gets opened on a report that is still
    // running.
    TBRStandardPreview& Open(int Pages)
    {
        if (Pages > 0)
            RunTestReport(Printer, Pages);
        Window = new TBRStandardPreview(nullptr, &Printer);
        Window->Show();
        // Delivers what was posted during the run and the opening, so that the caller reads
        // settled buttons and panels.
        QApplication::sendPostedEvents();
        return *Window;
    }

    QToolButton* Button(const char* Name) const { return Window->findChild<QToolButton*>(QString::fromLatin1(Name)); }

    // Click opens a modal dialog and returns only after it has closed, so the answer is handed to
    // DriveModal() as a step to run on the dialog while Click is still waiting.
    void ChooseFile(const QString& Path, const std::function<void()>& Click)
    {
        DriveModal([&] { Click(); return 0; }, {[Path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // A failed assertion leaves only this lambda; the calling test goes on.
            ASSERT_NE(dialog, nullptr);
            // Typed into the name field, as the user does (it has the focus).
            dialog->setDirectory(QFileInfo(Path).absolutePath());
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QFileInfo(Path).fileName());
            // QFileDialog makes accept() protected while QDialog has it public. The cast gets at
            // it, and as the function is virtual the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        }});
    }

    // The search dialog is filled in and confirmed from inside its modal loop. Callers read
    // Results() straight afterwards.
    void Search(const QString& Text)
    {
        DriveModal([&] { Window->FindButtonClick(); return 0; }, {[Text](QWidget* w) {
            Child<QLineEdit>(w, QStringLiteral("Edit1"))->setText(Text);
            Child<QPushButton>(w, QStringLiteral("SpeedButton2"))->click();
        }});
    }

    // Returns the rows as shown, messages included: a search without a hit gives one line, "No
    // matching text", and not an empty list.
    QStringList Results() const
    {
        QStringList lines;
        auto* box = Window->findChild<QListWidget*>(QStringLiteral("SearchResultBox"));
        for (int i = 0; i < box->count(); ++i)
            lines << box->item(i)->text();
        return lines;
    }

    TScreenGuard Screen;
    TPinnedClock Clock{PrintEvening};
    TPromptsInstalled Prompts;
    QTemporaryDir Dir;
    TTestPrinterDevice Device;
    TPreviewTestReport Report;
    // Holds pointers to Report and Device, so it must stay declared after both: members are
    // destroyed in reverse order and the printer has to go first.
    TBRPrinter Printer{&Report, &Device};
    // Becomes null by itself when the window is deleted, so the destructor can tell whether a test
    // has already closed it.
    QPointer<TBRStandardPreview> Window;
};

// The panels are addressed by position: 0 progress, 1 page, 2 zoom, 3 report title. Cancel is the
// one button expected to be off, since no run is left to stop.
TEST_F(StandardPreviewTest, AFinishedReportOpensOnPageOneWithEverythingEnabled)
{
    TBRStandardPreview& window = Open(3);
    EXPECT_EQ(window.PanelText(1), QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(window.PanelText(2), QStringLiteral("Zoom 100%"));
    EXPECT_EQ(window.PanelText(3), QStringLiteral("売上日報"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Report Preview : 売上日報"));
    EXPECT_EQ(window.findChild<QTableWidget*>(QStringLiteral("ThumbGrid"))->rowCount(), 3);
    for (const char* name : {"FirstPage", "nextPage", "Print", "SaveReport", "LoadReport", "FindButton", "GotoPageButton"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    EXPECT_FALSE(Button("CancelButton")->isEnabled());
    EXPECT_EQ(Report.Events.front(), TStandPrevEventType::spOpen);
}

// Walks through one run by hand. While page 1 is still being drawn nothing can be paged; starting
// page 2 completes page 1 and enables paging; only EndDoc() enables saving and turns Cancel off.
TEST_F(StandardPreviewTest, ARunningReportEnablesPagingFirstAndFilesWhenFinished)
{
    Printer.BeginDoc();
    Printer.NewPage();
    DrawTestPage(Printer, 1);
    TBRStandardPreview& window = Open(0);
    EXPECT_FALSE(Button("FirstPage")->isEnabled());
    Printer.NewPage();
    DrawTestPage(Printer, 2);
    // Without this the checks below could see the buttons as they were before page 2 started.
    QApplication::sendPostedEvents();
    EXPECT_TRUE(Button("FirstPage")->isEnabled());
    EXPECT_TRUE(Button("CancelButton")->isEnabled());
    EXPECT_FALSE(Button("SaveReport")->isEnabled());
    EXPECT_TRUE(window.Preview()->PreviewImage()->ImageOK());
    // The last page is still being drawn: Last goes to the one before it.
    window.LastPageClick();
    EXPECT_EQ(window.Preview()->PageNumber(), 1);
    // Closing now is refused.
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("The report is still executing"));
    Printer.EndDoc();
    QApplication::sendPostedEvents();
    EXPECT_TRUE(Button("SaveReport")->isEnabled());
    EXPECT_FALSE(Button("CancelButton")->isEnabled());
    window.LastPageClick();
    EXPECT_EQ(window.Preview()->PageNumber(), 2);
}

// A value is shown when it is at least 5 above the last one shown. 3 and 4 are too small, 7 is
// shown, 9 is only 2 further, and 12 is exactly 5 further and is shown.
TEST_F(StandardPreviewTest, ProgressShowsOnlyStepsOfFiveOrMore)
{
    TBRStandardPreview& window = Open(1);
    QStringList shown;
    for (int p : {3, 4, 7, 9, 12}) {
        const QString before = window.PanelText(0);
        window.BRPreviewProgressUpdate(p);
        if (window.PanelText(0) != before)
            shown << window.PanelText(0);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("7%"), QStringLiteral("12%")}));
}

TEST_F(StandardPreviewTest, ThePageBoxFallsBackToPageOne)
{
    TBRStandardPreview& window = Open(3);
    // Each answer that should fall back is given while page 2 or 3 is showing, so that arriving at
    // page 1 proves a move. That is why 3 is entered again between "0" and "4", the values just
    // outside the range 1 to 3.
    struct TAnswer { const char* Typed; int Page; } answers[] = {{"2", 2}, {"abc", 1}, {"3", 3}, {"0", 1}, {"3", 3}, {"4", 1}};
    for (const TAnswer& a : answers) {
        DriveModal([&] { window.GotoPageButtonClick(); return 0; }, {[&a](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            box->setTextValue(QString::fromLatin1(a.Typed));
            box->accept();
        }});
        EXPECT_EQ(window.Preview()->PageNumber(), a.Page) << a.Typed;
    }
}

TEST_F(StandardPreviewTest, KeysPageAndScrollAndLeaveTheThumbnailsAlone)
{
    TBRStandardPreview& window = Open(3);
    window.Preview()->setFocus();
    QTest::keyClick(window.Preview(), Qt::Key_PageDown);
    EXPECT_EQ(window.Preview()->PageNumber(), 2);
    QTest::keyClick(window.Preview(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.Preview()->PageNumber(), 3);
    // On the last page, scrolled to the bottom, Page Down and Down stay there.
    QScrollBar* bar = window.Preview()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::keyClick(window.Preview(), Qt::Key_PageDown);
    QTest::keyClick(window.Preview(), Qt::Key_Down);
    EXPECT_EQ(window.Preview()->PageNumber(), 3);
    QTest::keyClick(window.Preview(), Qt::Key_Home);
    EXPECT_EQ(window.Preview()->PageNumber(), 1);
    // Up at the top of page 1 scrolls to 0.
    bar->setValue(bar->singleStep() / 2);
    QTest::keyClick(window.Preview(), Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.Preview()->PageNumber(), 1);
    // With the thumbnails focused, the grid keeps its own keys, but Esc still closes.
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("ThumbGrid"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(window.Preview()->PageNumber(), 3);   // the grid moved its selection, which shows the page
    QTest::keyClick(grid, Qt::Key_Escape);
    // Carries out the deletion that closing asked for. From here on the reference window is
    // dangling, so the checks use Window and Printer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
    EXPECT_FALSE(Printer.ShowingPreview());
}

// The zoom is taken from the menu item's name: "N130" gives 130, while "Nx" holds no number and
// leaves the zoom at 130.
TEST_F(StandardPreviewTest, TheZoomMenuAndButtons)
{
    TBRStandardPreview& window = Open(1);
    window.ZoomMenuClick(QStringLiteral("N130"));
    EXPECT_EQ(window.Preview()->Zoom(), 130);
    EXPECT_EQ(window.PanelText(2), QStringLiteral("Zoom 130%"));
    window.ZoomMenuClick(QStringLiteral("Nx"));
    EXPECT_EQ(window.Preview()->Zoom(), 130);
    window.ZoomFitClick();
    EXPECT_EQ(window.Preview()->ZoomState(), TBRZoomState::brZoomToFit);
    window.Zoom100Click();
    EXPECT_EQ(window.Preview()->Zoom(), 100);
}

TEST_F(StandardPreviewTest, SearchListsThePagesWithTheTextJapaneseIncluded)
{
    TBRStandardPreview& window = Open(3);
    Search(QStringLiteral("ページ 2"));
    EXPECT_EQ(Results(), QStringList{QStringLiteral("Page 2")});
    EXPECT_EQ(window.findChild<QTabWidget*>(QStringLiteral("Tabs"))->currentWidget()->objectName(), QStringLiteral("TabSearchResult"));
    auto* box = window.findChild<QListWidget*>(QStringLiteral("SearchResultBox"));
    // The click handler takes no row, so the row has to be made current before it is called.
    box->setCurrentRow(0);
    window.SearchResultBoxClick();
    EXPECT_EQ(window.Preview()->PageNumber(), 2);
    Search(QStringLiteral("total"));
    EXPECT_EQ(Results().size(), 3);
    Search(QStringLiteral("請求書"));
    EXPECT_EQ(Results(), QStringList{QStringLiteral("No matching text")});
    // The message occupies a row of the list, and disabling the box keeps it from being picked as
    // if it were a page.
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(StandardPreviewTest, ASearchWhileAnotherRunsIsRefusedWithAMessage)
{
    TBRStandardPreview& window = Open(1);
    // The mere existence of this object counts as a running search, so it has to live until the
    // click below has returned.
    TBRPageTextSearch running;
    window.FindButtonClick();   // no search dialog comes
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("Another text search is running"));
}

TEST_F(StandardPreviewTest, SavingWithoutExtensionWritesASavedPageFile)
{
    TBRStandardPreview& window = Open(2);
    const QString name = Dir.filePath(QStringLiteral("nippou"));
    ChooseFile(name, [&] { window.SaveClick(); });
    ASSERT_TRUE(QFile::exists(name + QStringLiteral(".BRP")));
    // A printer without report or device is enough to read a saved file back.
    TBRPrinter reloaded(nullptr, nullptr);
    reloaded.Load(name + QStringLiteral(".BRP"));
    EXPECT_EQ(reloaded.PageCount(), 2);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// Relies on the PDF filter not being registered: this fixture creates the window directly, and
// TStandardPreviewInstalled takes its filter out again when its test ends.
TEST_F(StandardPreviewTest, SavingUnderAnExtensionWithoutFormatSaysSo)
{
    TBRStandardPreview& window = Open(2);
    const QString name = Dir.filePath(QStringLiteral("nippou.pdf"));
    ChooseFile(name, [&] { window.SaveClick(); });
    EXPECT_FALSE(QFile::exists(name));
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("Saving as .PDF is not available - save abandoned."));
}

TEST_F(StandardPreviewTest, SavingOverAFileInUseIsAbandoned)
{
    TBRStandardPreview& window = Open(1);
    const QString name = Dir.filePath(QStringLiteral("old.BRP"));
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.write("old");
    old.flush();
    // A flock lock belongs to the opened file, so it also stands against a second open from this
    // same process. LOCK_NB makes a lock already held fail the test instead of hanging it.
    ASSERT_EQ(flock(old.handle(), LOCK_EX | LOCK_NB), 0);   // another program has it open
    ChooseFile(name, [&] { window.SaveClick(); });
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("The file is read-only or in use - save abandoned."));
    // The write left the position at 3; reading from the start shows that the refused save neither
    // truncated nor replaced the contents.
    old.seek(0);
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(StandardPreviewTest, LoadingShowsTheSavedPagesAndPrintsThemStored)
{
    {
        // The file comes from a separate report and printer that are gone before the window opens.
        // Its 4 pages differ from the 2 of the open report, so the counts below tell which of them
        // is showing.
        TPreviewTestReport other;
        TBRPrinter printer(&other, nullptr);
        RunTestReport(printer, 4);
        printer.Save(Dir.filePath(QStringLiteral("saved.BRP")));
    }
    TBRStandardPreview& window = Open(2);
    ChooseFile(Dir.filePath(QStringLiteral("saved.BRP")), [&] { window.LoadClick(); });
    EXPECT_EQ(Printer.PageCount(), 4);
    EXPECT_EQ(window.PanelText(1), QStringLiteral("Page 1 of 4"));
    EXPECT_EQ(window.ShownTitle(), Dir.filePath(QStringLiteral("saved.BRP")));
    EXPECT_TRUE(PrintStoredPages);
    Search(QStringLiteral("ページ 4"));
    EXPECT_EQ(Results(), QStringList{QStringLiteral("Page 4")});
    // Print now prints the loaded pages instead of running the report again.
    window.PrintClick();
    EXPECT_EQ(Report.Prints, 0);
    EXPECT_EQ(Device.Sheets.size(), 4u);
}

TEST_F(StandardPreviewTest, LoadingAMissingOrForeignFileSaysSoAndKeepsThePages)
{
    TBRStandardPreview& window = Open(2);
    ChooseFile(Dir.filePath(QStringLiteral("none.BRP")), [&] { window.LoadClick(); });
    const QString foreign = Dir.filePath(QStringLiteral("notes.BRP"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has some length but is no saved report, so the load gets past the "does
    // not exist" check and fails on the contents.
    file.write(QByteArray(300, 'x'));
    file.close();
    ChooseFile(foreign, [&] { window.LoadClick(); });
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("File does not exist"));
    EXPECT_EQ(Prompts->Prompts[1].Text, QStringLiteral("notes.BRP is not a saved report file - load abandoned."));
    EXPECT_EQ(Printer.PageCount(), 2);
    // The count alone could survive a half-done load; fetching the last page shows that the pages
    // themselves are still there.
    EXPECT_TRUE(Printer.GetPage(2).has_value());
}

TEST_F(StandardPreviewTest, PrintRunsTheReportAgainUnlessStoredPagesArePrinted)
{
    TBRStandardPreview& window = Open(2);
    window.PrintClick();
    EXPECT_EQ(Report.Prints, 1);
    // The test report merely counts the request, so no sheet appears. Stored pages would have gone
    // to the device without raising Prints.
    EXPECT_TRUE(Device.Sheets.empty());
    EXPECT_TRUE(Button("ExitButton")->isEnabled());
}

// The limit takes effect when the page after it starts: with a limit of 2, starting page 2 changes
// nothing, and starting page 3, when page 2 is complete, cancels the run.
TEST_F(StandardPreviewTest, PagesInPreviewStopsTheRunAfterThatPage)
{
    Report.PagesLimit = 2;
    Printer.BeginDoc();
    Printer.NewPage();
    TBRStandardPreview& window = Open(0);
    Printer.NewPage();
    QApplication::sendPostedEvents();
    EXPECT_FALSE(Report.Cancelled);
    Printer.NewPage();
    QApplication::sendPostedEvents();
    EXPECT_TRUE(Report.Cancelled);
    EXPECT_EQ(window.PanelText(1), QStringLiteral("Report Cancelled"));
    Printer.EndDoc();
}

TEST_F(StandardPreviewTest, CancelSetsTheReportsUserCancel)
{
    Printer.BeginDoc();
    Printer.NewPage();
    TBRStandardPreview& window = Open(0);
    window.CancelButtonClick();
    EXPECT_TRUE(Report.Cancelled);
    // Ends the run although it was cancelled, so that the fixture's destructor can close the
    // window.
    Printer.EndDoc();
}

// Printing to a PDF printer through Qt's print dialog: the setup's choices reach the printer
// object, and Print writes the stored pages to the file.
class PdfPreviewTest : public ::testing::Test {
protected:
    ~PdfPreviewTest() override { PrintStoredPages = false; }
    TScreenGuard Screen;
    TPinnedClock Clock{PrintEvening};
    TPromptsInstalled Prompts;
    QTemporaryDir Dir;
    // Dir, Pdf and Device are initialised in this order, each from the one before, so they can't
    // be rearranged.
    QString Pdf = Dir.filePath(QStringLiteral("report.pdf"));
    TQtPrinterDevice Device{Pdf};
    TPreviewTestReport Report;
};

TEST_F(PdfPreviewTest, PrinterSetupThenPrintWritesThePagesToThePdf)
{
    TBRPrinter printer(&Report, &Device);
    RunTestReport(printer, 3);
    // Stands in for the report's own setup: it accepts the real print dialog, then records the
    // copies from it and a page range of 2 to 3 as the user's choice. PrintSetupClick() below runs
    // it and hands the choice to the printer.
    Report.RunSetup = [&] {
        TBRPrintDialog dialog(&Device);
        dialog.SetCopies(1);
        const bool ok = DriveModal([&] { return dialog.Execute(); }, {[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
        Report.UserSettings.Copies = dialog.Copies();
        Report.UserSettings.FirstPage = 2;
        Report.UserSettings.LastPage = 3;
        return ok;
    };
    // Has to be set before the setup, as it decides that the report's own Settings stay untouched,
    // and before Print, so that the stored pages are printed.
    PrintStoredPages = true;
    QPointer<TBRStandardPreview> window = new TBRStandardPreview(nullptr, &printer);
    window->Show();
    window->PrintSetupClick();
    EXPECT_EQ(Report.Setups, 1);
    EXPECT_EQ(printer.FirstPage(), 2);
    EXPECT_EQ(printer.LastPage(), 3);
    // The stored settings are kept for a run that prints its stored pages.
    EXPECT_EQ(Report.Settings.FirstPage, 0);
    window->PrintClick();
    QFile pdf(Pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects; the lookahead leaves out "/Type /Pages", the node of the page tree.
    // Latin-1 turns each byte into one character, so the binary parts do no harm. Three are
    // expected, the whole report, although the setup chose 2 to 3.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 3);
    window->close();
    // The printer is a local of this test and dies before the fixture does, so the window that
    // points to it must be deleted here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PdfPreviewTest, ACancelledSetupChangesNothing)
{
    TBRPrinter printer(&Report, &Device);
    RunTestReport(printer, 1);
    Report.SetupConfirmed = false;
    // A value different from the printer's 1, so that a choice taken over in spite of the cancel
    // would show.
    Report.UserSettings.Copies = 5;
    QPointer<TBRStandardPreview> window = new TBRStandardPreview(nullptr, &printer);
    window->PrintSetupClick();
    EXPECT_EQ(printer.Copies(), 1);
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(BandReportPreviewTest, ABandReportOpensTheWindowWithItsTitleAndOptions)
{
    TScreenGuard screen;
    // Registers the window that report.Preview() opens. Declared before the report, it is undone
    // only after the report is gone.
    const TStandardPreviewInstalled installed;
    TTestPrinterDevice device;
    TBandReport report;
    report.SetPrinterDevice(&device);
    report.SetShowProgress(false);
    report.ReportTitle = QStringLiteral("売上日報");
    report.PrevShowThumbs = false;
    TMemoryDataSet data(QStringLiteral("Data"), {{QStringLiteral("No"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}, {2}};
    report.SetDataSet(&data);
    report.CreateBand(TBRBandType::rbDetail);
    QString title;
    // Starts as the opposite of what is expected, so the test fails if the timer never finds a
    // window.
    bool thumbsShown = true;
    // Preview() blocks until the window closes, so the window can only be examined from a timer
    // running in its event loop. Declared after title and thumbsShown, the timer is destroyed
    // before the variables its handler writes to.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Closed once the run has finished (Print is enabled then): a close during the run is
        // refused with a message box, which is not what this test is about.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TBRStandardPreview*>(widget);
                window && window->isVisible() && window->findChild<QToolButton*>(QStringLiteral("Print"))->isEnabled()) {
                // Everything is read before close(), since the window may be gone after it.
                title = window->windowTitle();
                thumbsShown = window->findChild<QTableWidget*>(QStringLiteral("ThumbGrid"))->isVisible();
                window->close();
            }
    });
    poll.start(20);
    report.Preview();   // returns once the window has closed
    EXPECT_EQ(title, QStringLiteral("Report Preview : 売上日報"));
    EXPECT_FALSE(thumbsShown);
    EXPECT_TRUE(report.Available());
}

} // namespace
