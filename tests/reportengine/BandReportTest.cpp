// Layout of report runs: where bands land on which page, page and column breaks, headers and
// footers, forced breaks, child bands, empty data, and runs that fail or never finish.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRLabel.h"
#include "reportengine/BRSubDetail.h"
#include "reportengine/MetafilePlayer.h"

#include <QTimer>
#include <gtest/gtest.h>

using Trace = std::vector<std::string>;
using enum TBRBandType;

// An A4 page with 10 mm margins holds 2770 native units between them.
TEST(BandReportTest, BandsFlowDownThePageAndBreakWhenTheNextDoesNotFit)
{
    // Run returns one string per printed piece, written as page:band@left,top in native units of a
    // tenth of a millimetre. Band creates a band of the given type, height and name with a probe
    // in it, and the tests compare the whole list, so order counts as much as position.
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(6);
    report.SetDataSet(&data);
    report.Band(rbTitle, 300, QStringLiteral("Title"));
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    report.Band(rbSummary, 300, QStringLiteral("Summary"));
    // Four details fit below the title (400 + 4 x 500 = 2400); the fifth needs 500 of the 470
    // left and starts page 2 at the top margin.
    EXPECT_EQ(report.Run(), (Trace{"1:Title@100,100", "1:Detail@100,400", "1:Detail@100,900", "1:Detail@100,1400",
                                   "1:Detail@100,1900", "2:Detail@100,100", "2:Detail@100,600", "2:Summary@100,1100"}));
    EXPECT_EQ(report.Pages(), 2);
    // A report that has finished its run must be free for the next one; several tests below check
    // the same after failures.
    EXPECT_TRUE(report.Available());
}

// One combination of the two page options with the complete trace it must give. Name becomes the
// suffix of the generated test's name, so it has to be unique and made of letters, digits or
// underscores.
struct THeaderCase {
    const char* Name;
    bool FirstPageHeader;
    bool LastPageFooter;
    Trace Expected;
};

class BandReportHeaderTest : public ::testing::TestWithParam<THeaderCase> {};

TEST_P(BandReportHeaderTest, PageHeadersAndFootersFollowTheOptions)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(5);
    report.SetDataSet(&data);
    // The two options are independent. Without FirstPageHeader, page 1 loses its header and page 2
    // still has one. Without LastPageFooter, the last page loses its footer and the pages before
    // it keep theirs.
    report.Options.FirstPageHeader = GetParam().FirstPageHeader;
    report.Options.LastPageFooter = GetParam().LastPageFooter;
    report.Band(rbPageHeader, 200, QStringLiteral("Head"));
    report.Band(rbDetail, 800, QStringLiteral("Detail"));
    report.Band(rbPageFooter, 200, QStringLiteral("Foot"));
    // Five details of 800 make the page count depend on the header: two to a page gives 2 + 2 + 1
    // on three pages, while a first page without a header takes three and the rest fit on page 2.
    EXPECT_EQ(report.Run(), GetParam().Expected);
}

