#pragma once
// A masked date edit with a spin button, for Western dates ("2024/02/29", "2024年02月29日")
// or era dates ("R.06/02/29", "令和  06年02月29日") of day, month or year precision.
// Up/Down and the spin button step by the precision's unit, Page Up/Down by a month (day
// precision) or a year; with era display a step of month or year precision stops on an
// era's start. Dates before 1 January 1868 are held as 31 December 1867 and shown blank.

#include "app/controls/GengoList.h"

#include <QLineEdit>

class QToolButton;

enum TDateType { dtYMD, dtYM, dtY };
enum TReturnMode { rmNone, rmOne, rmPart, rmAll };

class TDateEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateEditEx(QWidget* parent = nullptr);

    QDate D_Date() const { return FDate; }
    void SetD_Date(const QDate& date);
    int D_Year() const { return FDate.year(); }
    void SetD_Year(int year);              // 1868 to 2099
    int D_Month() const { return FDate.month(); }
    void SetD_Month(int month);            // 1 to 12
    int D_Day() const { return FDate.day(); }
    void SetD_Day(int day);                // 1 to 31
    bool D_Gengo() const { return FGengo; }
    void SetD_Gengo(bool on);
    QStringList D_GengoList() const { return FGengoLines; }
    void SetD_GengoList(const QStringList& lines);
    TDateType D_DateType() const { return FDateType; }
    void SetD_DateType(TDateType type);
    bool D_Kanji() const { return FKanji; }
    void SetD_Kanji(bool on);
    TReturnMode ReturnMode() const { return FReturnMode; }
    void SetReturnMode(TReturnMode mode);

    // The date that 31 December 1867 stands for: out of range, shown blank.
    static QDate OutOfRange() { return {1867, 12, 31}; }

signals:
    void ChangeDate();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TField { int Pos, Len; };
    QString Template() const;              // the mask in digits '0', letter 'L' or name 'c'
    std::vector<TField> Fields() const;    // era (when shown), year, month, day
    void ApplyMask();
    void Display();
    QString DateText() const;              // the held date in the mask's layout
    bool ReadText();                       // the typed text into the date; false: blanked
    void Normalise(int year, int month, int day);
    void Step(int direction, bool page);
    void FocusNext();

    QDate FDate;
    bool FGengo = false;
    bool FKanji = false;
    TDateType FDateType = dtYMD;
    TReturnMode FReturnMode = rmNone;
    bool FReturnNext = false;
    QStringList FGengoLines;
    TGengoList FGengoList;
    QToolButton* FUp;
    QToolButton* FDown;
};
