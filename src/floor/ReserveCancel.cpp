/*
 * Keeps an in-memory list of the open reservations and deletes one of them by its position in that
 * list. Load fills the list; Delete asks the staff, removes the row in its own transaction, then
 * loads again and has the change announced. Positions are good only until the next Load.
 */
#include "floor/ReserveCancel.h"

#include "app/PromptService.h"
#include "floor/CheckIn.h"
#include "floor/ReserveEntry.h"
#include "model/QueryRows.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TReserveCancel::TReserveCancel(TDatabase& db, TReserveDataModule& reserve, TSocketDataModule* sockets)
    : FDb(db), FReserve(reserve), FSockets(sockets)
{
}

void TReserveCancel::Load()
{
    // Read completely before the old rows are cleared, so a read that throws leaves the previous
    // list standing.
    const TQueryRows rows = TQueryRows::Read(
        FDb, u"SELECT \"KeyNo\", \"StartTime\", \"EndTime\", \"Persons\", \"RoomNumber\", \"Name\" "
             "FROM \"Reserve\", \"RoomPreset\" WHERE \"Rptr\" = \"RoomPointer\" AND \"KanriNo\" = 0 "
             "ORDER BY \"StartTime\""_s);
    FRows.clear();
    for (int r = 0; r < rows.Count(); ++r) {
        TOpenReserve row;
        row.KeyNo = int(rows.Field(r, u"KeyNo"_s).AsInteger());
        row.StartTime = rows.Field(r, u"StartTime"_s).AsDateTime();
        // Seconds to whole minutes: 18:00 to 20:30 is 9000 seconds, 150 minutes.
        row.StayMinutes = int(row.StartTime.secsTo(rows.Field(r, u"EndTime"_s).AsDateTime()) / 60);
        row.Persons = int(rows.Field(r, u"Persons"_s).AsInteger());
        row.RoomNumber = int(rows.Field(r, u"RoomNumber"_s).AsInteger());
        row.Name = rows.Field(r, u"Name"_s).AsString();
        FRows.push_back(row);
    }
}

QString TReserveCancel::Question(const TOpenReserve& row)
{
    return u"次の予約を削除しますか？\r\n開始："_s + row.StartTime.toString(u"yyyy/MM/dd hh:mm"_s) + u" 滞在予定："_s
         + StayText(row.StayMinutes) + u"\r\n人数："_s + QString::number(row.Persons) + u" テーブル："_s
         + QString::number(row.RoomNumber) + u' ' + row.Name;
}

bool TReserveCancel::Delete(int row)
{
    if (row < 0 || row >= int(FRows.size())) return false;
    // Asked before the transaction opens. The second button, No, is the default, so a stray Enter
    // deletes nothing.
    if (Prompt().Confirm(Question(FRows[size_t(row)]), mbYesNo | mbDefButton2) != idYes) return false;
    {
        TTransactionScope scope(FDb);
        // The list may be old by now: a reservation whose KanriNo is no longer 0 matches nothing
        // and stays.
        TQuery q(scope.Transaction(), u"DELETE FROM \"Reserve\" WHERE \"KeyNo\" = :KNO AND \"KanriNo\" = 0"_s);
        q.Param(u"KNO"_s).SetInteger(FRows[size_t(row)].KeyNo);
        q.Execute();
        scope.Commit();
    }
    // Outside the block above, so the new list and the announcement follow the commit.
    Load();
    ReservationsChanged(FReserve, FSockets);
    return true;
}
