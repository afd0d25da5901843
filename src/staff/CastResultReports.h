#pragma once

struct TReportDefinition;
// The cast results screens, reports run by TReportForm: "キャスト成績月報"
// (MonthlyCompanionResultReport, a range of dates, monthly menu) and "キャスト成績日報"
// (DailyCompanionResultReport, one business day, daily menu). "集計" tallies (CalcCastResults)
// with the check box's rounding of working time (ticked from the shared setting on opening,
// never stored back) and this terminal's option WithoutBNominate; "CSV出力" writes what was
// tallied, named after its dates (the captions and the totals line even of a day nobody
// worked).


class TDatabase;

// omitDaily: the shared setting "時給計算集計の端数時間を日毎に切り捨てる"; withoutB: this
// terminal's option.
TReportDefinition MonthlyCompanionResultReport(TDatabase& db, bool omitDaily, bool withoutB);
TReportDefinition DailyCompanionResultReport(TDatabase& db, bool omitDaily, bool withoutB);
