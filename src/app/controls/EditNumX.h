#pragma once
// An edit that holds a whole number (Int64). Digits shift in from the right as on a
// calculator; the first key after entering the field starts from 0; the text is regenerated
// from the value, right-aligned in fig character places, optionally zero-filled, with
// thousands separators or in full-width digits. Letters, pasted text and the input method
// are refused; a digit that does not fit beeps and leaves the value as it was.
//
//     auto* persons = new TEditNumX(this);
//     persons->SetFig(2);
//     connect(persons, &TEditNumX::Change, this, [..] { .. persons->num() .. });

#include "app/controls/NumberEdit.h"

class TEditNumX : public TNumberEdit {
    Q_OBJECT
public:
    explicit TEditNumX(QWidget* parent = nullptr);

    qint64 num() const { return mNum; }
    void Setnum(qint64 value);            // reduced modulo the digit limit; raises Change
    int fig() const { return mFig; }
    void SetFig(int places);              // 1 to MaxFig() (17); other values are ignored
    bool ZeroDsp() const { return mZeroDsp; }
    void SetZeroDsp(bool on);
    bool CommaDsp() const { return mCommaDsp; }
    void SetCommaDsp(bool on);
    bool MinusEnabled() const { return mMinus; }
    void SetMinus(bool on) { mMinus = on; }

protected:
    bool Backspace() override;
    bool Minus() override;
    bool Digit(int digit) override;
    QString DisplayText() const override;

    // The digits the field holds and the places accepted (TDateEditNum narrows both).
    virtual int Digits() const;
    virtual int MaxFig() const { return 17; }
    // Whether a full field refuses a further digit with a beep (else the top digit drops).
    virtual bool RefuseWhenFull() const { return true; }

    qint64 mNum = 0;
    int mFig = 7;
    bool mZeroDsp = false;
    bool mCommaDsp = false;
    bool mMinus = false;
};
