// Several reports run as one document, and reports run on a worker thread: continuous page
// numbers, one preview, one print job, one PDF; and runs that never share their state.
#include "reportengine/BRCompositeReport.h"

#include "SampleReports.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRXDocument.h"
#include "reportengine/PageText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A list with a title naming the report, one line per row, a summary and "Page n" at the foot.
class TPartReport : public TSampleReport {
public:
    TMemoryDataSet Data{QStringLiteral("Rows"), {{QStringLiteral("Name"), TBRFieldType::ftString, 20}}};

    TPartReport(const QString& Name, int Rows)
    {
        // Row texts such as A-1 name both the report and the row, so a test can tell from a page's
        // texts which report a line came from.
        for (int i = 1; i <= Rows; ++i)
            Data.Rows.push_back({QStringLiteral("%1-%2").arg(Name).arg(i)});
        SetDataSet(&Data);
        ReportTitle = Name;
        TBRBand& title = CreateBand(TBRBandType::rbTitle);
        title.Size().SetNativeHeight(100);
        Label(title, QStringLiteral("Title ") + Name, 0, 1, 80);
        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(70);
        Field(detail, Data, QStringLiteral("Name"), 0, 1, 80);
        TBRBand& summary = CreateBand(TBRBandType::rbSummary);
        summary.Size().SetNativeHeight(100);
        Label(summary, QStringLiteral("End ") + Name, 0, 1, 80);
        // A Japanese text among the Latin ones, so that the PDF test at the end also covers
        // characters outside ASCII.
        Label(summary, QStringLiteral("売上合計"), 100, 1, 80);
        TBRBand& footer = CreateBand(TBRBandType::rbPageFooter);
        footer.Size().SetNativeHeight(80);
        TBRExpr& number = Place<TBRExpr>(footer, 0, 1, 60, 5);
        number.AutoSize = false;
        number.Font = QFont(QStringLiteral("Noto Sans CJK JP"), 10);
        // The number is worked out when the footer is printed. Each check of page numbers in these
        // tests reads this text, so its wording must match the 'Page %1' they look for.
        number.SetExpression(QStringLiteral("'Page ' + STR(PAGENUMBER)"));
    }
};

// Three reports, the composite printing on the first one's test printer.
struct TThreeReports {
    // A and C each need 50 x 70 = 3500 units for their rows, more than a page of 2970, while B
    // needs 100 + 350 + 100 = 550 in all. Composite is declared last, so it is destroyed before
    // the reports it refers to.
    TPartReport A{QStringLiteral("A"), 50};
    TPartReport B{QStringLiteral("B"), 5};
    TPartReport C{QStringLiteral("C"), 50};
    TBRCompositeReport Composite;

    TThreeReports()
    {
        Composite.ReportTitle = QStringLiteral("月次まとめ");
        // The handler adds the reports in the order they take in the document. It captures this,
        // so a TThreeReports must stay where it was constructed.
        Composite.OnAddReports = [this](TBRCompositeReport& Sender) {
            Sender.AddReport(A);
            Sender.AddReport(B);
            Sender.AddReport(C);
        };
    }
    // Page number -> the texts on it.
    std::vector<QStringList> Pages() const
    {
        std::vector<QStringList> pages;
        // Pages are numbered from 1 in the printer but stored from index 0 here. The composite
        // must have been run and still hold its pages, since its printer is used without a check.
        for (int p = 1; p <= Composite.BRPrinter()->PageCount(); ++p)
            pages.push_back(PageTexts(*Composite.BRPrinter()->GetPage(p)));
        return pages;
    }
};

// Returns the first page, counted from 1, that has exactly this text, or 0 if there is none. Whole
// texts are compared, so A-1 is not found in A-10.
int PageOf(const std::vector<QStringList>& Pages, const QString& Text)
{
    for (size_t p = 0; p < Pages.size(); ++p)
        if (Pages[p].contains(Text))
            return int(p) + 1;
    return 0;
}

