/*
 * Splits the tables from 0 to lastRoomIndex inclusive into vacant and staying ones and sorts each
 * list for check-in. A table in another condition appears in neither list. Time means something
 * different in each list, which is why each has its own sort order, while RoomQueueTimeText
 * formats both.
 */
#include "floor/RoomQueue.h"

#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <algorithm>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {
TRoomQueue QueueEntry(const TRoomPresetDataModule& presets, int rptr, int time)
{
    TRoomQueue q;
    q.RoomPtr = rptr;
    q.RoomNumber = presets.GetRoomNumber(rptr);
    // GetRoomClass returns the class and fills in its name through the second argument.
    q.RoomClass = presets.GetRoomClass(rptr, q.RoomClassName);
    q.LimitPerson = presets.GetRoomCapacity(rptr);
    q.Time = time;
    return q;
}

// The common tie-break of both sorts, compared from left to right.
auto Tail(const TRoomQueue& q) { return std::tuple(q.LimitPerson, q.RoomClass, q.RoomNumber); }
} // namespace

TRoomQueues BuildRoomQueues(const TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets,
                            TReserveDataModule& reserve, const QDateTime& now, int lastRoomIndex)
{
    TRoomQueues queues;
    const std::map<int, QDateTime> reservations = reserve.NextReserveChecks();
    for (int rptr = 0; rptr <= lastRoomIndex; ++rptr) {
        const TRoomCondition condition = rooms.GetRoomCondition(rptr);
        if (condition == rcVacant) {
            const auto next = reservations.find(rptr);
            // Whole minutes, cut toward zero: 3599 seconds give 59. A reservation time already
            // past gives a negative number.
            const int time = next != reservations.end() ? int(now.secsTo(next->second) / 60) : NoReserveTime;
            queues.Vacant.push_back(QueueEntry(presets, rptr, time));
        } else if (condition == rcStaying) {
            queues.Staying.push_back(QueueEntry(presets, rptr, rooms.GetRemainTime(rptr)));
        }
    }
    // Vacant: the longest usable first; staying: the soonest free first; then the smaller,
    // the lower class and the lower number.
    std::ranges::stable_sort(queues.Vacant, [](const TRoomQueue& a, const TRoomQueue& b) {
        // Descending, so NoReserveTime puts tables without a reservation first.
        if (a.Time != b.Time) return a.Time > b.Time;
        return Tail(a) < Tail(b);
    });
    std::ranges::stable_sort(queues.Staying, [](const TRoomQueue& a, const TRoomQueue& b) {
        // Ascending, so overrun tables with negative minutes lead the list.
        return std::tuple_cat(std::tuple(a.Time), Tail(a)) < std::tuple_cat(std::tuple(b.Time), Tail(b));
    });
    return queues;
}

QString RoomQueueTimeText(const TRoomQueue& queue)
{
    if (queue.Time >= NoReserveTime) return u"次予約なし"_s;
    // The sign is written by the format and both parts are made positive, because -10 / 60 is 0
    // and would lose it. So -10 becomes "-0:10" and -70 becomes "-1:10", before the change to
    // full-width characters.
    if (queue.Time < 0) return ToZenkaku(AnsiFormat(u"-%d:%.2d"_s, {-queue.Time / 60, -queue.Time % 60}));
    return ToZenkaku(AnsiFormat(u"%2d:%.2d"_s, {queue.Time / 60, queue.Time % 60}));
}
