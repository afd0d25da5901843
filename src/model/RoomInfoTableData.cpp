/*
 * Changes single properties of a table in the database row and in the memory record together. The
 * setters write the changed columns inside a transaction scope and leave the memory side to a
 * callback registered with AfterCommit, which must happen before Commit is called. That callback
 * updates the record first and then the displays, lamps and notices that depend on it. Work on a
 * record before the commit is done on a copy, so a failed write leaves the shared record as it
 * was. OutCallCheck is the exception: it changes memory alone and writes no row.
 */
#include "model/RoomInfoDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/RoomInfoStorage.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using RoomInfoStorage::ChargeCourseColumn;
using RoomInfoStorage::Existing;
using RoomInfoStorage::Linked;
using RoomInfoStorage::TColumns;

namespace {

// The member fields of a visit from the member's record (a company member counts as 20).
void SetMember(TRoomInfo& info, const TMemberRecord& member)
{
    info.MemberNumber = member.Number;
    info.MemberClass = member.MemberClass;
    info.MemberName = member.Name;
    info.MemberAge = member.Sex != 0 ? CalcAge(member.Birth) : 20;
    info.MemberSex = member.Sex;
}

// Covers the same five fields as SetMember and CopyMember. A member field added to one of the
// three belongs in the others too, or row and memory drift apart.
TColumns MemberColumns(const TRoomInfo& info)
{
    return {{"MemberNo", qint64(info.MemberNumber)},
            {"MemberClass", info.MemberClass},
            {"MemberName", info.MemberName},
            {"MemberAge", info.MemberAge},
            {"MemberSex", info.MemberSex}};
}

// Copies the member fields alone, so whatever else has changed in the target record since the copy
// was taken survives.
void CopyMember(TRoomInfo& to, const TRoomInfo& from)
{
    to.MemberNumber = from.MemberNumber;
    to.MemberClass = from.MemberClass;
    to.MemberName = from.MemberName;
    to.MemberAge = from.MemberAge;
    to.MemberSex = from.MemberSex;
}

} // namespace

// Changes of a table's data that keep its state: stay, calls, charge stop, course, guide,
// memo, persons, check-in time, charge rank and member.

