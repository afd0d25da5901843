// The preview control (zoom, paging, following a running report), the page text search, the
// page links and the print dialog.
#include "reportengine/BRPreview.h"

#include "support/ModalDriver.h"
#include "PreviewSupport.h"
#include "support/ScreenFixture.h"
#include "platform/Clock.h"
#include "reportengine/BRError.h"
#include "reportengine/EmfRecords.h"
#include "reportengine/PageInfoList.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/PrintDialog.h"
#include "reportengine/PrinterDevice.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Printer is built from the addresses of Report and Device, so it is declared after them: it is
// constructed last and destroyed first. A preview made inside a test body goes before all of these
// members.
class PreviewControlTest : public ::testing::Test {
protected:
    TScreenGuard Screen;
    TPinnedClock Clock{PrintEvening};
    TTestPrinterDevice Device;
    TPreviewTestReport Report;
    TBRPrinter Printer{&Report, &Device};
};

TEST_F(PreviewControlTest, ZoomKeepsToItsRangeAndSizesTheA4PageFromTheScreenFactor)
{
    RunTestReport(Printer, 3);
    TBRPreview preview;
    preview.SetBRPrinter(&Printer);
    // Both values lie just outside the range of 2 to 2000 and are ignored rather than clamped, so
    // the zoom is still the 100 a new preview starts with.
    preview.SetZoom(1);
    preview.SetZoom(2001);
    EXPECT_EQ(preview.Zoom(), 100);
    preview.SetZoom(2);
    EXPECT_EQ(preview.Zoom(), 2);
    preview.SetZoom(2000);
    EXPECT_EQ(preview.Zoom(), 2000);
    // 2100 and 2970 tenths of a millimetre at 96 dpi are 794 and 1123 pixels, plus the frame's 4.
    preview.SetZoom(100);
    EXPECT_EQ(preview.PreviewImage()->size(), QSize(798, 1127));
}

TEST_F(PreviewControlTest, FitAndWidthZoomFollowTheControlSize)
{
    RunTestReport(Printer, 1);
    TBRPreview preview;
    preview.SetBRPrinter(&Printer);
    preview.resize(754, 607);
    // min(Round(754 / 794 × 95), Round(607 / 1123 × 95)) = min(90, 51)
    preview.ZoomToFit();
    EXPECT_EQ(preview.Zoom(), 51);
    EXPECT_EQ(preview.ZoomState(), TBRZoomState::brZoomToFit);
    // Round(754 / 794 × 90)
    preview.ZoomToWidth();
    EXPECT_EQ(preview.Zoom(), 85);
    // A resize keeps following the chosen state: Round(1508 / 794 × 90).
    preview.show();
    // The control is visible by now, so Qt delivers the resize event at once and the new zoom can
    // be read on the next line. Only the width has doubled, and with width zoom the unchanged
    // height does not hold it back.
    preview.resize(1508, 607);
    EXPECT_EQ(preview.Zoom(), 171);
}

TEST_F(PreviewControlTest, PagesOutsideTheReportKeepTheShownPage)
{
    RunTestReport(Printer, 3);
    TBRPreview preview;
    preview.SetBRPrinter(&Printer);
    preview.SetPageNumber(2);
    // One below the first page, one past the last of three, and a negative number.
    for (int wrong : {0, 4, -1}) {
        preview.SetPageNumber(wrong);
        EXPECT_EQ(preview.PageNumber(), 2) << wrong;
    }
    EXPECT_TRUE(preview.PreviewImage()->ImageOK());
}

TEST_F(PreviewControlTest, ARunningReportShowsPageOneAsSoonAsItIsFinished)
{
    // The run is left open on purpose: page 1 has been drawn but not finished when the preview is
    // attached, so there is no image to show yet.
    Printer.BeginDoc();
    Printer.NewPage();
    DrawTestPage(Printer, 1);
    TBRPreview preview;
    std::vector<int> available;
    preview.OnPageAvailable = [&](int n) { available.push_back(n); };
    preview.SetBRPrinter(&Printer);
    EXPECT_TRUE(Printer.ShowingPreview());
    EXPECT_FALSE(preview.PreviewImage()->ImageOK());
    Printer.NewPage();   // page 1 goes to the store and its notice to the preview
    // The notice is a posted event. No event loop runs in this test, so it reaches the preview
    // only when the queue is emptied for it here.
    QApplication::sendPostedEvents(&preview);
    EXPECT_TRUE(preview.PreviewImage()->ImageOK());
    DrawTestPage(Printer, 2);
    // No further NewPage follows page 2, so it is EndDoc that finishes it and posts its notice.
    Printer.EndDoc();
    QApplication::sendPostedEvents(&preview);
    EXPECT_EQ(available, (std::vector<int>{1, 2}));
    // Detaching releases the printer object from the preview.
    preview.SetBRPrinter(nullptr);
    EXPECT_FALSE(Printer.ShowingPreview());
    EXPECT_EQ(Printer.Client(), nullptr);
}

