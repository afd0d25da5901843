#pragma once
// The two table lists of the check-in screen: the vacant tables by the time they can be used
// before their next reservation today (tables without one first), and the staying tables by
// the minutes they have left (the soonest free first). Built without a window.
//
//     const TRoomQueues queues = BuildRoomQueues(rooms, presets, reserve, TClock::Now());
//     for (const TRoomQueue& q : queues.Vacant) … q.RoomNumber, RoomQueueTimeText(q) …

#include <QDateTime>
#include <QString>
#include <vector>

class TReserveDataModule;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

struct TRoomQueue {
    int RoomPtr = 0;
    int RoomNumber = 0;
    QString RoomClassName;
    int RoomClass = 0;
    int LimitPerson = 0;       // the table's capacity
    int Time = 0;              // vacant: minutes to the next reservation; staying: minutes left
};

// Larger than any time of a day: a vacant table without a reservation today.
constexpr int NoReserveTime = 100000;

struct TRoomQueues {
    std::vector<TRoomQueue> Vacant;
    std::vector<TRoomQueue> Staying;
};

TRoomQueues BuildRoomQueues(const TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets,
                            TReserveDataModule& reserve, const QDateTime& now, int lastRoomIndex);

// "滞在可能時間" / "待ち時間" in full-width digits: " 1:05", "次予約なし", an overrun as "-0:10".
QString RoomQueueTimeText(const TRoomQueue& queue);
