#pragma once
// The reservation timeline: one row per table over six hours from a whole hour, with the
// settled visits, the reservations, the tables staying now and, on the entry screen, the free
// tables and the reservation being entered as bars. What it shows is worked out without a
// window (TReserveTimelineView); the widget only paints that. The floor screen and the
// reservation entry draw through the same widget, each with its own source of the view.

#include "model/ReserveDataModule.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class TDataModules;

// The table number of one row, in its colour.
struct TTimelineRowLabel {
    QString Number;
    QColor Ink = Qt::white;
};

// One bar as drawn: its row, its span in hours from the origin (clipped to 0..6) and colours.
struct TTimelineBar {
    int Row = 0;
    TReserveListItem::TKind Kind = TReserveListItem::rkSettled;
    double From = 0;
    double To = 0;
    QColor Fill;
    QColor Ink;
    QString Text;       // empty for a settled visit
    QString EndText;    // "h:nn" of a staying table whose planned end lies in the window
};

struct TReserveTimelineView {
    QDateTime Origin;
    int Rows = 0;                           // rows the height is divided into below the header
    std::array<QString, 5> HourLabels;      // the five inner hour lines
    std::vector<TTimelineRowLabel> Labels;  // one per table row
    std::vector<TTimelineBar> Bars;
};

// The bar colour and text colour of a kind.
QColor TimelineFill(TReserveListItem::TKind kind);
QColor TimelineInk(TReserveListItem::TKind kind);

// The view of items over six hours from origin; rows at least as many as labels. Items of a
// row without a label, and items wholly outside the window, are left out.
TReserveTimelineView BuildReserveTimelineView(const QDateTime& origin, std::vector<TTimelineRowLabel> labels,
                                              int rows, const std::vector<TReserveListItem>& items);

// The floor screen's view: its roomCount tables (the height divided as for 30 at least), the
// numbers coloured by the tables' states, the reservation module's own list.
TReserveTimelineView FloorReserveTimelineView(const TDataModules& modules, int roomCount, const QDateTime& origin);

class TReserveTimeline : public QWidget {
    Q_OBJECT
public:
    using TViewSource = std::function<TReserveTimelineView(const QDateTime& origin)>;
    TReserveTimeline(TViewSource source, QWidget* parent);

    // The left edge of the window (a whole hour); the view repaints.
    void SetStart(const QDateTime& start);
    QDateTime Start() const { return FStart; }
    // What a paint now draws.
    TReserveTimelineView View() const { return FSource(FStart); }
    // The font of the bars and labels in a row of rowHeight pixels: its line fits in a bar.
    static QFont BarFont(int rowHeight);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TViewSource FSource;
    QDateTime FStart;
};