TEST(CompositeReportTest, ThreeReportsMakeOneDocumentNumberedOnFromReportToReport)
{
    TThreeReports three;
    std::vector<QObject*> finished;
    // The composite passes on the end of each report as well as its own, with Sender telling them
    // apart.
    three.Composite.OnFinished = [&](QObject* Sender) { finished.push_back(Sender); };
    three.Composite.Prepare();
    const std::vector<QStringList> pages = three.Pages();
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(three.Composite.PageCount(), int(pages.size()));
    // Every page carries its number in the document, not in its own report.
    for (size_t p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1").arg(p + 1))) << "page " << p + 1 << ": " << pages[p].join(u'|').toStdString();
    // B is short: it follows A's summary on A's last page, and C goes on below it.
    EXPECT_EQ(PageOf(pages, QStringLiteral("Title B")), PageOf(pages, QStringLiteral("End A")));
    EXPECT_EQ(PageOf(pages, QStringLiteral("Title C")), PageOf(pages, QStringLiteral("End B")));
    EXPECT_EQ(PageOf(pages, QStringLiteral("End C")), int(pages.size()));
    EXPECT_EQ(PageOf(pages, QStringLiteral("A-1")), 1);
    // Each report that ran to its end, then the composite.
    EXPECT_EQ(finished, (std::vector<QObject*>{&three.A, &three.B, &three.C, &three.Composite}));
    // The reports are free again and run alone as before, numbered from 1.
    three.A.Prepare();
    // Run alone, A counts from 1 again: the offset it had inside the composite must not stay
    // behind in the report.
    EXPECT_TRUE(PageTexts(*three.A.BRPrinter()->GetPage(1)).contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(PageTexts(*three.A.BRPrinter()->GetPage(2)).contains(QStringLiteral("Page 2")));
}

TEST(CompositeReportTest, AReportAskingForANewPageBeginsOne)
{
    TThreeReports three;
    // The setting belongs to the report that is to begin on a new page, so C is moved and B still
    // follows A directly.
    three.C.StartNewPageInComposite = true;
    three.Composite.Prepare();
    const std::vector<QStringList> pages = three.Pages();
    const int endB = PageOf(pages, QStringLiteral("End B"));
    // Must stop the test on failure, because endB is used as an index below.
    ASSERT_GT(endB, 0);
    EXPECT_EQ(PageOf(pages, QStringLiteral("Title C")), endB + 1);
    // endB is a page number, so as an index it means the page after it: with End B on page 2,
    // pages[2] is page 3, where C begins.
    EXPECT_TRUE(pages[size_t(endB)].contains(QStringLiteral("Page %1").arg(endB + 1)));
}

TEST(CompositeReportTest, PrintsAllReportsInOneJob)
{
    TThreeReports three;
    three.Composite.Prepare();
    const int pages = three.Composite.PageCount();
    three.Composite.Print();
    // The job goes to the first report's device and holds the sheets of all three reports.
    EXPECT_EQ(three.A.Device.Jobs, 1);
    EXPECT_EQ(int(three.A.Device.Sheets.size()), pages);
    // The preview's Print on any of the reports prints the composite they belong to.
    three.B.Print();
    EXPECT_EQ(three.A.Device.Jobs, 2);
    // B's own device stays unused, because B.Print was passed on to the composite, which raised
    // A's count to 2.
    EXPECT_EQ(three.B.Device.Jobs, 0);
}

TEST(CompositeReportTest, PreviewShowsTheWholeDocumentUntilItsWindowCloses)
{
    TThreeReports three;
    int pagesShown = 0;
    int previewEvents = 0;
    // One preview is announced for the whole composite, with the composite itself as Report and
    // the number of added reports as Count.
    three.Composite.OnCompositePreview = [&](QObject* Sender, QObject* Report, int Count) {
        ++previewEvents;
        EXPECT_EQ(Report, &three.Composite);
        EXPECT_EQ(Count, 3);
    };
    // The first report's handler is what opens the window for the whole document, so none is
    // needed on B or C.
    three.A.OnPreview = [](TBRPrinter& Printer) { Printer.SetShowingPreview(true); };
    three.Composite.OnFinished = [&](QObject* Sender) {
        // The handler is also called when A, B and C end, and the document is complete only at the
        // composite's own call.
        if (Sender != &three.Composite)
            return;
        TBRPrinter* printer = three.Composite.BRPrinter();
        pagesShown = printer->PageCount();
        // Closing is queued until the preview waits in its event loop. The printer is both the
        // captured pointer and the context, so the call is dropped if the printer goes first.
        QTimer::singleShot(0, printer, [printer] { printer->ClosePreview(); });
    };
    three.Composite.Preview();
    EXPECT_EQ(previewEvents, 1);
    EXPECT_GE(pagesShown, 3);
    EXPECT_EQ(three.Composite.BRPrinter(), nullptr) << "the pages go with the window";
}

TEST(CompositeReportTest, NothingToRunDoesNothingButFinish)
{
    TBRCompositeReport composite;
    std::vector<QObject*> finished;
    composite.OnFinished = [&](QObject* Sender) { finished.push_back(Sender); };
    // No OnAddReports handler is set, so there is nothing to run. Print and Preview then return
    // without an event, while Prepare still reports the end once and creates no printer.
    composite.Print();
    composite.Preview();
    EXPECT_TRUE(finished.empty());
    composite.Prepare();
    EXPECT_EQ(finished, std::vector<QObject*>{&composite});
    EXPECT_EQ(composite.BRPrinter(), nullptr);
}

TEST(CompositeReportTest, CancelledAtTheStartOfAReportEndsTheComposite)
{
    TThreeReports three;
    std::vector<int> started;
    three.Composite.OnStartReport = [&](QObject*, QObject*, int Number) {
        started.push_back(Number);
        // Numbers count from 0, so this cancels as B is about to start. B prints nothing and C is
        // not even announced, which is why started ends at 1.
        if (Number == 1)
            three.Composite.cancelled = true;
    };
    three.Composite.Prepare();
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    const std::vector<QStringList> pages = three.Pages();
    // What was finished before the cancel is kept: A is there down to its last row.
    EXPECT_GT(PageOf(pages, QStringLiteral("A-50")), 0);
    EXPECT_EQ(PageOf(pages, QStringLiteral("Title B")), 0);
    // The reports are released after a cancel too, including B, which was just being started.
    EXPECT_TRUE(three.A.Available() && three.B.Available() && three.C.Available());
}

TEST(CompositeReportTest, ExportsOnePdfWhosePagesReadBackInOrder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/install-deps)";
    TThreeReports three;
    three.Composite.Prepare();
    const int pages = three.Composite.PageCount();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("three.pdf"));
    {
        // The block ends the filter's life before the file is handed to the other programs, so
        // that whatever it still has to write or close is done by then.
        TBRPDFDocumentFilter filter(file);
        three.Composite.ExportToFilter(filter);
    }
    QProcess check;
    check.start(QStandardPaths::findExecutable(QStringLiteral("qpdf")), {QStringLiteral("--check"), file});
    check.waitForFinished(60000);
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(60000);
    // pdftotext ends each page with a form feed, so splitting there gives one entry per page, and
    // the empty rest after the last one is dropped.
    const QStringList pageTexts = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    for (int p = 0; p < pages; ++p)
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Page %1").arg(p + 1))) << "page " << p + 1;
    EXPECT_TRUE(pageTexts.front().contains(QStringLiteral("Title A")));
    EXPECT_TRUE(pageTexts.back().contains(QStringLiteral("End C")));
}

