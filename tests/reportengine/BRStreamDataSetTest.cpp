// Rows fetched as the report walks them: the group footers and the closing summary still stand
// on the last record of their run, a run opens one walk (the engine's count does not start a
// second), the walk is let go once it is past its last row, and a second run walks again.
#include "ReportProbe.h"

#include "reportengine/BRGroup.h"
#include "reportengine/ReportRows.h"

#include <gtest/gtest.h>
#include <memory>

using Trace = std::vector<std::string>;
using enum TBRBandType;

namespace {

class BRStreamDataSetTest : public ::testing::Test {
protected:
    const std::vector<std::vector<QVariant>> Source{{1, QStringLiteral("a1")}, {1, QStringLiteral("a2")},
                                                    {2, QStringLiteral("b1")}};
    int Opened = 0;
    std::weak_ptr<size_t> Walk;   // the position of the walk last opened, while it is held
    TBRStreamDataSet Data{QStringLiteral("Sales"),
                          {{QStringLiteral("Month"), TBRFieldType::ftInteger}, {QStringLiteral("Name"), TBRFieldType::ftString}},
                          3, [this] {
                              ++Opened;
                              auto next = std::make_shared<size_t>(0);
                              Walk = next;
                              return [this, next](std::vector<QVariant>& row) {
                                  if (*next >= Source.size()) return false;
                                  row = Source[(*next)++];
                                  return true;
                              };
                          }};
    TProbeReport Report;

    void SetUp() override
    {
        Report.SetDataSet(&Data);
        TBRGroup& group = Report.CreateBandOf<TBRGroup>();
        group.SetName(QStringLiteral("MonthHead"));
        group.Size().SetNativeHeight(100);
        group.Expression = QStringLiteral("Month");
        Tagged(group);
        TBRBand& footer = Report.CreateBand(rbGroupFooter);
        footer.SetName(QStringLiteral("MonthFoot"));
        footer.Size().SetNativeHeight(100);
        Tagged(footer);
        group.SetFooterBand(&footer);
        TBRBand& detail = Report.CreateBand(rbDetail);
        detail.SetName(QStringLiteral("Detail"));
        detail.Size().SetNativeHeight(100);
        Tagged(detail);
        TBRBand& summary = Report.CreateBand(rbSummary);
        summary.SetName(QStringLiteral("Summary"));
        summary.Size().SetNativeHeight(100);
        Tagged(summary);
    }
    void Tagged(TBRCustomBand& band)
    {
        Report.Probe(band).Tag = [this] { return Data.FieldValue(1).toString().toStdString(); };
    }
};

} // namespace

TEST_F(BRStreamDataSetTest, FootersStandOnTheLastRecordAndTheWalkIsLetGo)
{
    const Trace expected{"MonthHead:a1", "Detail:a1", "Detail:a2", "MonthFoot:a2", "MonthHead:b1",
                         "Detail:b1",    "MonthFoot:b1", "Summary:b1"};
    EXPECT_EQ(Report.Run(), expected);
    EXPECT_EQ(Opened, 1) << "counting the rows starts no second walk";
    EXPECT_TRUE(Walk.expired()) << "a walk past its last row is not held (its statement goes back)";
    // Printing again (from the preview) walks the rows again.
    EXPECT_EQ(Report.Run(), expected);
    EXPECT_EQ(Opened, 2);
}
