/*
 * Works out the bevel shades of a panel from one face colour and stores them all in its palette.
 */
#include "floor/PanelPalette.h"

#include <QPalette>
#include <QWidget>

void SetPanelColor(QWidget* panel, const QColor& face)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Light, face.lighter(115));
    p.setColor(QPalette::Midlight, face.lighter(107));
    p.setColor(QPalette::Dark, face.darker(150));
    p.setColor(QPalette::Shadow, face.darker(300));
    panel->setPalette(p);
    // Without this a plain child widget leaves its Window colour unpainted.
    panel->setAutoFillBackground(true);
}
