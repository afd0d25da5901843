#pragma once
// "日別経費出金月報": the cash book's payouts of at most 31 business days, one row per business
// day and one column per payout kind: the kinds with a code of their own (below 99, 0 left out)
// in code order, then the catch-all column titled with kind 0's name (kind 0, no kind and the
// kinds without a column of their own), then "合計"; the last row holds the column totals.
// The page shows ten columns at a time, the next ten on the next page.
//
//     if (KeihiRangeTooLong(from, to)) { WarningMessage(KeihiRangeWarning); return; }
//     const THibetsuKeihi keihi = CalcKeihi(db, TReportPeriod(from, to, SystemPreset.UpdateTime));
//     WriteCsv(csv, KeihiTable(keihi));

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QStringList>
#include <vector>

class TDatabase;
struct TReportDefinition;

inline const QString KeihiRangeWarning = QStringLiteral("31日分を超える印刷はできません");
constexpr int KeihiMaxDays = 31;
constexpr int KeihiColumnsPerPage = 10;

struct THibetsuKeihi {
    std::vector<QDate> Dates;                    // the business days, From first
    QStringList Titles;                          // the columns
    std::vector<int> Tags;                       // each column's kind; 0 the catch-all, -1 "合計"
    int SonotaIx = 0;                            // the catch-all column
    std::vector<std::vector<Currency>> Kingaku;  // a row per date, then the totals row

    const std::vector<Currency>& Totals() const { return Kingaku.back(); }
};

// 31 whole days or more between the dates, either way round.
bool KeihiRangeTooLong(const QDate& from, const QDate& to);
THibetsuKeihi CalcKeihi(TDatabase& db, const TReportPeriod& period);

// The days and the total row as the page and the file show them: whole yen on the page, exact
// in the file.
TReportTable KeihiTable(const THibetsuKeihi& keihi);
// The table's days and total row for columns first to first + 9 (blank past the last column).
TReportTable KeihiPage(const THibetsuKeihi& keihi, int first);
// "日別経費出金月報(<from>-<to>).csv" with the dates in "%d年%d月%d日".
QString KeihiCsvName(const QDate& from, const QDate& to);

// "日別経費出金月報": each of "印刷" and "CSV出力" calculates the dates shown (more than 31 days
// refused with a warning) and shows the pages or writes the file.
TReportDefinition HibetsuKeihiGeppouReport(TDatabase& db);
