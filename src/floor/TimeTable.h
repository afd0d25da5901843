#pragma once
// The time table of one cast without a window: the staying tables where she serves a guest
// who nominated her, each with its planned stay, and the geometry of its five-minute boxes and
// of the present-time line in the bar column.

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct TTimeTableRow;

struct TTimeTableData {
    int TableNo = 0;
    QString TableName;
    // Whole minutes between the planned end and now, without sign. Kept as minutes: a stay
    // planned more than a day ahead does not fit a time of day.
    int RemainTime = 0;
    QDateTime StartTime;
    QDateTime EndTime;
};

struct TTimeTable {
    std::vector<TTimeTableData> Rows;
    QDateTime StartDT;     // the earliest start of all bars (invalid without rows)
    QDateTime EndDT;       // the latest end
    int Units = 1;         // five-minute units from StartDT to EndDT, at least 1
};

// The rows of the table model's read, at now.
TTimeTable BuildTimeTable(const std::vector<TTimeTableRow>& rows, const QDateTime& now);

// "hh:nn"; beyond a day the hours go on counting ("27:05").
QString RemainTimeText(int minutes);

// Pixels of one five-minute unit in a bar column of the given width.
int FiveMinuteWidth(int columnWidth, int units);

// One box of a bar, x from the bar column's left edge.
struct TTimeTableBox {
    int Left = 0;
    int Width = 0;
};
std::vector<TTimeTableBox> TimeTableBoxes(const TTimeTableData& row, const QDateTime& startDT, int fiveMinuteWidth);
// x of the red present-time line from the column's left edge, when now lies within the span.
std::optional<int> PresentTimeX(const TTimeTable& table, const QDateTime& now, int fiveMinuteWidth);
