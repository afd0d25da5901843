/*
 * Turns a table record into the column values of its database row and runs small statements that
 * work by table pointer. RowColumns builds the full list and takes the reserve time and the packed
 * charge course from the helpers here. DeleteByRptr is the one-shot form of AddDeleteByRptr, which
 * only adds to a block its caller executes. CountCompanions completes CompanionOrders into a
 * grouped count.
 */
#include "model/RoomInfoStorage.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "platform/db/ExecuteBlock.h"

#include <QElapsedTimer>

namespace RoomInfoStorage {

QVariant MemoParam(const QString& memo) { return memo.isEmpty() ? QVariant() : QVariant(memo); }

int StoredReserveTime(int reserveTime)
{
    return reserveTime < 0 ? SystemPreset.DefaultStayTime : reserveTime;
}

qint64 ChargeCourseColumn(const TRoomInfo& info)
{
    // The pattern goes above the low 16 bits and the course into them: pattern 2 with course 5
    // gives 2 * 65536 + 5 = 131077. Widening to 64 bits first keeps the product from overflowing
    // an int.
    return qint64(info.ServiceRatePattern) * 65536 + info.ChargeCourse;
}

void LogElapsed(const QString& what, int rptr, const QElapsedTimer& timer)
{
    OperationLog().WriteLogFile(what + QLatin1Char('(') + QString::number(rptr) + QStringLiteral("):") +
                 QString::number(timer.elapsed()) + QStringLiteral("ms"));
}

void AddDeleteByRptr(TExecuteBlock& block, std::initializer_list<const char*> tables, int rptr)
{
    // One input serves all the deletes. Table names cannot be bound as parameters, so they go into
    // the text and must be fixed identifiers.
    const QString r = block.Input(QStringLiteral("INTEGER"), rptr);
    for (const char* table : tables)
        block.Add(QStringLiteral("DELETE FROM \"%1\" WHERE \"Rptr\" = %2").arg(QLatin1String(table), r));
}

void DeleteByRptr(TTransaction& tr, std::initializer_list<const char*> tables, int rptr)
{
    TExecuteBlock block;
    AddDeleteByRptr(block, tables, rptr);
    block.Execute(tr);
}

// Ends inside the WHERE clause, so a user narrows it with a further AND.
const QString CompanionOrders = QStringLiteral("FROM \"MeisaiOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                               "WHERE M.\"CompanionColorDispFlag\" <> 0");

std::map<int, int> CountCompanions(TTransaction& tr, int rptr)
{
    std::map<int, int> counts;
    // A cast with three matching orders at one table counts once there. A table without such
    // orders gets no entry in the map, so a missing key means zero.
    TQuery q(tr, QStringLiteral("SELECT O.\"Rptr\", COUNT(DISTINCT O.\"Tanto\") AS \"CompanionCount\" %1 "
                                "AND (O.\"Rptr\" = :RPTR OR :RPTR = -1) GROUP BY O.\"Rptr\"")
                     .arg(CompanionOrders));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Open();
    while (q.Next())
        counts[int(q.Field(0).AsInteger())] = int(q.Field(1).AsInteger());
    q.Close();
    return counts;
}

TColumns RowColumns(const TRoomInfo& info, bool withPreset)
{
    TColumns columns;
    if (withPreset) {
        columns.emplace_back("RoomNumber", info.RoomNumber);
        columns.emplace_back("RoomName", info.RoomName);
        columns.emplace_back("Capacity", info.Capacity);
        columns.emplace_back("Condition", int(info.Condition));
    }
    columns.emplace_back("CheckInTime", DateTimeParam(info.CheckInTime));
    columns.emplace_back("CheckOutTime", DateTimeParam(info.CheckOutTime));
    columns.emplace_back("ReserveTime", StoredReserveTime(info.ReserveTime));
    columns.emplace_back("Person", info.Person);
    columns.emplace_back("ReStartCount", info.ReStartCount);
    columns.emplace_back("MemberNo", qint64(info.MemberNumber));
    columns.emplace_back("MemberName", info.MemberName);
    columns.emplace_back("MemberClass", info.MemberClass);
    columns.emplace_back("MemberAge", info.MemberAge);
    columns.emplace_back("MemberSex", info.MemberSex);
    columns.emplace_back("ChargeStop", info.ChargeStop ? 1 : 0);
    columns.emplace_back("OutCallStatus", int(info.OutCallStatus));
    columns.emplace_back("ChargeCourse", ChargeCourseColumn(info));
    columns.emplace_back("ChargeRank", info.ChargeRank);
    columns.emplace_back("PreReceiptNo", qint64(info.PreReceiptNo));
    columns.emplace_back("ChargeStopTime", DateTimeParam(info.ChargeStopTime));
    columns.emplace_back("ReserveKeyNo", qint64(info.ReserveKeyNo));
    // FirstReserveTime is kept under the column name OptionFlag, so code reading the row has to
    // map it back.
    columns.emplace_back("OptionFlag", info.FirstReserveTime);
    columns.emplace_back("GuideNo", info.GuideNo);
    return columns;
}

} // namespace RoomInfoStorage
