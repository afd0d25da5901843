#pragma once
// The texts both cast performance exports show and write alike: money, points and working time
// as the grids show them, the file name and the period line of the whole-store file.

#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <QString>

namespace CastExport {

// Money with thousands separators and no decimals: 1,234.
QString Yen(const Currency& value);
// Two decimals with thousands separators: 1,234.50.
QString Points(double value);
// Whole minutes as hours, ":" and two-digit minutes, "-" before a negative time: 2:05, -0:30.
QString WorkTimeText(int minutes);

// "キャスト成績出力.csv".
QString WholeStoreCsvName();
// The whole-store file's head line: "期間", the first and the last day (2024/4/1), each quoted,
// and an empty field.
TReportValues PeriodLine(const QDate& from, const QDate& to);

} // namespace CastExport