TEST_F(PreviewControlTest, DetachingCancelsARunStillInProgress)
{
    Printer.BeginDoc();
    Printer.NewPage();
    {
        // The preview lives only in this block. It is never detached explicitly, so its destructor
        // has to cancel the open run.
        TBRPreview preview;
        preview.SetBRPrinter(&Printer);
    }
    EXPECT_TRUE(Printer.Cancelled());
    // A cancelled document is still open and is closed here before the fixture takes the printer
    // object down.
    Printer.EndDoc();
}

// Page text search: the whole UTF-16 text of each text record is compared.
struct TSearchCase {
    // Name becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores. Text is read up to its terminating null.
    const char* Name;
    const char16_t* Text;
    bool MatchCase;
    bool Found;
};

class PageTextSearchTest : public PreviewControlTest, public ::testing::WithParamInterface<TSearchCase> {};

TEST_P(PageTextSearchTest, FindsTextOnPageTwo)
{
    RunTestReport(Printer, 2);
    const TMetafile page = *Printer.GetPage(2);
    // The searcher is a temporary that is gone at the end of this statement, so the next case can
    // make its own; two at the same time are refused.
    EXPECT_EQ(TBRPageTextSearch().Contains(QString::fromUtf16(GetParam().Text), page, GetParam().MatchCase), GetParam().Found);
}

