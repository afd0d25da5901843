#pragma once
// The grid of the cast performance export A as the screen shows it (the order-back columns of
// every target item by the kinds it shows) and "キャスト成績出力.csv" from the same table: the
// period line, then the table with the cast's code before her name, in plain numbers. The file
// of the period last calculated has one line per cast with working time, whatever the grid
// shows.
//
//     grid->SetTable(ExportA::Grid(exportA, true, zeroTime));
//     WriteCsv(csv, ExportA::Grid(exportA, true));

#include "reports/ReportTable.h"
#include "reports/cast/CompanionExportA.h"

#include <QStringList>

namespace ExportA {

// The columns in their order: the five fixed ones, the target items' kinds, the corrections, the
// deduction kinds, "日払い" and "メールアドレス"; withRows, one row per cast with working time
// (every cast with zeroTime); the period line above the file's captions.
TReportTable Grid(const TCompanionExportA& exportA, bool withRows, bool zeroTime = false);

} // namespace ExportA
