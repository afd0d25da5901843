#pragma once
// The live state of every table: one TRoomInfo per floor table, the front-sale table, the
// settlement-correction pseudo table and the lounge tables, mirrored in "RoomInfo"; with each
// floor table's memo, co-serving casts and guest sets. Screens read copies and change the
// state only through the operations here.

#include "model/FloorEvents.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"
#include "platform/db/ExecuteBlock.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TDatabase;
class TTransaction;
class TTransactionScope;
class TChargePresetDataModule;
class TKadouDataModule;
class TMemberDataModule;
class TReigaiDataModule;
class TReserveDataModule;
class TRoomPresetDataModule;
class TUriageDataModule;

// What the restart of a settled visit needs of the charge presets, the menu cache and the
// open bill; those modules register it at start.
struct TRestartServices {
    // Extension time in minutes of a charge set's mode, zone and rank.
    std::function<int(int modeNo, int zoneNo, int chargeRank)> ExtendTime;
    // Removes the table's open bill.
    std::function<void(int rptr)> DeleteMeisai;
    // The code a nomination is ordered under at the restart: the item's automatic extension
    // item for the rank when it is an extension object, else its own code.
    std::function<int(int menuCode, int chargeRank)> RestartMenuCode;
    // Books one nomination order (quantity 1, the item's price, the cast and her rank).
    std::function<void(int rptr, const QDateTime& at, int menuCode, int companionCode)> AddNominationOrder;
};

// Where the table state finds the modules created after it; the set of data modules links its
// own when it creates the state. A module not linked counts as missing.
struct TRoomInfoLinks {
    std::function<TKadouDataModule*()> Kadou;
    std::function<TReigaiDataModule*()> Reigai;
    std::function<TReserveDataModule*()> Reserve;
    std::function<TMemberDataModule*()> Members;
    std::function<TUriageDataModule*()> Uriage;
    std::function<const TChargePresetDataModule*()> Charges;
};

// One on-duty cast of the cast status board. F[0]: order lines on tables with a check-out call;
// odd F[1..11]: settled quantities of the classes 6, 1, 2, 3, 4, 5 (同伴, 本指名, 本指名延長,
// 場内指名, 場内延長, その他); even F[2..12]: the same on running tables; F34 and F78: on running
// tables, the class-1 (class-3) quantity where the cast also has class-2 (class-4) quantity.
struct TOperationStatus {
    int CompanionCode = 0;
    QString CompanionName;
    std::array<int, 13> F{};
    int F34 = 0;
    int F78 = 0;
};

// A running table where a cast is nominated by a guest still present.
struct TTimeTableRow {
    int RoomNumber = 0;
    QString RoomName;
    QDateTime CheckInTime;
    QDateTime InTime;          // the guest's arrival
    int ReserveTime = 0;
};

// A transition refused because another terminal changed the table since this one last
// loaded it, or (busy) because another terminal's unit of work holds the table right now; the
// table has been reloaded when this is thrown. roomNumber: the table's number as staff know it.
class ERoomStateChanged : public std::runtime_error {
public:
    ERoomStateChanged(int rptr, int roomNumber, bool busy = false);
    int Rptr() const { return FRptr; }
    bool Busy() const { return FBusy; }

private:
    int FRptr;
    bool FBusy;
};

class TRoomInfoDataModule {
public:
    // Every record starts vacant. The program creates it before the operation history, the
    // audit records and the reservations: it reaches them through its links when it uses
    // them, and owns the floor's events.
    TRoomInfoDataModule(TDatabase& db, TRoomPresetDataModule& presets);
    ~TRoomInfoDataModule();
    TRoomInfoDataModule(const TRoomInfoDataModule&) = delete;
    TRoomInfoDataModule& operator=(const TRoomInfoDataModule&) = delete;

    // What the model announces to the floor screen, the lamp box and the terminal messaging.
    TFloorEvents& Events() { return FEvents; }

    // ---- Records and their rows

