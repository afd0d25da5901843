// A month's sales list used as a user would: laid out, previewed, searched, saved, loaded,
// printed and exported. Each case names what a regression would break for every report
// built on the engine.
#include "SampleReports.h"
#include "StandardPreviewInstalled.h"

#include "reportengine/BRError.h"
#include "reportengine/BRPageList.h"
#include "reportengine/BRPreview.h"
#include "reportengine/BRProgressForm.h"
#include "reportengine/PageText.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/StandardPreview.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {


// Opens the report's preview in the standard window and runs Check on it once the run has
// finished, then closes it; returns when the window has closed.
void PreviewFinished(TCustomBandReport& Report, const std::function<void(TBRStandardPreview&)>& Check)
{
    const TStandardPreviewInstalled installed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TBRStandardPreview*>(widget);
                window && window->isVisible() && window->findChild<QToolButton*>(QStringLiteral("Print"))->isEnabled()) {
                poll.stop();
                Check(*window);
                window->close();
            }
    });
    poll.start(10);
    Report.Preview();
}

// Records what an export run hands its filter, in order.
class TFillRecordingFilter : public TBRExportFilter {
public:
    TFillRecordingFilter() : TBRExportFilter(QString()) {}
    QStringList Calls;
    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override
    {
        TBRExportFilter::Start(PaperWidth, PaperHeight, Font);
        Calls << QStringLiteral("Start");
    }
    void EndPage() override { Calls << QStringLiteral("EndPage"); }
    void NewPage() override { Calls << QStringLiteral("NewPage"); }
    void Finish() override
    {
        TBRExportFilter::Finish();
        Calls << QStringLiteral("Finish");
    }
    void AcceptGraphic(double Xoff, double Yoff, QObject* GControl) override
    {
        const auto* shape = dynamic_cast<TBRShape*>(GControl);
        if (shape && shape->Pen.style() == Qt::NoPen && shape->Brush.style() == Qt::SolidPattern)
            Calls << QStringLiteral("Fill %1 at %2,%3").arg(shape->Brush.color().name()).arg(Xoff).arg(Yoff);
    }
};

TEST(MonthlyListTest, SearchFindsTextThatChangesScript)
{
    // The recorder writes a record per run of kanji, kana or katakana; names and items are
    // found in the string that was drawn, by the preview's search and by PageContainsText.
    TMonthlySalesList report;
    report.Prepare();
    const TMetafile page = *report.BRPrinter()->GetPage(1);
    for (const QString& text : {QStringLiteral("綾瀬かおり"), QStringLiteral("焼酎ボトル"), QStringLiteral("セット料金"),
                                QStringLiteral("tanaka ken")}) {
        EXPECT_TRUE(report.PageContainsText(text, page, false)) << text.toStdString();
        TBRPageTextSearch search;
        EXPECT_TRUE(search.Contains(text, page, false)) << text.toStdString();
    }
    EXPECT_FALSE(report.PageContainsText(QStringLiteral("tanaka ken"), page, true));
    // Two strings drawn apart are not one text.
    EXPECT_FALSE(report.PageContainsText(QStringLiteral("S-1001綾瀬"), page, false));
}

TEST(MonthlyListTest, SummaryFieldsPrintTheLastRecord)
{
    // The record loop leaves the dataset past its end; the summary's data field shows the
    // last record's value instead of nothing.
    TMonthlySalesList report;
    report.Prepare();
    const int pages = report.BRPrinter()->PageCount();
    ASSERT_GE(pages, 3);
    const QStringList last = Texts(report, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("2026年8月"))) << last.join(u'|').toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("月計")));
}

