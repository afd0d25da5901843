/*
 * Checks a reservation step by step and writes it to the database. The steps share one list,
 * FList, holding the stored reservations together with the bars of free tables and of the
 * reservation being entered; FOrigin is the time the drawing starts from. Entering the date or
 * start reloads the list, SpanEntered adds the free tables, and TableEntered replaces them with
 * the entry's bar. Reserve does not depend on those bars: it works from the fields it is given and
 * repeats the table and overlap checks under a lock.
 */
#include "floor/ReserveEntry.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "model/MemberDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int MinimumStayMinutes = 30;
// The "Reserve" name column holds 20 characters.
constexpr int NameLength = 20;

// The current hour on the given day, minutes dropped: at 14:37 it gives 14:00.
QDateTime PresentHour(const QDate& date) { return QDateTime(date, QTime(TClock::Time().hour(), 0)); }

// Relies on the order of the kinds: stored reservations must stay below rkFree, and the free
// tables and the entry at or above it.
bool IsKind3To5(const TReserveListItem& item) { return item.Kind >= TReserveListItem::rkFree; }

} // namespace

// Must run after the commit, because the reload here and the check on the other terminals read
// what is stored.
void ReservationsChanged(TReserveDataModule& reserve, TSocketDataModule* sockets)
{
    reserve.ReloadReservations();
    if (sockets) sockets->AllRoomReserveCheck();
}

TReserveEntry::TReserveEntry(TReserveDataModule& reserve, TRoomPresetDataModule& presets, TMemberDataModule& members,
                             TDatabase& db, int tableCount, TSocketDataModule* sockets)
    : FReserve(reserve), FPresets(presets), FMembers(members), FDb(db), FTableCount(tableCount), FSockets(sockets)
{
}

// Sets only the date; the other fields keep what the caller put in them. The list is read from the
// exact time, while the drawing starts on the full hour.
void TReserveEntry::Open(TReserveFields& fields)
{
    const QDate today = TClock::Today();
    fields.Year = today.year();
    fields.Month = today.month();
    fields.Day = today.day();
    FReserve.SetReserveData(&FList, TClock::Now());
    FOrigin = PresentHour(today);
}

TReserveTimelineView TReserveEntry::View() const
{
    std::vector<TTimelineRowLabel> labels;
    // Row r stands for table pointer r, the same index the bars carry in Rptr.
    for (int r = 0; r < FTableCount; ++r) labels.push_back({QString::number(FPresets.GetRoomNumber(r)), Qt::white});
    return BuildReserveTimelineView(FOrigin, std::move(labels), FTableCount, FList);
}

void TReserveEntry::RemoveCandidates()
{
    FList.erase(std::remove_if(FList.begin(), FList.end(), IsKind3To5), FList.end());
}

bool TReserveEntry::Accepted() const
{
    return std::any_of(FList.begin(), FList.end(),
                       [](const TReserveListItem& item) { return item.Kind == TReserveListItem::rkEntry; });
}

bool TReserveEntry::MemberEntered(TReserveFields& fields)
{
    // 0 means a guest without membership, so there is nothing to look up.
    if (fields.MemberNo == 0) return true;
    TMemberRecord member;
    if (FMembers.GetMemberRecord(fields.MemberNo, member)) return true;
    Prompt().Warning(u"その会員番号は未登録です。"_s);
    fields.MemberNo = 0;
    return false;
}

// Catches dates that do not exist, such as 30 February, and puts all three fields back to today.
// The caller has to show the fields again for the staff to see it.
bool TReserveEntry::CheckDate(TReserveFields& fields) const
{
    if (QDate(fields.Year, fields.Month, fields.Day).isValid()) return true;
    Prompt().Warning(u"日付の指定が違います。"_s);
    const QDate today = TClock::Today();
    fields.Year = today.year();
    fields.Month = today.month();
    fields.Day = today.day();
    return false;
}

