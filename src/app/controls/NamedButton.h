#pragma once
// A plain push button of a form: it carries the name the form and its tests find it by, and
// is never the dialog's default button, so Enter stays with the focused field. The button is
// placed at a fixed rectangle or given a minimum size for a layout.

#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;
class QWidget;

QPushButton* NamedButton(const QString& caption, const char* name, const QRect& at, QWidget* parent);
QPushButton* NamedButton(const QString& caption, const char* name, const QSize& minimum, QWidget* parent);