// The footer keeps 200 at the foot: it sits at 2970 - 100 - 200 = 2670, and a page takes
// three details of 800 below a header (300 + 2400 would pass 2670: two after the header, and
// three without it).
INSTANTIATE_TEST_SUITE_P(Options, BandReportHeaderTest, ::testing::Values(
    THeaderCase{"Both", true, true,
                {"1:Head@100,100", "1:Detail@100,300", "1:Detail@100,1100", "1:Foot@100,2670", "2:Head@100,100",
                 "2:Detail@100,300", "2:Detail@100,1100", "2:Foot@100,2670", "3:Head@100,100", "3:Detail@100,300",
                 "3:Foot@100,2670"}},
    THeaderCase{"NoHeaderOnPageOne", false, true,
                {"1:Detail@100,100", "1:Detail@100,900", "1:Detail@100,1700", "1:Foot@100,2670", "2:Head@100,100",
                 "2:Detail@100,300", "2:Detail@100,1100", "2:Foot@100,2670"}},
    THeaderCase{"NoFooterOnTheLastPage", true, false,
                {"1:Head@100,100", "1:Detail@100,300", "1:Detail@100,1100", "1:Foot@100,2670", "2:Head@100,100",
                 "2:Detail@100,300", "2:Detail@100,1100", "2:Foot@100,2670", "3:Head@100,100", "3:Detail@100,300"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A forced break comes before the detail, but not when the page is still empty. Three records
// alone therefore take three pages, and two records after a title take three as well.
TEST(BandReportTest, ForcedNewPageOnADetailKeepsTheFirstRecordUnderTheTitleOnlyWithoutOne)
{
    {
        TProbeReport report;
        TMemoryDataSet data = NumberedRows(3);
        report.SetDataSet(&data);
        report.Band(rbDetail, 300, QStringLiteral("Detail")).ForceNewPage = true;
        // No title and no column header: nothing is on page 1 before the first record.
        EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "2:Detail@100,100", "3:Detail@100,100"}));
    }
    {
        TProbeReport report;
        TMemoryDataSet data = NumberedRows(2);
        report.SetDataSet(&data);
        report.Band(rbTitle, 300, QStringLiteral("Title"));
        report.Band(rbDetail, 300, QStringLiteral("Detail")).ForceNewPage = true;
        // The title begins page 1, so even the first record starts a page of its own.
        EXPECT_EQ(report.Run(), (Trace{"1:Title@100,100", "2:Detail@100,100", "3:Detail@100,100"}));
    }
}

TEST(BandReportTest, ColumnsFillTopToBottomAndRepeatTheColumnHeader)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(7);
    report.SetDataSet(&data);
    // Three columns with two details each hold six records on a page, so the seventh of the rows
    // above opens page 2, and the column header is printed again there. The third column's left
    // edge is 100 + 2 x 633 = 1366.
    report.Page().SetColumns(3);
    report.Band(rbColumnHeader, 100, QStringLiteral("ColHead"));
    report.Band(rbDetail, 1000, QStringLiteral("Detail"));
    // Columns of (2100 - 200) / 3 = 633.3: x moves by 633; two details of 1000 fit under the
    // header (100 + 100 + 2000 = 2200, a third would end at 3200).
    EXPECT_EQ(report.Run(), (Trace{"1:ColHead@100,100", "1:Detail@100,200", "1:Detail@100,1200",
                                   "1:ColHead@733,100", "1:Detail@733,200", "1:Detail@733,1200",
                                   "1:ColHead@1366,100", "1:Detail@1366,200", "1:Detail@1366,1200",
                                   "2:ColHead@100,100", "2:Detail@100,200"}));
}

TEST(BandReportTest, BandTallerThanThePageStartsAColumnOfItsOwnAndIsCutOff)
{
    // The log collects what the run reports while it goes on. Oversized bands are not errors that
    // end the run, so these lines are how a test sees that they were noticed.
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(3);
    report.SetDataSet(&data);
    report.Band(rbTitle, 300, QStringLiteral("Title"));
    // 3000 is more than the 2770 between the margins, so no fresh page could ever hold the band.
    // Without a rule for this case the search for room would go on page after page.
    report.Band(rbDetail, 3000, QStringLiteral("Detail"));
    // Each tall detail gets a fresh page; the run ends after three, not page after page.
    EXPECT_EQ(report.Run(), (Trace{"1:Title@100,100", "2:Detail@100,100", "3:Detail@100,100", "4:Detail@100,100"}));
    // One line is logged per record, not per band definition: three records give three lines.
    EXPECT_EQ(log.Lines().size(), 3);
    // value(0) yields an empty string when the list is empty, so a missing message fails the check
    // and does not crash the test.
    EXPECT_TRUE(log.Lines().value(0).contains(QStringLiteral("taller than the page")));
}

TEST(BandReportTest, PrintableThatNeverFinishesIsForcedToFinishOnAFreshColumn)
{
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(2);
    report.SetDataSet(&data);
    TBRBand& detail = report.Band(rbDetail, 500, QStringLiteral("Detail"));
    // A stalling probe neither prints nor reports that it is done, which is the case that could
    // keep a run going for ever.
    report.Probe(detail).Stalls = true;
    // Each record tries its own page, gets a fresh one, still puts nothing there: finished by
    // force, once per record, and the run ends.
    report.Run();
    // Page 1 is where the first record tries, page 2 is its fresh page. The second record tries on
    // page 2 and gets page 3 as its fresh one, so two records end on three pages.
    EXPECT_EQ(report.Pages(), 3);
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines().value(0).contains(QStringLiteral("does not fit on an empty column")));
}

