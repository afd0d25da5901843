#pragma once
// The labels of the settlement's panels: a caption, and a sunken white field that shows a
// value (amounts to the right, texts to the left).

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

QLabel* PanelCaption(QWidget* parent, const QString& text, const QRect& at);
QLabel* PanelField(QWidget* parent, const QString& name, const QRect& at, bool right = true);
