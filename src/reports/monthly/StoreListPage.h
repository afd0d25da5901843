#pragma once
// What the store lists' A4 pages and queries share: the moment of printing, the period line,
// the business days of a range and a table printed with its headings even without rows.

#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "reports/ReportTable.h"

#include <QString>

// "印刷日時 yyyy/mm/dd hh:nn" of now.
inline QString PrintedAt() { return QStringLiteral("印刷日時 ") + DateText(QStringLiteral("yyyy/mm/dd hh:nn"), TClock::Now()); }

// format with the from and the to date's year, month and day as %1 … %6 (FromToMade, Kara).
inline QString RangeText(const QString& format, const QDate& from, const QDate& to)
{
    return QString(format).arg(from.year()).arg(from.month()).arg(from.day()).arg(to.year()).arg(to.month()).arg(to.day());
}
inline const QString FromToMade = QStringLiteral("%1年%2月%3日から %4年%5月%6日まで");
inline const QString Kara = QStringLiteral("%1年%2月%3日～%4年%5月%6日");

// The business days from to to under the day change.
inline TReportPeriod ListPeriod(const QDate& from, const QDate& to) { return TReportPeriod(from, to, SystemPreset.UpdateTime); }

// A report printed also when it has no rows: the headings over one empty line.
inline TReportTable WithALine(TReportTable table)
{
    if (table.Rows.empty()) table.Rows.push_back(TReportValues(table.Columns.size()));
    return table;
}
