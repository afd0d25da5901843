#pragma once
// The cast results as the screens and the CSV files show them: the captions, one row per cast
// line (index 1 up) and the totals line (index 0) beneath; the daily results add the clock
// columns "出勤" and "退勤" after the names. Durations read "%d:%.2d", amounts "%.0n", points
// "%.2f"; in the file amounts and points are plain decimals.
//
//     StringGrid1->SetTable(CastResultTable(lines, setup.Sundries, false));
//     WriteCastResultCsv(csv, lines, setup.Sundries, false);

#include "reports/ReportTable.h"
#include "staff/CastResultData.h"

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

class TCsvWriter;

using TSundryKinds = std::vector<std::pair<int, QString>>;

QStringList CastResultCaptions(const TSundryKinds& sundries, bool daily);
TReportTable CastResultTable(const CastResult::TResultDataList& lines, const TSundryKinds& sundries, bool daily);
// The captions, the cast lines and (range results only) the totals line "","合計","".
void WriteCastResultCsv(TCsvWriter& csv, const CastResult::TResultDataList& lines, const TSundryKinds& sundries,
                        bool daily);
// "キャスト成績月報(yyyymmdd-yyyymmdd).csv", "キャスト成績日報(yyyymmdd).csv"
QString MonthlyCastResultCsvName(const QDate& from, const QDate& to);
QString DailyCastResultCsvName(const QDate& day);
