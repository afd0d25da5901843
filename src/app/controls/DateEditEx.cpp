/*
 * Keeps one date and shows it through an input mask made from a template, whose runs of
 * placeholder characters also locate each part of the date in the text. Typed text becomes the
 * date only in ReadText, which Enter, leaving the field and stepping call. Setters and steps
 * change the held date, emit ChangeDate and then redraw, so a receiver sees the new date before
 * the text shows it. Changing the format redraws from the held date, so typing not yet read is
 * lost.
 */
#include "app/controls/DateEditEx.h"

#include "app/PromptService.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

namespace {

QDate FirstDate()
{
    return {1868, 1, 1};
}

// A field's digits, or fallback when they are blank or unreadable.
int ReadNumber(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

TDateEditEx::TDateEditEx(QWidget* parent)
    : QLineEdit(parent)
    , FDate(TClock::Today())
    , FGengoLines(TGengoList::DateEditExDefaults())
    , FGengoList(FGengoLines)
{
    // With the input method off, digits reach the mask as key presses, not as composed text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    FUp = new QToolButton(this);
    FDown = new QToolButton(this);
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {FUp, FDown}) {
        // The buttons take no focus, so clicking one does not run focusOutEvent in the middle of
        // typing.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    // With this as context, sender() in Step finds the button; the keys call Step directly.
    connect(FUp, &QToolButton::clicked, this, [this] { Step(+1, false); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-1, false); });
    setTextMargins(0, 0, 17, 0);
    ApplyMask();
}

QString TDateEditEx::Template() const
{
    // Indexed by era display, kanji and precision: era on, kanji off and dtYM give "L.00/00".
    static const char16_t* const templates[2][2][3] = {
        {{u"0000/00/00", u"0000/00", u"0000"}, {u"0000年00月00日", u"0000年00月", u"0000年"}},
        {{u"L.00/00/00", u"L.00/00", u"L.00"}, {u"cccc00年00月00日", u"cccc00年00月", u"cccc00年"}},
    };
    return QString::fromUtf16(templates[FGengo][FKanji][FDateType]);
}

std::vector<TDateEditEx::TField> TDateEditEx::Fields() const
{
    const QString t = Template();
    std::vector<TField> fields;
    for (int i = 0; i < t.size();) {
        const QChar c = t.at(i);
        if (c == u'0' || c == u'L' || c == u'c') {
            int j = i;
            while (j < t.size() && t.at(j) == c) ++j;
            // Position and length of one run: "L.00/00/00" gives {0,1}, {2,2}, {5,2} and {8,2}.
            fields.push_back({i, j - i});
            i = j;
        } else {
            ++i;
        }
    }
    return fields;
}

void TDateEditEx::ApplyMask()
{
    // The ">" turns typed letters into capitals, so "r" is read as "R". The mask characters "a",
    // "x" and "0" all permit a blank, which the part after ";" sets to a space.
    QString mask = QStringLiteral(">");
    for (const QChar c : Template())
        mask += c == u'L' ? QLatin1Char('a') : c == u'c' ? QLatin1Char('x') : c;
    setInputMask(mask + QStringLiteral("; "));
    Display();
}

void TDateEditEx::Display()
{
    setText(DateText());
}

QString TDateEditEx::DateText() const
{
    if (FDate <= OutOfRange()) return QString();
    QString text = Template();
    const std::vector<TField> fields = Fields();
    // Padding or cutting each value to its field's length keeps the later positions valid: "令和"
    // fills "cccc" with two spaces after it.
    auto put = [&](const TField& f, const QString& value) { text.replace(f.Pos, f.Len, value.leftJustified(f.Len, QLatin1Char(' '), true)); };
    size_t next = 0;
    if (FGengo) {
        const int era = FGengoList.IndexOf(FDate);
        const TGengo* g = era >= 0 ? &FGengoList.Eras()[era] : nullptr;
        put(fields[next++], g ? (FKanji ? g->Name : QString(g->Letter)) : QString());
        put(fields[next++], g ? QString::number(FGengoList.EraYear(era, FDate)).rightJustified(2, QLatin1Char('0')) : QString());
    } else {
        put(fields[next++], QString::number(FDate.year()).rightJustified(4, QLatin1Char('0')));
    }
    if (next < fields.size()) put(fields[next++], QString::number(FDate.month()).rightJustified(2, QLatin1Char('0')));
    if (next < fields.size()) put(fields[next++], QString::number(FDate.day()).rightJustified(2, QLatin1Char('0')));
    return text;
}

void TDateEditEx::Normalise(int year, int month, int day)
{
    // Years up to 1867 become the blank date. In later years month and day are first clamped, then
    // the day is lowered until it exists: 2023, 2, 31 ends as 28 February.
    if (year <= 1867) {
        FDate = OutOfRange();
        return;
    }
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    while (!QDate::isValid(year, month, day)) --day;   // 31 April becomes 30 April
    FDate = QDate(year, month, day);
}

// Enter and focusOutEvent skip Display when this returns false, so that the emptied text stays
// empty. An unknown era returns true with the held date unchanged, and the redraw replaces the
// typed text.
bool TDateEditEx::ReadText()
{
    const QString text = displayText();
    // Untouched text stands for the held date, also the parts a shorter type does not show.
    if (QString(text).replace(QLatin1Char(' '), QString()) == DateText().replace(QLatin1Char(' '), QString()))
        return true;
    const std::vector<TField> fields = Fields();
    auto field = [&](size_t i) { return i < fields.size() ? text.mid(fields[i].Pos, fields[i].Len) : QString(); };
    const QDate today = TClock::Today();
    size_t next = 0;
    int year;
    if (FGengo) {
        const QString name = field(next++).trimmed();
        const QString eraYear = field(next++);
        if (name.isEmpty()) {
            // A blank text stays blank; digits without an era keep the held date.
            if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) FDate = OutOfRange();
            return true;
        }
        const int era = FKanji ? FGengoList.IndexOfName(name) : FGengoList.IndexOfLetter(name.at(0));
        if (era < 0) {
            Prompt().Info(QStringLiteral("｢") + name + QStringLiteral("｣は元号として登録されていません。"));
            return true;
        }
        // Year 1 is the year the era starts, hence the -1: year 06 of an era starting in 2019 is
        // 2019 + 6 - 1 = 2024. A blank year counts as 1.
        year = FGengoList.Eras()[era].Start.year() + ReadNumber(eraYear, 1) - 1;
    } else {
        year = ReadNumber(field(next++), 0);
        if (year < 1868) {
            FDate = today;
            setText(QString());
            return false;
        }
    }
    // A month or day field left blank takes today's; a part the precision does not show is 1.
    int month = ReadNumber(field(next++), FDateType == dtY ? 1 : today.month());
    int day = ReadNumber(field(next++), FDateType == dtYMD ? today.day() : 1);
    // A date read at month or year precision keeps its side of an era change.
    if (FGengo && FDateType == dtY && FGengoList.EraStartsIn(year)) {
        // With 1 May 2020 held and the year changed to that of 2019, this gives 1 May 2019; 1
        // January would fall before an era starting that May.
        month = FDate.month();
        day = FDate.day();
    } else if (FGengo && FDateType == dtYM && FGengoList.EraStartsIn(year, month)) {
        day = FDate.day();
    }
    Normalise(year, month, day);
    return true;
}

