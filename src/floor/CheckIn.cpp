/*
 * Turns what was collected at check-in into a visit on a vacant table. Commit repeats the input
 * checks, then opens one transaction in which it locks the table, marks the reservation, tests the
 * next reservation, and writes the visit with its new bill, the advance and the slip. The order
 * matters, since each step relies on the lock or on rows written before it. The remaining
 * functions serve the screens beforehand: listing a member's reservations, testing a table number
 * and giving the base for an advance.
 */
#include "floor/CheckIn.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int StandByAuditCode = 1012;        // "待機開始"
} // namespace

std::vector<TMemberReservation> MemberReservations(TDatabase& db, int memberNo, const QDateTime& now)
{
    // The last millisecond of the business day, because the query compares with <=. With an
    // UpdateTime of 06:00 and a business date of the 10th this is 05:59:59.999 on the 11th. There
    // is no lower limit, so an earlier reservation whose KanriNo is still 0 is listed too.
    const QDateTime dayEnd = QDateTime(GetBusinessDate(now), SystemPreset.UpdateTime).addMSecs(24 * 3600 * 1000 - 1);
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT R.\"KeyNo\", R.\"Rptr\", R.\"StartTime\", R.\"EndTime\", P.\"RoomNumber\", R.\"Persons\", "
             u"R.\"Name\" FROM \"Reserve\" R JOIN \"RoomPreset\" P ON R.\"Rptr\" = P.\"RoomPointer\" "
             u"WHERE R.\"MemberNo\" = :MNO AND R.\"StoreNo\" = 0 AND R.\"KanriNo\" = 0 AND R.\"StartTime\" <= :DAY_END "
             u"ORDER BY R.\"StartTime\""_s);
    q.Param(u"MNO"_s).SetInteger(memberNo);
    q.Param(u"DAY_END"_s).SetDateTime(dayEnd);
    q.Open();
    std::vector<TMemberReservation> rows;
    while (q.Next()) {
        TMemberReservation r;
        // Fields are read by position, so the SELECT list and these indexes must change together.
        r.KeyNo = int(q.Field(0).AsInteger());
        r.Rptr = int(q.Field(1).AsInteger());
        r.StartTime = q.Field(2).AsDateTime();
        // Whole minutes, with odd seconds dropped: 18:00 to 19:30 is 5400 seconds, so 90.
        r.StayMinutes = int(r.StartTime.secsTo(q.Field(3).AsDateTime()) / 60);
        r.RoomNumber = int(q.Field(4).AsInteger());
        r.Persons = int(q.Field(5).AsInteger());
        r.ReserveName = q.Field(6).AsString();
        rows.push_back(r);
    }
    q.Close();
    scope.Commit();
    return rows;
}

