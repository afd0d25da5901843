// The files of the two cast pay screens and the texts of their cells, on the two nights of the
// salary scene.

#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryA.h"
#include "staff/CompanionSalaryC.h"

#include "app/SystemPreset.h"
#include "payroll/CastSalary.h"
#include "payroll/SalaryScene.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportTable.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryScene;

using CastSalaryCsvTest = SalaryScene::TSalarySceneTest;

// The CSV files of both screens: a line per day after the captions (and the totals line of the
// period report), times quoted, amounts plain.
TEST_F(CastSalaryCsvTest, CsvFiles)
{
    TCsvWriter tally;
    WriteCsv(tally, CompanionSalaryTableA(CalcCastSalary(Db(), Hanako, D, D.addDays(1), false)));
    ExpectGoldenFile(FromShiftJis(tally.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/cast_salary.csv"));
    EXPECT_EQ(CastSalaryCsvName(u"花子"_s), u"個別キャスト給与集計(花子).csv"_s);

    TCsvWriter period;
    WriteCsv(period, CompanionSalaryTableC(CalcCastSalariesC(Db(), Hanako, D, D.addDays(1), false).at(Hanako)));
    ExpectGoldenFile(FromShiftJis(period.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/period_salary.csv"));
    EXPECT_EQ(PeriodSalaryCsvName(u"花子"_s), u"個別給与期間集計(花子).csv"_s);
}

TEST(CastSalaryTextTest, DurationsAndClockTimes)
{
    const std::pair<int, const char*> durations[] = {{0, "0:00"}, {370, "6:10"}, {-90, "-1:30"}, {31 * 8 * 60, "248:00"}};
    for (const auto& [minutes, text] : durations) EXPECT_EQ(DurationText(minutes), QString::fromUtf8(text)) << minutes;
    EXPECT_EQ(ClockText(QTime(2, 5)), u"02:05"_s);
    EXPECT_EQ(ClockText(QTime()), u"--:--"_s);
}

} // namespace
