#pragma once
// What the monthly sales summary makes of its rows besides the A4 list: the receipt-printer text
// ("売上総括月報": the title block, the store and the period centred, one head per group and a
// line per row; a name column of 20 bytes followed by six blanks on a 48-column printer) and
// the CSV file (a head line per group, the line "","","","" before every group but the first,
// an unused value as ""). Both read the rows of TSoukatuGeppou::MakeNewReport.
//
//     receipts.PrintReceipt(SoukatuGeppouReceiptText(rows, receipts.Text(), store, from, to) + cut, true);
//     TCsvWriter csv;
//     WriteSoukatuGeppouCsv(csv, rows);
//     csv.Save(dir + SoukatuGeppouCsvFileName(from, to));

#include "reports/daily/SoukatuNippou2.h"

#include <QDate>

class TCsvWriter;
class TReceiptText;

// The receipt text without the paper cut.
QString SoukatuGeppouReceiptText(const TSoukatuNippou2& rows, const TReceiptText& text, const QString& storeName,
                                 const QDate& from, const QDate& to);
void WriteSoukatuGeppouCsv(TCsvWriter& csv, const TSoukatuNippou2& rows);
// "売上総括月報(20250801-20250831).csv"
QString SoukatuGeppouCsvFileName(const QDate& from, const QDate& to);