    // -1 loads every table with its guest sets (as LoadLateInEarlyOut(-1)), in one statement in
    // one snapshot; a floor, front or lounge pointer reloads that one's record.
    void LoadRoomInfo(int rptr);
    // Writes the floor, front and lounge records (with their memos) that differ from what
    // their rows hold, read in one statement first. A floor never loaded whole
    // (LoadRoomInfo(-1)) is not written: its records are the vacant ones of a new module, and
    // writing them would wipe every staying table.
    void SaveRoomInfo();
    // Copies the record, remaining time recomputed; false (info untouched) for a pointer
    // that is not a floor, front, lounge or correction table.
    bool GetRoomInfo(int rptr, TRoomInfo& info) const;
    // Replaces the record and writes its row; no notice, no redraw.
    void SetRoomInfo(int rptr, const TRoomInfo& info);
    void SetRoomCheckOutTime(int rptr, const QDateTime& outTime);
    // The first step of a unit of work that writes anything of a table (its bill, guests or
    // row): locks the table's row for the caller's unit and checks that it still holds the state
    // and visit this terminal shows (a table never used gets its row here), before anything is
    // written; otherwise the table is reloaded and ERoomStateChanged thrown. The row keeps its values.
    void LockAsShown(int rptr);
    // Once a minute: the running tables' check-out time follows the clock (memory only).
    void UpdateCheckOutTime();
    // Number, name and seats from the presets after they changed; requeues the lamps.
    void ReloadRoomPreset();
    static void ClearRoomInfo(TRoomInfo& info);
    QString GetRoomMemo(int rptr) const;

    // ---- Getters (never touch the database)

    TRoomCondition GetRoomCondition(int rptr) const;
    QDateTime GetRoomCheckInTime(int rptr) const;
    int GetRoomReserveTime(int rptr, int& h, int& m) const;
    int GetRoomRemainTime(int rptr, int& h, int& m) const;
    int GetRemainTime(int rptr) const;
    int GetRoomPersons(int rptr) const;
    int GetRoomOutCallStatus(int rptr) const;
    bool GetRoomChargeStop(int rptr) const;
    bool GetChargeStop(int rptr) const;
    int GetServiceRatePattern(int rptr) const;
    int GetCompanionCount(int rptr) const;
    int GetGuideNo(int rptr) const;
    // The module's own guest list of a table 0..128 or of the correction table 999.
    TLateInEarlyOutList& GetLateInEarlyOutList(int rptr);

    // ---- State transitions
    //
    // Each one first checks, in its unit of work, that the rows it changes still hold the
    // state and visit this terminal shows, and otherwise throws ERoomStateChanged.

    void SetRoomVacant(int rptr);
    void SetRoomCleaning(int rptr);
    void SetRoomMaintenance(int rptr);
    void SetRoomAfterCheck(int rptr);
    // The visit's row, guest sets and history record, with the statements of bill (the new
    // visit's bill) in the statement that writes them. A stand-by, and a check-in with
    // clearRestarts, set the row's restart count back to 0 in the same write.
    void SetRoomStandBy(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                        TExecuteBlock bill = {});
    void SetRoomCheckIn(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                        TExecuteBlock bill = {}, bool clearRestarts = false);
    void SetRoomCheckInFromStandBy(int rptr);
    void SetRoomCheckOut(int rptr, const TRoomInfo& info);
    void SetRoomCheckInCancel(int rptr);
    void SetRoomCheckOutCancel(int rptr, qint64 receiptNo, Currency amount);
    // Restarts a settled visit: a new paid period from now, one set per guest with the
    // nominations of its last set booked again.
    void IncReStartCount(int rptr);
    void SetRestartServices(TRestartServices services) { FRestart = std::move(services); }
    void SetLinks(TRoomInfoLinks links) { FLinks = std::move(links); }
    // Moves the visit of src to dis, with its guest sets, open bill, advances and co-serving
    // casts, in one unit of work.
    void SetRoomChange(int src, int dis, bool chargeTakeOver);
    // For recording the sale of rptr's visit (floor, front or lounge): locks the table's row
    // for the caller's unit of work and checks that it still holds the visit this terminal
    // shows and that no sale of that visit has been recorded; otherwise reloads the table and
    // throws ERoomStateChanged. Other pointers are left alone.
    void ExpectUnsettled(int rptr);

    // ---- Table data changes (no change of state)

