/*
 * Shared helpers for rounding money, business-day arithmetic, text and colour conversion, and
 * message boxes. The rounding works on exact 128-bit fractions and returns whole yen. The date
 * functions rest on GetBusinessDate, whose short form takes the change time from SystemPreset. The
 * four message functions add a caption, an icon and window flags, then pass through
 * ShowMessageDialog, which decodes the flags and returns the chosen button's result.
 */
#include "app/CommonProcedures.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <stdexcept>
#include <vector>

namespace {

// Indexed by FractionUnit, so 500 comes after 1000, in the same order as FractionUnitLabels.
constexpr int64_t UnitYen[] = {1, 10, 100, 1000, 500};

// n / d rounded half away from zero, d > 0.
__int128 DivRoundHalfAway(__int128 n, __int128 d)
{
    // The remainder carries the sign of n, so its size is compared: -7 / 2 gives q = -3 and r =
    // -1, and 2 >= 2 moves the result to -4.
    const __int128 q = n / d, r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) return q + (n < 0 ? -1 : 1);
    return q;
}

} // namespace

QStringList FractionUnitLabels()
{
    return {QStringLiteral("一円単位"), QStringLiteral("十円単位"), QStringLiteral("百円単位"),
            QStringLiteral("千円単位"), QStringLiteral("五百円単位")};
}

QStringList FractionOmitLabels()
{
    return {QStringLiteral("切り捨て"), QStringLiteral("切り上げ"), QStringLiteral("四捨五入")};
}

Currency RoundByFraction(int Numerator, int Denominator, int FractionUnit, int FractionOmit, Currency Value)
{
    // The range check also guards the index into UnitYen below.
    if (Denominator == 0 || FractionUnit < fuOneYen || FractionUnit > fuFiveHundredYen
        || FractionOmit < foRoundDown || FractionOmit > foRoundHalf)
        throw std::out_of_range("RoundByFraction: denominator 0 or fraction index out of range");

    // A = Value × Numerator / Denominator yen, held exactly as P / Q. Integer division
    // truncates towards zero, which is the Trunc of every step below.
    __int128 p = __int128(Value.Scaled()) * Numerator;
    // Scale cancels the scaling of Value, so p / q is in yen.
    __int128 q = __int128(Denominator) * Currency::Scale;
    // The sign moves to p, because DivRoundHalfAway needs a positive divisor.
    if (q < 0) { p = -p; q = -q; }
    const __int128 unit = UnitYen[FractionUnit];

    __int128 units = 0;
    switch (FractionOmit) {
    case foRoundDown:
        // 1239 yen in units of 10 gives 123 units, so 1230; -1239 gives -1230.
        units = p / (q * unit);
        break;
    case foRoundUp:
        if (FractionUnit == fuFiveHundredYen) {
            // Fractions of a yen are ignored: 1000.5 yen stays 1000.
            const __int128 yen = p / q;
            // 1001 yen is 2 units with 1 left over, so 3 units or 1500. A negative remainder adds
            // nothing: -1001 gives -1000.
            units = yen / 500 + (yen % 500 > 0 ? 1 : 0);
        } else {
            // Fractions below a tenth of a yen are ignored: A in tenths after rounding to
            // 1/100000 yen, so 1000.05 stays 1000 and 1000.1 becomes 1001.
            const __int128 tenths = DivRoundHalfAway(p * 100000, q) / 10000;
            // One unit is unit * 10 tenths. 1230 yen in units of 100 is 12300 tenths: 12 units and
            // a remainder, so 1300.
            units = tenths / (unit * 10) + (tenths % (unit * 10) > 0 ? 1 : 0);
        }
        break;
    case foRoundHalf: {
        // Half a unit added to A truncated to tenths, then truncated to the unit. Below
        // zero this truncates towards zero as well (-1.6 yen gives -1).
        const __int128 tenths = p * 10 / q;
        // 1450 yen in units of 100 is 14500 tenths, plus 500 makes 15 units, so 1500; 1449.9 yen
        // reaches only 14999 and gives 1400.
        units = (tenths + unit * 5) / (unit * 10);
        break;
    }
    }
    return Currency(int64_t(units * unit));
}

QDate GetBusinessDate(const QDateTime& D) { return GetBusinessDate(D, SystemPreset.UpdateTime); }

QDate GetBusinessDate(const QDateTime& D, const QTime& ChangeTime)
{
    // With a change time of 06:00, 05:59 on 2 May belongs to 1 May, and 06:00 exactly to 2 May.
    return D.time() < ChangeTime ? D.date().addDays(-1) : D.date();
}

QDateTime BusinessDayTime(const QTime& T, const QDateTime& Now)
{
    return BusinessDayTime(T, Now, SystemPreset.UpdateTime);
}

QDateTime BusinessDayTime(const QTime& T, const QDateTime& Now, const QTime& ChangeTime)
{
    const QDate day = GetBusinessDate(Now, ChangeTime);
    // A time before the change time falls on the next calendar date of the same business day. At
    // 23:00 on 1 May with a change at 06:00, 02:00 means 2 May and 20:00 means 1 May.
    return QDateTime(T < ChangeTime ? day.addDays(1) : day, T);
}

int SignedMinutesBetween(const QDateTime& A, const QDateTime& B)
{
    // Positive when A is the later one. Part minutes are dropped towards zero, so 90 seconds count
    // as 1 or -1.
    const qint64 ms = B.msecsTo(A);
    const int minutes = int((ms < 0 ? -ms : ms) / 60000);
    return ms >= 0 ? minutes : -minutes;
}

