#pragma once
// The two small text reports of the monthly menu, shown in a memo and printed on the receipt
// printer (widths in Shift-JIS bytes, W the printer's 42 or 48 columns, six blanks after the
// first column on a 48-column printer):
//
//  - "売上実績集計": the caption and value lines of TGeppouDataModule::CalcJisseki, each
//    "%-20.20s" + pad + "%22s", a separator of W "-" for a line without caption; also as a
//    table of caption and value for the CSV file (separators left out, no captions row);
//  - "案内所売上集計": per referral desk its settled receipts of the range with guests,
//    referral items and amount, then its total and its average per receipt; the screen text
//    is 42 wide whatever the printer.
//
//     const QString memo = JissekiText(captions, values, 42);
//     sinks.QueueReceipt(GuideReportReceipt(rows, sinks.ReceiptText(), sinks.StoreName, from, to));

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QStringList>
#include <vector>

class TDatabase;
class TGeppouDataModule;
class TReceiptText;
struct TReportDefinition;

// The lines for the memo (line feeds between them).
QString JissekiText(const QStringList& captions, const QStringList& values, int width);
// The printout without the paper cut.
QString JissekiReceipt(const QStringList& captions, const QStringList& values, const TReceiptText& text,
                       const QString& storeName);
// The lines with a caption as rows of caption and value (WriteCsv writes them without a
// captions row).
TReportTable JissekiTable(const QStringList& captions, const QStringList& values);

struct TGuideReceipt {
    int GuideNo = 0;
    QString GuideName;
    qint64 ReceiptNo = 0;
    int Person = 0;
    Currency Uriage;   // the receipt's charges
    Currency Count;    // its order lines of referral items
};

// The receipts settled in the period that a desk of the desk register brought, by desk and
// receipt number.
std::vector<TGuideReceipt> ReadGuideReport(TDatabase& db, const TReportPeriod& period);
// The screen text (42 wide, line feeds between lines).
QString GuideReportText(const std::vector<TGuideReceipt>& rows);
// The printout without the paper cut: the header with the store and the period, the desks.
QString GuideReportReceipt(const std::vector<TGuideReceipt>& rows, const TReceiptText& text, const QString& storeName,
                           const QDate& from, const QDate& to);

// The memo reports of a range: their buttons in a row under the two date rows, the memo below
// filled by a line of the receipt printer's width. Each press reads the dates shown and warns
// of dates the fields do not make; "印刷" is on only where this terminal's receipts print.
//
// "売上実績集計": "表示" shows the summary at the printer's width, "印刷" prints it without the
// journal copy, "CSV出力" writes its captions and values.
TReportDefinition JissekiShuukeiReport(TGeppouDataModule& geppou);
// "案内所売上集計": "表示" shows the desks (42 wide), "印刷" prints them with the journal copy.
TReportDefinition GuideReport(TDatabase& db);
