#pragma once
// "キャスト出退勤日報": the cast attendance of one business day, a report run by TReportForm.
// "表示" lists it with the night's total under the list, "印刷" queues the night of the date
// fields on this terminal's receipt printer (journaled), offered where the terminal's receipts
// print. The cast board's "リスト印刷" queues a night's receipt without the screen.
//
//     TReportForm form(CompanionKintaiNippouReport(db), ReportSinks(modules), owner);
//     PrintCompanionKintaiNippou(db, ReportSinks(modules), day);

#include "reports/ReportForm.h"

class TDatabase;

TReportSpec CompanionKintaiNippouReport(TDatabase& db);
// Queues the attendance of business date day on the sinks' receipt printer as "印刷" does;
// nothing where the terminal's receipts do not print.
void PrintCompanionKintaiNippou(TDatabase& db, const TReportSinks& sinks, const QDate& day);
