/*
 * Paints the four panels from stored state: the setters only keep values and request a repaint,
 * and paintEvent draws whatever is current. Layout derives the panel widths on each resize, and
 * PanelRect adds them up from the left, so rectangles are meaningful only after the first resize.
 * The role is fixed at construction and decides both the width and the content of panel 2.
 */
#include "startup/MainStatusBar.h"

#include <QPainter>

using namespace Qt::StringLiterals;

TMainStatusBar::TMainStatusBar(TSystemType role, QWidget* parent)
    : QWidget(parent), FRole(role)
{
    setObjectName(u"StatusBar"_s);
    setAutoFillBackground(true);
}

// Accepts panels 0 to 3; at() throws for any other number. Panel 2 is painted from the network
// state, so a text set for it is stored but not shown.
void TMainStatusBar::SetText(int panel, const QString& text)
{
    FTexts.at(size_t(panel)) = text;
    update();
}

void TMainStatusBar::SetNetworkState(bool connected, int terminals)
{
    FConnected = connected;
    FTerminals = terminals;
    update();
}

void TMainStatusBar::resizeEvent(QResizeEvent*)
{
    Layout();
}

// Sample strings give the fixed panels their room and the prompt takes what is left. With a width
// of 1000, clock 250, item 100 and network 66, the widths are 560, 116, 66 and 258. In a narrow
// window the prompt shrinks to 0 before the clock loses space.
void TMainStatusBar::Layout()
{
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    const QFontMetrics m(f);
    const int clock = m.horizontalAdvance(u"2024/08/05 (月) 23:59"_s);
    const int item = m.horizontalAdvance(u"料金ランク"_s);
    const int network = FRole == stClient || FRole == stPantry ? 66
                      : FRole == stServer                     ? m.horizontalAdvance(u"99"_s) + 36
                                                              : m.horizontalAdvance(u"単独"_s) + 16;
    FWidths[1] = item + 16;
    FWidths[2] = network;
    FWidths[0] = std::max(width() - clock - item - network - 24, 0);
    FWidths[3] = std::max(width() - FWidths[0] - FWidths[1] - FWidths[2], 0);
}

QRect TMainStatusBar::PanelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel; ++i) left += FWidths[size_t(i)];
    return {left, 0, FWidths[size_t(panel)], height()};
}

void TMainStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < 4; ++i) {
        const QRect r = PanelRect(i).adjusted(1, 1, -1, -1);
        p.setPen(palette().mid().color());
        p.drawRect(r);
    }
    const QRect prompt = PanelRect(0).adjusted(2, 2, -2, -2);
    // The highlight depends on the text alone: a prompt with this beginning turns bold yellow on
    // navy.
    if (FTexts[0].startsWith(u"移動先"_s)) {
        p.fillRect(prompt, QColor(0, 0, 128));
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(Qt::yellow);
    } else {
        p.setPen(palette().windowText().color());
    }
    p.drawText(prompt, Qt::AlignLeft | Qt::AlignVCenter, FTexts[0]);
    // Undoes the bold font and yellow pen, which would otherwise carry over to the other panels.
    p.setFont(font());
    p.setPen(palette().windowText().color());
    p.drawText(PanelRect(1).adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, FTexts[1]);

    // The network state: a lamp for a client, the lamp and the count for a server.
    const QRect net = PanelRect(2).adjusted(2, 2, -2, -2);
    if (FRole == stStandAlone) {
        p.drawText(net, Qt::AlignCenter, u"単独"_s);
    } else {
        const int d = std::min(net.height() - 4, 16);
        const QRect lamp(net.left() + 4, net.center().y() - d / 2, d, d);
        // A server's lamp is green whatever FConnected says; the flag matters only to the client
        // roles.
        const bool up = FRole == stServer || FConnected;
        p.setBrush(up ? QColor(Qt::green) : QColor(Qt::red));
        p.drawEllipse(lamp);
        if (FRole == stServer)
            p.drawText(net.adjusted(d + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(FTerminals));
    }
    p.drawText(PanelRect(3), Qt::AlignCenter, FTexts[3]);
}
