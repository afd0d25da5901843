#pragma once
// Entry screens that act when a field takes the focus tell the staff's own moves from the focus
// a field gets back when a dialog in front of the screen closes.

#include <QFocusEvent>

// The focus moved within the screen, not because a dialog came or went in front of it.
inline bool ByStaff(QEvent* e)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