bool TReserveEntry::CheckStart(TReserveFields& fields) const
{
    if (QTime::isValid(fields.StartHour, fields.StartMinute, 0)) return true;
    Prompt().Warning(u"来店予定時刻の指定が違います。"_s);
    const QTime now = TClock::Time();
    fields.StartHour = now.hour();
    fields.StartMinute = now.minute();
    return false;
}

bool TReserveEntry::CheckStay(TReserveFields& fields) const
{
    // Read as a time of day, so a stay is limited to 23:59 and its minutes to 59.
    if (QTime::isValid(fields.StayHours, fields.StayMinutes, 0)) return true;
    Prompt().Warning(u"滞在予定時間の指定が違います。"_s);
    fields.StayHours = 0;
    fields.StayMinutes = 0;
    return false;
}

// Expects a date and time that have passed CheckDate and CheckStart; otherwise the result is an
// invalid QDateTime.
QDateTime TReserveEntry::Start(const TReserveFields& fields) const
{
    return QDateTime(QDate(fields.Year, fields.Month, fields.Day), QTime(fields.StartHour, fields.StartMinute));
}

QDateTime TReserveEntry::End(const TReserveFields& fields) const
{
    // Runs past midnight when needed: 23:00 with a stay of 2:30 adds 150 minutes and ends at 01:30
    // the next day.
    return Start(fields).addSecs(qint64(fields.StayHours * 60 + fields.StayMinutes) * 60);
}

void TReserveEntry::Reload(const QDateTime& origin)
{
    FOrigin = origin;
    FReserve.SetReserveData(&FList, origin);
}

TReserveField TReserveEntry::DayEntered(TReserveFields& fields)
{
    if (!CheckDate(fields)) return rfYear;
    Reload(PresentHour(QDate(fields.Year, fields.Month, fields.Day)));
    return rfStartHour;
}

TReserveField TReserveEntry::StartEntered(TReserveFields& fields)
{
    if (!CheckDate(fields)) return rfYear;
    if (!CheckStart(fields)) return rfStartHour;
    Reload(QDateTime(QDate(fields.Year, fields.Month, fields.Day), QTime(fields.StartHour, 0)));
    return rfStayHours;
}

// Checks in field order, so the focus goes to the first field that is wrong. Only a span that
// passes every check reaches the reload and the search for free tables.
std::optional<TReserveField> TReserveEntry::SpanEntered(TReserveFields& fields)
{
    if (!CheckDate(fields)) return rfYear;
    if (!CheckStart(fields)) return rfStartHour;
    if (!CheckStay(fields)) return rfStayHours;
    // A stay of 0:20 is refused, 0:30 passes. This also catches the 0:00 that CheckStay leaves
    // after a refusal.
    if (fields.StayHours * 60 + fields.StayMinutes < MinimumStayMinutes) {
        Prompt().Warning(u"滞在予定時間は30分以上指定してください。"_s);
        return rfStayHours;
    }
    // Reading the list afresh keeps the bars from piling up when the guests and then the table
    // field are entered.
    Reload(QDateTime(QDate(fields.Year, fields.Month, fields.Day), QTime(fields.StartHour, 0)));
    const QDateTime start = Start(fields), end = End(fields);
    for (int rptr = 0; rptr < FTableCount; ++rptr) {
        // A pointer without a positive table number is not offered.
        if (FPresets.GetRoomNumber(rptr) <= 0) continue;
        // Spans that only touch leave the table free here; the overlap check still refuses it.
        const bool taken = std::any_of(FList.begin(), FList.end(), [&](const TReserveListItem& item) {
            // Candidate bars are ignored, so they cannot make a table look taken.
            return item.Rptr == rptr && !IsKind3To5(item)
                && OverlapTime(item.StartTime, item.EndTime, start, end).count() != 0;
        });
        if (taken) continue;
        const int capacity = FPresets.GetRoomCapacity(rptr);
        TReserveListItem bar;
        bar.Rptr = rptr;
        bar.StartTime = start;
        bar.EndTime = end;
        // Too small a table is still offered but marked: 5 guests at a table for 4 give
        // rkFreeSmall. TableEntered asks about it later.
        bar.Kind = capacity < fields.Persons ? TReserveListItem::rkFreeSmall : TReserveListItem::rkFree;
        bar.Name = AnsiFormat(u"定員 %d名"_s, {capacity});
        FList.push_back(bar);
    }
    return std::nullopt;
}

