#pragma once
// "キャスト出勤日報": the attendance of every cast of one business day (a start or an end):
// times, adjustment, paid working time (CalcWorkMinutes), whether she came with a guest
// ("同伴"), the day's wage advance and the first four sundry items. The same rows make the
// screen's list and the receipt printout of 48 or 42 columns (widths in Shift-JIS bytes).
//
//     const TKintaiNippou day = ReadKintaiNippou(db, date, ReadKintaiNippouSundries(db), GetBusinessDate(TClock::Now()));
//     sinks.QueueReceipt(KintaiNippouReceiptText(day, sinks.ReceiptText(), QString()));

#include "payroll/Attendance.h"
#include "platform/Currency.h"
#include "reports/ReportForm.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

class TDatabase;
class TReceiptText;

struct TKintaiNippouRow {
    TAttendanceRow Row;           // code, name and the day's times
    bool Accompany = false;       // "同伴"
    Currency Hibarai;
    std::vector<Currency> Shoji;  // one per sundry item of the report
    int WorkMinutes = 0;          // CalcWorkMinutes; 0 without a start or an end
    bool HasWorkTime() const { return Row.StartTime.isValid() && Row.EndTime.isValid(); }
};

struct TKintaiNippou {
    QDate Day;
    std::vector<std::pair<int, QString>> Sundries;   // code, name: the first four items by code
    std::vector<TKintaiNippouRow> Rows;               // by cast code
    int TotalMinutes() const;
};

// The sundry items the report shows: the first four by code.
std::vector<std::pair<int, QString>> ReadKintaiNippouSundries(TDatabase& db);

// The day's rows in one snapshot. A cast counts as accompanied when a settled order of the
// business day is an accompaniment item of hers, or, when day is the current business day,
// when an open bill of an occupied table holds one (an open bill has no day of its own, so
// only tonight's report looks at the tables).
TKintaiNippou ReadKintaiNippou(TDatabase& db, const QDate& day, std::vector<std::pair<int, QString>> sundries,
                               const QDate& currentBusinessDay);

// The screen's list: name, start, end, adjustment, working time, "同伴", advance, sundries.
TReportTable KintaiNippouTable(const TKintaiNippou& day);
// The list's columns share the grid's width in 65ths; the name takes what they leave.
inline constexpr TColumnUnits KintaiNippouUnits{.Units = 65, .Rest = 0};
// The label under the list: "合計出勤人数 n名　　合計時間 h:mm"; before any list (nullptr)
// "合計出勤人数 0名　　合計時間 -:--".
QString KintaiNippouTotalLabel(const TKintaiNippou* day);
// The receipt printout, paper cut appended; lines end in a line feed.
QString KintaiNippouReceiptText(const TKintaiNippou& day, const TReceiptText& text, const QString& paperCut);

// "キャスト出退勤日報": the cast attendance of one business day, a report run by TReportForm.
// "表示" lists it with the night's total under the list, "印刷" queues the night of the date
// fields on this terminal's receipt printer (journaled), offered where the terminal's receipts
// print. The cast board's "リスト印刷" queues a night's receipt without the screen.
//
//     ShowReport(CompanionKintaiNippouReport(db), modules, owner);
//     PrintCompanionKintaiNippou(db, ReportSinks(modules), day);
TReportDefinition CompanionKintaiNippouReport(TDatabase& db);
// Queues the attendance of business date day on the sinks' receipt printer as "印刷" does;
// nothing where the terminal's receipts do not print.
void PrintCompanionKintaiNippou(TDatabase& db, const TReportSinks& sinks, const QDate& day);
