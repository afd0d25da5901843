/*
 * Both overloads get their button from Make, then apply only their own geometry. The parent, when
 * given, owns the button.
 */
#include "NamedButton.h"

#include <QPushButton>

namespace {

QPushButton* Make(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A push button inside a QDialog is auto-default unless this is switched off.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QPushButton* NamedButton(const QString& caption, const char* name, const QRect& at, QWidget* parent)
{
    QPushButton* b = Make(caption, name, parent);
    b->setGeometry(at);
    return b;
}

QPushButton* NamedButton(const QString& caption, const char* name, const QSize& minimum, QWidget* parent)
{
    QPushButton* b = Make(caption, name, parent);
    b->setMinimumSize(minimum);
    return b;
}
