#pragma once
// The wage advances of one day ("日払いリスト日報"), paid to casts or to male staff: the rows in
// code order, the receipt (48 or 42 columns, widths in Shift-JIS bytes), the 42-column memo
// and the CSV file with its total row.
//
//     const std::vector<THibaraiRow> rows = ReadHibarai(db, day, hkCast);
//     receipts.PrintReceipt(HibaraiReceiptText(receipts.Text(), rows, hkCast, day) + paperCut, true);

#include "payroll/HibaraiRow.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <QString>
#include <vector>

class TDatabase;
class TReceiptText;
struct TReportDefinition;

enum THibaraiKind { hkCast, hkStaff };

std::vector<THibaraiRow> ReadHibarai(TDatabase& db, const QDate& day, THibaraiKind kind);
// "キャスト名" or "スタッフ名".
QString HibaraiNameLabel(THibaraiKind kind);
// The receipt without the paper cut.
QString HibaraiReceiptText(const TReceiptText& text, const std::vector<THibaraiRow>& rows, THibaraiKind kind,
                           const QDate& day);
// The memo's lines, always in the 42-column form.
QString HibaraiMemoText(const std::vector<THibaraiRow>& rows, THibaraiKind kind);
// The file's lines: one a person (code, name, amount), then the total.
TReportTable HibaraiDayTable(const std::vector<THibaraiRow>& rows, THibaraiKind kind);
// "日払いリスト日報(yyyymmdd).csv".
QString HibaraiCsvFileName(const QDate& day);

// "日払いリスト日報": the wage advances of the business day paid to casts ("キャスト", the
// default, CastRadio) or to male staff ("スタッフ", StaffRadio): on the receipt printer
// ("印刷"), in the memo ("表示") or in a CSV file at the path the sinks ask for ("CSV").
TReportDefinition HibaraiListNippouReport(TDatabase& db);
