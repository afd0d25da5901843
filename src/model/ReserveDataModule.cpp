/*
 * Reads and writes the Reserve table and builds the timeline from three sources: reservations,
 * settled visits in Uriage and the tables staying now. ReadDay does the main work for both
 * SetReserveData and ReloadReservations; the latter also collects the floor marks from the same
 * rows and signals them through FEvents. The module keeps one list of its own together with the
 * business day it was read for, and RunningVisitsChanged uses that day to choose between a full
 * read and replacing just the running visits. KanriNo = 0 marks an open reservation throughout.
 */
#include "model/ReserveDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "model/FloorEvents.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 DayMSecs = 24LL * 60 * 60 * 1000;

// The business day that holds x: from its day-change time to one millisecond before the next.
std::pair<QDateTime, QDateTime> BusinessDayWindow(const QDateTime& x)
{
    // With a change time of 05:00, a moment at 02:00 on the 11th belongs to the 10th and gives
    // 05:00 on the 10th to 04:59:59.999 on the 11th. The end is inclusive because the queries
    // compare with BETWEEN and <=.
    const QDateTime start(GetBusinessDate(x), SystemPreset.UpdateTime);
    return {start, start.addMSecs(DayMSecs - 1)};
}

} // namespace

// Both are kept as references, so the database and the events object must outlive the module.
TReserveDataModule::TReserveDataModule(TDatabase& db, TFloorEvents& events) : FDb(db), FEvents(events) {
}

TReserveDataModule::~TReserveDataModule() = default;

bool TReserveDataModule::DoubleCheck(const QDateTime& startDt, const QDateTime& endDt, int rptr)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Two spans meet when each starts no later than the other ends. A reservation from 18:00 to
    // 20:00 meets an asked span from 20:00 to 21:00, since 18:00 <= 21:00 and 20:00 <= 20:00.
    TQuery q(tr, QStringLiteral(
        "SELECT COUNT(*) FROM \"Reserve\" WHERE \"Rptr\" = :RPTR AND \"KanriNo\" = 0 AND "
        "\"StartTime\" <= :END_DT AND :START_DT <= \"EndTime\""));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Param(QStringLiteral("START_DT")).SetDateTime(startDt);
    q.Param(QStringLiteral("END_DT")).SetDateTime(endDt);
    const bool found = q.OpenFirst() && q.Field(0).AsInteger() > 0;
    q.Close();
    scope.Commit();
    return found;
}

std::map<int, QDateTime> TReserveDataModule::ReadNextReservations(std::optional<int> rptr)
{
    const QDateTime now = TClock::Now();
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             QStringLiteral("SELECT \"Rptr\", MIN(\"StartTime\") FROM \"Reserve\" WHERE \"KanriNo\" = 0 "
                            "AND \"StartTime\" BETWEEN :START_DT AND :END_DT")
                 + (rptr ? QStringLiteral(" AND \"Rptr\" = :RPTR") : QString()) + QStringLiteral(" GROUP BY \"Rptr\""));
    // Bound under the same condition that adds :RPTR to the text; the two must change together.
    if (rptr) q.Param(QStringLiteral("RPTR")).SetInteger(*rptr);
    q.Param(QStringLiteral("START_DT")).SetDateTime(now);
    q.Param(QStringLiteral("END_DT")).SetDateTime(BusinessDayWindow(now).second);
    std::map<int, QDateTime> next;
    q.Open();
    while (q.Next())
        next.emplace(int(q.Field(0).AsInteger()), q.Field(1).AsDateTime());
    scope.Commit();
    return next;
}

QDateTime TReserveDataModule::NextReserveCheck(int rptr)
{
    try {
        // The query is limited to rptr and grouped by it, so the map holds at most one entry and
        // begin() is that table's.
        const std::map<int, QDateTime> next = ReadNextReservations(rptr);
        return next.empty() ? QDateTime() : next.begin()->second;
    } catch (const EDatabaseError& e) {
        OperationLog().WriteLogFile(e.FailureText(QStringLiteral("NextReserveCheck")));
        return {};
    }
}

std::map<int, QDateTime> TReserveDataModule::NextReserveChecks()
{
    try {
        return ReadNextReservations(std::nullopt);
    } catch (const EDatabaseError& e) {
        OperationLog().WriteLogFile(e.FailureText(QStringLiteral("NextReserveCheck")));
        return {};
    }
}

void TReserveDataModule::DeleteOldReserve(TExecuteBlock& block)
{
    // The current time is taken while the block is being built, not when it runs.
    block.Add(QStringLiteral("DELETE FROM \"Reserve\" WHERE \"StartTime\" <= ")
              + block.Input(QStringLiteral("TIMESTAMP"), TClock::Now()));
}