TEST(BandReportTest, PrintableThatContinuesOverColumnsIsNotCutShort)
{
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(1);
    report.SetDataSet(&data);
    TBRBand& detail = report.CreateBand(rbDetail);
    detail.SetName(QStringLiteral("Detail"));
    // Unlike the stalling probe, this one puts a piece down at each attempt and is done after the
    // third. Progress on a fresh page means it must not be finished by force, so the log stays
    // empty.
    report.Probe(detail).Pieces = 3;
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "2:Detail@100,100", "3:Detail@100,100"}));
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST(BandReportTest, ReportRunsAgainAfterARunThatFailed)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(2);
    report.SetDataSet(&data);
    TBRBand& detail = report.Band(rbDetail, 500, QStringLiteral("Detail"));
    bool fail = true;
    // The handler reads fail through a reference, so the same report can fail in one run and
    // succeed in the next without being set up again.
    detail.BeforePrint = [&](TBRCustomBand&, bool&) {
        if (fail)
            throw std::runtime_error("broken handler");
    };
    report.Visible = true;
    // Prepare passes the handler's exception on to its caller. Preview does not, as a later test
    // shows.
    EXPECT_THROW(report.Prepare(), std::runtime_error);
    EXPECT_TRUE(report.Available());
    EXPECT_TRUE(report.Visible);
    fail = false;
    // The trace starts at the top of page 1 again, so nothing of the failed run, neither pages nor
    // position, is carried over.
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "1:Detail@100,600"}));
}

TEST(BandReportTest, EmptyDataPrintsTheEmptyFormOnlyWhenAsked)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(0);
    report.SetDataSet(&data);
    report.Band(rbTitle, 300, QStringLiteral("Title"));
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    report.Band(rbSummary, 300, QStringLiteral("Summary"));
    // With no rows the default is an empty form: each band appears once, the detail included. The
    // title ends at 400 and the detail at 900, where the summary begins.
    EXPECT_EQ(report.Run(), (Trace{"1:Title@100,100", "1:Detail@100,400", "1:Summary@100,900"}));
    EXPECT_EQ(report.Pages(), 1);
    report.SetPrintIfEmpty(false);
    EXPECT_EQ(report.Run(), Trace{});
    // With PrintIfEmpty off not even the title is printed, and the run has no pages at all.
    EXPECT_EQ(report.Pages(), 0);
}

TEST(BandReportTest, OnNeedDataDrivesTheRecordsWithoutADataset)
{
    TProbeReport report;
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    int calls = 0;
    // The handler is asked before each record and answers through MoreData. Calls 1 and 2 say yes
    // and call 3 says no, which gives two details and ends the run.
    report.OnNeedData = [&](QObject*, bool& MoreData) { MoreData = ++calls <= 2; };
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "1:Detail@100,600"}));
}

TEST(BandReportTest, VetoedBandStillReportsAndPrintsItsChildAfter)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(2);
    report.SetDataSet(&data);
    TBRBand& detail = report.Band(rbDetail, 500, QStringLiteral("Detail"));
    // SetHasChild creates the child band, so ChildBand may be dereferenced after this call.
    detail.SetHasChild(true);
    TBRChildBand& child = *detail.ChildBand();
    child.SetName(QStringLiteral("Child"));
    child.Size().SetNativeHeight(100);
    report.Probe(child);
    std::vector<bool> printed;
    // BeforePrint decides by how many AfterPrint calls came earlier. For the first record the list
    // is empty, so the band is vetoed; AfterPrint then adds false, the size is 1 and the second
    // record prints.
    detail.BeforePrint = [&](TBRCustomBand&, bool& PrintBand) { PrintBand = printed.size() == 1; };
    detail.AfterPrint = [&](TBRCustomBand&, bool BandPrinted) { printed.push_back(BandPrinted); };
    // The vetoed detail takes no room, so its child starts at the top margin and ends at 200. The
    // second detail runs from 200 to 700, with its child directly below.
    EXPECT_EQ(report.Run(), (Trace{"1:Child@100,100", "1:Detail@100,200", "1:Child@100,700"}));
    EXPECT_EQ(printed, (std::vector<bool>{false, true}));
}