TEST(MonthlyListTest, PageCountIsTheTotalOnceTheReportWasPrepared)
{
    // "Page 1 of N": a report prepared first knows its page count on the next run.
    TMonthlySalesList report;
    report.Prepare();
    const int pages = report.BRPrinter()->PageCount();
    ASSERT_GE(pages, 3);
    report.Prepare();
    EXPECT_TRUE(Texts(report, 1).contains(QStringLiteral("Page 1 of %1").arg(pages))) << Texts(report, 1).join(u'|').toStdString();
    EXPECT_TRUE(Texts(report, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST(MonthlyListTest, TheToolbarIsReadableAt1366x768)
{
    // Every button shows its caption whole and its hint as a tooltip; the grab is kept beside
    // the build for a look.
    TScreenGuard screen;
    TMonthlySalesList report(60);
    PreviewFinished(report, [&](TBRStandardPreview& Window) {
        Window.setWindowState(Qt::WindowNoState);
        Window.setGeometry(0, 0, 1366, 768);
        QApplication::processEvents();
        auto* bar = Window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        ASSERT_NE(bar, nullptr);
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->isVisibleTo(&Window) || button->objectName().isEmpty())
                continue;
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
            const int needed = button->fontMetrics().horizontalAdvance(button->text().remove(u'&'));
            EXPECT_LE(needed, button->contentsRect().width()) << button->objectName().toStdString();
            EXPECT_LE(button->geometry().right(), bar->width()) << button->objectName().toStdString();
        }
        bar->grab().save(QStringLiteral(ORVAN_GALLERY_DIR "/preview-toolbar.png"));
    });
}

TEST(MonthlyListTest, PagesInPreviewStopsTheRunAndSaysSo)
{
    TScreenGuard screen;
    TMonthlySalesList report;
    report.PagesInPreview = 2;
    QString status;
    int pages = 0;
    PreviewFinished(report, [&](TBRStandardPreview& Window) {
        status = Window.PanelText(1);
        pages = Window.BRPrinter()->PageCount();
    });
    EXPECT_EQ(status, QStringLiteral("Report Cancelled"));
    // Records stop once the printer is on page 3 (the page it began is kept).
    EXPECT_LE(pages, 3);
    EXPECT_GE(pages, 2);
}

TEST(MonthlyListTest, TheExportFilterHearsThePagesInOrderWithTheirBackgrounds)
{
    TMonthlySalesList report(60);
    report.BackgroundColor = QColor(255, 255, 224);
    report.FindBand(TBRBandType::rbPageHeader)->Color = QColor(211, 211, 211);
    TFillRecordingFilter filter;
    report.ExportToFilter(filter);
    const QStringList& calls = filter.Calls;
    ASSERT_GE(calls.size(), 5);
    // EndPage comes before page 1 too, then the page's background at 0, 0.
    EXPECT_EQ(calls.mid(0, 4), (QStringList{QStringLiteral("Start"), QStringLiteral("EndPage"), QStringLiteral("NewPage"),
                                            QStringLiteral("Fill #ffffe0 at 0,0")}));
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{QStringLiteral("EndPage"), QStringLiteral("Finish")}));
    const int pages = int(calls.count(QStringLiteral("NewPage")));
    EXPECT_EQ(calls.count(QStringLiteral("EndPage")), pages + 1);
    EXPECT_EQ(calls.filter(QStringLiteral("Fill #ffffe0")).size(), pages);
    // The page header band's background, once per page.
    EXPECT_EQ(calls.filter(QStringLiteral("Fill #d3d3d3")).size(), pages);
}


