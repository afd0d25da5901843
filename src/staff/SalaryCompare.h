#pragma once
// "暫定給比率": every cast's provisional pay over a range (the gross pay of the provisional model
// C tally, CalcCastSalariesC with tcProvisional) set against the sales credited to her by the
// cast ranking (TJoshiRank::Uriage): a row per cast of the register, by code, with at least one
// day of the range with both a clock-in and a clock-out, and the totals of the rows shown.
// Nothing is written.
//
//     TJoshiRankList rank;
//     geppou.CalcJoshiRank(from, to, rank, true, false, false);
//     const TSalaryCompare compare = CalcSalaryCompare(db, from, to, omitDaily, rank);
//     WriteCsv(csv, SalaryCompareTable(compare));

#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <QString>
#include <vector>

class TDatabase;
class TJoshiRankList;
class TReceiptText;

struct TSalaryCompareRow {
    int Code = 0;
    QString Name;
    bool Ranked = false;   // the cast is in the ranking (else her sales are 0)
    Currency Sales;        // her sales as the ranking computed them
    Currency Pay;          // the provisional gross pay
};

struct TSalaryCompare {
    std::vector<TSalaryCompareRow> Rows;
    Currency Sales, Pay;   // the sums of the rows
};

TSalaryCompare CalcSalaryCompare(TDatabase& db, const QDate& from, const QDate& to, bool fractionOmitDaily,
                                 const TJoshiRankList& rank);

// pay ÷ sales × 100 as "%5.1f%" (" 25.0%"), or "0.0%" for sales of 0.
QString SalaryRatioText(const Currency& pay, const Currency& sales);

// The rows and the totals as the grid and the file "暫定給比率.csv" show them: sales and pay cut
// to whole yen, the ratio of pay to sales. The file alone has the code ("" on the totals line),
// writes the ratio as SalaryRatioText of the pay against the whole yen of sales, and sums the
// lines' whole yen where the screen cuts the sums.
inline const QString SalaryCompareCsvName = QStringLiteral("暫定給比率.csv");
TReportTable SalaryCompareTable(const TSalaryCompare& compare);

// The receipt printout: the header, the store and the range centred, the column line, a line
// per row (the name cut to 20 bytes on 48 columns, else 14), the totals line, then paperCut.
QString SalaryCompareReceiptText(const TSalaryCompare& compare, const TReceiptText& text, const QString& store,
                                 const QDate& from, const QDate& to, const QString& paperCut);
