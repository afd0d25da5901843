/*
 * Gathers what the table data screen shows of one table, in an order that matters.
 * OpenRoomInfoSheet first sets the check-out time, then takes the table's state, has the open bill
 * recomputed, and only then reads the bill and the orders from the database. The display texts are
 * formed last, from the state taken at the start.
 */
#include "floor/RoomInfoSheet.h"

#include "devices/DataModules.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

// Both arguments are minutes, and their difference is the time spent. A table past its time has a
// negative remainder: 60 reserved with -5 left gives 65, shown as " 1:05".
QString StayText(int reserveTime, int remainTime)
{
    const int stay = reserveTime - remainTime;
    if (stay < 0) return u"**:**"_s;
    return QStringLiteral("%1:%2").arg(stay / 60, 2).arg(stay % 60, 2, 10, QLatin1Char('0'));
}

namespace {
std::vector<TOrderSheetLine> ReadOrders(TDatabase& db, int rptr)
{
    // ORDER BY 8 names the eighth selected column, the smallest KeyNo of the group, so a column
    // added before it would change the sorting. The outer join keeps orders without a matching
    // cast, while an order whose code has no menu item drops out. Grouping includes ReceiptPrint
    // and TantoRank, so one item and cast can fill two lines.
    const TQueryRows rows = TQueryRows::Read(
        db,
        u"SELECT \"MenuCode\", MI.\"Name\", \"ReceiptPrint\", \"Tanto\", \"TantoRank\", CO.\"Name\" AS \"CompanionName\", "
        "SUM(\"Quantity\") AS \"Quantity\", MIN(MO.\"KeyNo\") \"KeyNo\", SUM(\"Quantity\" * MO.\"Price\") AS \"Price\" "
        "FROM \"MeisaiOrder\" MO LEFT OUTER JOIN \"Companion\" CO ON MO.\"Tanto\" = CO.\"Code\", \"MenuItem\" MI "
        "WHERE \"Rptr\" = :RPTR AND MO.\"MenuCode\" = MI.\"Code\" "
        "GROUP BY \"MenuCode\", MI.\"Name\", \"ReceiptPrint\", \"Tanto\", \"TantoRank\", CO.\"Name\" ORDER BY 8"_s,
        {{u"RPTR"_s, rptr}});
    std::vector<TOrderSheetLine> lines;
    for (int r = 0; r < rows.Count(); ++r)
        lines.push_back({int(rows.Field(r, u"MenuCode"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString(),
                         int(rows.Field(r, u"Quantity"_s).AsInteger()), rows.Field(r, u"Price"_s).AsCurrency(),
                         int(rows.Field(r, u"Tanto"_s).AsInteger()), rows.Field(r, u"CompanionName"_s).AsString()});
    return lines;
}
} // namespace

TRoomInfoSheet OpenRoomInfoSheet(TDataModules& modules, int rptr)
{
    TRoomInfoDataModule& rooms = modules.Rooms();
    // Written before GetRoomInfo, so that the state read next is the one after the change.
    rooms.SetRoomCheckOutTime(rptr, TClock::Now());
    TRoomInfoSheet sheet;
    rooms.GetRoomInfo(rptr, sheet.Room);
    const TRoomInfo& room = sheet.Room;
    // Only pointers below 128 are looked up in the table presets. Others get their number by
    // calculation, 1004 giving 5, and keep the name and the charge rank name empty.
    const bool floorTable = rptr < 128;
    if (floorTable) {
        sheet.NumberText = QString::number(modules.RoomPresets().GetRoomNumber(rptr));
        sheet.RoomName = modules.RoomPresets().GetRoomName(rptr);
        sheet.ChargeRankName = modules.Charges().GetChargeRankName(room.ChargeRank);
    } else {
        sheet.NumberText = QString::number(rptr % 1000 + 1);
    }
    // Must precede both reads below, or the panel would show the bill as it stood at an earlier
    // refresh.
    RecomputeOpenBill(modules, rptr);
    sheet.Bill = ReadBillPanel(modules.Database(), rptr);
    sheet.Orders = ReadOrders(modules.Database(), rptr);

    sheet.InText = room.CheckInTime.toString(u"hh:mm"_s);
    sheet.OutText = room.CheckOutTime.toString(u"hh:mm"_s);
    sheet.StayText = StayText(room.ReserveTime, room.RemainTime);
    sheet.PersonText = QStringLiteral("%1名").arg(room.Person, 3);
    if (room.ChargeStop) sheet.StopText = room.ChargeStopTime.toString(u"hh:mm"_s);
    sheet.MemberNoText = QStringLiteral("%1").arg(room.MemberNumber, 8, 10, QLatin1Char('0'));
    // Member number 0 means no member: the class, memo and points keep their defaults.
    if (room.MemberNumber != 0) {
        TMemberRecord member;
        modules.Members().GetMemberRecord(room.MemberNumber, member);
        sheet.MemberClassName = modules.Members().GetMemberClassName(room.MemberClass);
        sheet.MemberMemo = modules.Members().GetMemberMemo(room.MemberNumber);
        sheet.SeisanPoint = member.SeisanPoint;
        sheet.RaitenPoint = member.RaitenPoint;
    }
    return sheet;
}