TEST(MonthlyListTest, PrintingBreaksPagesWhereThePreviewDoes)
{
    // The printed sheets are the preview's pages: as many, and each the same picture. A
    // layout redone at the printer's resolution broke page 2 ten rows later.
    TMonthlySalesList preview(120);
    preview.Prepare();
    const int pages = preview.BRPrinter()->PageCount();
    ASSERT_GE(pages, 2);

    TMonthlySalesList printed(120);
    printed.Device.Ppi = QSize(300, 300);
    printed.Device.Sheet = QSize(2480, 3508);
    printed.Print();
    ASSERT_EQ(int(printed.Device.Sheets.size()), pages);
    // The renderers differ by about 4 at this scale; rows moved by one line differ by far more.
    EXPECT_GT(PageDifference(preview.PageImage(1), preview.PageImage(2)), 12.0);
    for (int p = 1; p <= pages; ++p)
        EXPECT_LT(PageDifference(preview.PageImage(p), printed.Device.Sheets[size_t(p - 1)]), 6.0) << "page " << p;
    // The dotted one-pixel rule under each row keeps its screen width: at 300 dpi it is about
    // three pixels thick, not one.
    const QImage& sheet = printed.Device.Sheets.front();
    int darkRows = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < sheet.width(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 128;
        darkRows += dark > sheet.width() / 6;
    }
    EXPECT_GT(darkRows, 40 * 2);
}

TEST(MonthlyListTest, TextPrintedToPdfCanBeSearchedAndCopied)
{
    // Every character of a page comes back from the PDF: page numbers and slip numbers too,
    // and 月 as 月 (a writer that maps a glyph back through its font's character map gives the
    // radical ⽉ of the same glyph).
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    TQtPrinterDevice pdf(file);
    TMonthlySalesList report(120);
    report.Prepare();
    const int pages = report.BRPrinter()->PageCount();
    report.SetPrinterDevice(&pdf);
    report.Print();
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& wanted : {QStringLiteral("Page 1 of %1").arg(pages), QStringLiteral("S-1001"), QStringLiteral("綾瀬かおり"),
                                  QStringLiteral("焼酎ボトル"), QStringLiteral("2026/08/01"), QStringLiteral("月間売上一覧")})
        EXPECT_TRUE(out.contains(wanted)) << wanted.toStdString() << " not in:\n" << out.left(600).toStdString();
}

TEST(MonthlyListTest, ASavedFileWhoseHeaderCountsFewerPagesOpensWithThem)
{
    // Left by a run cancelled before the header was mended: the header counts fewer pages than
    // its records. It opens with the counted pages; a count above the records is refused.
    TMonthlySalesList report(120);
    report.Prepare();
    const int pages = report.BRPrinter()->PageCount();
    ASSERT_GE(pages, 3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.brp"));
    report.BRPrinter()->Save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    qToLittleEndian<int32_t>(pages - 1, bytes.data() + 8);
    f.seek(0);
    f.write(bytes);
    f.close();
    TBRPrinter loaded(nullptr, nullptr);
    loaded.Load(file);
    EXPECT_EQ(loaded.PageCount(), pages - 1);
    EXPECT_EQ(PageTexts(*loaded.GetPage(pages - 1)), Texts(report, pages - 1));
    EXPECT_FALSE(loaded.GetPage(pages));

    qToLittleEndian<int32_t>(pages + 1, bytes.data() + 8);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TBRPrinter refused(nullptr, nullptr);
    EXPECT_THROW(refused.Load(file), EBRError);
}

TEST(MonthlyListTest, TheStoredPagePrintShowsItsProgressAndCanBeCancelled)
{
    TScreenGuard screen;
    TMonthlySalesList report(120);
    report.Prepare();
    std::unique_ptr<TBRPrinter> printer = report.TakeBRPrinter();
    printer->SetMaster(nullptr);   // the stored pages, not a new run
    report.SetShowProgress(true);
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TBRProgressForm*>(widget); form && form->isVisible()) {
                shown = true;
                form->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            }
    });
    poll.start(0);
    printer->Print();
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(report.Device.Aborted);
    EXPECT_LT(int(report.Device.Sheets.size()), 3);
}

