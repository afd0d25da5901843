#pragma once
// The colours of a floor panel set through its palette rather than a style sheet: polishing a
// sheet for each of a full floor's tiles and their elements made the floor slow to come up.

#include <QColor>

class QWidget;

// Money green, the pale green of a marked row or field on the floor's entry screens.
inline const QColor MoneyGreen(192, 220, 192);

// The panel's face and the shades of its bevel worked out from it (lighter above and left,
// darker below and right). Its children inherit them unless they set their own.
void SetPanelColor(QWidget* panel, const QColor& face);