std::chrono::milliseconds OverlapTime(const QDateTime& StartA, const QDateTime& EndA,
                                      const QDateTime& StartB, const QDateTime& EndB)
{
    if (StartA > EndB || StartB > EndA) return std::chrono::milliseconds(0);
    // The overlap runs from the later start to the earlier end: 20:00 to 23:00 against 22:00 to
    // 01:00 gives one hour. An interval that ends before it starts can make this negative, hence
    // the floor of 0 below.
    const qint64 ms = std::max(StartA, StartB).msecsTo(std::min(EndA, EndB));
    return std::chrono::milliseconds(std::max<qint64>(ms, 0));
}

int CalcAge(const QDate& Birth, const QDate& Today)
{
    // The database keeps "no date" as day zero.
    if (!Birth.isValid() || Birth == ZeroDate()) return 20;
    int age = Today.year() - Birth.year();
    // Month and day are compared as one number. Someone born on 29 February is still a year
    // younger on 28 February (228 < 229) and turns on 1 March (301).
    if (Today.month() * 100 + Today.day() < Birth.month() * 100 + Birth.day()) --age;
    return age;
}

// Gives 0 for a month outside 1 to 12, as the date is then invalid.
int DaysOfMonth(int Year, int Month) { return QDate(Year, Month, 1).daysInMonth(); }

void FitFontToWidth(QPainter& Canvas, int X, int Y, const QString& Text, int WidthPercent, int Angle)
{
    Canvas.save();
    Canvas.setBackgroundMode(Qt::TransparentMode);
    // The order matters: the text is narrowed along its own baseline, then turned about (X, Y).
    // Drawing at the font's ascent makes that point the text's top left corner, not its baseline.
    Canvas.translate(X, Y);
    Canvas.rotate(-Angle);   // counter-clockwise on a screen whose y axis points down
    Canvas.scale(WidthPercent / 100.0, 1.0);
    Canvas.drawText(QPointF(0, QFontMetricsF(Canvas.font()).ascent()), Text);
    Canvas.restore();
}

// Qt stacks override cursors, so each object must be destroyed once for the previous cursor to
// return; nested ones are fine.
TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

QColor ColorFromWindows(int value)
{
    // Red is in the lowest byte, so 255 is pure red. Bits above the third byte are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorToWindows(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int ShowMessageDialog(const QString& Text, const QString& Caption, int Flags)
{
    // Indexed by the low four bits of Flags; a value past the end falls back to the lone OK.
    static const std::vector<int> buttonSets[] = {
        {idOK}, {idOK, idCancel}, {idAbort, idRetry, idIgnore}, {idYes, idNo, idCancel}, {idYes, idNo}, {idRetry, idCancel}};
    // Indexed by the result value, so the order must follow the id constants.
    static const char16_t* const captions[] = {u"", u"OK", u"キャンセル", u"中止", u"リトライ", u"無視", u"はい", u"いいえ"};

    const int set = Flags & 0x0F;
    const std::vector<int>& results = set < int(std::size(buttonSets)) ? buttonSets[set] : buttonSets[mbOK];

    QMessageBox box((Flags & mbTaskModal) ? nullptr : QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(Caption);
    box.setTextFormat(Qt::PlainText);
    // The system's texts break lines with CR.
    QString shown = Text;
    // CR LF pairs go first, or each would turn into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (Flags & 0xF0) {
    case mbIconError: box.setIcon(QMessageBox::Critical); break;
    case mbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case mbIconWarning: box.setIcon(QMessageBox::Warning); break;
    case mbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    // One role for all buttons keeps them in the set's order under every layout.
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const int result : results) {
        QPushButton* b = box.addButton(QString::fromUtf16(captions[result]), QMessageBox::ActionRole);
        buttons.emplace_back(b, result);
        if (result == idCancel || results.size() == 1) box.setEscapeButton(b);   // Esc as Cancel, or the lone OK
    }
    size_t defaultIndex = (Flags & mbDefButton3) ? 2 : (Flags & mbDefButton2) ? 1 : 0;
    // A default beyond the set, such as the third button of a yes/no box, falls back to the first.
    if (defaultIndex >= buttons.size()) defaultIndex = 0;
    box.setDefaultButton(buttons[defaultIndex].first);

    if (Flags & mbSetForeground) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    for (const auto& [button, result] : buttons)
        if (box.clickedButton() == button) return result;
    // Ending without one of these buttons counts as cancel, even in sets that have no cancel
    // button, so callers must expect it.
    return idCancel;
}

int InfoMessage(const QString& Text, int Flags)
{
    // Flags is meant for buttons and the default button; an icon bit in it would merge with the
    // one added here and select another icon or none.
    return ShowMessageDialog(Text, QStringLiteral("情報"), Flags | mbSetForeground | mbTaskModal | mbIconInformation);
}

int ConfirmMessage(const QString& Text, int Flags)
{
    return ShowMessageDialog(Text, QStringLiteral("確認"), Flags | mbSetForeground | mbTaskModal | mbIconQuestion);
}

int WarningMessage(const QString& Text, int Flags)
{
    return ShowMessageDialog(Text, QStringLiteral("警告"), Flags | mbSetForeground | mbTaskModal | mbIconWarning);
}

int ErrorMessage(const QString& Text, int Flags)
{
    // Logged before the box opens, so the entry does not wait for someone to answer.
    OperationLog().WriteLogFile(Text);
    return ShowMessageDialog(Text, QStringLiteral("問題"), Flags | mbSetForeground | mbTaskModal | mbIconError);
}
