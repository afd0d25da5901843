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
