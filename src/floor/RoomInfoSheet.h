#pragma once
// What the table data screen shows of one staying table, read without a window: the visit's
// times and guests, its member, the open bill brought up to date at the current time through
// the shared bill refresh, and the ordered items by item and cast.
//
//     const TRoomInfoSheet sheet = OpenRoomInfoSheet(modules, rptr);
//     ... sheet.StayText, sheet.Bill.Lines, sheet.Orders ...

#include "floor/BillRefresh.h"
#include "model/RoomInfo.h"

#include <QString>
#include <vector>

class TDataModules;

struct TOrderSheetLine {
    int MenuCode = 0;
    QString Name;
    int Quantity = 0;
    Currency Price;       // quantity × price, summed
    int Tanto = 0;        // the cast, 0 when none
    QString CastName;
};

struct TRoomInfoSheet {
    TRoomInfo Room;
    QString NumberText;        // the table number; "ﾃｰﾌﾞﾙ " tables show rptr mod 1000 + 1
    QString RoomName;          // empty beyond the floor
    QString InText, OutText;   // "hh:mm"
    QString StayText;          // " 1:05", "**:**" when the reserved time is shorter
    QString PersonText;        // "  2名"
    QString StopText;          // the charge stop "hh:mm", empty when not stopped
    QString ChargeRankName;    // empty beyond the floor
    QString MemberNoText;      // eight digits
    QString MemberClassName;
    QString MemberMemo;
    int SeisanPoint = 0;
    int RaitenPoint = 0;
    TBillPanel Bill;
    std::vector<TOrderSheetLine> Orders;
};

// The stay as hours and minutes, "**:**" when negative.
QString StayText(int reserveTime, int remainTime);

// Fixes the table's check-out time at now, brings its bill up to date and reads it all.
TRoomInfoSheet OpenRoomInfoSheet(TDataModules& modules, int rptr);