int TReserveEntry::CheckedTable(const TReserveFields& fields) const
{
    const int rptr = FPresets.GetRoomPointer(fields.RoomNumber);
    // The pointer must also be a row of the timeline, 0 to FTableCount - 1.
    if (rptr < 0 || rptr >= FTableCount) {
        Prompt().Warning(u"テーブル番号が違います。"_s);
        return -1;
    }
    return rptr;
}

// A member's reservation carries the member's name; the comment counts only when the number is 0.
QString TReserveEntry::EntryName(const TReserveFields& fields) const
{
    if (fields.MemberNo == 0) return fields.Comment;
    QString name, kana, tanto;
    FMembers.GetMemberName(fields.MemberNo, name, kana, tanto);
    return name;
}

TReserveField TReserveEntry::TableEntered(TReserveFields& fields)
{
    const int rptr = CheckedTable(fields);
    if (rptr < 0) return rfRoom;
    // Asked only when the guests exceed the capacity; an answer other than Yes sends the staff
    // back to the table.
    if (fields.Persons > FPresets.GetRoomCapacity(rptr)
        && Prompt().Confirm(u"人数が定員を超えますがよろしいですか？"_s, mbYesNo) != idYes)
        return rfRoom;
    // An early refusal for the staff. Another terminal can still book the table after it, which is
    // why Reserve checks again.
    if (FReserve.DoubleCheck(Start(fields), End(fields), rptr)) {
        Prompt().Warning(u"予約が重複しています。"_s);
        return rfRoom;
    }
    // Clears the free tables and an earlier entry bar, so at most one rkEntry item is in the list.
    RemoveCandidates();
    TReserveListItem bar;
    bar.Rptr = rptr;
    bar.StartTime = Start(fields);
    bar.EndTime = End(fields);
    bar.Kind = TReserveListItem::rkEntry;
    bar.Name = AnsiTruncate(EntryName(fields), 20);
    FList.push_back(bar);
    // A member's name is already known, so the comment field is passed over.
    return fields.MemberNo == 0 ? rfComment : rfReserveButton;
}

// Changes the bar on the timeline only. The stored name comes from the fields given to Reserve.
void TReserveEntry::CommentEntered(const QString& comment)
{
    for (TReserveListItem& item : FList)
        if (item.Kind == TReserveListItem::rkEntry) item.Name = comment;
}

bool TReserveEntry::Reserve(const TReserveFields& fields)
{
    const int rptr = CheckedTable(fields);
    if (rptr < 0) return false;
    const QDateTime start = Start(fields), end = End(fields);
    {
        TTransactionScope scope(FDb);
        // Held to the commit: a second terminal booking this table now fails on the lock, and
        // one that commits first is seen by the overlap check below.
        TQuery lock(scope.Transaction(),
                    u"SELECT \"RoomPointer\" FROM \"RoomPreset\" WHERE \"RoomPointer\" = :RPTR WITH LOCK"_s);
        lock.Param(u"RPTR"_s).SetInteger(rptr);
        // The row is locked as it is fetched, so the query has to be run although its value is not
        // used.
        lock.OpenFirst();
        lock.Close();
        if (FReserve.DoubleCheck(start, end, rptr)) {
            // The table row stays locked until the unit ends: free it before the box waits.
            scope.Rollback();
            Prompt().Warning(u"予約が重複しています。"_s);
            return false;
        }
        // The name is cut to the column's length so that a long member name or comment does not
        // make the insert fail.
        FReserve.InsertReserve(0, start, end, rptr, 0, fields.MemberNo, fields.Persons,
                               EntryName(fields).left(NameLength), 0);
        scope.Commit();
    }
    // Reached only after the commit; a refusal or an exception leaves before it.
    ReservationsChanged(FReserve, FSockets);
    return true;
}