TEST(CompositeReportTest, BecomesOneReportDocumentThatConvertsToPdf)
{
    TThreeReports three;
    three.Composite.Prepare();
    const int pages = three.Composite.PageCount();
    TBRXDocument document;
    ASSERT_TRUE(document.ViewCompositeReport(three.Composite));
    EXPECT_EQ(document.Pagecount(), pages);
    EXPECT_EQ(document.ReportTitle(), QStringLiteral("月次まとめ"));
    std::vector<TPageItem> found;
    // The index has to exist before FindText can search it.
    document.MakeTextIndex();
    document.FindText(QStringLiteral("Page %1").arg(pages), true, found);
    ASSERT_FALSE(found.empty());
    // DBRecord holds the page counted from 0, so the last of the pages is pages - 1.
    EXPECT_EQ(found.front().DBRecord, pages - 1) << "the last page's number is on the last page";

    // The checks above need no outside program, so they have already run when the tool is missing
    // and the rest is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/install-deps)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("document.pdf"));
    document.SaveAsPDFFile(file);
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QStringList pageTexts = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    // Each page of the document is a page of its own, its texts where the document has them.
    ASSERT_EQ(pageTexts.size(), pages);
    for (int p = 0; p < pages; ++p)
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Page %1").arg(p + 1))) << "page " << p + 1;
    EXPECT_TRUE(pageTexts.back().contains(QStringLiteral("売上合計")));
}