void TDateEditEx::Step(int direction, bool page)
{
    if (isReadOnly()) {
        if (sender()) QApplication::beep();   // the spin button beeps, the keys do nothing
        return;
    }
    // Typed text is read first, so the step starts from what the user sees.
    ReadText();
    const QDate from = FDate;
    QDate to;
    // addMonths and addYears shorten the day where needed: 31 March plus one month is 30 April.
    if (page) to = FDateType == dtYMD ? from.addMonths(direction) : from.addYears(direction);
    else if (FDateType == dtYMD) to = from.addDays(direction);
    else if (FDateType == dtYM) to = from.addMonths(direction);
    else to = from.addYears(direction);
    // Example with a start on 1 May 2019 and month steps: 15 April goes up to 30 April, then 1
    // May, then 1 June; 20 May goes down to 1 May, then 30 April. Where a step would cross several
    // starts, clipping at each in turn leaves the stop nearest to the old date.
    if (FGengo && FDateType != dtYMD) {
        // Stop on the day before an era's start, then on the start itself.
        for (const TGengo& era : FGengoList.Eras()) {
            const QDate eve = era.Start.addDays(-1);
            if (direction > 0) {
                if (from < eve && to > eve) to = eve;
                else if (from == eve && to > era.Start) to = era.Start;
            } else {
                if (from > era.Start && to < era.Start) to = era.Start;
                else if (from == era.Start && to < eve) to = eve;
            }
        }
    }
    // A step below 1 January 1868 blanks the field instead of holding an earlier date.
    FDate = to < FirstDate() ? OutOfRange() : to;
    emit ChangeDate();
    Display();
}

