#pragma once
// The reservation timeline of the floor screen: one row per table, six hours from a whole
// hour, with the settled visits, the reservations and the tables staying now as bars.

#include <QDateTime>
#include <QWidget>

class TDataModules;

class TReserveTimeline : public QWidget {
    Q_OBJECT
public:
    // Draws the tables, visits and reservations of the modules' floor.
    TReserveTimeline(const TDataModules& modules, QWidget* parent);

    // The left edge of the window; the view repaints.
    void SetStart(const QDateTime& start);
    QDateTime Start() const { return FStart; }
    // Tables shown (the floor's tile count).
    void SetRoomCount(int count) { FRoomCount = count; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const TDataModules& FModules;
    QDateTime FStart;
    int FRoomCount = 0;
};