TEST(BandReportTest, DisabledDetailStillCountsTheRecordButAVetoedOneDoesNot)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(3);
    report.SetDataSet(&data);
    TBRBand& detail = report.Band(rbDetail, 500, QStringLiteral("Detail"));
    // Band has put a probe in as the band's first printable, so the cast holds. Listens makes that
    // probe count the notices it gets about records.
    TProbe& counter = *static_cast<TProbe*>(detail.Printables().front().get());
    counter.Listens = true;
    detail.Enabled = false;
    EXPECT_EQ(report.Run(), Trace{});
    // Enabled = false suppresses the output, but each of the three records is still announced to
    // the band's printables.
    EXPECT_EQ(counter.NoticesReceived, 3);

    detail.Enabled = true;
    detail.BeforePrint = [](TBRCustomBand&, bool& PrintBand) { PrintBand = false; };
    counter.NoticesReceived = 0;
    EXPECT_EQ(report.Run(), Trace{});
    // A veto in BeforePrint is different: the record counts as skipped, so the listener hears
    // nothing. Code that adds up values per record depends on this difference.
    EXPECT_EQ(counter.NoticesReceived, 0);
}

TEST(BandReportTest, SubDetailPrintsItsRowsUnderEachMasterRecord)
{
    TProbeReport report;
    TMemoryDataSet master = NumberedRows(2);
    TMemoryDataSet lines = NumberedRows(2);
    report.SetDataSet(&master);
    report.Band(rbDetail, 200, QStringLiteral("Master"));
    TBRSubDetail& sub = report.CreateBandOf<TBRSubDetail>();
    sub.SetName(QStringLiteral("Line"));
    sub.Size().SetNativeHeight(100);
    report.Probe(sub);
    // The sub-detail has its own data set, which is read from its first row again for each master
    // record. That is why both lines appear under the second master too.
    sub.SetDataSet(&lines);
    // SetHasHeader creates the header band, so it comes before the calls through HeaderBand.
    sub.SetHasHeader(true);
    sub.HeaderBand()->SetName(QStringLiteral("LineHead"));
    sub.HeaderBand()->Size().SetNativeHeight(50);
    report.Probe(*sub.HeaderBand());
    // Going down the page: master 100 to 300, header to 350, two lines of 100 to 550, and there
    // the next master begins.
    EXPECT_EQ(report.Run(), (Trace{"1:Master@100,100", "1:LineHead@100,300", "1:Line@100,350", "1:Line@100,450",
                                   "1:Master@100,550", "1:LineHead@100,750", "1:Line@100,800", "1:Line@100,900"}));
}

TEST(BandReportTest, NewBandsAreNamedAfterTheirType)
{
    TProbeReport report;
    // A name is the type's name plus the first number in use for that type, so a title and a
    // detail can both end in 1 while a second detail gets 2.
    EXPECT_EQ(report.CreateBand(rbTitle).Name(), QStringLiteral("TitleBand1"));
    EXPECT_EQ(report.CreateBand(rbDetail).Name(), QStringLiteral("DetailBand1"));
    EXPECT_EQ(report.CreateBand(rbDetail).Name(), QStringLiteral("DetailBand2"));
    report.SetHasBand(rbSummary, true);
    EXPECT_TRUE(report.HasBand(rbSummary));
    // SetHasBand works both ways: true creates a band of the type, false removes the one that
    // CreateBand made above.
    report.SetHasBand(rbTitle, false);
    EXPECT_FALSE(report.HasBand(rbTitle));
}

TEST(BandReportTest, PrintSendsEveryPageToThePrinter)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(7);
    report.SetDataSet(&data);
    report.ReportTitle = QStringLiteral("売上一覧");
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    // Print does its own run; no Prepare is needed before it. Five details of 500 fit into 2770,
    // so seven rows make two sheets in a single job.
    report.Print();
    EXPECT_EQ(report.Device.Sheets.size(), 2u);
    EXPECT_EQ(report.Device.JobTitle, QStringLiteral("売上一覧"));
    EXPECT_EQ(report.Device.Jobs, 1);
    EXPECT_TRUE(report.Available());
}

