/*
 * Converts, scales and prints money held as a 64-bit count of ten-thousandths. Intermediate
 * results are computed in 128 bits and checked against the 64-bit range before they are narrowed.
 * Arithmetic and FromDouble throw ECurrencyRange when a result does not fit, while FromString
 * reports through ok and returns zero.
 */
#include "platform/Currency.h"

#include <QLocale>
#include <cmath>

namespace {
// Rounds n / d half away from zero; a quotient beyond 64 bits is refused.
int64_t DivRound(__int128 n, __int128 d)
{
    if (d == 0) throw ECurrencyRange("division of an amount by zero");
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d, r = n % d;
    // The sign comes from n because q may be 0: -5000 / 10000 gives q 0, r -5000, and becomes -1.
    if (2 * (r < 0 ? -r : r) >= d) q += (n < 0 ? -1 : 1);
    if (q > INT64_MAX || q < INT64_MIN) throw ECurrencyRange("amount out of the money range");
    return int64_t(q);
}
}

Currency Currency::FromDouble(double value)
{
    // 2^63 is exact as a double; anything at or beyond it (or NaN) has no 64-bit form.
    const double scaled = std::round(value * Scale);
    // Phrased as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throw ECurrencyRange("amount out of the money range");
    return FromScaled(int64_t(scaled));
}

Currency Currency::FromString(const QString& text, bool* ok)
{
    // Parsed digit by digit: a double would lose the last decimals of large amounts.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (ok) *ok = false;
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    __int128 scaled = 0;
    int decimals = -1, digits = 0, roundUp = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && decimals < 0) { decimals = 0; continue; }
        if (!c.isDigit() || c.unicode() > 0x7F) return {};
        ++digits;
        if (decimals >= 4) {
            // Only the fifth decimal decides: "1.23445" leaves scaled at 12344 and adds 1. Later
            // digits are checked but not used.
            if (decimals++ == 4) roundUp = c.unicode() >= u'5';
            continue;
        }
        scaled = scaled * 10 + (c.unicode() - u'0');
        if (decimals >= 0) ++decimals;
        // Stopping here keeps scaled small enough that neither the next digit nor the padding by
        // up to 10000 can overflow 128 bits.
        if (scaled > INT64_MAX) return {};
    }
    if (digits == 0) return {};
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) scaled *= 10;
    scaled += roundUp;
    if (negative) scaled = -scaled;
    if (scaled > INT64_MAX || scaled < INT64_MIN) return {};
    if (ok) *ok = true;
    return FromScaled(int64_t(scaled));
}

int64_t Currency::Round() const { return DivRound(FValue, Scale); }

Currency Currency::MulDiv(int64_t numerator, int64_t denominator) const
{
    return FromScaled(DivRound(__int128(FValue) * numerator, denominator));
}

QString Currency::ToString() const
{
    const int64_t whole = FValue / Scale;
    int64_t frac = FValue % Scale;
    // Division drops the sign of amounts between -1 and 0: -5000 has whole 0 and must print
    // "-0.5".
    QString s = (FValue < 0 && whole == 0) ? QStringLiteral("-0") : QString::number(whole);
    if (frac != 0) {
        if (frac < 0) frac = -frac;
        // Zeros in front keep the place value: 500 becomes "0500", then "05" as in "1.05".
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return s;
}

QString Currency::ToYenString() const
{
    return QLocale(QLocale::English).toString(qlonglong(Round()));
}
