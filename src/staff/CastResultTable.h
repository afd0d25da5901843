#pragma once
// The cast results as the screens and the CSV files show them: one row per cast line (index 1
// up) and the totals line (index 0) beneath; the daily results add the clock columns "出勤" and
// "退勤" after the names. On the screen durations read "%d:%.2d", amounts "%.0n", points "%.2f",
// a missing clock time "--:--", and the totals line says "合計" under the real name; in the file
// amounts and points are plain decimals, a missing clock time is empty, the totals line says
// "合計" under the name and only the range results end with it.
//
//     StringGrid1->SetTable(CastResultTable(lines, setup.Sundries, false));
//     WriteCsv(csv, CastResultTable(lines, setup.Sundries, false));

#include "reports/ReportTable.h"
#include "staff/CastResultData.h"

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

using TSundryKinds = std::vector<std::pair<int, QString>>;

TReportTable CastResultTable(const CastResult::TResultDataList& lines, const TSundryKinds& sundries, bool daily);
// "キャスト成績月報(yyyymmdd-yyyymmdd).csv", "キャスト成績日報(yyyymmdd).csv"
QString MonthlyCastResultCsvName(const QDate& from, const QDate& to);
QString DailyCastResultCsvName(const QDate& day);
