#pragma once
// What the floor screen keeps for its tiles beyond the table state: the display item every
// tile shows in its information line, the nominated casts of each table and the billed
// amounts of the last recalculation. The floor screen owns one and fills it; the tiles read it
// when they redraw.

#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QColor>
#include <QString>
#include <array>
#include <vector>

// One nominated cast as a tile shows it.
struct TCastName {
    QString Name;
    QColor Color;
};
using TCastNameList = std::vector<TCastName>;

// The display items of the information line, in the order the space key cycles them.
enum TRoomDisplayItem : int {
    rdMemberName,       // "会員氏名"
    rdMemberNumber,     // "会員番号"
    rdCheckOutPlan,     // "精算予定"
    rdChargeRank,       // "料金ランク"
    rdCheckInTime,      // "来店時刻"
    rdBilledAmount,     // "請求金額"
    rdStayTime,         // "滞在時間"
};
constexpr int RoomDisplayItemCount = 7;

struct TFloorDisplay {
    TRoomDisplayItem RoomDisplayItem = rdMemberName;
    std::array<TCastNameList, RoomBufferCount> CastNameLists;   // pointers 0..128
    std::array<Currency, RoomBufferCount> BilledAmounts{};
};
