#pragma once
// The receipt lists of the back office:
//
//  - "削除伝票一覧": the audit records of visit cancellations (1001), settlement cancellations
//    (1002) and sales-record deletions (2009) of a range, with the receipt number and amount
//    read from the record's memo and the receipt-journal text printed within a second of it;
//  - "レシート表示": a journal text with the receipt printer's control sequences taken out;
//  - "領収証発行履歴": the formal receipts issued in a range, and their CSV file.
//
//     const auto rows = ReadDeleteReceipts(db, period);
//     if (rows[i].ReceiptEnable()) viewer.Execute(*rows[i].PrintData);

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <optional>
#include <vector>
#include <functional>

class QWidget;
class TDatabase;
struct TReportDefinition;

struct TDeleteReceipt {
    QDateTime DateTime;
    QString Memo;
    QString Name;                       // the audit code's name
    int Code = 0;
    std::optional<QString> PrintData;   // the journal text, while the journal keeps it
    qint64 ReceiptNo = 0;               // from the memo's "伝票番号:" item (0 when none)
    Currency Amount;                    // from the memo's "金額:" item (0 when none)
    QString Bikou;                      // the memo of a visit cancellation

    bool ReceiptEnable() const { return PrintData.has_value(); }
};

// Fills ReceiptNo, Amount and Bikou from Memo and Code.
void ReadDeleteReceiptMemo(TDeleteReceipt& row);
std::vector<TDeleteReceipt> ReadDeleteReceipts(TDatabase& db, const TReportPeriod& period);
// "処理日時", "処理", "伝票番号", "取消会計金額", "備考" (number and amount empty for 1001).
TReportTable DeleteReceiptTable(const std::vector<TDeleteReceipt>& rows);
// "＊表示できるレシートは過去<n>ヶ月です".
QString ReceiptRetentionNote(int months);

// A journal text as plain lines: the drawer kick, every size and underline code, the cut,
// bold, the logo marker and CAN removed.
QString ReceiptDisplayText(const QString& printData);

struct TReceiptIssue {
    qint64 SerialNo = 0;
    QDateTime PrintDateTime;
    qint64 ReceiptNo = 0;
    Currency TotalAmount, ReceiptAmount;
    int Tanto = 0;
};

std::vector<TReceiptIssue> ReadReceiptIssues(TDatabase& db, const TReportPeriod& period);
// The grid's and the file's columns; the file writes the moment to the second, the numbers
// plain and the amounts rounded to the yen.
TReportTable ReceiptIssueTable(const std::vector<TReceiptIssue>& rows);
// "領収証発行履歴(yyyymmdd～yyyymmdd).csv".
QString ReceiptIssueCsvName(const QDate& from, const QDate& to);

// What shows a deleted receipt's journal text for a screen: ShowReceiptText in the program.
using TReceiptViewer = std::function<void(QWidget* owner, const QString& printData)>;
// Shows the text in TReceiptDiplayForm over owner.
void ShowReceiptText(QWidget* owner, const QString& printData);

// "削除伝票一覧": "集計" lists the deleted and cancelled sales of the dates shown, "印刷" the
// list on A4 (also without rows); "レシート表示" (DisplayButton), on while the row selected
// has its journal text, and a double click on such a row show the text through view.
// journalMonths: how long the journal keeps the texts (the note under the grid).
TReportDefinition DeleteReceiptListReport(TDatabase& db, int journalMonths, TReceiptViewer view = ShowReceiptText);

// "領収証発行履歴": "表示" (DisplayButton) lists the formal receipts issued in the dates shown;
// "CSV出力" writes what was listed once it has rows.
TReportDefinition ReceiptPrintLogReport(TDatabase& db);
