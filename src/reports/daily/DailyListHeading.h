#pragma once
// The day line of the daily A4 lists' headings ("%d年 %d月 %d日分"); their store line is
// StoreLine (ReportOutput.h).

#include <QDate>
#include <QString>

inline QString NippouDayHeading(const QDate& day)
{
    return QStringLiteral("%1年 %2月 %3日分").arg(day.year()).arg(day.month()).arg(day.day());
}
