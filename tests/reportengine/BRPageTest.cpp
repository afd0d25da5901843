// Page setup and units: paper and orientation, margins, unit conversion, the frame's
// thickness on a device, realigning a printable on its band.
#include "ReportProbe.h"

#include <QPainter>
#include <gtest/gtest.h>

// A report built without further setup must already hold a usable page. Width, length and top
// margin read in the page's current unit, while the native margin reads in tenths of a millimetre,
// so the same 10 mm margin appears here as 10 and as 100.
TEST(BRPageTest, NewReportIsA4InMillimetresWithTenMillimetreMargins)
{
    TBandReport report;
    const TBRPage& page = report.Page();
    EXPECT_EQ(page.Units(), TBRUnit::MM);
    EXPECT_EQ(page.PaperSize(), TBRPaperSize::A4);
    EXPECT_DOUBLE_EQ(page.Width(), 210);
    EXPECT_DOUBLE_EQ(page.Length(), 297);
    EXPECT_DOUBLE_EQ(page.NativeLeftMargin(), 100);
    EXPECT_DOUBLE_EQ(page.TopMargin(), 10);
    EXPECT_EQ(report.PreviewWidth(), 500);   // 0 reads as 500
}

// Two reports get the same two settings in opposite order. Both must end with A4's sides swapped,
// so neither setter may assume that the other has already run.
TEST(BRPageTest, LandscapeA4IsTheSameWhicheverIsSetFirst)
{
    TBandReport a, b;
    a.Page().SetPaperSize(TBRPaperSize::A4);
    a.Page().SetOrientation(TPrinterOrientation::poLandscape);
    b.Page().SetOrientation(TPrinterOrientation::poLandscape);
    b.Page().SetPaperSize(TBRPaperSize::A4);
    for (TBandReport* r : {&a, &b}) {
        EXPECT_DOUBLE_EQ(r->Page().Width(), 297);
        EXPECT_DOUBLE_EQ(r->Page().Length(), 210);
    }
    // Orientation set on the page must also reach the report's printer settings.
    EXPECT_EQ(a.PrinterSettings().Orientation, TPrinterOrientation::poLandscape);
}

TEST(BRPageTest, NamedPaperKeepsItsSizeAndColumnsIgnoreNonsense)
{
    TBandReport report;
    report.Page().SetWidth(100);   // a named paper's size is the table's
    EXPECT_DOUBLE_EQ(report.Page().Width(), 210);
    // Switching to Custom is what makes the following width stick; the same call was ignored while
    // A4 was chosen.
    report.Page().SetPaperSize(TBRPaperSize::Custom);
    report.Page().SetWidth(100);
    EXPECT_DOUBLE_EQ(report.Page().Width(), 100);
    report.Page().SetColumns(2);
    // A column count of zero is dropped rather than clamped, so the earlier 2 survives.
    report.Page().SetColumns(0);
    EXPECT_EQ(report.Page().Columns(), 2);
}

TEST(BRPageTest, PixelsConvertAtNinetySixPerInch)
{
    TBandReport report;
    // Custom comes first because a named paper would ignore the width set below.
    report.Page().SetPaperSize(TBRPaperSize::Custom);
    report.SetUnits(TBRUnit::Pixels);
    // 794 pixels are about 2100.79 tenths of a millimetre. The tolerance of 1e-9 below means this
    // fraction has to survive the unit changes: a width rounded to 2101 would read as 210.1 mm and
    // fail.
    report.Page().SetWidth(794);
    report.SetUnits(TBRUnit::MM);
    EXPECT_NEAR(report.Page().Width(), 794 * 25.4 / 96, 1e-9);   // about 210 mm
    report.SetUnits(TBRUnit::Inches);
    EXPECT_NEAR(report.Page().Width(), 794 / 96.0, 1e-9);
    report.SetZoom(0);      // ignored
    report.SetZoom(301);    // ignored
    EXPECT_EQ(report.Zoom(), 100);
}

TEST(BRPageTest, FrameOfOnePointIsEightPixelsAtSixHundredDotsPerInch)
{
    // The argument of Thickness is device pixels per tenth of a millimetre. One point at 600 dots
    // per inch gives 8.33, rounded to 8; at 96 it gives 1.33, rounded to 1.
    TBRFrame frame;
    EXPECT_EQ(frame.Thickness(600 / 254.0), 8);   // round(600/254 / 72 * 254)
    EXPECT_EQ(frame.Thickness(96 / 254.0), 1);
    frame.Width = -1;
    // A negative width still yields one pixel, not zero or a negative thickness.
    EXPECT_EQ(frame.Thickness(600 / 254.0), 1);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    frame.Width = 1;
    frame.DrawTop = frame.DrawLeft = true;
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        frame.DrawFrame(painter, QRect(10, 10, 20, 20), 600 / 254.0, 600 / 254.0);
    }
    // The frame starts at row 10, so its top side fills rows 10 to 17. Column 20 lies clear of the
    // left side, which would otherwise darken row 18 too.
    EXPECT_EQ(image.pixelColor(20, 17), QColor(Qt::black));   // the top side, 8 pixels deep
    EXPECT_EQ(image.pixelColor(20, 18), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(29, 29), QColor(Qt::white));   // no right or bottom side
}

// Widths and the expected left edge are in screen pixels, with the edge measured from the band's
// own left side.
struct TRealignCase {
    const char* Name;
    TAlignment Alignment;
    int BandWidth;
    int ControlWidth;
    int Left;
};

class BRRealignTest : public ::testing::TestWithParam<TRealignCase> {};

TEST_P(BRRealignTest, ControlAlignedToItsBand)
{
    const TRealignCase& c = GetParam();
    TProbeReport report;
    TBRBand& band = report.CreateBand(TBRBandType::rbDetail);
    // The band takes its width in native units, so the pixel width of the case is divided by the
    // pixels per native unit.
    band.Size().SetNativeWidth(c.BandWidth / BRScreenPixelsPerNative);
    TProbe& probe = report.Probe(band);
    probe.SetPixelWidth(c.ControlWidth);
    probe.SetAlignment(c.Alignment);
    probe.SetAlignToBand(true);
    EXPECT_EQ(probe.PixelLeft(), c.Left);
}

// Centring truncates toward zero: (101 - 50) / 2 = 25, (45 - 50) / 2 = -2.
INSTANTIATE_TEST_SUITE_P(Cases, BRRealignTest, ::testing::Values(
    TRealignCase{"Left", TAlignment::taLeftJustify, 101, 50, 0},
    TRealignCase{"Right", TAlignment::taRightJustify, 101, 50, 51},
    TRealignCase{"Centre", TAlignment::taCenter, 101, 50, 25},
    TRealignCase{"CentreWider", TAlignment::taCenter, 45, 50, -2}),
    [](const auto& Info) { return std::string(Info.param.Name); });
