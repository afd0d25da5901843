#pragma once
// Free procedures used by almost every screen and data service: money rounding by a
// fraction unit and method, the business date, minute arithmetic and time overlaps, the
// age of a member, the days of a month, scaled text drawing and the four standard boxes.
// The width and Shift-JIS helpers live in platform/JapaneseText.h.

#include "platform/Clock.h"
#include "platform/Currency.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <chrono>

class QPainter;

// Fraction units (the FractionUnit index of the presets, in the order the settings list them).
constexpr int fuOneYen = 0, fuTenYen = 1, fuHundredYen = 2, fuThousandYen = 3, fuFiveHundredYen = 4;
// Rounding methods (the FractionOmit index).
constexpr int foRoundDown = 0, foRoundUp = 1, foRoundHalf = 2;
// The labels of the units and methods, by index, as the settings screens list them.
QStringList FractionUnitLabels();
QStringList FractionOmitLabels();

// Value × Numerator / Denominator, rounded by the unit and method above. Callers pass a
// percentage and 100, or a tax rate and rate + 100 for the tax contained in an amount.
// The product is kept exact (no floating point). A zero Denominator or an index outside
// the lists throws std::out_of_range.
Currency RoundByFraction(int Numerator, int Denominator, int FractionUnit, int FractionOmit, Currency Value);

// The business date of a moment: a time of day before the day-change time belongs to the
// previous date. The first form uses the shared setting SystemPreset.UpdateTime.
QDate GetBusinessDate(const QDateTime& D);
QDate GetBusinessDate(const QDateTime& D, const QTime& ChangeTime);
// The moment a time of day typed for the business day of Now stands for: on the business
// date, or on the calendar day after it when the time lies before the day-change time (02:30
// with the day changing at 06:00 is the night after the business date). The first form uses
// the shared day-change time.
QDateTime BusinessDayTime(const QTime& T, const QDateTime& Now);
QDateTime BusinessDayTime(const QTime& T, const QDateTime& Now, const QTime& ChangeTime);

// Whole minutes between A and B (fractions dropped), positive when A is the later one.
int SignedMinutesBetween(const QDateTime& A, const QDateTime& B);

// Length of the common part of [StartA, EndA] and [StartB, EndB]; ranges that only touch,
// do not meet, or are given end before start have none (zero).
std::chrono::milliseconds OverlapTime(const QDateTime& StartA, const QDateTime& EndA,
                                      const QDateTime& StartB, const QDateTime& EndB);

// Age in whole years on Today; no birth date (a null date or day zero, 30 December 1899)
// counts as 20. A birthday on
// 29 February is reached on 1 March in other years.
int CalcAge(const QDate& Birth, const QDate& Today = TClock::Today());

// Number of days of the month: 28 to 31.
int DaysOfMonth(int Year, int Month);

// Colours as the database and the shared settings keep them: Windows colour values, red in
// the low byte.
QColor ColorFromWindows(int value);
int ColorToWindows(const QColor& color);

// Shows the hourglass cursor for the life of the object (a listing, a backup); nests.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Draws Text with its top-left corner at (X, Y) in the painter's font, the character width
// scaled to WidthPercent (100 normal, 200 double width) and turned by Angle degrees
// counter-clockwise, on a transparent background. The painter's state is kept.
void FitFontToWidth(QPainter& Canvas, int X, int Y, const QString& Text, int WidthPercent, int Angle);

// Message box flags (the interface values of the standard boxes).
constexpr int mbOK = 0, mbOKCancel = 1, mbAbortRetryIgnore = 2, mbYesNoCancel = 3, mbYesNo = 4, mbRetryCancel = 5;
constexpr int mbIconError = 16, mbIconQuestion = 32, mbIconWarning = 48, mbIconInformation = 64;
constexpr int mbDefButton2 = 256, mbDefButton3 = 512;
constexpr int mbTaskModal = 8192, mbSetForeground = 65536;
// Results: the button pressed.
constexpr int idOK = 1, idCancel = 2, idAbort = 3, idRetry = 4, idIgnore = 5, idYes = 6, idNo = 7;

// A modal box with Caption, Text, the icon and button set of Flags and the default button
// they name; returns the result of the pressed button. Buttons read "OK", "キャンセル",
// "中止", "リトライ", "無視", "はい" and "いいえ".
int ShowMessageDialog(const QString& Text, const QString& Caption, int Flags);

// The four standard boxes, always in front and modal to the whole application; the
// caller's flags add to each box's own icon. ErrorMessage first writes Text to the log.
int InfoMessage(const QString& Text, int Flags = mbOK);      // "情報"
int ConfirmMessage(const QString& Text, int Flags = mbOK);   // "確認"
int WarningMessage(const QString& Text, int Flags = mbOK);   // "警告"
int ErrorMessage(const QString& Text, int Flags = mbOK);     // "問題"
