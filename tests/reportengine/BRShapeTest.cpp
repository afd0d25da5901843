// Shapes, rules and pictures on a printed page: what each kind draws where, what reaches an
// export filter, and pictures that cannot be read.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRImage.h"
#include "reportengine/BRShape.h"
#include "reportengine/MetafilePlayer.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

using enum TBRBandType;

namespace {

// A report whose title band carries the controls under test, rendered at 96 dpi.
class TShapeReport : public TProbeReport {
public:
    TBRBand& Title = CreateBand(rbTitle);

    TShapeReport() { Title.Size().SetNativeHeight(600); }

    template <class T>
    T& Add(int LeftPx, int TopPx, int WidthPx, int HeightPx)
    {
        T& control = Title.AddPrintable<T>();
        control.Size().SetNativeLeft(LeftPx / BRScreenPixelsPerNative);
        control.Size().SetNativeTop(TopPx / BRScreenPixelsPerNative);
        control.Size().SetNativeWidth(WidthPx / BRScreenPixelsPerNative);
        control.Size().SetNativeHeight(HeightPx / BRScreenPixelsPerNative);
        return control;
    }

    QImage Render()
    {
        Prepare();
        const TMetafile page = *BRPrinter()->GetPage(1);
        return TMetafilePlayer::Render(page, page.Size());
    }
};

bool Dark(QRgb Pixel) { return qGray(Pixel) < 128; }

// The smallest rectangle holding every dark pixel.
QRect Ink(const QImage& Image)
{
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Dark(Image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The title band starts at the 10 mm margins: 100 native units, 38 pixels.
constexpr int Margin = 38;

void ExpectNear(const QRect& Actual, const QRect& Expected)
{
    EXPECT_NEAR(Actual.left(), Expected.left(), 1);
    EXPECT_NEAR(Actual.top(), Expected.top(), 1);
    EXPECT_NEAR(Actual.right(), Expected.right(), 1);
    EXPECT_NEAR(Actual.bottom(), Expected.bottom(), 1);
}

QByteArray Png(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

QImage Checker(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

TEST(BRShapeTest, AVerticalLineRunsThroughTheMiddleOverTheFullHeight)
{
    TShapeReport report;
    TBRShape& shape = report.Add<TBRShape>(100, 20, 3, 43);
    shape.Shape = TBRShapeType::brsVertLine;
    const QRect ink = Ink(report.Render());
    EXPECT_EQ(ink.width(), 1);
    EXPECT_NEAR(ink.left(), Margin + 101, 1);
    EXPECT_NEAR(ink.top(), Margin + 20, 1);
    EXPECT_NEAR(ink.height(), 43, 1);
}

TEST(BRShapeTest, AClearBrushDrawsOnlyTheOutline)
{
    TShapeReport report;
    TBRShape& clear = report.Add<TBRShape>(10, 10, 60, 40);
    clear.Brush = Qt::NoBrush;
    TBRShape& filled = report.Add<TBRShape>(110, 10, 60, 40);
    filled.Brush = QBrush(Qt::black);
    const QImage page = report.Render();
    EXPECT_TRUE(Dark(page.pixel(Margin + 10, Margin + 30)));    // left side
    EXPECT_FALSE(Dark(page.pixel(Margin + 40, Margin + 30)));   // inside the clear one
    EXPECT_TRUE(Dark(page.pixel(Margin + 140, Margin + 30)));   // inside the filled one
}

TEST(BRShapeTest, CornersOfRoundedBoxesFollowTheRoundFactor)
{
    TShapeReport report;
    TBRShape& square = report.Add<TBRShape>(10, 10, 80, 40);
    square.Shape = TBRShapeType::brsRoundRect;
    square.Brush = Qt::NoBrush;
    TBRShape& round = report.Add<TBRShape>(110, 10, 80, 40);
    round.Shape = TBRShapeType::brsRoundRect;
    round.Brush = Qt::NoBrush;
    round.RoundFactor = 0.25;   // a 20-pixel corner ellipse
    const QImage page = report.Render();
    EXPECT_TRUE(Dark(page.pixel(Margin + 10, Margin + 10)));
    EXPECT_FALSE(Dark(page.pixel(Margin + 110, Margin + 10)));
    EXPECT_TRUE(Dark(page.pixel(Margin + 150, Margin + 10)));   // the top edge away from the corner
}

struct TKindCase {
    const char* Name;
    TBRShapeType Kind;
    // Where ink is expected inside a 60 × 40 box at (10, 10), and where none is.
    QPoint Inked, Clean;
};

class BRShapeKindTest : public ::testing::TestWithParam<TKindCase> {};

TEST_P(BRShapeKindTest, DrawsItsLines)
{
    TShapeReport report;
    TBRShape& shape = report.Add<TBRShape>(10, 10, 60, 40);
    shape.Shape = GetParam().Kind;
    shape.Brush = Qt::NoBrush;
    const QImage page = report.Render();
    const QPoint origin(Margin + 10, Margin + 10);
    EXPECT_TRUE(Dark(page.pixel(origin + GetParam().Inked)));
    EXPECT_FALSE(Dark(page.pixel(origin + GetParam().Clean)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BRShapeKindTest, ::testing::Values(
    // A line pair along the top and bottom edges: nothing on the sides.
    TKindCase{"TopAndBottom", TBRShapeType::brsTopAndBottom, {30, 0}, {0, 20}},
    // The left and right edges: nothing along the top.
    TKindCase{"RightAndLeft", TBRShapeType::brsRightAndLeft, {0, 20}, {30, 0}},
    // A line across the middle row.
    TKindCase{"HorLine", TBRShapeType::brsHorLine, {30, 20}, {30, 0}},
    // From the top right to the bottom left: the top-left corner stays clean.
    TKindCase{"LeftDiagonal", TBRShapeType::brsLeftDiagonal, {59, 0}, {0, 0}},
    TKindCase{"RightDiagonal", TBRShapeType::brsRightDiagonal, {0, 0}, {59, 0}},
    // The ellipse touches the middle of each side, not the corners.
    TKindCase{"Circle", TBRShapeType::brsCircle, {0, 20}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BRShapeTest, APdfShapePrintsOnlyItsFirstSixKindsAndARuleItsMiddleLine)
{
    TShapeReport report;
    TBRPDFShape& rounded = report.Add<TBRPDFShape>(10, 10, 60, 40);
    rounded.ShapeType = TBRShapeType::brsRoundRect;
    EXPECT_TRUE(Ink(report.Render()).isEmpty());

    TShapeReport ruled;
    ruled.Add<TBRHRule>(10, 10, 100, 10);
    const QRect ink = Ink(ruled.Render());
    EXPECT_EQ(ink.height(), 1);
    EXPECT_NEAR(ink.top(), Margin + 15, 1);
}

TEST(BRShapeTest, ADisabledShapePrintsNothing)
{
    TShapeReport report;
    TBRShape& shape = report.Add<TBRShape>(10, 10, 60, 40);
    shape.Enabled = false;
    EXPECT_TRUE(Ink(report.Render()).isEmpty());
}

TEST(BRImageTest, APictureKeepsItsSizeClippedOrCentredUnlessStretched)
{
    TShapeReport report;
    TBRImage& natural = report.Add<TBRImage>(10, 10, 40, 40);
    natural.SetPicture(Checker(20, 10));
    TBRImage& centred = report.Add<TBRImage>(100, 10, 40, 40);
    centred.SetPicture(Checker(20, 10));
    centred.Center = true;
    TBRImage& clipped = report.Add<TBRImage>(200, 10, 10, 10);
    clipped.SetPicture(Checker(30, 30));
    const QImage page = report.Render();
    // Within a pixel: the bitmap's edges are smoothed on the way.
    ExpectNear(Ink(page.copy(Margin + 10, Margin + 10, 40, 40)), QRect(0, 0, 20, 10));
    ExpectNear(Ink(page.copy(Margin + 100, Margin + 10, 40, 40)), QRect(10, 15, 20, 10));
    ExpectNear(Ink(page.copy(Margin + 195, Margin + 5, 30, 30)), QRect(5, 5, 10, 10));
}

TEST(BRImageTest, AutoSizeTakesThePicturesPixelSize)
{
    TBRImage image;
    image.SetAutoSize(true);
    image.SetPicture(Checker(48, 24));
    EXPECT_EQ(image.PixelWidth(), 48);
    EXPECT_EQ(image.PixelHeight(), 24);
}

TEST(BRImageTest, ADamagedPictureIsLoggedAndPrintsEmpty)
{
    TReportLog log;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& text) {
        if (c.category && QByteArray(c.category) == "orvan.reportengine.image")
            TReportLog::Lines() << text;
    });
    TShapeReport report;
    TBRImage& image = report.Add<TBRImage>(10, 10, 40, 40);
    image.SetName(QStringLiteral("Logo"));
    QByteArray bytes = Png(Checker(20, 20));
    bytes.truncate(30);   // the header survives, the picture does not
    image.LoadPicture(bytes);
    EXPECT_TRUE(image.Picture().isNull());
    EXPECT_TRUE(Ink(report.Render()).isEmpty());
    qInstallMessageHandler(previous);
    ASSERT_EQ(TReportLog::Lines().size(), 1);
    EXPECT_TRUE(TReportLog::Lines()[0].contains(QStringLiteral("Logo")));
}

TEST(BRImageTest, DataPicturesDrawTheRecordsBlobAndOnlyTheFrameForOtherFields)
{
    TMemoryDataSet data(QStringLiteral("Cast"), {{QStringLiteral("Photo"), TBRFieldType::ftBlob, 0},
                                                 {QStringLiteral("Name"), TBRFieldType::ftString, 20}});
    data.Rows.push_back({Png(Checker(30, 30)), QStringLiteral("あかり")});
    TShapeReport report;
    TBRDBImage& photo = report.Add<TBRDBImage>(10, 10, 30, 30);
    photo.DataSet = &data;
    photo.DataField = QStringLiteral("Photo");
    photo.Frame.SetAll(false);
    TBRDBImage& name = report.Add<TBRDBImage>(100, 10, 30, 30);
    name.DataSet = &data;
    name.DataField = QStringLiteral("Name");
    const QImage page = report.Render();
    EXPECT_TRUE(Dark(page.pixel(Margin + 25, Margin + 25)));    // the picture
    EXPECT_TRUE(Dark(page.pixel(Margin + 100, Margin + 25)));   // the frame's left side
    EXPECT_FALSE(Dark(page.pixel(Margin + 115, Margin + 25)));  // no picture inside it
    double height = 0;
    photo.GetExpandedHeight(height);
    EXPECT_EQ(height, 30);
}

struct TFitCase {
    const char* Name;
    TFitMode Mode;
    QSize Picture;
    QRect Expected;
};

class BRGrDBImageFitTest : public ::testing::TestWithParam<TFitCase> {};

TEST_P(BRGrDBImageFitTest, FitsThePictureIntoTheControl)
{
    TShapeReport report;
    TBRGrDBImage& image = report.Add<TBRGrDBImage>(0, 0, 100, 50);
    image.Center = false;
    image.FitMode = GetParam().Mode;
    report.Prepare();   // the printer of the run converts the units
    image.PreparePrinting();
    EXPECT_EQ(image.FitRect(GetParam().Picture, QRect(0, 0, 100, 50), 0, 0), GetParam().Expected);
    image.UnPreparePrinting();
}

INSTANTIATE_TEST_SUITE_P(Modes, BRGrDBImageFitTest, ::testing::Values(
    // A square picture in a 100 × 50 box: inside, it becomes 50 × 50, centred across.
    TFitCase{"InsideSquare", TFitMode::fmInsideProp, {20, 20}, QRect(25, 0, 50, 50)},
    // A 4:1 picture: inside, 100 × 25, centred down.
    TFitCase{"InsideWide", TFitMode::fmInsideProp, {40, 10}, QRect(0, 12, 100, 25)},
    // Keeping the width of a square picture makes the box 100 high.
    TFitCase{"KeepWidth", TFitMode::fmKeepWidth, {20, 20}, QRect(0, 0, 100, 100)},
    // Keeping the height of a square picture makes it 50 wide.
    TFitCase{"KeepHeight", TFitMode::fmKeepHeight, {20, 20}, QRect(0, 0, 50, 50)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Export runs: shapes and pictures reach the filter; the rule only a PDF filter.
class TGraphicFilter : public TBRExportFilter {
public:
    using TBRExportFilter::TBRExportFilter;
    QString FilterName = QStringLiteral("Graphics");
    QString Name() const override { return FilterName; }
    void AcceptGraphic(double Xoff, double Yoff, QObject* GControl) override { Received << GControl->objectName(); }
    QStringList Received;
};

TEST(BRShapeTest, ExportRunsHandShapesAndPicturesToTheFilter)
{
    for (const QString& filterName : {QStringLiteral("Graphics"), QStringLiteral("PDF document")}) {
        TShapeReport report;
        report.Add<TBRShape>(10, 10, 20, 20).SetName(QStringLiteral("Box"));
        report.Add<TBRHRule>(10, 40, 20, 10).SetName(QStringLiteral("Rule"));
        TBRImage& image = report.Add<TBRImage>(50, 10, 20, 20);
        image.SetName(QStringLiteral("Logo"));
        TGraphicFilter filter(QString{});
        filter.FilterName = filterName;
        report.ExportToFilter(filter);
        // The band's background comes first; the rule goes to the PDF filter alone.
        const QStringList expected = filterName == QStringLiteral("PDF document")
            ? QStringList{QStringLiteral("Background"), QStringLiteral("Box"), QStringLiteral("Rule"), QStringLiteral("Logo")}
            : QStringList{QStringLiteral("Background"), QStringLiteral("Box"), QStringLiteral("Logo")};
        EXPECT_EQ(filter.Received, expected) << filterName.toStdString();
    }
}
