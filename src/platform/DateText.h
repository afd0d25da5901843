#pragma once
// Date and time texts by a mask, the one function receipts, report labels, report expressions
// and CSV files share. The system's own forms: "hh:nn", "h:nn", "m/d", "yyyy/m/d", "ddd" or
// "aaa" (日 … 土), "yyyy年 m月 d日 （aaa）".

#include <QDateTime>
#include <QString>

// Mask letters: yyyy, yy; m, mm (month, or minutes right after an hour), mmm, mmmm (month
// names); d, dd; ddd and aaa (the day of the week as 日, 月 … 土), dddd and aaaa (日曜日 …);
// h, hh; n, nn (minutes); s, ss; z, zzz; am/pm (12-hour clock, "AM"/"PM"); text in single or
// double quotes as it stands; any other character as it stands.
QString DateText(const QString& Mask, const QDate& Day, const QTime& Time);
inline QString DateText(const QString& Mask, const QDateTime& Value) { return DateText(Mask, Value.date(), Value.time()); }
inline QString DateText(const QString& Mask, const QDate& Value) { return DateText(Mask, Value, QTime(0, 0)); }
inline QString DateText(const QString& Mask, const QTime& Value) { return DateText(Mask, QDate(1899, 12, 30), Value); }