TEST(BandReportTest, PreviewReturnsWhenItsWindowCloses)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(7);
    report.SetDataSet(&data);
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    int pagesWhileOpen = 0;
    // The window opens before the run and is closed by its user once the pages are there.
    report.OnPreview = [](TBRPrinter& Printer) { Printer.SetShowingPreview(true); };
    report.OnPreviewShowing = [&](TCustomBandReport& Sender) {
        pagesWhileOpen = Sender.BRPrinter()->PageCount();
        // The closing is queued and runs in the event loop that keeps Preview waiting. The printer
        // is the timer's context object, so the call is dropped if the printer is destroyed first.
        QTimer::singleShot(0, Sender.BRPrinter(), [&Sender] { Sender.BRPrinter()->ClosePreview(); });
    };
    report.Preview();
    EXPECT_EQ(pagesWhileOpen, 2);
    // The pages belong to the open preview: once it is closed, the report no longer has a printer.
    EXPECT_EQ(report.BRPrinter(), nullptr);
    EXPECT_TRUE(report.Available());
}

TEST(BandReportTest, PreviewOfAFailingRunClosesItsWindowAndCanRunAgain)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(2);
    report.SetDataSet(&data);
    TBRBand& detail = report.Band(rbDetail, 500, QStringLiteral("Detail"));
    bool fail = true;
    detail.BeforePrint = [&](TBRCustomBand&, bool&) {
        if (fail)
            throw std::runtime_error("broken handler");
    };
    bool closed = false;
    report.OnPreview = [&](TBRPrinter& Printer) {
        Printer.SetShowingPreview(true);
        // The printer is created for the run, so its closing handler can first be attached here,
        // when the report hands the printer over.
        Printer.OnAfterPreview = [&](TBRPrinter&) { closed = true; };
    };
    report.Preview();   // the error does not reach the caller
    EXPECT_TRUE(closed);
    EXPECT_TRUE(report.Available());
    fail = false;
    // The second run is made without a preview, so the handler that opens a window is taken off
    // first.
    report.OnPreview = nullptr;
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "1:Detail@100,600"}));
}

TEST(BandReportTest, BandTallerThanThePageIsCutOffAtTheBottomMargin)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(1);
    report.SetDataSet(&data);
    TBRBand& detail = report.CreateBand(rbDetail);
    detail.Size().SetNativeHeight(3200);
    // A red block from 2600 to 3100 below the band's top at 100: it reaches past the bottom
    // margin (2870) and the page's end (2970).
    TBRLabel& block = detail.AddPrintable<TBRLabel>();
    // AutoSize would fit the label to its caption, and this one has none, so it is switched off to
    // keep the 50 mm square.
    block.AutoSize = false;
    block.Color = Qt::red;
    block.Size().SetBoundsMM(10, 250, 50, 50);
    report.Prepare();
    // An A4 page at 96 pixels per inch is 794 x 1123 pixels. The image starts with undefined
    // content, so it is filled with white before drawing.
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has ended before the pixels are read.
        QPainter painter(&image);
        TMetafilePlayer::Play(*report.BRPrinter()->GetPage(1), painter, QRectF(0, 0, 794, 1123));
    }
    // 96 pixels per inch: 2850 native is pixel 1077, 2900 is pixel 1096.
    EXPECT_EQ(image.pixelColor(100, 1077), QColor(Qt::red));
    // The bottom margin at 2870 falls near pixel 1085, so the two samples lie on either side of
    // the cut. Column 100 is about 26 mm from the left, inside the block, which spans 20 to 70 mm.
    EXPECT_EQ(image.pixelColor(100, 1096), QColor(Qt::white));
}

TEST(BandReportTest, SummaryAlignedToBottomSitsAboveTheFootersAndMargin)
{
    TProbeReport report;
    TMemoryDataSet data = NumberedRows(2);
    report.SetDataSet(&data);
    report.Band(rbDetail, 500, QStringLiteral("Detail"));
    report.Band(rbSummary, 300, QStringLiteral("Summary")).AlignToBottom = true;
    report.Band(rbPageFooter, 200, QStringLiteral("Foot"));
    // 2970 - 100 margin - 200 footer - 300 summary = 2370.
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "1:Detail@100,600", "1:Summary@100,2370", "1:Foot@100,2670"}));
    // Without the last page's footer nothing is kept for it.
    report.Options.LastPageFooter = false;
    // The only page is also the last one, so it has no footer and the summary moves down by the
    // footer's 200: 2970 - 100 - 300 = 2570.
    EXPECT_EQ(report.Run(), (Trace{"1:Detail@100,100", "1:Detail@100,600", "1:Summary@100,2570"}));
}
