#pragma once
// The two grids of the cast performance export B as the screen shows them (texts in their
// formats, the columns following the options) and the two files written from them:
// "キャスト成績出力.csv" (the period last calculated, the title line, one line per cast) and
// "個別キャスト成績出力(<name>).csv" (one cast, one line per day).
//
//     const TExportGrid grid = WholeStoreGrid(exportB, options);
//     WriteWholeStoreCsv(csv, grid, exportB.StartDate(), exportB.EndDate());

#include "reports/ReportTable.h"
#include "reports/cast/CompanionExportB.h"

#include <QStringList>
#include <vector>

class TCsvWriter;

namespace ExportB {

// The options that choose the columns.
struct TColumnOptions {
    bool WithSalesB = false;
    bool SumDiscount = false;
    bool DisplayShoji = false;
    bool DisplayHourlyWage = false;
};

struct TExportGrid {
    QStringList Titles;
    std::vector<QStringList> Rows;
    // The grid's table: every cell as text, aligned as the screen draws it.
    TReportTable Table(bool wholeStore) const;
};

// The titles alone (SetGridTitles), for the grid before a calculation.
TExportGrid WholeStoreGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows,
                           bool zeroDays = false);
TExportGrid IndividualGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows);

// "個別キャスト成績出力(<name>).csv", the name made fit for a file name.
QString IndividualCsvName(const QString& castName);
// The period line, the title line and one line per grid row; grid texts lose their commas.
void WriteWholeStoreCsv(TCsvWriter& csv, const TExportGrid& grid, const QDate& from, const QDate& to);
// The cast's head line, the title line and one line per day of the grid.
void WriteIndividualCsv(TCsvWriter& csv, const TExportGrid& grid, const TCompanionData& cast,
                        const TCompanionDateList& days);

} // namespace ExportB
