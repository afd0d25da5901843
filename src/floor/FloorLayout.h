#pragma once
// Where things go on the floor screen: the tile grid of the "RoomLayout" setting, the tiles
// and lounge buttons in the main area, the status-bar clock text and the captions of what the
// tiles show. Plain rules, apart from the window that applies them.

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

// The tile grid, rows × columns.
struct TFloorGrid {
    int Rows = 5;
    int Columns = 6;

    int Cells() const { return Rows * Columns; }
    // Whether display position cell is one of the grid's cells.
    bool Contains(int cell) const { return cell >= 0 && cell < Cells(); }
};

// The grid of a "RoomLayout" value 0 to 9; an unknown value takes the first grid.
TFloorGrid RoomLayoutGrid(int roomLayout);

// The tile at display position displayPointer: whole cells of area / grid, row by row.
QRect TileRect(const QSize& area, const TFloorGrid& grid, int displayPointer);

// Lounge button index 0..9: height area/13, width area×4/51, spread evenly across one row in
// the middle of the area.
QRect LoungeButtonRect(const QSize& area, int index);

// The clock of the status bar, e.g. "2024/08/05 (月) 23:59".
QString StatusClockText(const QDateTime& at);

// The caption of what the tiles show (RoomDisplayItem 0..6) in the status bar.
QString RoomDisplayItemCaption(int item);