TEST(MonthlyListTest, TheReportsPreviewOptionsReachTheWindow)
{
    TScreenGuard screen;
    TMonthlySalesList report(60);
    report.PreviewInitialState = Qt::WindowNoState;
    report.PreviewLeft = 30;
    report.PreviewTop = 40;
    report.SetPreviewWidth(900);
    report.SetPreviewHeight(600);
    report.PrevInitialZoom = TBRZoomState::brZoomToWidth;
    report.PrevFormStyle = TBRFormStyle::fsStayOnTop;
    report.PreviewDefaultSaveType = TPrevSaveType::stBRP;
    std::vector<std::pair<QObject*, TStandPrevEventType>> events;
    report.OnStandPrevEvent = [&](QObject* Sender, TStandPrevEventType Type, const QString&, bool& Handled) {
        events.emplace_back(Sender, Type);
        Handled = Type == TStandPrevEventType::spCopy;
    };
    QRect geometry;
    bool onTop = false, toWidth = false;
    QObject* window = nullptr;
    PreviewFinished(report, [&](TBRStandardPreview& Window) {
        window = &Window;
        geometry = Window.geometry();
        onTop = Window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        toWidth = Window.findChild<QToolButton*>(QStringLiteral("ZoomToWidth"))->isChecked();
        Window.CopyButtonClick();
    });
    EXPECT_EQ(geometry, QRect(30, 40, 900, 600));
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(toWidth);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(window, TStandPrevEventType::spOpen));
    EXPECT_EQ(events[1], std::make_pair(window, TStandPrevEventType::spCopy));

    // A preview controller takes over: its buttons are hidden.
    TBRPreviewController controller;
    controller.ShowPrintButton = false;
    controller.ShowSaveReportButton = false;
    report.PreviewController = &controller;
    bool printVisible = true, saveVisible = true;
    PreviewFinished(report, [&](TBRStandardPreview& Window) {
        printVisible = Window.findChild<QToolButton*>(QStringLiteral("Print"))->isVisibleTo(&Window);
        saveVisible = Window.findChild<QToolButton*>(QStringLiteral("SaveReport"))->isVisibleTo(&Window);
    });
    EXPECT_FALSE(printVisible);
    EXPECT_FALSE(saveVisible);
}

TEST(MonthlyListTest, PageLinksFindTheControlUnderTheMouse)
{
    TScreenGuard screen;
    TMonthlySalesList report(60);
    report.UsePreviewLinks = true;
    std::vector<std::pair<TStandPrevMouseEventType, QString>> events;
    report.onStandPrevMouseEvent = [&](QObject*, TStandPrevMouseEventType Type, const TPageItemRec* Item) {
        events.emplace_back(Type, Item ? Item->textcontent : QString());
    };
    int pages = 0;
    PreviewFinished(report, [&](TBRStandardPreview& Window) {
        pages = Window.BRPrinter()->PageCount();
        const TBRLinkPage* page = report.PageLinkInfoList().getPageRec(1);
        ASSERT_NE(page, nullptr);
        const TPageItemRec* slip = nullptr;
        for (int i = 0; i < page->Count() && !slip; ++i)
            if (page->getItemRec(i)->textcontent == QStringLiteral("S-1001"))
                slip = page->getItemRec(i);
        ASSERT_NE(slip, nullptr);
        EXPECT_EQ(slip->controlclass, QStringLiteral("TBRDBText"));
        EXPECT_EQ(slip->recordnumber, 0);
        Window.Zoom100Click();
        QWidget* image = Window.Preview()->PreviewImage();
        QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(slip->left + slip->width / 2), int(slip->top + slip->height / 2)));
    });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), std::make_pair(TStandPrevMouseEventType::meMouseClick, QStringLiteral("S-1001")));
    // Entry 0 stands before page 1; one entry per page follows.
    EXPECT_EQ(report.PageLinkInfoList().Count(), pages + 1);
}