QString StayText(int minutes)
{
    // The minutes are padded to two digits: 125 becomes "2:05" and 45 becomes "0:45".
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The modules are held by reference and must outlive this object.
TCheckIn::TCheckIn(TDataModules& modules, std::function<void(const TCheckInSlip&)> printSlip)
    : FModules(modules), FPrintSlip(std::move(printSlip))
{
}

// Returns the result as well, so that Commit can say a refusal and leave in one statement.
TCheckInResult TCheckIn::Refuse(const QString& text) const
{
    Prompt().Warning(text);
    return ciRefused;
}

int TCheckIn::VacantRoomPointer(int roomNumber) const
{
    const int rptr = FModules.RoomPresets().GetRoomPointer(roomNumber);
    // A pointer outside the floor's tables is turned away before its condition is looked up.
    if (rptr < FirstFloorPointer || rptr > LastFloorPointer) {
        Refuse(u"テーブル番号が違います。"_s);
        return -1;
    }
    // Only a first test, since another terminal may take the table afterwards; Commit repeats it
    // and then locks the row.
    if (FModules.Rooms().GetRoomCondition(rptr) != rcVacant) {
        Refuse(u"そのテーブルは空席ではありません。"_s);
        return -1;
    }
    return rptr;
}

int TCheckIn::DefaultRank(int rptr, int memberNumber) const
{
    const TRoomPresetDataModule& presets = FModules.RoomPresets();
    return memberNumber > 0 ? presets.GetRoomMemberChargeRank(rptr) : presets.GetRoomChargeRank(rptr);
}

// Adds the menu price of each cast nomination to the guests' charge: 5000 with two nominations at
// 2000 gives 9000. Without guest details the charge comes back unchanged.
Currency TCheckIn::AdvanceBase(const TCheckInEntry& entry, Currency guestsCharge) const
{
    Currency base = guestsCharge;
    if (entry.Guests)
        ForEachCastNomination(*entry.Guests,
                              [&](const TNominateItem& item) { base += FModules.Menu().GetMenuItem(item.MenuCode).Price; });
    return base;
}

// Refusals up to the member lookup return before a transaction exists. After that, a reservation
// conflict rolls back, and any exception ends in ciFailed.
TCheckInResult TCheckIn::Commit(const TCheckInEntry& entry)
{
    const int rptr = VacantRoomPointer(entry.RoomNumber);
    if (rptr < 0) return ciRefused;
    if (entry.Persons < 1) return Refuse(u"人数を入力してください。"_s);
    // Minutes must be 0 to 59, so a stay of an hour and a half is 1 and 30, not 0 and 90.
    if (entry.StayMinutes < 0 || entry.StayMinutes >= 60 || entry.StayHours < 0)
        return Refuse(u"滞在時間(分)が正しくありません。"_s);
    TMemberRecord member;
    // There is no separate branch for number 0; the record filled here supplies the number, class,
    // name and age for the visit in either case.
    if (!FModules.Members().GetMemberRecord(entry.MemberNumber, member))
        return Refuse(u"その会員番号は登録されていません。"_s);

    const QDateTime now = TClock::Now();
    // The visit starts when the table was chosen, while its nomination orders are dated now.
    const QDateTime checkIn = entry.CheckInTime.isValid() ? entry.CheckInTime : now;
    const bool advance = SystemOption(spMaeukekin);
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TUriageDataModule& uriage = FModules.Uriage();
    try {
        TTransactionScope unit(FModules.Database());
        // The table first: locked and checked before anything is written, so that a second
        // terminal checking the same table in is refused in the system's words and writes nothing.
        rooms.LockAsShown(rptr);
        // The reservation taken is marked next, so that the check below looks past it; a
        // conflict rolls the mark back with everything else.
        if (entry.ReserveKeyNo > 0) FModules.Reserve().SetKanriNo(entry.ReserveKeyNo);
        const QDateTime next = FModules.Reserve().NextReserveCheck(rptr);
        // If it is 18:00, 90 minutes are planned and the margin were 10, a reservation at 19:35
        // would conflict, while one at 19:40 would not.
        if (next.isValid() && next < now.addSecs(qint64(entry.PlannedMinutes() + ReserveMarginMinutes) * 60)) {
            // Rolled back before the message, so that the table is not kept locked while someone
            // reads it.
            unit.Rollback();
            Prompt().Warning(u"予約された時間に影響が出ます。\r予定時間を短縮してください。"_s);
            return ciReserveConflict;
        }

        // The bill of the visit before goes and the guests' nominations make the new one, in the
        // statement that writes the visit. The new bill holds only those nominations, one each:
        // the visit is accompanied when one of them is an accompaniment.
        TExecuteBlock bill;
        // The delete must be first in the block; placed after the orders it would remove the new
        // nominations as well.
        TUriageDataModule::AddDeleteMeisai(bill, rptr);
        std::vector<int> casts;
        bool accompanied = false;
        if (entry.Guests) ForEachCastNomination(*entry.Guests, [&](const TNominateItem& item) {
            uriage.AddMeisaiOrder(bill, rptr, now, item.MenuCode, 1, item.CompanionNo, QString());
            // Collected for the names in the stand-by audit record.
            casts.push_back(item.CompanionNo);
            accompanied = accompanied
                          || FModules.Menu().GetMenuItem(item.MenuCode).CompanionSummaryClass == AccompanySummaryClass;
        });

        TRoomInfo info;
        info.RoomNumber = entry.RoomNumber;
        info.CheckInTime = checkIn;
        info.CheckOutTime = checkIn;
        info.ReserveTime = entry.PlannedMinutes();
        info.FirstReserveTime = entry.PlannedMinutes();
        info.Person = entry.Persons;
        info.GuideNo = entry.GuideNo;
        info.MemberNumber = member.Number;
        info.MemberClass = member.MemberClass;
        info.MemberName = member.Name;
        info.MemberAge = member.Sex != 0 ? CalcAge(member.Birth) : 20;
        info.MemberSex = member.Sex;
        info.ChargeCourse = accompanied ? ccAccompany : 0;
        // The rank follows the member entered by now, whenever the table was typed.
        info.ChargeRank = DefaultRank(rptr, member.Number);
        // Depends on the rank, so it has to follow the line above.
        info.ServiceRatePattern = FModules.Charges().GetServiceRatePattern(info.ChargeRank);
        info.ReserveKeyNo = entry.ReserveKeyNo;
        // Stands in for missing guest details, as the calls below take a list by reference.
        const TLateInEarlyOutList none;
        const TLateInEarlyOutList& guests = entry.Guests ? *entry.Guests : none;
        // Either call takes the block over with std::move, so nothing may be added to bill after
        // this.
        if (entry.StandBy) rooms.SetRoomStandBy(rptr, info, guests, std::move(bill));
        else rooms.SetRoomCheckIn(rptr, info, guests, std::move(bill), true);

        // These lines must come after the visit is written, because that statement also deletes
        // the table's old bill and would take them with it.
        if (advance && entry.AdvanceTaken) {
            // An advance of zero still gets its line, with quantity 0 and amount 0; a card fee is
            // entered only when above zero.
            const bool paid = entry.Advance != Currency();
            uriage.AddSeisanToMeisai(rptr, entry.AdvanceClass, paid ? 1 : 0, paid ? entry.Advance : Currency(), true);
            if (entry.CardFee > Currency()) uriage.AddUriageToMeisai(rptr, CardFeeClass, 1, entry.CardFee, true);
        }
        if (entry.StandBy)
            FModules.Reigai().SaveReigaiInfo(QDateTime(), StandByAuditCode,
                                             u"テーブル:%1人数:%2 "_s.arg(entry.RoomNumber).arg(entry.Persons)
                                                 + FModules.Menu().GetCompanionNameList(casts).join(u','));
        // Runs only if the commit succeeds, so the log never reports a visit that was rolled back.
        // The entry is captured by value, and only its texts and numbers are used.
        unit.AfterCommit([entry, rptr] {
            if (!entry.GuestLog.isEmpty()) OperationLog().WriteLogFile(entry.GuestLog);
            OperationLog().WriteLogFile(u"来店 テーブル:%1人数:%2"_s.arg(entry.RoomNumber).arg(entry.Persons));
        });
        // The slip's print rows go with the visit and print once it has committed.
        PrintSlips(rptr, entry, member.Number > 0 ? member.Name : QString(), checkIn);
        unit.Commit();
    } catch (const std::exception& e) {
        // What SayRefusal does not recognise as a refusal is shown with the error's own text.
        if (!SayRefusal(e)) Prompt().Error(u"来店処理でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
        return ciFailed;
    }
    return ciDone;
}

void TCheckIn::PrintSlips(int rptr, const TCheckInEntry& entry, const QString& memberName,
                          const QDateTime& checkIn) const
{
    // No slip without a print function, on a lounge terminal, or where the local option turns it
    // off.
    if (!FPrintSlip || rptr > LastFloorPointer || FModules.Terminal().TerminalMode == tmLounge
        || LocalPreset.OptionFlag[loNoCheckInReceipt])
        return;
    TCheckInSlip slip;
    slip.MemberNumber = entry.MemberNumber;
    slip.MemberName = memberName;
    slip.StandBy = entry.StandBy;
    slip.RoomNumber = entry.RoomNumber;
    slip.CheckInTime = checkIn;
    slip.StayMinutes = entry.PlannedMinutes();
    slip.Persons = entry.Persons;
    // Otherwise the slip keeps the default advance it was created with.
    if (SystemOption(spMaeukekin) && entry.AdvanceTaken) slip.Advance = entry.Advance;
    // Inside the visit's unit: the printer tells a row it could not write once the unit has
    // ended, and the visit stands without its slip.
    FPrintSlip(slip);
    // The option prints the same slip a second time.
    if (SystemOption(spDoubleCheckInReceipt)) FPrintSlip(slip);
}
