/*
 * Holds the amount as an integer scaled by Currency::Scale and edits it with integer arithmetic,
 * so no binary fraction comes in. A key reaches Backspace, Minus, Point or Digit, which change
 * mCNum, and the base class then rebuilds the text through DisplayText. The state shared by Point
 * and Digit is mPointIndex, which decides whether a digit shifts into the integer part or
 * overwrites one decimal place.
 */
#include "app/controls/EditCurrency.h"

#include <QApplication>

namespace {

constexpr qint64 Pow10(int n)
{
    qint64 v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// The scaled value rounded (half away from zero) to places decimals, still scaled.
qint64 RoundToPlaces(qint64 scaled, int places)
{
    // With places 2 the unit is 100, so 12350 (1.2350) becomes 12400 and 12345 becomes 12300. With
    // places 4 the unit is 1 and nothing is rounded.
    const qint64 unit = Pow10(4 - places);
    const qint64 half = unit / 2;
    const qint64 a = scaled < 0 ? -scaled : scaled;
    const qint64 r = (a + (unit > 1 ? half : 0)) / unit * unit;
    return scaled < 0 ? -r : r;
}

} // namespace

TEditCurrency::TEditCurrency(QWidget* parent)
    : TNumberEdit(parent)
{
    Refresh();
}

int TEditCurrency::Digits() const
{
    // The cap of 14 leaves room for the four decimals: 18 digits in all still fit Int64. Seven
    // places with separators give 6 digits ("123,456").
    return std::min(DigitLimit(mFig, mCommaDsp), 14);
}

void TEditCurrency::SetValue(Currency value)
{
    // The four extra digits are the decimals, so only the integer part is cut: with 6 digits
    // 1234567.89 becomes 234567.89.
    mCNum = Currency::FromScaled(ReduceToDigits(value.Scaled(), Digits() + 4));
    setModified(true);
    ValueSet();
}

void TEditCurrency::SetFig(int places)
{
    if (places < 1 || places > 16) return;
    mFig = places;
    Refresh();
}

void TEditCurrency::SetFigDecimal(int places)
{
    if (places < 0 || places > 4) return;
    mFigDecimal = places;
    Refresh();
}

void TEditCurrency::SetCommaDsp(bool on)
{
    mCommaDsp = on;
    Refresh();
}

bool TEditCurrency::Backspace()
{
    if (TakeFirst()) mCNum = Currency();
    const qint64 whole = mCNum.Scaled() / Currency::Scale;
    const qint64 fraction = mCNum.Scaled() % Currency::Scale;
    // Drops the last integer digit and keeps the decimals, 123.45 to 12.45. Quotient and remainder
    // both carry the sign, so negative amounts work the same way.
    mCNum = Currency::FromScaled(whole / 10 * Currency::Scale + fraction);
    return true;
}

bool TEditCurrency::Minus()
{
    if (TakeFirst()) mCNum = Currency();
    if (mMinus) mCNum = -mCNum;
    return true;
}

bool TEditCurrency::Point()
{
    if (mFigDecimal <= 0) return false;
    if (TakeFirst()) mCNum = Currency();
    mPointIndex = 1;
    // Returning false makes Edited skip its work, so the modified flag is set here.
    setModified(true);
    return false;
}

bool TEditCurrency::Digit(int digit)
{
    if (TakeFirst()) {
        mCNum = Currency();
        mPointIndex = 0;
    }
    const qint64 scaled = mCNum.Scaled();
    if (mPointIndex == 0) {
        // The limit counts characters, including separators and a minus sign: with Fig 7 and two
        // decimals it is 10, which "123,456.78" fills. Zero is exempt, or a one-place field
        // showing "0" would refuse its first digit.
        const int full = mFig + (mFigDecimal > 0 ? mFigDecimal + 1 : 0);
        if (scaled != 0 && Formatted().size() >= full) {
            QApplication::beep();
            return false;
        }
        const qint64 whole = scaled / Currency::Scale;
        const qint64 fraction = scaled % Currency::Scale;
        const qint64 shifted = ReduceToDigits(scaled < 0 ? whole * 10 - digit : whole * 10 + digit, Digits());
        mCNum = Currency::FromScaled(shifted * Currency::Scale + fraction);
        return true;
    }
    // The digit replaces decimal place mPointIndex of the value as shown.
    const qint64 shown = RoundToPlaces(scaled, mFigDecimal);
    // Entering 5 at place 2 of 1.20 gives weight 100: 12000 becomes 12500, shown as 1.25. Working
    // from the rounded value keeps decimals that are not displayed from surviving the edit.
    const qint64 weight = Pow10(4 - mPointIndex);
    qint64 a = shown < 0 ? -shown : shown;
    a += (digit - (a / weight) % 10) * weight;
    mCNum = Currency::FromScaled(shown < 0 ? -a : a);
    if (++mPointIndex > mFigDecimal) mPointIndex = 0;
    return true;
}

QString TEditCurrency::Formatted() const
{
    const qint64 shown = RoundToPlaces(mCNum.Scaled(), mFigDecimal);
    // The sign comes from the rounded value, so -0.001 at two decimals shows "0.00" without a
    // minus.
    const qint64 a = shown < 0 ? -shown : shown;
    const qint64 whole = a / Currency::Scale;
    QString text = mCommaDsp ? GroupedNumber(whole) : QString::number(whole);
    if (mFigDecimal > 0)
        text += QLatin1Char('.') + PadLeft(QString::number(a % Currency::Scale / Pow10(4 - mFigDecimal)), mFigDecimal, QLatin1Char('0'));
    return shown < 0 ? QLatin1Char('-') + text : text;
}

QString TEditCurrency::DisplayText() const
{
    return PadLeft(Formatted(), mFig);
}