void TRoomInfoDataModule::ExtendStayTime(int rptr, int minutes)
{
    CheckRoomPointer(rptr);
    TRoomInfo info = *Record(rptr);
    info.ChargeCourse = int16_t(info.ChargeCourse | ccAddedCharge);
    // The minutes may be negative. A stay of 60 changed by -60 comes to 0 and falls back to the
    // default stay.
    info.ReserveTime += minutes;
    if (info.ReserveTime <= 0)
        info.ReserveTime = SystemPreset.DefaultStayTime;
    info.RemainTime = RemainMinutes(info, TClock::Now());
    const int callTime = SystemPreset.CheckOutCallTime;
    const int oldStatus = info.OutCallStatus;
    // Both decisions are taken from the old status before it changes, so the callback switches the
    // lamp only on a real transition. With a call time of 10, 10 minutes left and status 0 raises
    // the call; 11 minutes left and status 2 clears it, which also lifts the charge stop. An
    // acknowledged call still inside the call time matches neither.
    const bool raise = info.RemainTime <= callTime && oldStatus == 0;
    const bool clear = info.RemainTime > callTime && oldStatus != 0;
    if (raise)
        info.OutCallStatus = 1;
    if (clear) {
        info.OutCallStatus = 0;
        info.ChargeStop = false;
    }

    TTransactionScope scope(FDb);
    TRoomInfo stored;
    // The row adds the extension to what it holds (a row written by another terminal wins).
    const int storedReserve = ReadRow(scope.Transaction(), rptr, stored) ? stored.ReserveTime + minutes : minutes;
    WriteColumns(scope.Transaction(), rptr,
                 {{"ReserveTime", storedReserve}, {"ChargeCourse", ChargeCourseColumn(info)},
                  {"OutCallStatus", int(info.OutCallStatus)}, {"ChargeStop", info.ChargeStop ? 1 : 0}});
    // The whole record is replaced here, not just the changed fields, so a change made to it after
    // the copy was taken would be lost.
    scope.AfterCommit([this, rptr, info, raise, clear] {
        *Record(rptr) = info;
        if (raise)
            Lamp(rptr, rcStaying, 1, info.ChargeStop);
        if (clear)
            Lamp(rptr, rcStaying, 0, false);
        // Tests the status and not raise, so a call that was already pending sounds again after an
        // extension too short to clear it.
        if (info.OutCallStatus == 1)
            emit FEvents.BuzzerStatusChanged(bsCheckOutCall);
        Marks();
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::OutCallCheck()
{
    const int callTime = SystemPreset.CheckOutCallTime;
    // A call time of 0 switches the check off: no status is touched and no buzzer signal goes out.
    if (callTime == 0)
        return;
    const QDateTime now = TClock::Now();
    bool pending = false;
    // The smaller of the two bounds keeps the loop within the configured rooms and the floor
    // tables.
    for (int rptr = 0; rptr <= std::min(FEvents.LastRoomIndex(), LastFloorPointer); ++rptr) {
        TRoomInfo& info = FRoomInfoBuffer[size_t(rptr)];
        // A table in any other condition loses its call without a lamp change, and it cannot keep
        // the buzzer on.
        if (info.Condition != rcStaying && info.Condition != rcAfterCheck) {
            info.OutCallStatus = 0;
            continue;
        }
        const int remain = RemainMinutes(info, now);
        // Only status 0 can become a new call. Statuses 2 and 3 stay as they are while the time is
        // short, so an acknowledged call is not raised again every time the check runs.
        if (remain <= callTime && info.OutCallStatus == 0) {
            info.OutCallStatus = 1;
            Lamp(rptr, rcStaying, 1, info.ChargeStop);
        } else if (remain > callTime && info.OutCallStatus != 0) {
            info.OutCallStatus = 0;
            Lamp(rptr, rcStaying, 0, info.ChargeStop);
        }
        // Only status 1 counts as pending; one such table is enough.
        pending = pending || info.OutCallStatus == 1;
    }
    // Sent once for all tables and also when nothing is pending, which is what silences the buzzer
    // after the last call is gone.
    emit FEvents.BuzzerStatusChanged(pending ? bsCheckOutCall : bsSilent);
}

void TRoomInfoDataModule::SetCheckOutCallConfirm(int rptr, bool fromRoom)
{
    CheckRoomPointer(rptr);
    TTransactionScope scope(FDb);
    ReadExistingRow(scope.Transaction(), rptr);
    // The call lives in memory (the minute check writes no row): toggle what this terminal shows.
    int status = Record(rptr)->OutCallStatus;
    // A confirmation from the room gives 3 whatever the status was. From a terminal 1 becomes 2
    // and 2 becomes 1, while 0 and 3 are written back unchanged.
    if (fromRoom)
        status = 3;
    else if (status == 1 || status == 2)
        status = 3 - status;     // a terminal's acknowledgement toggles pending and acknowledged
    WriteColumns(scope.Transaction(), rptr, {{"OutCallStatus", status}});
    scope.AfterCommit([this, rptr, status] {
        Record(rptr)->OutCallStatus = int16_t(status);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomChargeStop(int rptr, bool flag, const QDateTime& stopTime)
{
    CheckRoomPointer(rptr);
    // Resolved once, so that the row and the record get the same moment. The time is stored when a
    // stop is lifted as well.
    const QDateTime at = stopTime.isValid() ? stopTime : TClock::Now();
    TTransactionScope scope(FDb);
    ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"ChargeStop", flag ? 1 : 0}, {"ChargeStopTime", DateTimeParam(at)}});
    const TRoomInfo& record = *Record(rptr);
    // Only setting the stop is entered in the exception log, not lifting it.
    if (flag)
        Reigai().SaveReigaiInfo(QDateTime(), rgChargeStop,
                                QStringLiteral("テーブル:%1 会員番号:%2").arg(record.RoomNumber).arg(record.MemberNumber));
    scope.AfterCommit([this, rptr, flag, at] {
        TRoomInfo& info = *Record(rptr);
        // The flag must be in the record before Lamp is called, because the lamp is given the
        // record's current values.
        info.ChargeStop = flag;
        info.ChargeStopTime = at;
        Refresh(rptr);
        Lamp(rptr, info.Condition, info.OutCallStatus, info.ChargeStop);
        Notice(rptr);
    });
    scope.Commit();
}

// Common end of the setters for course, accompany flag and service rate pattern. Course and
// pattern share one column, so both are written and copied back together even if one changed; info
// must therefore be a copy of the current record.
void TRoomInfoDataModule::WriteCourse(int rptr, const TRoomInfo& info)
{
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, {{"ChargeCourse", ChargeCourseColumn(info)}});
    scope.AfterCommit([this, rptr, info] {
        Record(rptr)->ChargeCourse = info.ChargeCourse;
        Record(rptr)->ServiceRatePattern = info.ServiceRatePattern;
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomChargeCourse(int rptr, int no)
{
    CheckRoomPointer(rptr);
    TRoomInfo info = *Record(rptr);
    // Bits are only added here: course 4 with no 1 gives 5. Clearing a bit takes another way, as
    // in ResetAccompanyFlag.
    info.ChargeCourse = int16_t(info.ChargeCourse | no);
    WriteCourse(rptr, info);
}

void TRoomInfoDataModule::ResetAccompanyFlag(int rptr)
{
    CheckRoomPointer(rptr);
    TUriageDataModule* bill = Linked(FLinks.Uriage);
    // Without a linked bill module the order counts as having no accompany item, so a flag that is
    // set gets cleared.
    const bool accompanyInOrder = bill && bill->IsAccompanyInOrder(rptr);
    TRoomInfo info = *Record(rptr);
    // The conversion to bool is needed because the mask yields the flag's own bit value, which
    // need not equal 1. When flag and order agree nothing is written and no notice is sent.
    if (accompanyInOrder == bool(info.ChargeCourse & ccAccompany))
        return;
    info.ChargeCourse = int16_t(accompanyInOrder ? info.ChargeCourse | ccAccompany : info.ChargeCourse & ~ccAccompany);
    WriteCourse(rptr, info);
}

void TRoomInfoDataModule::SetServiceRatePattern(int rptr, int pattern)
{
    CheckRoomPointer(rptr);
    TRoomInfo info = *Record(rptr);
    info.ServiceRatePattern = pattern;
    WriteCourse(rptr, info);
}

void TRoomInfoDataModule::SetRoomGuideNo(int rptr, int guideNo)
{
    CheckRoomPointer(rptr);
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, {{"GuideNo", guideNo}});
    scope.AfterCommit([this, rptr, guideNo] {
        Record(rptr)->GuideNo = guideNo;
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomMemo(int rptr, const QString& memo)
{
    // Other pointers are ignored silently instead of being rejected, and the test also guards the
    // buffer index in the callback below.
    if (!IsRoomPointer(rptr))
        return;
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, {{"Memo", memo.isEmpty() ? QVariant() : QVariant(memo)}});
    scope.AfterCommit([this, rptr, memo] {
        FRoomMemoBuffer[size_t(rptr)] = memo;
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::ChangeRoomPerson(int rptr, int persons)
{
    TTransactionScope scope(FDb);
    // Read before the write, since the log entry needs the number of persons being replaced.
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"Person", persons}});
    Reigai().SaveReigaiInfo(QDateTime(), rgPersonChange,
                            QStringLiteral("テーブル:%1 %2人→%3人").arg(stored.RoomNumber).arg(stored.Person).arg(persons));
    scope.AfterCommit([this, rptr, persons] {
        Record(rptr)->Person = persons;
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::ChangeCheckInTime(int rptr, const QDateTime& checkIn)
{
    TTransactionScope scope(FDb);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"CheckInTime", DateTimeParam(checkIn)}});
    const QString format = QStringLiteral("MM/dd hh:mm");
    Reigai().SaveReigaiInfo(QDateTime(), rgCheckInTimeChange,
                            QStringLiteral("テーブル:%1 %2→%3")
                                .arg(stored.RoomNumber)
                                .arg(stored.CheckInTime.toString(format), checkIn.toString(format)));
    scope.AfterCommit([this, rptr, checkIn] {
        Record(rptr)->CheckInTime = checkIn;
        // Needs the new check-in time in the record already. It goes over all floor tables, so the
        // buzzer signal reflects every call and not just this one.
        OutCallCheck();
        Marks();
        Refresh(rptr);
        // The guest sets are priced again from the new time at once. A charge preset that
        // cannot price them must not keep the other terminals from hearing of the change.
        if (IsRoomPointer(rptr))
            if (const TChargePresetDataModule* charges = Linked(FLinks.Charges)) {
                try {
                    charges->CalcTotalRoomCharge(*Record(rptr), QDateTime(), &GetLateInEarlyOutList(rptr), false);
                } catch (const EChargeCalcError& e) {
                    OperationLog().WriteLogFile(QStringLiteral("ChangeCheckInTime(%1): %2").arg(rptr).arg(e.Message()));
                }
            }
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::ChangeRoomMember(int rptr, int mno)
{
    TMemberRecord member;
    // Throws before a transaction is opened if the member module is not linked.
    Existing(Linked(FLinks.Members), "TMemberDataModule").GetMemberRecord(mno, member);
    TRoomInfo info = *Record(rptr);
    SetMember(info, member);
    TColumns columns = MemberColumns(info);
    // A new member brings a new charge rank unless the rank was fixed, the flag ChangeChargeRank
    // sets. Member number 0 takes the ordinary rank of the room, any other number the member rank.
    if (IsRoomPointer(rptr) && !(info.ChargeCourse & ccRankFixed)) {
        info.ChargeRank =
            info.MemberNumber != 0 ? FPresets.GetRoomMemberChargeRank(rptr) : FPresets.GetRoomChargeRank(rptr);
        columns.emplace_back("ChargeRank", info.ChargeRank);
    }
    TTransactionScope scope(FDb);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, columns);
    // Old and new numbers are padded to eight digits, so 123 is logged as 00000123. The old one
    // comes from the row read before the write.
    Reigai().SaveReigaiInfo(QDateTime(), rgMemberChange,
                            QStringLiteral("テーブル:%1 %2→%3")
                                .arg(stored.RoomNumber)
                                .arg(stored.MemberNumber, 8, 10, QChar(u'0'))
                                .arg(mno, 8, 10, QChar(u'0')));
    scope.AfterCommit([this, rptr, info] {
        CopyMember(*Record(rptr), info);
        Record(rptr)->ChargeRank = info.ChargeRank;
        Marks();
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::MemberInfoReload()
{
    const TMemberDataModule& members = Existing(Linked(FLinks.Members), "TMemberDataModule");
    std::vector<int> tables;
    // Floor and lounge pointers are two separate ranges, so they are gathered into one list first.
    for (int rptr = FirstFloorPointer; rptr <= FEvents.LastRoomIndex(); ++rptr)
        tables.push_back(rptr);
    for (int rptr = FirstLoungePointer; rptr <= LastLoungePointer; ++rptr)
        tables.push_back(rptr);
    std::vector<std::pair<int, TRoomInfo>> reloaded;
    // One transaction spans all tables, and the records are updated together after it commits.
    TTransactionScope scope(FDb);
    for (int rptr : tables) {
        TRoomInfo info = *Record(rptr);
        TMemberRecord member;
        // The condition is tested first, so members are looked up only for tables in use. A table
        // whose member is not found keeps its present data.
        if (info.Condition != rcStaying || !members.GetMemberRecord(info.MemberNumber, member))
            continue;
        SetMember(info, member);
        ReadExistingRow(scope.Transaction(), rptr);
        WriteColumns(scope.Transaction(), rptr, MemberColumns(info));
        reloaded.emplace_back(rptr, info);
    }
    scope.AfterCommit([this, reloaded] {
        for (const auto& [rptr, info] : reloaded) {
            CopyMember(*Record(rptr), info);
            // Lounge records are updated like the others but have no refresh here.
            if (!IsLoungePointer(rptr))
                Refresh(rptr);
        }
    });
    scope.Commit();
}

void TRoomInfoDataModule::ChangeChargeRank(int rptr, int rank)
{
    TRoomInfo info = *Record(rptr);
    info.ChargeRank = rank;
    // With this option on, a rank chosen for a floor table is marked as fixed, and
    // ChangeRoomMember then leaves it alone.
    const bool keepSets = IsRoomPointer(rptr) && SystemOption(spCheckInRankSelectHold);
    if (keepSets)
        info.ChargeCourse = int16_t(info.ChargeCourse | ccRankFixed);
    TTransactionScope scope(FDb);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    TColumns columns{{"ChargeRank", rank}};
    // The course column is written only if the flag was added to it; otherwise the row keeps its
    // value.
    if (keepSets)
        columns.emplace_back("ChargeCourse", ChargeCourseColumn(info));
    WriteColumns(scope.Transaction(), rptr, columns);
    Reigai().SaveReigaiInfo(QDateTime(), rgChargeRankChange,
                            QStringLiteral("テーブル:%1 %2→%3").arg(stored.RoomNumber).arg(stored.ChargeRank).arg(rank));
    scope.AfterCommit([this, rptr, info] {
        Record(rptr)->ChargeRank = info.ChargeRank;
        Record(rptr)->ChargeCourse = info.ChargeCourse;
        Notice(rptr);
    });
    scope.Commit();
}