void TReserveDataModule::SetReserveData(std::vector<TReserveListItem>* dataList, const QDateTime& setTime)
{
    ReadDay(dataList ? *dataList : FReserveDataList, setTime.isValid() ? setTime : TClock::Now(), nullptr);
}

void TReserveDataModule::ReloadReservations()
{
    std::map<int, QDateTime> marks;
    // The read comes before any signal, so if it throws, the floor keeps the marks it had.
    ReadDay(FReserveDataList, TClock::Now(), &marks);
    // Every table is cleared first, because marks names only the tables that have a reservation. A
    // table that keeps its mark therefore gets two signals, null and then its start; reversing the
    // loops would wipe the new marks.
    for (int r = 0; r <= FEvents.LastRoomIndex(); ++r)
        emit FEvents.ReserveFlagChanged(r, QDateTime());
    for (const auto& [rptr, start] : marks)
        emit FEvents.ReserveFlagChanged(rptr, start);
}

void TReserveDataModule::ReadDay(std::vector<TReserveListItem>& list, const QDateTime& at,
                                 std::map<int, QDateTime>* marks)
{
    QElapsedTimer timer;
    timer.start();
    list.clear();
    const auto [windowStart, windowEnd] = BusinessDayWindow(at);
    // A reservation keeps its table's mark for an hour after its start, also into the next
    // business day: the marks' reservations may begin before the day's.
    const QDateTime marksFrom = at.addSecs(-3600);
    // With a change time of 05:00 and at = 05:30, marksFrom is 04:30 and the read starts there,
    // before the day. At 20:00 marksFrom is 19:00 and the read starts at 05:00.
    const QDateTime readFrom = marks ? std::min(windowStart, marksFrom) : windowStart;

    {
        // The reservations and the settled visits over the day in one statement: one round trip
        // less each across a LAN. The reservations come first, by start and table.
        TTransactionScope scope(FDb, {.ReadOnly = true});
        // The two halves share column positions, which the Field numbers below and the ORDER BY
        // rely on. Reservations are chosen by their start alone, settled visits by any overlap
        // with the day, so a visit begun before the change time and ended after it is included.
        // Only the reservations use the earlier :FROM_DT.
        TQuery q(scope.Transaction(), QStringLiteral(
            "SELECT 0 AS \"Part\", \"Rptr\", \"KeyNo\", \"KanriNo\", \"StartTime\", \"EndTime\", \"Name\" "
            "FROM \"Reserve\" WHERE \"KanriNo\" = 0 AND \"StartTime\" BETWEEN :FROM_DT AND :END_DT "
            "UNION ALL SELECT 1, \"Rptr\", 0, 0, \"CheckInTime\", \"CheckOutTime\", NULL FROM \"Uriage\" "
            "WHERE \"CheckOutTime\" >= :START_DT AND \"CheckInTime\" <= :END_DT "
            "ORDER BY 1, 5, 2"));
        q.Param(QStringLiteral("FROM_DT")).SetDateTime(readFrom);
        q.Param(QStringLiteral("START_DT")).SetDateTime(windowStart);
        q.Param(QStringLiteral("END_DT")).SetDateTime(windowEnd);
        q.Open();
        while (q.Next()) {
            TReserveListItem item;
            item.Kind = q.Field(0).AsInteger() == 0 ? TReserveListItem::rkReserve : TReserveListItem::rkSettled;
            item.Rptr = int(q.Field(1).AsInteger());
            item.StartTime = q.Field(4).AsDateTime();
            item.EndTime = q.Field(5).AsDateTime();
            // Settled rows carry just placeholders in these columns, so their items keep the
            // defaults.
            if (item.Kind == TReserveListItem::rkReserve) {
                item.KeyNo = int(q.Field(2).AsInteger());
                item.KanriNo = int(q.Field(3).AsInteger());
                item.Name = q.Field(6).AsString().left(20);
                // The rows come by start: a table's first is its earliest.
                if (marks && item.StartTime >= marksFrom) marks->try_emplace(item.Rptr, item.StartTime);
                // Rows from before the day were read for the marks alone. This test has to follow
                // the mark: in the 05:30 case a reservation of 04:40 marks its table but gets no
                // bar.
                if (item.StartTime < windowStart) continue;
            }
            list.push_back(item);
        }
        q.Close();
        scope.Commit();
    }
    // Compared by address: filling a caller's list must not change the day recorded for the
    // module's own.
    if (&list == &FReserveDataList)
        FReserveDataDay = GetBusinessDate(at);
    // The running visits go behind the sorted rows, so the list as a whole is not in order of
    // start.
    AddRunningVisits(list);
    OperationLog().WriteLogFile(QStringLiteral("SetReserveData(") + at.date().toString(QStringLiteral("yyyy/MM/dd")) +
                 QStringLiteral("):") + QString::number(timer.elapsed()) + QStringLiteral("ms"));
}

