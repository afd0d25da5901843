#pragma once
// Reservations of tables for a period of a business day: the overlap check, the next
// reservation of a table, the reservation marks of the floor and the timeline list.

#include "platform/db/ExecuteBlock.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class TDatabase;
class TFloorEvents;
class TRoomInfoDataModule;

// One bar of the reservation timeline.
struct TReserveListItem {
    // 3 to 5 are the entry screen's own: a table free for the asked span that seats the guests,
    // one free but too small, and the reservation being entered.
    enum TKind : uint8_t { rkSettled = 0, rkReserve = 1, rkRunning = 2, rkFree = 3, rkFreeSmall = 4, rkEntry = 5 };
    int Rptr = 0;
    QDateTime StartTime;
    QDateTime EndTime;
    int KeyNo = 0;           // Reserve.KeyNo of a reservation, else 0
    int KanriNo = 0;
    QString Name;            // at most 20 characters
    TKind Kind = rkSettled;
};

// The minutes kept free before a room's next reservation when a guest comes in or stays longer.
constexpr int ReserveMarginMinutes = 15;

class TReserveDataModule {
public:
    TReserveDataModule(TDatabase& db, TFloorEvents& events);
    ~TReserveDataModule();
    TReserveDataModule(const TReserveDataModule&) = delete;
    TReserveDataModule& operator=(const TReserveDataModule&) = delete;

    // The table-state module whose running visits the timeline shows; it registers itself.
    void SetRoomInfoDataModule(const TRoomInfoDataModule* rooms) { FRooms = rooms; }

    // True when an open reservation of the table meets the span startDt to endDt (ends
    // included, so a span that only touches one counts). Joins the caller's unit of work.
    bool DoubleCheck(const QDateTime& startDt, const QDateTime& endDt, int rptr);
    // Earliest open reservation of the table from now to the end of the business day;
    // null when there is none or the lookup fails.
    QDateTime NextReserveCheck(int rptr);
    // The same of every table that has one, by table, in one statement; empty when the
    // lookup fails.
    std::map<int, QDateTime> NextReserveChecks();
    // Adds to block the deletion of every reservation that has started, open or taken over.
    static void DeleteOldReserve(TExecuteBlock& block);
    // Rebuilds a timeline list for the business day of setTime (null = now);
    // no list = the module's own ReserveDataList.
    void SetReserveData(std::vector<TReserveListItem>* dataList = nullptr, const QDateTime& setTime = {});
    // Refreshes the reservation marks of every floor table (a reservation keeps its mark for an
    // hour after its start) and the module's own list for now, from one read.
    void ReloadReservations();
    // The module's own list after a visit that took no reservation: its running visits again
    // from the table states, the reservations and settled visits as last read, which such a
    // visit leaves as they were. A list of another business day than now's is read again.
    void RunningVisitsChanged();
    void SetKanriNo(int keyNo);
    void ResetKanriNo(int keyNo);
    // The entry screen's insert; returns the new KeyNo.
    int InsertReserve(int kanriNo, const QDateTime& startTime, const QDateTime& endTime, int rptr,
                      qint64 storeNo, qint64 memberNo, int persons, const QString& name, int tanto);

    const std::vector<TReserveListItem>& ReserveDataList() const { return FReserveDataList; }

private:
    void SetKanri(int keyNo, int value);
    // The earliest open reservation of each table (of rptr alone when it is given) from now to
    // the end of the business day.
    std::map<int, QDateTime> ReadNextReservations(std::optional<int> rptr);
    // The timeline of the business day of at into list; with marks, also the earliest
    // reservation of each table from an hour before at.
    void ReadDay(std::vector<TReserveListItem>& list, const QDateTime& at, std::map<int, QDateTime>* marks);
    // The staying tables' visits, from the table states, appended to list.
    void AddRunningVisits(std::vector<TReserveListItem>& list) const;

    TDatabase& FDb;
    TFloorEvents& FEvents;
    const TRoomInfoDataModule* FRooms = nullptr;
    std::vector<TReserveListItem> FReserveDataList;
    QDate FReserveDataDay;   // the business day the module's own list was read for
};
