// Label sheets started at a chosen position, child bands printed by an expression, the row
// spacer, bands that move their controls with their height, and properties looked up by name.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRPBandReport.h"
#include "reportengine/BRPChildBand.h"
#include "reportengine/PublishedProp.h"

#include <gtest/gtest.h>

using TTrace = std::vector<std::string>;
using enum TBRBandType;

namespace {

// Two columns of ten 277-unit labels between the 10 mm margins of an A4 page (2770 units).
class TLabelReport : public TBRPBandReport {
public:
    std::vector<std::string> Trace;
    TTestPrinterDevice Device;
    TMemoryDataSet Data = NumberedRows(40);

    TLabelReport()
    {
        SetPrinterDevice(&Device);
        SetShowProgress(false);
        Page().SetPaperSize(TBRPaperSize::A4);
        Page().SetColumns(2);
        SetDataSet(&Data);
        TBRBand& label = CreateBand(rbDetail);
        label.SetName(QStringLiteral("DetailBand"));
        label.Size().SetNativeHeight(277);
        TProbe& probe = label.AddPrintable<TProbe>();
        probe.Trace = &Trace;
    }
    TTrace Run(int FirstLabel)
    {
        LabelSettings.FirstLabel = FirstLabel;
        Trace.clear();
        TBRPBandReport::Prepare();
        DoneReportPrint();
        return Trace;
    }
};

struct TLabelCase {
    const char* Name;
    int FirstLabel;
    // Where the first label lands: the position of that label on a sheet started at 1.
    size_t Position;
};

class LabelSheetTest : public ::testing::TestWithParam<TLabelCase> {};

TEST_P(LabelSheetTest, PrintingStartsAtTheChosenPosition)
{
    TLabelReport report;
    const TTrace full = report.Run(1);
    const TTrace started = report.Run(GetParam().FirstLabel);
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), full[GetParam().Position - 1]);
    // The skip bands are gone after the run.
    EXPECT_EQ(report.OwnedBands().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelSheetTest, ::testing::Values(
    TLabelCase{"First", 1, 1},
    // Three positions skipped within the first column.
    TLabelCase{"Fourth", 4, 4},
    // Twelve skipped: the first column whole, then two rows of the second.
    TLabelCase{"ThirteenthSkipsAColumn", 13, 13},
    // Twenty-five skipped: only one column is skipped whole, then five rows: the sixth row of
    // the second column, which is label 16 of a full sheet.
    TLabelCase{"TwentySixthSkipsOneColumnOnly", 26, 16}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LabelSheetTest, PrepareAutomaticallyCountsThePages)
{
    TLabelReport report;
    report.PrepareAutomatically = true;
    report.LabelSettings.FirstLabel = 1;
    ASSERT_TRUE(report.PrepareReportPrint());
    EXPECT_EQ(report.TotalPageCount, 2);   // 40 labels, 20 a page
    report.DoneReportPrint();
    EXPECT_EQ(report.TotalPageCount, 0);
}

// A child band printed by its expression, counting its prints on each page.
class TChildReport : public TProbeReport {
public:
    TMemoryDataSet Data = NumberedRows(3);
    TBRPChildBand& Child = CreateBandOf<TBRPChildBand>();

    TChildReport()
    {
        SetDataSet(&Data);
        TBRBand& detail = Band(rbDetail, 100, QStringLiteral("Detail"));
        Child.SetName(QStringLiteral("Note"));
        Child.SetParentBand(&detail);
        Child.Size().SetNativeHeight(50);
        Probe(Child);
    }
    int NotePrints()
    {
        const TTrace trace = Run();
        return int(std::count_if(trace.begin(), trace.end(), [](const std::string& s) { return s.find(":Note@") != std::string::npos; }));
    }
};

struct TExpressionCase {
    const char* Name;
    const char* Expression;
    int Prints;
};

class ChildBandExpressionTest : public ::testing::TestWithParam<TExpressionCase> {};

TEST_P(ChildBandExpressionTest, PrintsWhileTheExpressionHolds)
{
    TChildReport report;
    report.Child.Expression = QString::fromLatin1(GetParam().Expression);
    EXPECT_EQ(report.NotePrints(), GetParam().Prints);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildBandExpressionTest, ::testing::Values(
    TExpressionCase{"Empty", "", 3},
    // Records 2 and 3.
    TExpressionCase{"Comparison", "Data.No > 1", 2},
    TExpressionCase{"False", "1 = 2", 0},
    // A value that is no Boolean counts as true.
    TExpressionCase{"Number", "42", 3},
    TExpressionCase{"String", "'yes'", 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChildBandTest, CountsItsPrintsAndCallsTheFormsHandlerOnlyWhenItPrints)
{
    TChildReport report;
    report.Child.Expression = QStringLiteral("Data.No <> 2");
    std::vector<int> seen;
    report.Child.SetBeforePrint([&](TBRCustomBand& Sender, bool& PrintBand) {
        seen.push_back(static_cast<TBRPChildBand&>(Sender).PagePrints());
    });
    report.Run();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ChildBandTest, TheRowSpacerIsLeftOutAfterTheLastRowOfAColumn)
{
    TLabelReport report;
    TBRCustomBand& label = *report.OwnedBands().front();
    label.Size().SetNativeHeight(252);   // (2770 + 25) / (252 + 25) = 10 rows
    TBRPChildBand& spacer = report.CreateBandOf<TBRPChildBand>();
    spacer.SetName(QStringLiteral("RowSpace"));
    spacer.SetParentBand(&label);
    spacer.Size().SetNativeHeight(25);
    TProbe& probe = spacer.AddPrintable<TProbe>();
    probe.Trace = &report.Trace;
    report.Data.Rows.resize(10);
    const TTrace trace = report.Run(1);
    const auto spacers = std::count_if(trace.begin(), trace.end(), [](const std::string& s) { return s.find("RowSpace") != std::string::npos; });
    EXPECT_EQ(spacers, 9);
}

TEST(ChildBandTest, ResizingMovesBottomFixedAndStretchesBandHighControls)
{
    TProbeReport report;
    TBRPChildBand& band = report.CreateBandOf<TBRPChildBand>();
    band.SetHeightPixels(40);
    TProbe& fixed = band.AddPrintable<TProbe>();
    fixed.setProperty("FixBottomPosition", true);
    fixed.Size().SetNativeTop(30 / BRScreenPixelsPerNative);
    TProbe& nearTop = band.AddPrintable<TProbe>();
    nearTop.setProperty("FixBottomPosition", true);
    nearTop.Size().SetNativeTop(3 / BRScreenPixelsPerNative);
    TProbe& tall = band.AddPrintable<TProbe>();
    tall.setProperty("StretchHeightWithBand", true);
    tall.Size().SetNativeHeight(38 / BRScreenPixelsPerNative);
    TProbe& plain = band.AddPrintable<TProbe>();
    plain.Size().SetNativeTop(30 / BRScreenPixelsPerNative);
    band.SetHeightPixels(35);
    EXPECT_EQ(fixed.PixelTop(), 25);
    EXPECT_EQ(nearTop.PixelTop(), 0);   // never above the band
    EXPECT_EQ(tall.PixelHeight(), 33);
    EXPECT_EQ(plain.PixelTop(), 30);
}

TEST(PublishedPropTest, LooksUpPropertiesByName)
{
    QObject control;
    control.setObjectName(QStringLiteral("Total"));
    control.setProperty("FixBottomPosition", true);
    control.setProperty("Counted", 1);
    control.setProperty("Other", 2);
    EXPECT_TRUE(HasPublishedProp(&control, QStringLiteral("objectName")));
    EXPECT_TRUE(HasPublishedProp(&control, QStringLiteral("FixBottomPosition")));
    EXPECT_FALSE(HasPublishedProp(&control, QStringLiteral("Missing")));
    EXPECT_TRUE(BoolPublishedProp(&control, QStringLiteral("FixBottomPosition")));
    EXPECT_TRUE(BoolPublishedProp(&control, QStringLiteral("Counted")));
    EXPECT_FALSE(BoolPublishedProp(&control, QStringLiteral("Other")));
    EXPECT_FALSE(BoolPublishedProp(&control, QStringLiteral("Missing")));
    EXPECT_EQ(StrPublishedProp(&control, QStringLiteral("objectName")), QStringLiteral("Total"));
    EXPECT_EQ(StrPublishedProp(&control, QStringLiteral("Counted")), QString());
}

} // namespace
