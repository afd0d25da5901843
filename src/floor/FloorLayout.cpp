/*
 * Computes the floor screen's tile and button rectangles and its status texts from the arguments
 * alone, with whole-number division throughout.
 */
#include "floor/FloorLayout.h"

#include <array>

using namespace Qt::StringLiterals;

TFloorGrid RoomLayoutGrid(int roomLayout)
{
    static constexpr std::array<TFloorGrid, 10> Grids{{
        {5, 6}, {5, 8}, {6, 7}, {7, 8}, {7, 10}, {8, 10}, {7, 13}, {10, 13}, {10, 15}, {12, 20},
    }};
    return roomLayout >= 0 && roomLayout < int(Grids.size()) ? Grids[size_t(roomLayout)] : Grids[0];
}

QRect TileRect(const QSize& area, const TFloorGrid& grid, int displayPointer)
{
    // The division drops the remainder, which stays free at the right and bottom edges. An area of
    // 1000 × 700 with 5 rows and 6 columns gives tiles of 166 × 140, and position 8 (row 1, column
    // 2) starts at 332, 140.
    const int height = area.height() / grid.Rows;
    const int width = area.width() / grid.Columns;
    return {width * (displayPointer % grid.Columns), height * (displayPointer / grid.Columns), width, height};
}

QRect LoungeButtonRect(const QSize& area, int index)
{
    const int height = area.height() / 13;
    const int width = area.width() * 4 / 51;
    // Ten buttons leave eleven gaps, counting both ends. At width 1020 a button is 80 wide and a
    // gap 20, so index 3 starts at 320.
    const int gap = (area.width() - 10 * width) / 11;
    return {gap + index * (gap + width), (area.height() - height) / 2, width, height};
}

QString StatusClockText(const QDateTime& at)
{
    // QDate counts Monday as 1, hence the list's start and the − 1 below; the date must be valid.
    static const std::array<QString, 7> Weekdays{u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s, u"日"_s};
    return at.toString(u"yyyy/MM/dd"_s) + u" ("_s + Weekdays[size_t(at.date().dayOfWeek() - 1)] + u") "_s
        + at.toString(u"HH:mm"_s);
}

QString RoomDisplayItemCaption(int item)
{
    // Same order as TRoomDisplayItem.
    static const std::array<QString, 7> Captions{
        u"会員氏名"_s, u"会員番号"_s, u"精算予定"_s, u"料金ランク"_s, u"来店時刻"_s, u"請求金額"_s, u"滞在時間"_s};
    return item >= 0 && item < int(Captions.size()) ? Captions[size_t(item)] : QString();
}
