#pragma once
// An edit that holds an amount (Currency, four decimals). Works like TEditNumX: digits
// shift into the integer part from the right; after the point key (when FigDecimal > 0)
// the next digits fill the decimal places one by one, and after the last one further
// digits go to the integer part again. Shown right-aligned in Fig places with FigDecimal
// decimals, with thousands separators by default.

#include "app/controls/NumberEdit.h"
#include "platform/Currency.h"

class TEditCurrency : public TNumberEdit {
    Q_OBJECT
public:
    explicit TEditCurrency(QWidget* parent = nullptr);

    Currency Value() const { return mCNum; }
    void SetValue(Currency value);        // reduced modulo the digit limit; raises Change
    int Fig() const { return mFig; }
    void SetFig(int places);              // 1 to 16; other values are ignored
    int FigDecimal() const { return mFigDecimal; }
    void SetFigDecimal(int places);       // 0 to 4; other values are ignored
    bool CommaDsp() const { return mCommaDsp; }
    void SetCommaDsp(bool on);
    bool MinusEnabled() const { return mMinus; }
    void SetMinus(bool on) { mMinus = on; }

protected:
    bool Backspace() override;
    bool Minus() override;
    bool Digit(int digit) override;
    bool Point() override;
    QString DisplayText() const override;

private:
    int Digits() const;
    QString Formatted() const;   // the value with FigDecimal decimals, not padded

    Currency mCNum;
    int mFig = 7;
    int mFigDecimal = 0;
    int mPointIndex = 0;         // 0: integer part; n: the next digit goes into decimal place n
    bool mCommaDsp = true;
    bool mMinus = true;
};
