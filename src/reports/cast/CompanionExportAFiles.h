#pragma once
// The grid of the cast performance export A as the screen shows it (the order-back columns of
// every target item by the kinds it shows) and "キャスト成績出力.csv" from the same table: the
// period line, then the table with the cast's code before her name, one line per cast with
// working time, in plain numbers.
//
//     grid->SetTable(ExportA::Grid(exportA, true, zeroTime));
//     ExportA::WriteCsv(csv, exportA);

#include "reports/ReportTable.h"
#include "reports/cast/CompanionExportA.h"

#include <QStringList>

class TCsvWriter;

namespace ExportA {

// The columns in their order: the five fixed ones, the target items' kinds, the corrections, the
// deduction kinds, "日払い" and "メールアドレス"; withRows, one row per cast with working time
// (every cast with zeroTime).
TReportTable Grid(const TCompanionExportA& exportA, bool withRows, bool zeroTime = false);
// The file of the period last calculated: the casts with working time, whatever the grid shows.
void WriteCsv(TCsvWriter& csv, const TCompanionExportA& exportA);

} // namespace ExportA
