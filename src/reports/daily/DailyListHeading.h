#pragma once
// The heading lines of the daily A4 lists: the store line ("%.3d:" of the store code and the
// store name) and the day line ("%d年 %d月 %d日分").

#include "platform/JapaneseText.h"

#include <QDate>
#include <QString>

inline QString NippouStoreLine(int storeCode, const QString& storeName)
{
    return AnsiFormat(QStringLiteral("%.3d:"), {storeCode}) + storeName;
}

inline QString NippouDayHeading(const QDate& day)
{
    return QStringLiteral("%1年 %2月 %3日分").arg(day.year()).arg(day.month()).arg(day.day());
}