    // Extends the stay by minutes (a result of 0 or less becomes the default stay) and
    // raises or clears the check-out call.
    void ExtendStayTime(int rptr, int minutes);
    // Once a minute and after table changes: the check-out call of every staying or
    // after-check floor table against SystemPreset.CheckOutCallTime (memory only; nothing
    // when that time is 0). Announces the buzzer state.
    void OutCallCheck();
    // Acknowledges a call: from the table it becomes 3, at a terminal 1 and 2 alternate.
    void SetCheckOutCallConfirm(int rptr, bool fromRoom);
    // A null stopTime stops at now; stopping writes audit 1005.
    void SetRoomChargeStop(int rptr, bool flag, const QDateTime& stopTime);
    // ChargeCourse or-ed with the bits of no.
    void SetRoomChargeCourse(int rptr, int no);
    // The accompanied-arrival bit follows the open bill's orders.
    void ResetAccompanyFlag(int rptr);
    void SetServiceRatePattern(int rptr, int pattern);
    void SetRoomGuideNo(int rptr, int guideNo);
    // An empty memo clears the column; pointers outside 0..128 are ignored.
    void SetRoomMemo(int rptr, const QString& memo);
    // Floor, front or lounge pointers, not range-checked; each writes its audit record.
    void ChangeRoomPerson(int rptr, int persons);
    // Also prices the table's guest sets again from the new time.
    void ChangeCheckInTime(int rptr, const QDateTime& checkIn);
    void ChangeChargeRank(int rptr, int rank);
    // The member of the visit (0: none); a floor or front table whose rank was not chosen by
    // hand takes the member or the ordinary charge rank of its preset.
    void ChangeRoomMember(int rptr, int mno);
    // The member fields of every staying floor and lounge table read again from the members.
    void MemberInfoReload();

    // ---- Guest sets

    // -1 loads every floor table; 0..128 reloads that table.
    void LoadLateInEarlyOut(int rptr);
    // -1 writes tables 0..128 without notice (not before they were all loaded); 0..128 writes
    // that table and sends the notice.
    void SaveLateInEarlyOut(int rptr);
    // Writes sets as the guest sets of table 0..128 in the caller's unit of work; the table's
    // list in memory takes them after the commit, then the notice goes out.
    void SaveLateInEarlyOut(int rptr, const TLateInEarlyOutList& sets);
    // The same in the unit itself, in one statement: a failure (a row another terminal holds)
    // is that statement's alone and leaves the unit good.
    void SaveLateInEarlyOut(TTransactionScope& unit, int rptr, const TLateInEarlyOutList& sets);
    // Deletes the table's stored guest sets; the list in memory stays.
    void ClearLateInEarlyOut(int rptr);
    // Appends copies of the guests of data and saves the table (in the caller's unit of work);
    // memory, the tile and the notice follow the commit.
    void AddLateIn(int rptr, const TLateInEarlyOutList& data);
    // The guest-set table is never dropped because of an error text: the error is logged and
    // false returned, so the caller reports it.
    bool LateInEarlyOutTableFieldCheck(const QString& errorMessage);

    // ---- Co-serving casts (tables 0..128)

    int GetAibanCount(int rptr) const;
    int GetAibanCompanionCode(int rptr, int ix) const;
    void AddAiban(int rptr, int companionCode);
    void DeleteAiban(int rptr, int companionCode);
    void SetAiban(int rptr, const std::vector<int>& aibanList);

    // ---- Cast count

    // 0..128 recounts that table, -1 every table; any other pointer does nothing.
    void SetCompanionCount(int rptr);
    // Recounts table 0..128 in the caller's unit of work; memory takes the count and its
    // notice goes out once the unit has committed.
    void SetCompanionCount(TTransactionScope& unit, int rptr);
    void SendCompanionCountPacket(int rptr);

    // ---- Cast status (the stored table states must be current: SaveRoomInfo first)

    // Casts on duty on business date dt, settled receipts checked out from startDt to endDt;
    // ordered by F[4], then F[3], both descending.
    std::vector<TOperationStatus> OperationStatusQuery(const QDate& dt, const QDateTime& startDt,
                                                       const QDateTime& endDt);
    std::vector<TTimeTableRow> TimeTableQuery(int companionCode);

private:
    using TAibanLists = std::array<std::vector<int>, RoomBufferCount>;
    // The whole floor as read, before it replaces memory.
    struct TFloorCopy {
        std::array<TRoomInfo, RoomBufferCount> Rooms;
        std::array<QString, RoomBufferCount> Memos;
        std::array<TRoomInfo, LastLoungePointer - FirstLoungePointer + 1> Lounges;
        TAibanLists Aiban;
        std::array<TLateInEarlyOutList, RoomBufferCount> Guests;
    };

    TRoomInfo* Record(int rptr);
    const TRoomInfo* Record(int rptr) const;
    void CheckRoomPointer(int rptr) const;            // 0..128
    void CheckFloorPointer(int rptr) const;           // 0..LastRoomIndex
    void CheckRoomOrLounge(int rptr) const;           // 0..128, 1000..1009
    int RemainMinutes(const TRoomInfo& info, const QDateTime& at) const;

