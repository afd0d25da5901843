#include "platform/Currency.h"

#include <QLocale>
#include <cmath>

namespace {
// Rounds n / d half away from zero without overflow for the amounts a till sees.
int64_t DivRound(__int128 n, __int128 d)
{
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d, r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += (n < 0 ? -1 : 1);
    return int64_t(q);
}
}

Currency Currency::FromDouble(double value)
{
    return FromScaled(int64_t(std::llround(value * Scale)));
}

Currency Currency::FromString(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool good = false;
    const double d = t.toDouble(&good);
    if (ok) *ok = good;
    return good ? FromDouble(d) : Currency();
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
    QString s = (FValue < 0 && whole == 0) ? QStringLiteral("-0") : QString::number(whole);
    if (frac != 0) {
        if (frac < 0) frac = -frac;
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