void TDateEditEx::FocusNext()
{
    focusNextPrevChild(true);
}

void TDateEditEx::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Step(e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp ? +1 : -1,
             e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown);
        e->accept();
        return;
    // Space does not call ReadText: the held date is drawn again over whatever was typed.
    case Qt::Key_Space:
        emit ChangeDate();
        Display();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Caret and end are noted before ReadText and Display, because setText moves the cursor.
        const int caret = cursorPosition();
        const bool atEnd = caret >= int(displayText().size());
        const bool shown = ReadText();
        emit ChangeDate();
        if (shown) Display();
        if (FReturnMode == rmPart || FReturnMode == rmAll) {
            // Goes to the first field starting after the old caret: in "2024/02/29" a caret at 2
            // moves to 5. From the last field there is none, and the cursor stays where the redraw
            // left it.
            for (const TField& f : Fields())
                if (f.Pos > caret) {
                    setCursorPosition(f.Pos);
                    break;
                }
        }
        // In rmAll the focus moves on only if the caret stood at the end; rmOne has FReturnNext
        // set by SetReturnMode, and rmPart leaves it false, so Enter stays in the control.
        if (FReturnMode == rmAll) FReturnNext = atEnd;
        if (FReturnNext) FocusNext();
        else if (FReturnMode == rmNone) e->ignore();   // the form's keys move on
        return;
    }
    default:
        if (e->matches(QKeySequence::Paste)) {
            e->accept();   // pasted text would bypass the mask's fields
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
}

void TDateEditEx::focusOutEvent(QFocusEvent* e)
{
    const bool shown = ReadText();
    // Emitted at each exit, even with the date unchanged; a receiver that cares must compare.
    emit ChangeDate();
    if (shown) Display();
    QLineEdit::focusOutEvent(e);
}

void TDateEditEx::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The buttons fit the 17 pixel text margin set in the constructor. The lower one takes the odd
    // pixel: a height of 19 splits into 9 and 10.
    const int h = std::min(19, height() - 2);
    FUp->setGeometry(width() - 18, (height() - h) / 2, 17, h / 2);
    FDown->setGeometry(width() - 18, (height() - h) / 2 + h / 2, 17, h - h / 2);
}

void TDateEditEx::SetD_Date(const QDate& date)
{
    // An invalid date blanks the field, as does one before 1868.
    FDate = !date.isValid() || date < FirstDate() ? OutOfRange() : date;
    emit ChangeDate();
    Display();
}

void TDateEditEx::SetD_Year(int year)
{
    if (year < 1868 || year > 2099) return;
    // Normalise shortens the day: 29 February 2024 set to 2023 becomes 28 February.
    Normalise(year, FDate.month(), FDate.day());
    emit ChangeDate();
    Display();
}

void TDateEditEx::SetD_Month(int month)
{
    if (month < 1 || month > 12) return;
    // A blank date has the year 1867, so Normalise keeps it blank here and in SetD_Day; set the
    // year first.
    Normalise(FDate.year(), month, FDate.day());
    emit ChangeDate();
    Display();
}

void TDateEditEx::SetD_Day(int day)
{
    if (day < 1 || day > 31) return;
    Normalise(FDate.year(), FDate.month(), day);
    emit ChangeDate();
    Display();
}

void TDateEditEx::SetD_Gengo(bool on)
{
    FGengo = on;
    ApplyMask();
}

void TDateEditEx::SetD_GengoList(const QStringList& lines)
{
    FGengoLines = lines;
    FGengoList = TGengoList(lines);
    // The mask does not depend on the era list, so a redraw is enough.
    Display();
}

void TDateEditEx::SetD_DateType(TDateType type)
{
    FDateType = type;
    ApplyMask();
}

void TDateEditEx::SetD_Kanji(bool on)
{
    FKanji = on;
    ApplyMask();
}

void TDateEditEx::SetReturnMode(TReturnMode mode)
{
    FReturnMode = mode;
    // Fixed here for rmOne; in rmAll each Enter works it out anew.
    FReturnNext = mode == rmOne;
}
