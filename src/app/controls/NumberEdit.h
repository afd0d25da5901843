#pragma once
// Common ground of the edits that hold a number rather than free text (TEditNumX,
// TEditCurrency, the date fields): every key edits the value arithmetically, the text is
// regenerated from the value, pasted or dropped text and the input method never reach it.
// A descendant supplies the arithmetic (Backspace, Minus, Digit, Point) and the display.

#include <QColor>
#include <QLineEdit>

class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    QColor FocusedBackColor() const { return mFocusedBackColor; }
    void SetFocusedBackColor(const QColor& c) { mFocusedBackColor = c; }
    QColor FocusedFontColor() const { return mFocusedFontColor; }
    void SetFocusedFontColor(const QColor& c) { mFocusedFontColor = c; }
    bool Zenkaku() const { return mZenkaku; }
    void SetZenkaku(bool on);
    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }

    // The next editing key starts from 0 (set on entering the field).
    void SelectAll();

signals:
    // The value changed (a key or a setter); never raised by the display itself.
    void Change();

protected:
    // Editing keys; each returns true when the value changed (repaint, Change, modified).
    virtual bool Backspace() = 0;
    virtual bool Minus() = 0;
    virtual bool Digit(int digit) = 0;
    virtual bool Point() { return false; }   // swallowed unless a descendant takes it
    // The text shown for the value, before the full-width conversion.
    virtual QString DisplayText() const = 0;
    // Full-width form of the display text.
    virtual QString ToWide(const QString& text) const;
    // Whether an editing key raises Change (the date fields stay quiet).
    virtual bool KeysNotify() const { return true; }

    // The atFirst rule: true (and cleared) when the next key starts from 0.
    bool TakeFirst();
    // Regenerates the text from the value; Change is not raised.
    void Refresh();
    // A setter's tail: repaint and raise Change.
    void ValueSet();

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Edited(bool changed);

    bool atFirst = false;
    QPalette saveColors;
    QColor mFocusedBackColor;
    QColor mFocusedFontColor;
    bool mZenkaku = false;
};

// Thousands separators in a right-to-left grouping of the digits of v ("-1,234").
QString GroupedNumber(qint64 v);
// The number of digits a field of places character places holds: all of them, or, with
// separators, as many as fit with one place per separator.
int DigitLimit(int places, bool separators);
// The character places a field needs to hold digits digits: with separators, one place more
// for each group of three after the first (9 digits: "123,456,789", 11 places).
int PlacesForDigits(int digits, bool separators);
// v reduced modulo 10 to the digits (the remainder keeps the sign).
qint64 ReduceToDigits(qint64 v, int digits);
// Text right-aligned in width places (never cut).
QString PadLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