    void ReadRoomInfoRow(const TQuery& q, TRoomInfo& info) const;
    // Locate or insert: writes the named columns of the table's row, inserting it when missing;
    // with written, the row as it stands after the write is read into it in the same round trip.
    void WriteColumns(TTransaction& tr, int rptr, const std::vector<std::pair<const char*, QVariant>>& columns,
                      TRoomInfo* written = nullptr);
    // The same together with the statements of along, in one statement when this unit holds
    // the row (checked as shown, so it is there); otherwise the row is written first.
    void WriteColumnsAlong(TTransaction& tr, int rptr, const std::vector<std::pair<const char*, QVariant>>& columns,
                           TExecuteBlock& along);
    // The same, and the row as it then stands read into written with the casts of its bill
    // counted (CountCompanions), in that one statement.
    void WriteColumnsAlong(TTransaction& tr, int rptr, const std::vector<std::pair<const char*, QVariant>>& columns,
                           TExecuteBlock& along, TRoomInfo& written, int& companions);
    // Reads the table's row; false when it is missing.
    bool ReadRow(TTransaction& tr, int rptr, TRoomInfo& info, QString* memo = nullptr) const;
    // Must exist: reads the row or raises the table-information error.
    TRoomInfo ReadExistingRow(TTransaction& tr, int rptr) const;
    static std::vector<std::pair<const char*, QVariant>> CheckInColumns(const TRoomInfo& info);
    // Locks the table's row for the unit and checks that it holds what memory shows; else
    // reloads the table and throws ERoomStateChanged (the unit then rolls back). The same
    // statement writes columns; with settled, it also tells whether a sale of the visit shown
    // is recorded.
    void ExpectAsShown(TTransaction& tr, int rptr, const std::vector<std::pair<const char*, QVariant>>& columns = {},
                       bool* settled = nullptr);
    // Whether a sale of the visit shown is recorded.
    bool SaleRecorded(TTransaction& tr, int rptr) const;
    int ShownRoomNumber(int rptr) const;
    void ReloadCommitted(int rptr);

    void DeleteGuestSets(TTransaction& tr, int rptr);
    void WriteGuestSets(TTransaction& tr, int rptr, const TLateInEarlyOutList& list, bool deleteNominations);
    void ReadGuestSets(TTransaction& tr, int rptr);
    void ReplaceVisit(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                      TRoomCondition condition, TExecuteBlock visit, bool clearRestarts);
    int CalcCompanionCount(int rptr);
    void LoadAiban(TTransaction& tr, int rptr, TAibanLists& lists) const;
    // The memory side of a committed move of src's visit to dis.
    void MoveInMemory(int src, int dis, const TRoomInfo& source, const TRoomInfo& target,
                      const QString& targetMemo, const TLateInEarlyOutList& targetGuests);

    void Lamp(int rptr, TRoomCondition condition, int outCallStatus, bool chargeStop);
    void Refresh(int rptr);
    void Notice(int rptr);
    void Marks();
    void SetSimpleState(int rptr, TRoomCondition condition);
    // Writes the combined course (pattern and course bits) of info, then refresh and notice.
    void WriteCourse(int rptr, const TRoomInfo& info);
    int RestartReserveTime(int rptr) const;

    void NumberRecords();                             // each record's own pointer
    // Each record's own pointer, and a table's number, name and seats from the presets.
    void NumberFloor(TFloorCopy& floor) const;
    // The number, name and seats of the record's table (a lounge's are fixed) from the presets.
    void TakePresets(TRoomInfo& info) const;
    // The linked modules, which must exist by the time they are used.
    TKadouDataModule& Kadou() const;
    TReserveDataModule& Reserve() const;
    TReigaiDataModule& Reigai() const;

    TDatabase& FDb;
    TRoomPresetDataModule& FPresets;
    TFloorEvents FEvents;
    TRestartServices FRestart;
    TRoomInfoLinks FLinks;

    std::array<TRoomInfo, RoomBufferCount> FRoomInfoBuffer;
    std::array<TRoomInfo, LastLoungePointer - FirstLoungePointer + 1> FLoungeInfoBuffer;
    TRoomInfo FRegiMinusRoomInfo;
    std::array<QString, RoomBufferCount> FRoomMemoBuffer;
    TAibanLists FAibanList;
    std::array<TLateInEarlyOutList, RoomBufferCount + 1> FLateInEarlyOutList;   // 129 = pointer 999
    // The whole floor and all guest sets have been read from the database.
    bool FFloorLoaded = false;
    bool FGuestSetsLoaded = false;
};
