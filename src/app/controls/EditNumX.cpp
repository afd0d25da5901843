/*
 * Edits an Int64 by arithmetic: a digit multiplies by ten and adds, Backspace divides by ten, and
 * the base class redraws from DisplayText. The layout setters only repaint, while Setnum also
 * raises Change.
 */
#include "app/controls/EditNumX.h"

#include <QApplication>

TEditNumX::TEditNumX(QWidget* parent)
    : TNumberEdit(parent)
{
    Refresh();
}

void TEditNumX::Setnum(qint64 value)
{
    mNum = ReduceToDigits(value, Digits());
    ValueSet();
}

void TEditNumX::SetFig(int places)
{
    if (places < 1 || places > MaxFig()) return;
    mFig = places;
    Refresh();
}

void TEditNumX::SetZeroDsp(bool on)
{
    mZeroDsp = on;
    Refresh();
}

void TEditNumX::SetCommaDsp(bool on)
{
    mCommaDsp = on;
    Refresh();
}

int TEditNumX::Digits() const
{
    return DigitLimit(mFig, mCommaDsp);
}

bool TEditNumX::Backspace()
{
    if (TakeFirst()) mNum = 0;
    // Division truncates toward zero, so -12 goes to -1 and then to 0.
    mNum /= 10;
    return true;
}

bool TEditNumX::Minus()
{
    if (TakeFirst()) mNum = 0;
    if (mMinus) mNum = -mNum;
    return true;
}

bool TEditNumX::Digit(int digit)
{
    if (TakeFirst()) mNum = 0;
    // Sign and separators count as places: "-12,345" fills seven. Zero is exempt so that a
    // one-place field accepts a digit.
    const QString current = mCommaDsp ? GroupedNumber(mNum) : QString::number(mNum);
    if (RefuseWhenFull() && mNum != 0 && current.size() >= mFig) {
        QApplication::beep();
        return false;
    }
    // At most 17 digits are held, so one more stays inside Int64.
    mNum = ReduceToDigits(mNum < 0 ? mNum * 10 - digit : mNum * 10 + digit, Digits());
    return true;
}

QString TEditNumX::DisplayText() const
{
    if (mZeroDsp) {
        // The sign goes before the fill, so -5 in three places shows "-005". Separators are not
        // used here.
        const QString digits = PadLeft(QString::number(mNum < 0 ? -mNum : mNum), mFig, QLatin1Char('0'));
        return mNum < 0 ? QLatin1Char('-') + digits : digits;
    }
    return PadLeft(mCommaDsp ? GroupedNumber(mNum) : QString::number(mNum), mFig);
}
