// Groups: headers before the first record of each run, footers after its last (while the
// data still stands on it), inner groups restarted by outer ones, repeated headers.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRGroup.h"

#include <gtest/gtest.h>

using Trace = std::vector<std::string>;
using enum TBRBandType;

namespace {

class BRGroupTest : public ::testing::Test {
protected:
    TProbeReport Report;
    TMemoryDataSet Data{QStringLiteral("Sales"), {{QStringLiteral("Year"), TBRFieldType::ftInteger, 0},
                                                   {QStringLiteral("Month"), TBRFieldType::ftInteger, 0},
                                                   {QStringLiteral("Name"), TBRFieldType::ftString, 10}}};

    void SetUp() override { Report.SetDataSet(&Data); }

    // Every probe writes the record the data stands on: the name of its row.
    void Tagged(TBRCustomBand& Band)
    {
        TProbe& probe = Report.Probe(Band);
        probe.Tag = [this] { return Data.Rows[size_t(Data.Current)][2].toString().toStdString(); };
    }
    TBRGroup& Group(const QString& Name, const QString& Expression)
    {
        TBRGroup& group = Report.CreateBandOf<TBRGroup>();
        group.SetName(Name + QStringLiteral("Head"));
        group.Size().SetNativeHeight(100);
        group.Expression = Expression;
        Tagged(group);
        TBRBand& footer = Report.CreateBand(rbGroupFooter);
        footer.SetName(Name + QStringLiteral("Foot"));
        footer.Size().SetNativeHeight(100);
        Tagged(footer);
        group.SetFooterBand(&footer);
        return group;
    }
    void Detail(double Height = 100)
    {
        TBRBand& detail = Report.CreateBand(rbDetail);
        detail.SetName(QStringLiteral("Detail"));
        detail.Size().SetNativeHeight(Height);
        Tagged(detail);
    }
};

} // namespace

TEST_F(BRGroupTest, FooterPrintsWhileTheDataStandsOnTheRunsLastRecord)
{
    Data.Rows = {{2025, 1, QStringLiteral("a1")}, {2025, 1, QStringLiteral("a2")}, {2025, 2, QStringLiteral("b1")}};
    Group(QStringLiteral("Month"), QStringLiteral("Month"));
    Detail();
    EXPECT_EQ(Report.Run(), (Trace{"MonthHead:a1", "Detail:a1", "Detail:a2", "MonthFoot:a2", "MonthHead:b1", "Detail:b1",
                                   "MonthFoot:b1"}));
}

TEST_F(BRGroupTest, OuterChangeRestartsTheInnerGroupEvenWithTheSameValue)
{
    Data.Rows = {{2024, 12, QStringLiteral("x")}, {2025, 12, QStringLiteral("y")}};
    Group(QStringLiteral("Year"), QStringLiteral("Year"));
    Group(QStringLiteral("Month"), QStringLiteral("Month"));
    Detail();
    // Footers innermost first, headers outermost first.
    EXPECT_EQ(Report.Run(), (Trace{"YearHead:x", "MonthHead:x", "Detail:x", "MonthFoot:x", "YearFoot:x", "YearHead:y",
                                   "MonthHead:y", "Detail:y", "MonthFoot:y", "YearFoot:y"}));
}

TEST_F(BRGroupTest, EmptyDataPrintsNoGroupBands)
{
    Group(QStringLiteral("Month"), QStringLiteral("Month"));
    Detail();
    Report.SetPrintIfEmpty(false);
    EXPECT_EQ(Report.Run(), Trace{});
}

TEST_F(BRGroupTest, GroupReprintedOnANewPageIsNotPrintedTwiceWhenItChangesThere)
{
    // Details of 1300: two fit below the header (200 + 2600 = 2800 of the 2870 down to the
    // bottom margin), so the third record, where the group changes, starts page 2.
    Data.Rows = {{2025, 1, QStringLiteral("a1")}, {2025, 1, QStringLiteral("a2")}, {2025, 2, QStringLiteral("b1")}};
    TBRGroup& group = Report.CreateBandOf<TBRGroup>();
    group.SetName(QStringLiteral("MonthHead"));
    group.Size().SetNativeHeight(100);
    group.Expression = QStringLiteral("Month");
    group.ReprintOnNewPage = true;
    Report.Probe(group);
    TBRBand& detail = Report.CreateBand(rbDetail);
    detail.SetName(QStringLiteral("Detail"));
    detail.Size().SetNativeHeight(1300);
    Report.Probe(detail);
    EXPECT_EQ(Report.Run(), (Trace{"1:MonthHead@100,100", "1:Detail@100,200", "1:Detail@100,1500", "2:MonthHead@100,100",
                                   "2:Detail@100,200"}));
}
