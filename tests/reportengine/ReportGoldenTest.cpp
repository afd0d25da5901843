// Whole pages compared with reviewed images kept under golden/: a ruled list with a group and
// its totals, a two-column list, and a page of shapes and a picture. A small share of pixels
// may differ (anti-aliased edges of text and lines). ORVAN_UPDATE_GOLDEN=1 writes the images
// anew for review.
#include "SampleReports.h"

#include "platform/Clock.h"
#include "reportengine/PageTextSearch.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Pixels whose colour differs by more than this in a channel count as different.
constexpr int ChannelTolerance = 64;
// At most this share of the page may differ.
constexpr double PixelShare = 0.002;

void ExpectGolden(const QImage& Page, const QString& Name)
{
    const QString path = QStringLiteral(ORVAN_GOLDEN_DIR "/") + Name + QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("ORVAN_UPDATE_GOLDEN"))
        Page.save(path);
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "no reviewed image " << path.toStdString();
    const QImage page = Page.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), golden.size());
    qint64 differing = 0;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > ChannelTolerance || std::abs(qGreen(a[x]) - qGreen(b[x])) > ChannelTolerance
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > ChannelTolerance)
                ++differing;
    }
    const qint64 allowed = qint64(PixelShare * page.width() * page.height());
    if (differing > allowed)
        Page.save(QDir::temp().filePath(Name + QStringLiteral("-actual.png")));
    EXPECT_LE(differing, allowed) << Name.toStdString() << ": the page written beside the test as " << Name.toStdString()
                                  << "-actual.png differs from the reviewed one";
}

class ReportGoldenTest : public ::testing::Test {
protected:
    TPinnedClock Clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30))};
};

TEST_F(ReportGoldenTest, RuledListWithAGroup)
{
    TRuledGroupList report;
    report.Prepare();
    ASSERT_EQ(report.BRPrinter()->PageCount(), 1);
    ExpectGolden(report.PageImage(), QStringLiteral("ruled-group-list"));
    // The subtotals are per category, the total over all: 9,600 + 8,000 + 30,000 = 47,600.
    const TMetafile page = *report.BRPrinter()->GetPage(1);
    const TBRPageTextSearch search;
    for (const char* total : {"47,600", "10,500", "35,000", "93,100"})
        EXPECT_TRUE(search.Contains(QString::fromLatin1(total), page, true)) << total;
}

TEST_F(ReportGoldenTest, TwoColumnList)
{
    TTwoColumnList report;
    report.Prepare();
    ExpectGolden(report.PageImage(), QStringLiteral("two-column-list"));
}

TEST_F(ReportGoldenTest, ShapesAndAPicture)
{
    TShapesAndPicture report;
    report.Prepare();
    ExpectGolden(report.PageImage(), QStringLiteral("shapes-and-picture"));
}

} // namespace
