#pragma once
// The rows of the summary sales report ("売上総括日報", new layout) and what is made of them:
// the receipt text, the mail text and the CSV file. A row is one printed line of the report,
// held in memory (no work table): its group (section 1 to 19), its label and up to four
// values; an empty optional is an empty cell. Money, counts and rates are Currency (four
// decimals); the times of group 14 (working time, clock-in, clock-out) and the row
// "平均利用時間" are minutes. The monthly summary report shares the row and the layout.
//
//     const TSoukatuNippou2 rows = TSoukatuNippouDataModule(db, omitDaily).MakeNewReport(day);
//     receipts.PrintReceipt(SoukatuReceiptText(rows, receipts.Text(), store, day) + cut, false);
//     QString mail = SoukatuMailText(rows, receipts.CharCount());

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TCsvWriter;
class TReceiptText;

struct TSoukatuNippou2Row {
    int GroupID = 0;
    QString ItemName;
    std::optional<qint64> Quantity;
    std::optional<Currency> Amount, TotalAmount, Average;

    bool operator==(const TSoukatuNippou2Row&) const = default;
};
using TSoukatuNippou2 = std::vector<TSoukatuNippou2Row>;

// The group names of the sections with a heading ("売上関連" … "クレジット利用合計"); empty
// for the groups without one (7, 9, 10).
QString SoukatuGroupName(int group);

// The receipt printout: the header with the title, the store centred, the date in full width
// centred, then the rows (a name column of 20 bytes followed by six blanks on a 48-column
// printer). No paper cut.
QString SoukatuReceiptText(const TSoukatuNippou2& rows, const TReceiptText& text, const QString& storeName,
                           const QDate& day);
// The body of the report mail: the rows as on the receipt, without header, store or date,
// lines ended by CR LF.
QString SoukatuMailText(const TSoukatuNippou2& rows, int charCount);
// The CSV file: per group its header row, an empty row before every group but the first.
void WriteSoukatuCsv(TCsvWriter& csv, const TSoukatuNippou2& rows);
// "売上総括日報(2025-08-01).csv"
QString SoukatuCsvFileName(const QDate& day);
