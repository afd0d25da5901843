#include "platform/DateText.h"

using namespace Qt::StringLiterals;

namespace {

// The day of the week as the Japanese calendar writes it; Qt counts Monday as 1, Sunday as 7.
QString DayName(const QDate& d, bool longForm)
{
    static const char16_t names[] = u"月火水木金土日";
    const QString shortName(QChar(names[(d.dayOfWeek() + 6) % 7]));
    return longForm ? shortName + u"曜日"_s : shortName;
}

// Two digits, 00 to 99.
QString Two(int v)
{
    const QChar digits[] = {QChar(u'0' + v / 10 % 10), QChar(u'0' + v % 10)};
    return QString(digits, 2);
}

} // namespace

QString DateText(const QString& Mask, const QDate& d, const QTime& t)
{
    const bool twelveHours = Mask.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive);
    QString out;
    out.reserve(Mask.size() + 8);
    bool afterHour = false;
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < Mask.size() && Mask[i + n].toLower() == c)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < Mask.size();) {
        const QChar c = Mask[i];
        const QChar lower = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = Mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? Mask.size() : end;
            out += QStringView(Mask).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lower == u'a' && QStringView(Mask).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        const qsizetype n = run(i, lower);
        if (lower == u'y') {
            out += n <= 2 ? Two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
        } else if (lower == u'm' && afterHour && n <= 2) {
            out += n == 2 ? Two(t.minute()) : QString::number(t.minute());
            afterHour = false;
        } else if (lower == u'm') {
            out += n >= 3 ? QString::number(d.month()) + u"月"_s : n == 2 ? Two(d.month()) : QString::number(d.month());
        } else if (lower == u'd' || (lower == u'a' && n >= 3)) {
            out += n >= 3 ? DayName(d, n >= 4) : n == 2 ? Two(d.day()) : QString::number(d.day());
        } else if (lower == u'h') {
            const int hour = twelveHours ? (t.hour() + 11) % 12 + 1 : t.hour();
            out += n >= 2 ? Two(hour) : QString::number(hour);
        } else if (lower == u'n') {
            out += n >= 2 ? Two(t.minute()) : QString::number(t.minute());
        } else if (lower == u's') {
            out += n >= 2 ? Two(t.second()) : QString::number(t.second());
        } else if (lower == u'z') {
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
        } else {
            out += QString(n, c);
        }
        if (lower == u'h')
            afterHour = true;
        else if (lower != u':' && lower != u' ' && lower != u'm')
            afterHour = false;
        i += n;
    }
    return out;
}
