/*
 * Turns key presses into calls of the virtual arithmetic methods and writes the resulting value
 * back as text, so the text is output only. An editing key goes from keyPressEvent through a
 * descendant's method to Edited, which repaints and notifies; setters reach the same end through
 * ValueSet. The atFirst flag, set on focus and consumed by TakeFirst, makes the first key replace
 * the old value. The free functions at the end do the digit counting and formatting for the
 * descendants.
 */
#include "app/controls/NumberEdit.h"

#include "platform/JapaneseText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

TNumberEdit::TNumberEdit(QWidget* parent)
    : QLineEdit(parent)
    , mFocusedBackColor(palette().color(QPalette::Highlight))
    , mFocusedFontColor(palette().color(QPalette::HighlightedText))
{
    setMaxLength(32767);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Numbers are typed on keypads: no input method, no drops, no paste menu.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    setAcceptDrops(false);
    setDragEnabled(false);
}

void TNumberEdit::SetZenkaku(bool on)
{
    mZenkaku = on;
    Refresh();
}

void TNumberEdit::SelectAll()
{
    selectAll();
    atFirst = true;
}

QString TNumberEdit::ToWide(const QString& text) const
{
    return ToZenkaku(text);
}

// Reading the flag clears it, so a descendant calls this once per key, before it uses the old
// value.
bool TNumberEdit::TakeFirst()
{
    if (!atFirst) return false;
    atFirst = false;
    return true;
}

void TNumberEdit::Refresh()
{
    const QString text = mZenkaku ? ToWide(DisplayText()) : DisplayText();
    if (text != QLineEdit::text()) {
        const bool blocked = blockSignals(true);   // the display never raises Change
        // setText clears the modified flag, so it is saved and put back.
        const bool modified = isModified();
        setText(text);
        setModified(modified);
        blockSignals(blocked);
    }
    deselect();
    setCursorPosition(int(text.size()));
}

void TNumberEdit::ValueSet()
{
    Refresh();
    emit Change();
}

void TNumberEdit::Edited(bool changed)
{
    if (!changed) return;
    // Set before Refresh, which preserves the flag. Change comes last so that its receivers find
    // value and text in step.
    setModified(true);
    Refresh();
    if (KeysNotify()) emit Change();
}

void TNumberEdit::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Pasted, cut or undone text would bypass the arithmetic: refused.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Insert && e->modifiers() & Qt::ShiftModifier)) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Backspace) {
        Edited(Backspace());
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        // Acts like Backspace, then passes on to the form.
        Edited(Backspace());
        // An ignored key event travels on to the parent widget.
        e->ignore();
        return;
    }
    const QString text = e->text();
    if (text.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const char16_t c = text.at(0).unicode();
        if (c >= u'0' && c <= u'9') Edited(Digit(c - u'0'));
        else if (c == u'-') Edited(Minus());
        else if (c == u'.') Edited(Point());
        else if (c >= 32 && c != 127) { /* any other printable character is swallowed */ }
        else {
            // Control characters such as Enter stay with QLineEdit, which raises returnPressed.
            QLineEdit::keyPressEvent(e);
            return;
        }
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    Refresh();   // cursor keys and the like never leave the text edited
}

void TNumberEdit::focusInEvent(QFocusEvent* e)
{
    atFirst = true;
    // Saved before the focus colours go in, since focusOutEvent restores this palette.
    saveColors = palette();
    QPalette p = palette();
    p.setColor(QPalette::Base, mFocusedBackColor);
    p.setColor(QPalette::Text, mFocusedFontColor);
    setPalette(p);
    QLineEdit::focusInEvent(e);
    // Runs after the base class, which selects the text when the field is entered with Tab; the
    // cursor ends up behind the last digit.
    Refresh();
}

void TNumberEdit::focusOutEvent(QFocusEvent* e)
{
    setPalette(saveColors);
    QLineEdit::focusOutEvent(e);
}

void TNumberEdit::inputMethodEvent(QInputMethodEvent* e)
{
    e->accept();   // composed text is not a number
}

void TNumberEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepting without calling the base class keeps the edit menu from opening.
    e->accept();
}

void TNumberEdit::dropEvent(QDropEvent* e)
{
    e->ignore();
}

QString GroupedNumber(qint64 v)
{
    // Dividing before negating avoids the overflow of -v at the minimum. For -1234 this gives
    // "123", and the last digit 4 is appended below.
    QString digits = QString::number(v < 0 ? -(v / 10) : v / 10);
    // Built from the last digit so that the int64 minimum is no special case.
    const int last = int(v % 10 < 0 ? -(v % 10) : v % 10);
    // A single digit leaves "0" here, which would otherwise show 7 as "07".
    if (digits == QLatin1String("0")) digits.clear();
    digits += QChar(u'0' + last);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: in "1234" that is
        // after the 1.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return v < 0 ? QLatin1Char('-') + out : out;
}

int DigitLimit(int places, bool separators)
{
    if (!separators) return places;
    // Seven places give 6 digits; eight also give 6, because a seventh digit needs nine places.
    // The result with separators is at least 1.
    int d = 1;
    while ((d + 1) + d / 3 <= places) ++d;   // d + 1 digits need d / 3 separators
    return d;
}

int PlacesForDigits(int digits, bool separators)
{
    return separators && digits > 0 ? digits + (digits - 1) / 3 : digits;
}

qint64 ReduceToDigits(qint64 v, int digits)
{
    // Ten to the 19th does not fit Int64, so no reduction is possible from there on. Below that
    // 12345 with 3 digits gives 345, and -12345 gives -345.
    if (digits >= 19) return v;
    qint64 m = 1;
    for (int i = 0; i < digits; ++i) m *= 10;
    return v % m;
}

QString PadLeft(const QString& text, int width, QChar fill)
{
    return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}
