#pragma once
// The two grids of the cast performance export B as the screen shows them (texts in their
// formats, the columns following the options) and the two files written from the same tables,
// their figures plain: "キャスト成績出力.csv" (the period last calculated, the title line, one
// line per cast) and "個別キャスト成績出力(<name>).csv" (the cast's head line, one line per day).
//
//     const TReportTable grid = WholeStoreGrid(exportB, options, true);
//     WriteCsv(csv, grid);

#include "reports/ReportTable.h"
#include "reports/cast/CompanionExportB.h"

#include <QStringList>
#include <vector>

namespace ExportB {

// The options that choose the columns.
struct TColumnOptions {
    bool WithSalesB = false;
    bool SumDiscount = false;
    bool DisplayShoji = false;
    bool DisplayHourlyWage = false;
};

// The columns alone without withRows (SetGridTitles), for the grid before a calculation. In
// the file the period line stands above the whole store's table, the code captioned "コード",
// and the cast's head line ("キャスト名", her name, "本名", her real name) above her table, the
// day as its date "m/d" and its weekday; the figures plain.
TReportTable WholeStoreGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows,
                            bool zeroDays = false);
TReportTable IndividualGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows);

// "個別キャスト成績出力(<name>).csv", the name made fit for a file name.
QString IndividualCsvName(const QString& castName);

} // namespace ExportB
