#pragma once
// A date entered as an era chosen from a list and three small numeric fields: the year
// within the era, the month and the day, each followed by its label ("年", "月", "日").
// A date before the first era's start is blank (no era, empty fields); Clear sets it.
// Choosing an era or leaving a field builds the date from the era's start and the fields,
// clamped into the month (31 in a 30-day month gives the 30th).

#include "app/controls/EditNumX.h"
#include "app/controls/GengoList.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The numeric field of the date controls: TEditNumX with a 32-bit value (at most nine
// digits, the top digit dropping off when the field is full, without a beep), no change
// notice from keys, and its own full-width table. A blank field shows nothing until a
// value is set or typed.
class TDateEditNum : public TEditNumX {
    Q_OBJECT
public:
    explicit TDateEditNum(QWidget* parent = nullptr);
    void SetBlank();
    void SetValue(int value);   // shows value (no longer blank)
    bool Blank() const { return FBlank; }

protected:
    bool Backspace() override;
    bool Digit(int digit) override;
    QString DisplayText() const override;
    QString ToWide(const QString& text) const override;
    bool KeysNotify() const override { return false; }
    int Digits() const override { return std::min(mFig, 9); }
    int MaxFig() const override { return 12; }
    bool RefuseWhenFull() const override { return false; }

private:
    bool FBlank = false;
};

// The full-width form of the date fields: code 32 to 126 to full width (the double quote,
// apostrophe, backslash and tilde to U+201D, U+2019, U+FFE5, U+FFE3), codes 0 to 31, 127
// and 128 dropped, everything else kept.
QString DateEditZenkaku(const QString& text);

class TDateEditJP : public QWidget {
    Q_OBJECT
public:
    explicit TDateEditJP(QWidget* parent = nullptr);

    QDate D_Date() const { return FDate; }
    void SetD_Date(const QDate& date);
    int D_Year() const { return FDate.year(); }
    void SetD_Year(int year);
    int D_Month() const { return FDate.month(); }
    void SetD_Month(int month);
    int D_Day() const { return FDate.day(); }
    void SetD_Day(int day);
    QStringList D_GengoList() const { return FGengoLines; }
    void SetD_GengoList(const QStringList& lines);
    bool D_Zenkaku() const { return FZenkaku; }
    void SetD_Zenkaku(bool on);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool on);

    void Clear();          // the blank date (the day before the first era)
    bool IsNull() const;

    // The parts, for the form's tab order and for tests.
    QComboBox* GengoComboBox() const { return FGengoComboBox; }
    TDateEditNum* YearEdit() const { return FYearEdit; }
    TDateEditNum* MonthEdit() const { return FMonthEdit; }
    TDateEditNum* DayEdit() const { return FDayEdit; }

signals:
    void ChangeDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;

private:
    void SetDate(int year, int month, int day);
    void Store(const QDate& date);         // raise ChangeDate, redisplay
    void Display();
    void GengoComboChange(int index);
    void FieldExit();
    QDate FromFields(int era) const;       // the era's start replaced by the fields, clamped
    void LayOut();

    QDate FDate;
    bool FZenkaku = false;
    bool FReadOnly = false;
    bool FDisplaying = false;
    QStringList FGengoLines;
    TGengoList FGengoList;
    QDate FirstGengoDate;
    QComboBox* FGengoComboBox;
    TDateEditNum* FYearEdit;
    TDateEditNum* FMonthEdit;
    TDateEditNum* FDayEdit;
    QLabel* FYearLabel;
    QLabel* FMonthLabel;
    QLabel* FDayLabel;
};