// Waits, handling posted notices, until the report's background run has ended.
void WaitForRun(TCustomBandReport& Report)
{
    QElapsedTimer timer;
    timer.start();
    // A plain wait would leave the worker's posted notices unhandled on this thread, so they are
    // processed in slices of up to 20 ms, for a minute at most.
    while (Report.RunningInBackground() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Report.WaitForBackgroundRun();
    // The worker may post its last notices just before it ends, after the loop's final pass, so
    // they are handled once more.
    QCoreApplication::processEvents();
}

// Copies the texts out of the pages, so the result can still be compared after the report has run
// again and replaced its pages.
std::vector<QStringList> AllPages(TCustomBandReport& Report)
{
    std::vector<QStringList> pages;
    for (int p = 1; p <= Report.BRPrinter()->PageCount(); ++p)
        pages.push_back(PageTexts(*Report.BRPrinter()->GetPage(p)));
    return pages;
}

TEST(BackgroundRunTest, TwoReportsRunSideBySideAndEachGetsThePagesOfAForegroundRun)
{
    TPartReport a(QStringLiteral("A"), 120), b(QStringLiteral("B"), 90);
    a.Prepare();
    b.Prepare();
    // The foreground results are the yardstick and are taken before the background runs, which use
    // the same two reports.
    const std::vector<QStringList> aAlone = AllPages(a), bAlone = AllPages(b);
    ASSERT_EQ(aAlone.size(), 4u);
    // The windows open on the user-interface thread; the pages are made on the workers.
    QThread* windowThread = nullptr;
    for (TPartReport* r : {&a, &b}) {
        // With this set, Preview returns while the pages are still being made, so both runs are
        // under way before either is waited for.
        r->CreateInBGThread = true;
        r->OnPreview = [&](TBRPrinter& Printer) {
            windowThread = QThread::currentThread();
            Printer.SetShowingPreview(true);
        };
    }
    a.Preview();
    b.Preview();
    // Both handlers write this variable from inside Preview, so it is already set here, before the
    // waiting starts.
    EXPECT_EQ(windowThread, QThread::currentThread());
    WaitForRun(a);
    WaitForRun(b);
    // Any state shared between the two runs, such as page numbers or data position, would show as
    // a difference from the pages made alone.
    EXPECT_EQ(AllPages(a), aAlone);
    EXPECT_EQ(AllPages(b), bAlone);
    EXPECT_TRUE(a.Available() && b.Available());
}

TEST(BackgroundRunTest, ClosingThePreviewOrCancellingStopsTheRun)
{
    // 3000 rows make the run long enough that it is normally still going when the window is
    // closed.
    auto report = std::make_unique<TPartReport>(QStringLiteral("A"), 3000);
    report->OnPreview = [](TBRPrinter& Printer) { Printer.SetShowingPreview(true); };
    report->PreviewModeless();
    ASSERT_TRUE(report->BRPrinter());
    // How fast the worker is cannot be known, so a run that has already finished is accepted as
    // well.
    EXPECT_TRUE(report->RunningInBackground() || report->BRPrinter()->Status() == TBRPrinterStatus::mpFinished);
    report->BRPrinter()->ClosePreview();
    WaitForRun(*report);
    EXPECT_EQ(report->BRPrinter(), nullptr) << "a cancelled run's pages are dropped";
    EXPECT_TRUE(report->Available());
    // A run cancelled by its owner stops at its next record.
    report->PreviewModeless();
    ASSERT_TRUE(report->BRPrinter());
    // The window is left open this time and only the run is cancelled, yet the outcome has to be
    // the same: no pages are kept and the report is free.
    report->Cancel();
    WaitForRun(*report);
    EXPECT_EQ(report->BRPrinter(), nullptr);
    EXPECT_TRUE(report->Available());
}

} // namespace
