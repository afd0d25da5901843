/*
 * Converts between typed text and whole minutes or counts for the charge screens, reporting bad
 * input as nullopt.
 */
#include "masters/ChargeTexts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

const QString ChargeChangedQuestion = u"設定が変更されています。\r\n変更内容を登録しますか？"_s;
const QString BadTimeText = u"時刻が正しくありません。"_s;

// "7:05" gives 7 * 60 + 5 = 425; "24:00" is refused.
std::optional<int> ParseTimeOfDay(const QString& text)
{
    static const QRegularExpression Time(u"^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"_s);
    const QRegularExpressionMatch m = Time.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int hours = m.captured(1).toInt(), minutes = m.captured(2).toInt();
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

// The padding space is harmless if read back, since ParseTimeOfDay skips leading blanks.
QString MinutesText(int minutes)
{
    return u"%1:%2"_s.arg(minutes / 60, 2).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString MinutesEditText(int minutes)
{
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Negative numbers pass, so callers check the range; an empty text gives nullopt.
std::optional<int> ParseCount(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
