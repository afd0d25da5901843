/*
 * Formats numbers by a mask and reads dates and times from text, with fixed separators instead of
 * the machine's. BRFormatFloat splits the mask into sections, picks one by the value's sign, lets
 * ParseMask take it apart and FormatMagnitude write the absolute value; the sign and literal text
 * come last. BRParseDateTime uses BRParseTime both for the part behind a date and for text without
 * a date. Input that cannot be handled gives an empty optional.
 */
#include "reportengine/BRFormat.h"

#include "platform/DateText.h"

#include <QRegularExpression>
#include <cmath>

const TBRFormatSettings& BRFormatSettings()
{
    static const TBRFormatSettings settings;
    return settings;
}

namespace {

// One section of a number mask, taken apart.
struct TNumberMask {
    QString Prefix, Suffix;
    int MinInt = 0;            // '0' places before the point
    int MinDec = 0, MaxDec = 0;
    bool Thousands = false;
    bool Exponent = false;
    bool ExponentPlus = false; // E+ shows the sign of a positive exponent
    int ExponentDigits = 0;
    bool HasDigits = false;
};

std::vector<QString> Sections(const QString& Mask)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : Mask) {
        // Only the same quote character closes a literal, so a semicolon inside quotes does not
        // split the mask. The quotes stay in the section because ParseMask needs them.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.emplace_back();
            continue;
        }
        sections.back().append(c);
    }
    return sections;
}

TNumberMask ParseMask(const QString& Section)
{
    // For example, "#,##0.0#" gives MinInt 1, MinDec 1, MaxDec 2 and Thousands.
    TNumberMask m;
    bool afterPoint = false, seenDigit = false;
    bool leadingZero = false;
    for (qsizetype i = 0; i < Section.size(); ++i) {
        const QChar c = Section[i];
        // Literal text goes before the number until a digit place or the point is met, and behind
        // it from then on.
        QString* literal = seenDigit ? &m.Suffix : &m.Prefix;
        if (c == u'\'' || c == u'"') {
            const qsizetype end = Section.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? Section.size() : end;
            literal->append(Section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            seenDigit = m.HasDigits = true;
            if (afterPoint) {
                ++m.MaxDec;
                // A 0 makes the # places before it required as well: ".0#0" gives MinDec 3.
                if (c == u'0')
                    m.MinDec = m.MaxDec;
            } else if (c == u'0' || leadingZero) {
                // After the first 0, a later # counts as a required place too: "0#" gives MinInt
                // 2, so 5 prints as "05".
                leadingZero = true;
                ++m.MinInt;
            }
        } else if (c == u'.' && !afterPoint && !m.Exponent) {
            afterPoint = true;
            seenDigit = true;
        } else if (c == u',' && !afterPoint) {
            m.Thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < Section.size() && (Section[i + 1] == u'+' || Section[i + 1] == u'-')) {
            m.Exponent = true;
            m.ExponentPlus = Section[i + 1] == u'+';
            i += 2;
            while (i < Section.size() && Section[i] == u'0') {
                ++m.ExponentDigits;
                ++i;
            }
            // The inner loop stopped one past the last exponent zero; stepping back lets the outer
            // loop read that character next.
            --i;
        } else {
            literal->append(c);
        }
    }
    return m;
}

QString Group(const QString& Digits)
{
    QString out;
    const qsizetype n = Digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: 1234567 has six digits left at index 1 and three at index 4,
        // giving "1,234,567". The test for i > 0 keeps "123" from starting with a separator.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(BRFormatSettings().ThousandSeparator);
        out.append(Digits[i]);
    }
    return out;
}

