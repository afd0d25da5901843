/*
 * Builds a date or time text by walking the mask once from left to right. Each step takes a quoted
 * text, an am/pm mark or a run of one repeated letter, whose length picks the form. The only state
 * carried between steps is afterHour, which decides whether m or mm means minutes or the month.
 */
#include "platform/DateText.h"

#include <charconv>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The day of the week as the Japanese calendar writes it; Qt counts Monday as 1, Sunday as 7.
QString DayName(const QDate& d, bool longForm)
{
    static const char16_t names[] = u"月火水木金土日";
    // Shifts Qt's numbers to indexes: Monday 1 gives 7 % 7 = 0, Sunday 7 gives 13 % 7 = 6.
    const QString shortName(QChar(names[(d.dayOfWeek() + 6) % 7]));
    return longForm ? shortName + u"曜日"_s : shortName;
}

// A mask's character in lower case; the mask's letters are ASCII, which needs no look-up.
QChar Lower(QChar c)
{
    if (c.unicode() >= 0x80) return c.toLower();
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 0x20) : c;
}

// Two digits, 00 to 99.
void AppendTwo(QString& out, int v)
{
    out += QChar(u'0' + v / 10 % 10);
    out += QChar(u'0' + v % 10);
}

// A number in decimal, zeros before it up to width characters.
void AppendNumber(QString& out, int v, int width = 0)
{
    char digits[16];
    // to_chars writes no terminator, so the length comes from its end pointer; 16 characters hold
    // any 32-bit int.
    const qsizetype n = std::to_chars(digits, std::end(digits), v).ptr - digits;
    if (n < width) out.resize(out.size() + width - n, u'0');
    out += QLatin1StringView(digits, n);
}

} // namespace

QString DateText(const QString& Mask, const QDate& d, const QTime& t)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    QString out;
    out.reserve(Mask.size() + 8);
    bool afterHour = false;
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < Mask.size() && Lower(Mask[i + n]) == c)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < Mask.size();) {
        const QChar c = Mask[i];
        const QChar lower = Lower(c);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = Mask.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the mask, and i then passes the end
            // and stops the loop.
            const qsizetype stop = end < 0 ? Mask.size() : end;
            out += QStringView(Mask).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Must come before the runs are read, or the a and m would be taken as mask letters of
        // their own.
        if (lower == u'a' && QStringView(Mask).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        const qsizetype n = run(i, lower);
        if (lower == u'y') {
            n <= 2 ? AppendTwo(out, year % 100) : AppendNumber(out, year, 4);
        } else if (lower == u'm' && afterHour && n <= 2) {
            n == 2 ? AppendTwo(out, t.minute()) : AppendNumber(out, t.minute());
            afterHour = false;
        } else if (lower == u'm') {
            n == 2 ? AppendTwo(out, month) : AppendNumber(out, month);
            if (n >= 3)
                out += u'月';
        } else if (lower == u'd' || (lower == u'a' && n >= 3)) {
            if (n >= 3)
                out += DayName(d, n >= 4);
            else
                n == 2 ? AppendTwo(out, day) : AppendNumber(out, day);
        } else if (lower == u'h') {
            const bool twelveHours = Mask.contains(u"am/pm"_s, Qt::CaseInsensitive);
            // Maps 0 to 12, 12 to 12 and 13 to 1. The mark counts wherever it stands in the mask,
            // even after the hour.
            const int hour = twelveHours ? (t.hour() + 11) % 12 + 1 : t.hour();
            n >= 2 ? AppendTwo(out, hour) : AppendNumber(out, hour);
        } else if (lower == u'n') {
            n >= 2 ? AppendTwo(out, t.minute()) : AppendNumber(out, t.minute());
        } else if (lower == u's') {
            n >= 2 ? AppendTwo(out, t.second()) : AppendNumber(out, t.second());
        } else if (lower == u'z') {
            AppendNumber(out, t.msec(), n >= 3 ? 3 : 0);
        } else {
            // Also takes runs of one or two a, which are no day name and are copied.
            out.resize(out.size() + n, c);
        }
        // A colon or blank keeps the flag. Quoted text and am/pm skip this step through continue,
        // so "hh'時'mm" still gives minutes, whereas an unquoted 時 clears it.
        if (lower == u'h')
            afterHour = true;
        else if (lower != u':' && lower != u' ' && lower != u'm')
            afterHour = false;
        i += n;
    }
    return out;
}
