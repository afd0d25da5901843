#pragma once
// What the files of the table state (RoomInfoDataModule and its RoomInfo*.cpp) share: the
// columns of a "RoomInfo" row, rows by table pointer, the cast count per table and the
// modules linked after the state. Private to those files.

#include "model/RoomInfo.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QElapsedTimer;
class TExecuteBlock;
class TLateInEarlyOutList;
class TQuery;

namespace RoomInfoStorage {

using TColumns = std::vector<std::pair<const char*, QVariant>>;

// Blob columns take the text, an empty memo is stored as NULL.
QVariant MemoParam(const QString& memo);
// The reserved stay stored for a record: a negative value stands for the shared default.
int StoredReserveTime(int reserveTime);
qint64 ChargeCourseColumn(const TRoomInfo& info);
// The stored columns of a record; with the preset columns also number, name, seats and state.
TColumns RowColumns(const TRoomInfo& info, bool withPreset);
void LogElapsed(const QString& what, int rptr, const QElapsedTimer& timer);
// Deletes the table's rows from each of tables, as statements of block or in one statement.
void AddDeleteByRptr(TExecuteBlock& block, std::initializer_list<const char*> tables, int rptr);
void DeleteByRptr(TTransaction& tr, std::initializer_list<const char*> tables, int rptr);
// Distinct casts with nomination-coloured orders, per table; rptr -1 counts every table.
std::map<int, int> CountCompanions(TTransaction& tr, int rptr);
// The orders those casts are counted from, as the FROM and WHERE of a statement on "MeisaiOrder" O.
extern const QString CompanionOrders;

// The guest sets' parts of a statement, in the layout of the parts before them: "Part"
// (firstPart the guests, the next one their sets, the one after the nominations), "Rptr", then
// `between` (NULLs for the columns the earlier parts have there), then the GuestSetColumns
// columns "IndexNo", "SetNo", "ItemIndex", "Time1", "Time2", "V1".."V4", "Charge". Guests:
// "Time1" in, "Time2" out, "V1" member. Sets: "Time1" start, "V1".."V4" mode, zone, rank,
// extension, "Charge". Nominations: "V1" menu item, "V2" cast. The rows of table :RPTR, or of
// every table with -1.
QString GuestSetParts(int firstPart, const QString& between);
constexpr int GuestSetColumns = 10;
// One row of those parts into guests, its table's list: part 0 a guest, 1 a set, 2 a
// nomination; first is the column of "IndexNo". Rows are taken in part and key order, so that
// every guest is in before its sets and every set before its nominations; a row whose guest or
// set is not there all the same (a table damaged by hand) is left out rather than read past a
// list.
void AddGuestSetRow(const TQuery& q, int part, int first, TLateInEarlyOutList& guests);

// Reads the rows of `select` for table rptr (all tables with -1) in `orderBy` order; the first
// column is "Rptr", and each row of a floor table goes to read(query, rptr of the row).
template <typename Read>
void ReadFloorRows(TTransaction& tr, const QString& select, const QString& orderBy, int rptr, Read&& read)
{
    TQuery q(tr, select + QStringLiteral(" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 ORDER BY ") + orderBy);
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Open();
    while (q.Next()) {
        const int r = int(q.Field(0).AsInteger());
        if (IsRoomPointer(r))
            read(q, r);
    }
    q.Close();
}

// A module of the set this one uses after its own creation, nullptr without it.
template <class T>
T* Linked(const std::function<T*()>& link)
{
    return link ? link() : nullptr;
}

template <class T>
T& Existing(T* instance, const char* className)
{
    if (instance) return *instance;
    throw std::logic_error(std::string(className) + " does not exist");
}

} // namespace RoomInfoStorage