void TReserveDataModule::AddRunningVisits(std::vector<TReserveListItem>& list) const
{
    // Until a table-state module is registered, the timeline just has no running bars.
    if (!FRooms)
        return;
    for (int r = 0; r <= FEvents.LastRoomIndex(); ++r) {
        TRoomInfo info;
        FRooms->GetRoomInfo(r, info);
        if (info.Condition != rcStaying)
            continue;
        TReserveListItem item;
        item.Kind = TReserveListItem::rkRunning;
        item.Rptr = r;
        item.StartTime = info.CheckInTime;
        // ReserveTime counts minutes: a check-in at 19:00 with 90 adds 5400 seconds and ends at
        // 20:30. Widening before the multiplication keeps it out of int range limits.
        item.EndTime = info.CheckInTime.addSecs(qint64(info.ReserveTime) * 60);
        item.Name = AnsiTruncate(info.MemberName, 20);
        list.push_back(item);
    }
}

void TReserveDataModule::RunningVisitsChanged()
{
    // Before the first read the recorded day is a null date, which differs from today's, so that
    // case also ends in a full read.
    if (FReserveDataDay != GetBusinessDate(TClock::Now())) {
        SetReserveData();
        return;
    }
    // The old running bars must go before the new ones are added, or a table still staying would
    // appear twice.
    std::erase_if(FReserveDataList,
                  [](const TReserveListItem& item) { return item.Kind == TReserveListItem::rkRunning; });
    AddRunningVisits(FReserveDataList);
}

void TReserveDataModule::SetKanri(int keyNo, int value)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // A KeyNo that no longer exists matches no row, and the caller is not told.
    TQuery q(tr, QStringLiteral("UPDATE \"Reserve\" SET \"KanriNo\" = :KANRI WHERE \"KeyNo\" = :KEYNO"));
    q.Param(QStringLiteral("KANRI")).SetInteger(value);
    q.Param(QStringLiteral("KEYNO")).SetInteger(keyNo);
    q.Execute();
    scope.Commit();
}

// The value 1 takes the reservation out of the overlap check, the next-reservation lookups and the
// timeline read; 0 brings it back. Neither call refreshes the list or the marks.
void TReserveDataModule::SetKanriNo(int keyNo) { SetKanri(keyNo, 1); }
void TReserveDataModule::ResetKanriNo(int keyNo) { SetKanri(keyNo, 0); }

int TReserveDataModule::InsertReserve(int kanriNo, const QDateTime& startTime, const QDateTime& endTime,
                                      int rptr, qint64 storeNo, qint64 memberNo, int persons,
                                      const QString& name, int tanto)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // KeyNo is sent as 0, and the caller gets the number RETURNING reports for the stored row. No
    // overlap is tested here; that is DoubleCheck's part, to be called beforehand.
    TQuery q(tr, QStringLiteral(
        "INSERT INTO \"Reserve\" (\"KeyNo\", \"KanriNo\", \"StartTime\", \"EndTime\", \"Rptr\", \"StoreNo\", "
        "\"MemberNo\", \"Persons\", \"Name\", \"Tanto\") VALUES (0, :KanriNo, :StartTime, :EndTime, :Rptr, "
        ":StoreNo, :MemberNo, :Persons, :Name, :Tanto) RETURNING \"KeyNo\""));
    q.Param(QStringLiteral("KanriNo")).SetInteger(kanriNo);
    q.Param(QStringLiteral("StartTime")).SetDateTime(startTime);
    q.Param(QStringLiteral("EndTime")).SetDateTime(endTime);
    q.Param(QStringLiteral("Rptr")).SetInteger(rptr);
    q.Param(QStringLiteral("StoreNo")).SetInteger(storeNo);
    q.Param(QStringLiteral("MemberNo")).SetInteger(memberNo);
    q.Param(QStringLiteral("Persons")).SetInteger(persons);
    q.Param(QStringLiteral("Name")).SetString(name);
    q.Param(QStringLiteral("Tanto")).SetInteger(tanto);
    q.Execute();
    const int keyNo = int(q.Field(0).AsInteger());
    scope.Commit();
    return keyNo;
}