TEST(MonthlyListTest, ACutTextIsLoggedWithTheControlsName)
{
    // Controls made in code are named as a designer names them, so the log says which one.
    TSampleReport report;
    TBRBand& title = report.CreateBand(TBRBandType::rbTitle);
    title.Size().SetNativeHeight(100);
    TSampleReport::Label(title, QStringLiteral("見出し"), 0, 0, 60);
    TSampleReport::Label(title, QStringLiteral("綾瀬かおり"), 70, 0, 1);
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) {
        logged << Text;
    });
    report.Prepare();
    qInstallMessageHandler(previous);
    ASSERT_FALSE(logged.filter(QStringLiteral("too narrow")).isEmpty()) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.filter(QStringLiteral("too narrow")).front().contains(QStringLiteral(": BRLabel2 is too narrow")))
        << logged.join(u'\n').toStdString();
}

// The user closes the preview while its pages are still being made, from a report screen that
// is modal and waits behind it: with the window's close (as the title bar and Esc do) or a click
// on its exit button that goes through the window system as a mouse's does; before the first
// page shows, once it shows or part-way; with the pages made in the foreground or on a worker.
// The window says the report is still executing and stays, the run goes on to its last page, and
// the preview closes at the first try once it has finished. A preview the modal screen kept
// from the user would leave the screen waiting for ever.
TEST(MonthlyListTest, ClosingThePreviewWhilePagesAreMadeWaitsForTheRun)
{
    enum class TCloser { Window, ExitButton };
    struct TCase {
        const char* Name;
        TCloser Closer;
        int PagesShown;   // pages in the window when the user closes it
        bool Background;
    };
    const TCase cases[] = {
        {"window before the first page", TCloser::Window, 0, false},
        {"exit button before the first page", TCloser::ExitButton, 0, false},
        {"window after the first page", TCloser::Window, 1, false},
        {"exit button after the first page", TCloser::ExitButton, 1, false},
        {"window mid-run", TCloser::Window, 10, false},
        {"exit button mid-run", TCloser::ExitButton, 10, false},
        {"window mid-run on a worker", TCloser::Window, 10, true},
        {"exit button after the first page on a worker", TCloser::ExitButton, 1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScreenGuard screen;
        TPromptsInstalled prompts;
        const TStandardPreviewInstalled installed;
        TMonthlySalesList report(1500);
        report.CreateInBGThread = c.Background;
        bool closedWhileRunning = false;
        int closesAfterFinish = 0;
        const auto closeAsUser = [&](TBRStandardPreview& Window) {
            if (c.Closer == TCloser::Window) {
                Window.close();
                return;
            }
            auto* exit = Window.findChild<QToolButton*>(QStringLiteral("ExitButton"));
            QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, exit->mapTo(&Window, exit->rect().center()));
        };
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<TBRStandardPreview*>(widget);
                if (!window || !window->isVisible() || !window->BRPrinter())
                    continue;
                TBRPrinter& printer = *window->BRPrinter();
                const bool busy = printer.Status() == TBRPrinterStatus::mpBusy;
                if (busy && !closedWhileRunning && printer.AvailablePages() >= c.PagesShown) {
                    closedWhileRunning = true;
                    closeAsUser(*window);
                } else if (!busy && window->findChild<QToolButton*>(QStringLiteral("Print"))->isEnabled()) {
                    // A window that ignores the user is closed by the test, so that it ends.
                    if (++closesAfterFinish > 3)
                        window->close();
                    else
                        closeAsUser(*window);
                }
                return;   // the list may hold windows the close has freed
            }
        });
        QDialog reportScreen;
        QTimer::singleShot(0, &reportScreen, [&] {
            poll.start(0);
            report.Preview();
            EXPECT_TRUE(WaitUntil([&] { return !report.RunningInBackground() && !report.BRPrinter(); }))
                << "the closed preview's pages go with it";
            poll.stop();
            reportScreen.reject();
        });
        reportScreen.exec();
        EXPECT_TRUE(closedWhileRunning);
        ASSERT_EQ(prompts->Prompts.size(), 1u);
        EXPECT_EQ(prompts->Prompts[0].Text, QStringLiteral("The report is still executing"));
        EXPECT_EQ(closesAfterFinish, 1) << "the finished preview closes at the first try";
        EXPECT_TRUE(report.Available());
    }
}

} // namespace