// "2Total" is chosen because the first text on the page ends in 2 and the next begins with Total:
// it would be found if the records were run together.
INSTANTIATE_TEST_SUITE_P(Cases, PageTextSearchTest, ::testing::Values(
    // Katakana are above code 255: only a comparison of whole characters finds them.
    TSearchCase{"Japanese", u"ページ 2", true, true},
    TSearchCase{"JapanesePart", u"ジ", false, true},
    // Page 2 says "Total 222".
    TSearchCase{"ExactCase", u"Total 222", true, true},
    TSearchCase{"OtherCaseIgnored", u"total 222", false, true},
    TSearchCase{"OtherCaseMatched", u"total 222", true, false},
    // Page 1's text is not on page 2.
    TSearchCase{"OtherPage", u"ページ 1", false, false},
    // Two records are not joined into one text.
    TSearchCase{"AcrossRecords", u"2Total", false, false},
    TSearchCase{"Empty", u"", false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreviewControlTest, ASecondSearchWhileOneRunsIsRefused)
{
    RunTestReport(Printer, 1);
    const TMetafile page = *Printer.GetPage(1);
    {
        TBRPageTextSearch running;
        // The constructor itself throws. The searcher already running must go on working after
        // that, and once its block ends a new one can be made again.
        EXPECT_THROW(TBRPageTextSearch(), EBRError);
        EXPECT_TRUE(running.Contains(QStringLiteral("ページ"), page, false));
    }
    EXPECT_TRUE(TBRPageTextSearch().Contains(QStringLiteral("ページ"), page, false));
}

TEST_F(PreviewControlTest, ADamagedTextRecordIsNoMatchAndNoCrash)
{
    RunTestReport(Printer, 1);
    QByteArray bytes = Printer.GetPage(1)->Bytes();
    // The first text record claims far more characters than it holds.
    qsizetype at = 0;
    // Each record starts with its type and its size, four bytes each, so adding the size leads to
    // the next record. The check for eight remaining bytes keeps both reads inside the data.
    while (at + 8 <= bytes.size() && TEmfReader(bytes, at).U32(0) != EMR_EXTTEXTOUTW)
        at += TEmfReader(bytes, at).U32(4);
    ASSERT_LT(at, bytes.size());
    // In an EMR_EXTTEXTOUTW record the count of characters stands at byte 44. The size in the
    // record's header is left alone, so the records after it can still be reached.
    SetU32(bytes, at + 44, 0x7FFFFFFF);
    const TBRPageTextSearch search;
    EXPECT_FALSE(search.Contains(QStringLiteral("ページ 1"), TMetafile(bytes), false));
    // DrawTestPage draws this text second, so its record is intact: one damaged record must not
    // end the search of the page.
    EXPECT_TRUE(search.Contains(QStringLiteral("Total"), TMetafile(bytes), false));
}

TEST(PageLinksTest, HitTestIsStrictInsideAndTheFirstItemWins)
{
    TBRLinkPage page;
    // The numbers after the record number are left, top, width and height. This item covers x 10
    // to 110 and y 20 to 50, the next one x 50 to 150, so they overlap from 50 to 110.
    page.addItemRec({QStringLiteral("Name"), QStringLiteral("TBRLabel"), 1, 10, 20, 100, 30, QStringLiteral("A")});
    page.addItemRec({QStringLiteral("Total"), QStringLiteral("TBRLabel"), 1, 50, 20, 100, 30, QStringLiteral("B")});
    EXPECT_EQ(page.HitTest(10, 25), nullptr);   // on the left edge
    EXPECT_EQ(page.HitTest(20, 20), nullptr);   // on the top edge
    EXPECT_EQ(page.HitTest(11, 21)->controlname, QStringLiteral("Name"));
    EXPECT_EQ(page.HitTest(60, 30)->controlname, QStringLiteral("Name"));   // both hold it: the first added
    EXPECT_EQ(page.HitTest(120, 30)->controlname, QStringLiteral("Total"));
    EXPECT_EQ(page.FindItemByControlandRecord(QStringLiteral("Total"), 1)->textcontent, QStringLiteral("B"));
    // Control names are compared with their case.
    EXPECT_EQ(page.FindItemByControlandRecord(QStringLiteral("total"), 1), nullptr);

    TBRPageInfoList list;
    list.addPageRec(std::make_unique<TBRLinkPage>());
    list.addPageRec(std::make_unique<TBRLinkPage>());
    EXPECT_NE(list.getPageRec(1), nullptr);
    // Pages are counted from 0 here: of two pages, 1 is the last, and an index beyond it gives
    // null.
    EXPECT_EQ(list.getPageRec(2), nullptr);
    list.Initialise();
    EXPECT_EQ(list.Count(), 0);
}

TEST(PrintDialogTest, IsCentredAcrossAndAThirdDown)
{
    // Across (1366 - 400) / 2 = 483, down (768 - 300) / 3 = 156.
    EXPECT_EQ(TBRCommonDialog::CentredPosition(QSize(400, 300), QRect(0, 0, 1366, 768)), QPoint(483, 156));
}

class PrintDialogRunTest : public ::testing::Test {
protected:
    // Device takes its output path from Dir, so Dir must be declared first; it is also destroyed
    // last, after the device that writes into it.
    TScreenGuard Screen;
    QTemporaryDir Dir;
    TQtPrinterDevice Device{Dir.filePath(QStringLiteral("out.pdf"))};
};

TEST_F(PrintDialogRunTest, CancelledChangesNothing)
{
    TBRPrintDialog dialog(&Device);
    dialog.Options = poPageNums;
    dialog.MinPage = 1;
    dialog.MaxPage = 5;
    dialog.FromPage = 1;
    dialog.ToPage = 5;
    const bool confirmed = DriveModal([&] { return dialog.Execute(); }, {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
    EXPECT_FALSE(confirmed);
    // The test never sets PrintRange, so this is the value a new dialog starts with.
    EXPECT_EQ(dialog.PrintRange, TPrintRange::prAllPages);
    EXPECT_EQ(dialog.FromPage, 1);
    EXPECT_EQ(dialog.ToPage, 5);
}

TEST_F(PrintDialogRunTest, ConfirmedReturnsTheRangeAndTheDeviceSettings)
{
    TBRPrintDialog dialog(&Device);
    dialog.Options = poPageNums;
    dialog.MinPage = 1;
    dialog.MaxPage = 5;
    dialog.PrintRange = TPrintRange::prPageNums;
    dialog.FromPage = 2;
    dialog.ToPage = 3;
    // The copies go in through the dialog and must still be there after Execute, although the
    // other settings are then taken from the device.
    dialog.SetCopies(2);
    bool shown = false, closed = false;
    dialog.OnShow = [&] { shown = true; };
    dialog.OnClose = [&] { closed = true; };
    const bool confirmed = DriveModal([&] { return dialog.Execute(); }, {[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(shown && closed);
    EXPECT_EQ(dialog.PrintRange, TPrintRange::prPageNums);
    EXPECT_EQ(dialog.FromPage, 2);
    EXPECT_EQ(dialog.ToPage, 3);
    EXPECT_EQ(dialog.Copies(), 2);
    // The device was made with an output file, and the dialog reports that as printing to file.
    EXPECT_TRUE(dialog.PrintToFile);
    EXPECT_EQ(dialog.PaperSize, Device.GetDeviceMode()->PaperSize);
    EXPECT_EQ(dialog.Orientation, 1);
    EXPECT_FALSE(dialog.Duplex);
}

} // namespace