QString FormatMagnitude(const TNumberMask& m, double Value)
{
    QString mantissaText;
    int exponent = 0;
    double v = Value;
    // Zero has no logarithm, so it keeps exponent 0. The value must not be negative; the caller
    // passes the absolute value.
    if (m.Exponent && v != 0) {
        exponent = int(std::floor(std::log10(v)));
        v /= std::pow(10.0, exponent);
        // Rounding can lift the mantissa to 10: under "0.00E+00", 9996 becomes 9.996, which would
        // print as 10.00, so it is scaled again and gives "1.00E+04".
        if (std::round(v * std::pow(10.0, m.MaxDec)) >= 10 * std::pow(10.0, m.MaxDec)) {
            v /= 10;
            ++exponent;
        }
    }
    QString fixed = QString::number(v, 'f', m.MaxDec);
    QString intPart = fixed.section(u'.', 0, 0);
    QString decPart = m.MaxDec > 0 ? fixed.section(u'.', 1, 1) : QString();
    while (decPart.size() > m.MinDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    // Without a required integer place the lone zero goes: "#.##" prints 0.5 as ".5".
    if (intPart == QStringLiteral("0") && m.MinInt == 0)
        intPart.clear();
    // Padding comes before grouping so that added zeros are grouped too: "0,000" prints 12 as
    // "0,012".
    while (intPart.size() < m.MinInt)
        intPart.prepend(u'0');
    if (m.Thousands)
        intPart = Group(intPart);
    mantissaText = intPart;
    if (!decPart.isEmpty())
        mantissaText += BRFormatSettings().DecimalSeparator + decPart;
    if (m.Exponent) {
        QString e = QString::number(std::abs(exponent)).rightJustified(m.ExponentDigits, u'0');
        mantissaText += u'E' + QString(exponent < 0 ? QStringLiteral("-") : m.ExponentPlus ? QStringLiteral("+") : QString()) + e;
    }
    return mantissaText;
}

} // namespace

std::optional<QString> BRFormatFloat(const QString& Mask, double Value)
{
    if (!std::isfinite(Value))
        return std::nullopt;
    if (Mask.isEmpty())
        return QString::number(Value, 'g', 15);
    const std::vector<QString> sections = Sections(Mask);
    if (sections.size() > 3)
        return std::nullopt;
    size_t chosen = 0;
    bool sign = Value < 0;
    if (Value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        chosen = 1;
        // The negative section brings its own marking, so no minus is added: "0;(0)" prints -5 as
        // "(5)". An empty second section falls back to the first one with a minus.
        sign = false;
    } else if (Value == 0 && sections.size() == 3 && !sections[2].isEmpty()) {
        chosen = 2;
    }
    const TNumberMask m = ParseMask(sections[chosen]);
    // A section without digit places prints only its literal text, such as a word for zero.
    if (!m.HasDigits)
        return m.Prefix + m.Suffix;
    QString number = FormatMagnitude(m, std::fabs(Value));
    // A value that rounds to zero shows no sign.
    bool allZero = true;
    for (QChar c : number)
        if (c.isDigit() && c != u'0')
            allZero = false;
    // The minus stands between the prefix and the digits. Under "0.00", -0.004 prints as "0.00".
    if (sign && !allZero)
        number.prepend(u'-');
    return m.Prefix + number + m.Suffix;
}

QString BRFormatDateTime(const QString& Mask, const QDateTime& Value) { return DateText(Mask, Value); }

std::optional<QTime> BRParseTime(const QString& Text)
{
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = time.match(Text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // The pattern checks only the digit counts; this rejects times such as 25:00 or 10:75.
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<QDateTime> BRParseDateTime(const QString& Text)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})(?:\\s+(.+))?$"));
    const QString text = Text.trimmed();
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch()) {
        const std::optional<QTime> t = BRParseTime(text);
        // A time without a date is placed on this fixed day.
        return t ? std::optional<QDateTime>(QDateTime(QDate(1899, 12, 30), *t)) : std::nullopt;
    }
    int year = m.captured(1).toInt();
    // The number of digits written decides: 49 becomes 2049 and 50 becomes 1950, while 0049 stays
    // year 49.
    if (m.captured(1).size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    QTime t(0, 0);
    if (!m.captured(4).isEmpty()) {
        const std::optional<QTime> parsed = BRParseTime(m.captured(4));
        // An unreadable time part rejects the whole text; a missing one means midnight.
        if (!parsed)
            return std::nullopt;
        t = *parsed;
    }
    return QDateTime(d, t);
}
