/*
 * The base class edits first; once the cursor has passed the hour, a lone hour digit shifts right,
 * so "7 :30" becomes " 7:30".
 */
#include "app/controls/TimeEdit.h"

#include <QKeyEvent>

TTimeEdit::TTimeEdit(QWidget* parent, QChar blank) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("09:99;") + blank);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TTimeEdit::keyPressEvent(QKeyEvent* e)
{
    QLineEdit::keyPressEvent(e);
    if (cursorPosition() > 1) MoveHourRight();
}

void TTimeEdit::MoveHourRight()
{
    const QString shown = displayText();
    if (shown.size() < 3 || !shown[0].isDigit() || shown[1].isDigit()) return;
    const int cursor = cursorPosition();
    setText(QString(shown[1]) + shown[0] + shown.mid(2));
    // setText leaves the cursor at the end, so its place is put back.
    setCursorPosition(cursor);
}
