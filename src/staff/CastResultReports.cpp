#include "staff/CastResultReports.h"

#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastResultTable.h"
#include "staff/CastResults.h"
#include "staff/PayReport.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Both screens fill the screen, the box beside "CSV出力", the grid "StringGrid1" below.
TReportFrame CastResultFrame()
{
    TReportFrame frame = ScreenListFrame;
    frame.Setting = {600, 8, 420, 28};
    return frame;
}

TReportDefinition CastResultReport(TDatabase& db, bool daily, bool omitDaily, bool withoutB)
{
    // The sundry kinds and the casts, read on opening.
    auto setup = std::make_shared<TCastResultSetup>();
    return {
        .Name = daily ? u"DailyCompanionResultForm"_s : u"MonthlyCompanionResultForm"_s,
        .Caption = daily ? u"キャスト成績日報"_s : u"キャスト成績月報"_s,
        .Period = daily ? rpDay : rpRange,
        .Frame = CastResultFrame(),
        .Calc = [&db, setup, daily, withoutB](const TReportDates& d) -> std::optional<TReportTable> {
            CastResult::TResultDataList lines;
            CalcCastResults(db, d.From, d.To, *setup,
                            {.Daily = daily, .FractionOmitDaily = d.Ticked, .WithoutBNominate = withoutB}, lines);
            return CastResultTable(lines, setup->Sundries, daily);
        },
        .SetUp =
            [&db, setup, daily](TReportForm& form) {
                *setup = ReadCastResultSetup(db);
                TReportGrid* grid = form.DBGrid1;
                grid->setObjectName(u"StringGrid1"_s);
                grid->SetTable(CastResultTable({}, setup->Sundries, daily));
                // The day's columns as wide as their widest text: the code, the names, the clock
                // times and durations, every figure (a sundry item's name when it is wider).
                if (daily)
                    grid->SetColumnSamples({u"0000"_s, u"キャスト名　　"_s, u"キャスト名　　"_s, u"勤務時間"_s, u"勤務時間"_s,
                                            u"勤務時間"_s, u"勤務時間"_s, u"セット売上"_s});
                // The code and the names stay in view while the figures scroll.
                grid->SetFixedColumns(3);
            },
        .CsvFileName = [daily](const TReportDates& d) {
            return daily ? DailyCastResultCsvName(d.From) : MonthlyCastResultCsvName(d.From, d.To);
        },
        // Every tally has its totals line, which the file holds even without a cast.
        .Filled = [](const TReportTable& table) { return !table.Totals.empty(); },
        .SettingBox = TReportDefinition::TSettingBox{.Caption = daily ? u"時給計算集計の端数時間を切り捨てる"_s
                                                                 : u"時給計算集計の端数時間を日毎に切り捨てる"_s,
                                               .Read = [omitDaily] { return omitDaily; }},
    };
}

} // namespace

TReportDefinition MonthlyCompanionResultReport(TDatabase& db, bool omitDaily, bool withoutB)
{
    return CastResultReport(db, false, omitDaily, withoutB);
}

TReportDefinition DailyCompanionResultReport(TDatabase& db, bool omitDaily, bool withoutB)
{
    return CastResultReport(db, true, omitDaily, withoutB);
}
