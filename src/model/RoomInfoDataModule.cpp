#include "model/RoomInfoDataModule.h"

#include "model/ChargePresetDataModule.h"
#include "model/UriageDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PublishedModule.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "model/ChargePreset.h"
#include "model/FloorEvents.h"
#include "model/KadouDataModule.h"
#include "model/MemberDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

using TColumns = std::vector<std::pair<const char*, QVariant>>;

[[noreturn]] void RaiseOutOfRange()
{
    throw std::out_of_range(QStringLiteral("テーブル連番に範囲外の値が指定されました.").toStdString());
}

[[noreturn]] void RaiseMissingRow()
{
    throw std::runtime_error(QStringLiteral("テーブル情報テーブルに異常があります").toStdString());
}

// Blob columns take the text, an empty memo is stored as NULL.
QVariant MemoParam(const QString& memo) { return memo.isEmpty() ? QVariant() : QVariant(memo); }

// The reserved stay stored for a record: a negative value stands for the shared default.
int StoredReserveTime(int reserveTime)
{
    return reserveTime < 0 ? SystemPreset.DefaultStayTime : reserveTime;
}

qint64 ChargeCourseColumn(const TRoomInfo& info)
{
    return qint64(info.ServiceRatePattern) * 65536 + info.ChargeCourse;
}

void LogElapsed(const QString& what, int rptr, const QElapsedTimer& timer)
{
    OperationLog().WriteLogFile(what + QLatin1Char('(') + QString::number(rptr) + QStringLiteral("):") +
                 QString::number(timer.elapsed()) + QStringLiteral("ms"));
}

void DeleteByRptr(TTransaction& tr, const char* table, int rptr)
{
    TQuery q(tr, QStringLiteral("DELETE FROM \"%1\" WHERE \"Rptr\" = :RPTR").arg(QLatin1String(table)));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Execute();
}

void MoveByRptr(TTransaction& tr, const char* table, int src, int dis)
{
    TQuery q(tr, QStringLiteral("UPDATE \"%1\" SET \"Rptr\" = :DIS_PTR WHERE \"Rptr\" = :SRC_PTR")
                     .arg(QLatin1String(table)));
    q.Param(QStringLiteral("DIS_PTR")).SetInteger(dis);
    q.Param(QStringLiteral("SRC_PTR")).SetInteger(src);
    q.Execute();
}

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

// Distinct casts with nomination-coloured orders, per table; rptr -1 counts every table.
std::map<int, int> CountCompanions(TTransaction& tr, int rptr)
{
    std::map<int, int> counts;
    TQuery q(tr, QStringLiteral(
        "SELECT O.\"Rptr\", COUNT(DISTINCT O.\"Tanto\") AS \"CompanionCount\" FROM \"MeisaiOrder\" O "
        "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
        "WHERE M.\"CompanionColorDispFlag\" <> 0 AND (O.\"Rptr\" = :RPTR OR :RPTR = -1) GROUP BY O.\"Rptr\""));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Open();
    while (q.Next())
        counts[int(q.Field(0).AsInteger())] = int(q.Field(1).AsInteger());
    q.Close();
    return counts;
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

// The member fields of a visit from the member's record (a company member counts as 20).
void SetMember(TRoomInfo& info, const TMemberRecord& member)
{
    info.MemberNumber = member.Number;
    info.MemberClass = member.MemberClass;
    info.MemberName = member.Name;
    info.MemberAge = member.Sex != 0 ? CalcAge(member.Birth) : 20;
    info.MemberSex = member.Sex;
}

TColumns MemberColumns(const TRoomInfo& info)
{
    return {{"MemberNo", qint64(info.MemberNumber)},
            {"MemberClass", info.MemberClass},
            {"MemberName", info.MemberName},
            {"MemberAge", info.MemberAge},
            {"MemberSex", info.MemberSex}};
}

void CopyMember(TRoomInfo& to, const TRoomInfo& from)
{
    to.MemberNumber = from.MemberNumber;
    to.MemberClass = from.MemberClass;
    to.MemberName = from.MemberName;
    to.MemberAge = from.MemberAge;
    to.MemberSex = from.MemberSex;
}

} // namespace

ERoomStateChanged::ERoomStateChanged(int rptr, int roomNumber, bool busy)
    : std::runtime_error((busy ? QStringLiteral("テーブル%1は他の端末で処理中です。しばらくしてからもう一度操作してください。")
                               : QStringLiteral("テーブル%1は他の端末で変更されています。最新の状態を読み込みました。もう一度操作してください。"))
                             .arg(roomNumber).toStdString()),
      FRptr(rptr), FBusy(busy)
{
}

TRoomInfoDataModule* RoomInfoDataModule() { return TPublished<TRoomInfoDataModule>::Module(); }

TRoomInfoDataModule::TRoomInfoDataModule(TDatabase& db, TRoomPresetDataModule& presets)
    : FDb(db), FPresets(presets)
{
    NumberRecords();
}

TRoomInfoDataModule::~TRoomInfoDataModule()
{
    if (TReserveDataModule* reserve = Linked(FLinks.Reserve))
        reserve->SetRoomInfoDataModule(nullptr);
}

void TRoomInfoDataModule::NumberRecords()
{
    TFloorCopy floor;
    NumberFloor(floor);
    FRoomInfoBuffer = floor.Rooms;
    FLoungeInfoBuffer = floor.Lounges;
    FRegiMinusRoomInfo.Rptr = RegiMinusPointer;
}

void TRoomInfoDataModule::NumberFloor(TFloorCopy& floor)
{
    for (int r = 0; r < RoomBufferCount; ++r)
        floor.Rooms[size_t(r)].Rptr = r;
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r)
        floor.Lounges[size_t(r - FirstLoungePointer)].Rptr = r;
}

TKadouDataModule& TRoomInfoDataModule::Kadou() const
{
    return Existing(Linked(FLinks.Kadou), "TKadouDataModule");
}

TReserveDataModule& TRoomInfoDataModule::Reserve() const
{
    return Existing(Linked(FLinks.Reserve), "TReserveDataModule");
}

TReigaiDataModule& TRoomInfoDataModule::Reigai() const
{
    return Existing(Linked(FLinks.Reigai), "TReigaiDataModule");
}

// ---------------------------------------------------------------- records and rows

TRoomInfo* TRoomInfoDataModule::Record(int rptr)
{
    return const_cast<TRoomInfo*>(std::as_const(*this).Record(rptr));
}

const TRoomInfo* TRoomInfoDataModule::Record(int rptr) const
{
    if (IsRoomPointer(rptr))
        return &FRoomInfoBuffer[size_t(rptr)];
    if (IsLoungePointer(rptr))
        return &FLoungeInfoBuffer[size_t(rptr - FirstLoungePointer)];
    if (rptr == RegiMinusPointer)
        return &FRegiMinusRoomInfo;
    return nullptr;
}

void TRoomInfoDataModule::CheckRoomPointer(int rptr) const
{
    if (!IsRoomPointer(rptr))
        RaiseOutOfRange();
}

void TRoomInfoDataModule::CheckFloorPointer(int rptr) const
{
    if (rptr < 0 || rptr > FEvents.LastRoomIndex() || rptr > FrontPointer)
        RaiseOutOfRange();
}

void TRoomInfoDataModule::CheckRoomOrLounge(int rptr) const
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        RaiseOutOfRange();
}

int TRoomInfoDataModule::RemainMinutes(const TRoomInfo& info, const QDateTime& at) const
{
    const QDateTime from = info.CheckInTime.isValid() ? info.CheckInTime : ZeroDateTime();
    const QDateTime to = at.isValid() ? at : ZeroDateTime();
    return info.ReserveTime - SignedMinutesBetween(to, from);
}

void TRoomInfoDataModule::ClearRoomInfo(TRoomInfo& info)
{
    info = TRoomInfo();
}

void TRoomInfoDataModule::ReadRoomInfoRow(const TQuery& q, TRoomInfo& info) const
{
    auto integer = [&q](const char* name) { return q.Field(QLatin1String(name)).AsInteger(); };
    info.Rptr = int(integer("Rptr"));
    info.RoomNumber = int(integer("RoomNumber"));
    info.RoomName = q.Field(QStringLiteral("RoomName")).AsString();
    info.Capacity = int(integer("Capacity"));
    const qint64 condition = integer("Condition");
    info.Condition = condition >= rcVacant && condition <= rcStandBy ? TRoomCondition(condition) : rcVacant;
    info.CheckInTime = DateTimeField(q.Field(QStringLiteral("CheckInTime")));
    info.CheckOutTime = DateTimeField(q.Field(QStringLiteral("CheckOutTime")));
    info.ReserveTime = StoredReserveTime(int(integer("ReserveTime")));
    info.Person = int(integer("Person"));
    info.ReStartCount = int(integer("ReStartCount"));
    info.MemberNumber = int(int32_t(integer("MemberNo")));
    info.MemberName = q.Field(QStringLiteral("MemberName")).AsString();
    info.MemberClass = int(integer("MemberClass"));
    info.MemberAge = int(integer("MemberAge"));
    info.MemberSex = int(integer("MemberSex"));
    info.ChargeStop = integer("ChargeStop") != 0;
    info.OutCallStatus = int16_t(integer("OutCallStatus"));
    const qint64 chargeCourse = integer("ChargeCourse");
    info.ChargeCourse = int16_t(chargeCourse & 0xFFFF);
    info.ChargeRank = int(integer("ChargeRank"));
    info.PreReceiptNo = int(integer("PreReceiptNo"));
    info.ChargeStopTime = DateTimeField(q.Field(QStringLiteral("ChargeStopTime")));
    info.RemainTime = RemainMinutes(info, info.Condition == rcStaying ? TClock::Now()
                                                                       : info.CheckOutTime);
    info.ReserveKeyNo = int(integer("ReserveKeyNo"));
    info.FirstReserveTime = int(integer("OptionFlag"));
    info.GuideNo = int(integer("GuideNo"));
    info.ServiceRatePattern = int(uint32_t(chargeCourse) >> 16);
}

namespace {

// The stored columns of a record; with the preset columns also number, name, seats and state.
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
    columns.emplace_back("OptionFlag", info.FirstReserveTime);
    columns.emplace_back("GuideNo", info.GuideNo);
    return columns;
}

} // namespace

void TRoomInfoDataModule::WriteColumns(TTransaction& tr, int rptr, const TColumns& columns)
{
    // Column names come from this file only; every value is a parameter.
    auto bind = [&](TQuery& q, const TColumns& values) {
        q.Param(QStringLiteral("P0")).SetInteger(rptr);
        for (size_t i = 0; i < values.size(); ++i)
            q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(values[i].second);
    };
    QString assignments;
    for (size_t i = 0; i < columns.size(); ++i)
        assignments += QStringLiteral("%1\"%2\" = :P%3").arg(i ? QStringLiteral(", ") : QString(),
                                                              QLatin1String(columns[i].first)).arg(i + 1);
    if (!columns.empty()) {
        TQuery update(tr, QStringLiteral("UPDATE \"RoomInfo\" SET %1 WHERE \"Rptr\" = :P0").arg(assignments));
        bind(update, columns);
        update.Execute();
        if (update.RowsAffected() > 0)
            return;
    }
    // A new row takes the table's number, name and seats from the presets, so that a record
    // read back from it is complete.
    TColumns inserted = columns;
    auto missing = [&](const char* name) {
        return std::none_of(columns.begin(), columns.end(),
                            [name](const auto& column) { return qstrcmp(column.first, name) == 0; });
    };
    if (missing("RoomNumber"))
        inserted.emplace_back("RoomNumber", FPresets.GetRoomNumber(rptr));
    if (missing("RoomName"))
        inserted.emplace_back("RoomName", FPresets.GetRoomName(rptr));
    if (missing("Capacity"))
        inserted.emplace_back("Capacity", FPresets.GetRoomCapacity(rptr));
    QString names = QStringLiteral("\"Rptr\"");
    QString values = QStringLiteral(":P0");
    for (size_t i = 0; i < inserted.size(); ++i) {
        names += QStringLiteral(", \"%1\"").arg(QLatin1String(inserted[i].first));
        values += QStringLiteral(", :P%1").arg(i + 1);
    }
    TQuery insert(tr, QStringLiteral("INSERT INTO \"RoomInfo\" (%1) VALUES (%2)").arg(names, values));
    bind(insert, inserted);
    insert.Execute();
}

bool TRoomInfoDataModule::ReadRow(TTransaction& tr, int rptr, TRoomInfo& info, QString* memo) const
{
    TQuery q(tr, QStringLiteral("SELECT * FROM \"RoomInfo\" WHERE \"Rptr\" = :RPTR"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    if (!q.OpenFirst())
        return false;
    ReadRoomInfoRow(q, info);
    if (memo)
        *memo = q.Field(QStringLiteral("Memo")).AsString();
    q.Close();
    return true;
}

TRoomInfo TRoomInfoDataModule::ReadExistingRow(TTransaction& tr, int rptr) const
{
    TRoomInfo info;
    if (!ReadRow(tr, rptr, info))
        RaiseMissingRow();
    return info;
}

void TRoomInfoDataModule::LoadRoomInfo(int rptr)
{
    QElapsedTimer timer;
    timer.start();
    // Read in one unit of work into a copy of the floor, which replaces memory after the commit.
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    if (rptr == -1) {
        auto floor = std::make_shared<TFloorCopy>();
        NumberFloor(*floor);
        TQuery q(tr, QStringLiteral("SELECT * FROM \"RoomInfo\" ORDER BY \"Rptr\""));
        q.Open();
        while (q.Next()) {
            const int r = int(q.Field(QStringLiteral("Rptr")).AsInteger());
            if (IsRoomPointer(r)) {
                ReadRoomInfoRow(q, floor->Rooms[size_t(r)]);
                floor->Memos[size_t(r)] = q.Field(QStringLiteral("Memo")).AsString();
            } else if (IsLoungePointer(r)) {
                ReadRoomInfoRow(q, floor->Lounges[size_t(r - FirstLoungePointer)]);
            }
        }
        q.Close();
        for (const auto& [r, count] : CountCompanions(tr, -1))
            if (IsRoomPointer(r) && floor->Rooms[size_t(r)].Condition == rcStaying)
                floor->Rooms[size_t(r)].CompanionCount = count;
        LoadAiban(tr, -1, floor->Aiban);
        scope.AfterCommit([this, floor] {
            FRoomInfoBuffer = floor->Rooms;
            FRoomMemoBuffer = floor->Memos;
            FLoungeInfoBuffer = floor->Lounges;
            FAibanList = floor->Aiban;
            FFloorLoaded = true;
        });
    } else if (IsLoungePointer(rptr)) {
        TRoomInfo info = *Record(rptr);
        if (ReadRow(tr, rptr, info))
            scope.AfterCommit([this, rptr, info] { *Record(rptr) = info; });
    } else if (IsRoomPointer(rptr)) {
        TRoomInfo info = FRoomInfoBuffer[size_t(rptr)];
        QString memo;
        const bool found = ReadRow(tr, rptr, info, &memo);
        if (found)
            info.CompanionCount = CountCompanions(tr, rptr)[rptr];
        auto aiban = std::make_shared<TAibanLists>();
        LoadAiban(tr, rptr, *aiban);
        scope.AfterCommit([this, rptr, info, memo, found, aiban] {
            if (found) {
                FRoomInfoBuffer[size_t(rptr)] = info;
                FRoomMemoBuffer[size_t(rptr)] = memo;
            }
            FAibanList[size_t(rptr)] = (*aiban)[size_t(rptr)];
        });
    }
    scope.Commit();
    LogElapsed(QStringLiteral("LoadRoomInfo"), rptr, timer);
}

void TRoomInfoDataModule::LoadAiban(TTransaction& tr, int rptr, TAibanLists& lists) const
{
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"CompanionCode\" FROM \"MeisaiAiban\""),
                  QStringLiteral("\"Rptr\", \"CompanionCode\""), rptr, [&lists](const TQuery& q, int r) {
                      lists[size_t(r)].push_back(int(q.Field(1).AsInteger()));
                  });
}

void TRoomInfoDataModule::SaveRoomInfo()
{
    if (!FFloorLoaded) {
        OperationLog().WriteLogFile(QStringLiteral("SaveRoomInfo テーブル状態が未読込のため保存しません"));
        return;
    }
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    for (int r = 0; r < RoomBufferCount; ++r) {
        TColumns columns = RowColumns(FRoomInfoBuffer[size_t(r)], true);
        columns.emplace_back("Memo", MemoParam(FRoomMemoBuffer[size_t(r)]));
        WriteColumns(tr, r, columns);
    }
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r)
        WriteColumns(tr, r, RowColumns(*Record(r), true));
    scope.Commit();
}

bool TRoomInfoDataModule::GetRoomInfo(int rptr, TRoomInfo& info) const
{
    const TRoomInfo* record = Record(rptr);
    if (!record)
        return false;
    info = *record;
    if (IsRoomPointer(rptr)) {
        const bool running = record->Condition == rcStaying || record->Condition == rcAfterCheck ||
                             record->Condition == rcStandBy;
        info.RemainTime = RemainMinutes(*record, running ? TClock::Now() : record->CheckOutTime);
    } else if (IsLoungePointer(rptr)) {
        info.RemainTime = RemainMinutes(*record, record->CheckOutTime);
    }
    return true;
}

void TRoomInfoDataModule::SetRoomInfo(int rptr, const TRoomInfo& info)
{
    if (!Record(rptr))
        return;
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, RowColumns(info, false));
    scope.AfterCommit([this, rptr, info] { *Record(rptr) = info; });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckOutTime(int rptr, const QDateTime& outTime)
{
    CheckRoomOrLounge(rptr);
    TRoomInfo info = *Record(rptr);
    info.CheckOutTime = outTime;
    SetRoomInfo(rptr, info);
    if (IsRoomPointer(rptr))
        Refresh(rptr);
}

void TRoomInfoDataModule::UpdateCheckOutTime()
{
    const QDateTime now = TClock::Now();
    auto follow = [&](TRoomInfo& info) {
        info.CheckOutTime = now;
        info.RemainTime = RemainMinutes(info, now);
    };
    for (TRoomInfo& info : FRoomInfoBuffer)
        if (info.Condition == rcStaying || info.Condition == rcAfterCheck || info.Condition == rcStandBy)
            follow(info);
    for (TRoomInfo& info : FLoungeInfoBuffer)
        if (info.Condition == rcStaying)
            follow(info);
}

void TRoomInfoDataModule::ReloadRoomPreset()
{
    for (int r = 0; r < RoomBufferCount; ++r) {
        TRoomInfo& info = FRoomInfoBuffer[size_t(r)];
        info.RoomNumber = FPresets.GetRoomNumber(r);
        info.RoomName = FPresets.GetRoomName(r);
        info.Capacity = FPresets.GetRoomCapacity(r);
        // No pause between the requests here: a whole floor would freeze the screen for
        // seconds. The lamp box's output queue paces what reaches the device.
        if (info.RoomNumber != 0)
            Lamp(r, info.Condition, info.OutCallStatus, info.ChargeStop);
    }
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r) {
        TRoomInfo& info = *Record(r);
        info.RoomNumber = r % 1000 + 1;
        info.RoomName.clear();
        info.Capacity = 5;
    }
    emit FEvents.RoomPresetReloaded();
}

QString TRoomInfoDataModule::GetRoomMemo(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomMemoBuffer[size_t(rptr)] : QString();
}

// ---------------------------------------------------------------- getters

TRoomCondition TRoomInfoDataModule::GetRoomCondition(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->Condition : rcVacant;
}

QDateTime TRoomInfoDataModule::GetRoomCheckInTime(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->CheckInTime
                                                        : TClock::Now();
}

int TRoomInfoDataModule::GetRoomReserveTime(int rptr, int& h, int& m) const
{
    const int minutes = IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->ReserveTime : 0;
    h = minutes / 60;
    m = minutes % 60;
    return minutes;
}

int TRoomInfoDataModule::GetRoomRemainTime(int rptr, int& h, int& m) const
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        return 0;
    const TRoomInfo& info = *Record(rptr);
    const int minutes = RemainMinutes(info, info.CheckOutTime);
    h = minutes / 60;
    m = minutes % 60;
    return minutes;
}

int TRoomInfoDataModule::GetRemainTime(int rptr) const
{
    if (!IsRoomPointer(rptr))
        return 0;
    const TRoomInfo& info = FRoomInfoBuffer[size_t(rptr)];
    return info.Condition == rcStaying ? RemainMinutes(info, TClock::Now()) : 0;
}

int TRoomInfoDataModule::GetRoomPersons(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->Person : 0;
}

int TRoomInfoDataModule::GetRoomOutCallStatus(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->OutCallStatus : 0;
}

bool TRoomInfoDataModule::GetRoomChargeStop(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->ChargeStop : false;
}

bool TRoomInfoDataModule::GetChargeStop(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].ChargeStop : false;
}

int TRoomInfoDataModule::GetServiceRatePattern(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].ServiceRatePattern : 0;
}

int TRoomInfoDataModule::GetCompanionCount(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].CompanionCount : 0;
}

int TRoomInfoDataModule::GetGuideNo(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].GuideNo : 0;
}

TLateInEarlyOutList& TRoomInfoDataModule::GetLateInEarlyOutList(int rptr)
{
    if (rptr == RegiMinusPointer)
        return FLateInEarlyOutList[RoomBufferCount];
    CheckRoomPointer(rptr);
    return FLateInEarlyOutList[size_t(rptr)];
}

// ---------------------------------------------------------------- announcements

void TRoomInfoDataModule::Lamp(int rptr, TRoomCondition condition, int outCallStatus, bool chargeStop)
{
    emit FEvents.LampRequested(FPresets.GetRoomDIOPortNo(rptr), condition, outCallStatus, chargeStop);
}

void TRoomInfoDataModule::Refresh(int rptr) { emit FEvents.RoomChanged(rptr); }
void TRoomInfoDataModule::Notice(int rptr) { emit FEvents.RoomEditNoticeRequested(rptr); }
void TRoomInfoDataModule::Marks() { Reserve().SetReserveData(); }

// ---------------------------------------------------------------- the floor as shown

int TRoomInfoDataModule::ShownRoomNumber(int rptr) const
{
    // A table never used since the database was made has no number in its record yet.
    const int number = Record(rptr)->RoomNumber;
    return number != 0 || !IsRoomPointer(rptr) ? number : FPresets.GetRoomNumber(rptr);
}

void TRoomInfoDataModule::ExpectAsShown(TTransaction& tr, int rptr)
{
    // The lock keeps any other terminal from changing the row until this unit ends; one that
    // changed it before shows in the row read after it. A unit of another terminal that holds
    // the row now is the same refusal: its change is not there to reload yet.
    TQuery lock(tr, QStringLiteral("UPDATE \"RoomInfo\" SET \"Condition\" = \"Condition\" WHERE \"Rptr\" = :RPTR"));
    lock.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    try {
        lock.Execute();
    } catch (const EDatabaseError& e) {
        if (e.ErrorCode() != FbCode::Deadlock && e.ErrorCode() != FbCode::LockConflict)
            throw;
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber, true);
    }
    const TRoomInfo& shown = *Record(rptr);
    TRoomInfo stored;
    const bool same = ReadRow(tr, rptr, stored)
        ? stored.Condition == shown.Condition && (shown.Condition == rcVacant || stored.CheckInTime == shown.CheckInTime)
        : shown.Condition == rcVacant;
    if (same)
        return;
    const int roomNumber = ShownRoomNumber(rptr);
    ReloadCommitted(rptr);
    throw ERoomStateChanged(rptr, roomNumber);
}

void TRoomInfoDataModule::ExpectUnsettled(int rptr)
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        return;
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    // The row is held now: a sale of this visit recorded by another terminal is committed.
    TQuery recorded(scope.Transaction(), QStringLiteral(
        "SELECT FIRST 1 1 FROM \"Uriage\" WHERE \"Rptr\" = :RPTR AND \"CheckInTime\" = :CHECKIN"));
    recorded.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    recorded.Param(QStringLiteral("CHECKIN")).SetValue(DateTimeParam(Record(rptr)->CheckInTime));
    const bool settled = recorded.OpenFirst();
    recorded.Close();
    if (settled) {
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber);
    }
    scope.Commit();
}

void TRoomInfoDataModule::ReloadCommitted(int rptr)
{
    // A transaction of its own: the unit of the refused transition is about to fail, and
    // memory must show what the other terminals committed.
    TTransaction tr(FDb, TTxIsolation::ReadCommitted, false, true);
    TRoomInfo info = *Record(rptr);
    QString memo;
    const bool found = ReadRow(tr, rptr, info, &memo);
    if (IsRoomPointer(rptr)) {
        if (found)
            info.CompanionCount = CountCompanions(tr, rptr)[rptr];
        FAibanList[size_t(rptr)].clear();
        LoadAiban(tr, rptr, FAibanList);
        FLateInEarlyOutList[size_t(rptr)].Clear();
        ReadGuestSets(tr, rptr);
        if (found)
            FRoomMemoBuffer[size_t(rptr)] = memo;
    }
    tr.Commit();
    if (found)
        *Record(rptr) = info;
    if (IsRoomPointer(rptr) || IsLoungePointer(rptr))
        Refresh(rptr);
}

// ---------------------------------------------------------------- transitions
//
// Each transition writes in one unit of work (joining the caller's when one is open) and
// changes memory, lamps, tiles and notices only after that unit committed.

void TRoomInfoDataModule::SetRoomVacant(int rptr)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TColumns columns{{"Condition", int(rcVacant)}};
    if (!lounge)
        columns.emplace_back("Memo", QVariant());
    WriteColumns(scope.Transaction(), rptr, columns);
    if (!lounge)
        Kadou().SetKadou(rptr, QDateTime(), rcVacant);
    scope.AfterCommit([this, rptr, lounge] {
        Record(rptr)->Condition = rcVacant;
        if (!lounge) {
            FRoomMemoBuffer[size_t(rptr)].clear();
            Lamp(rptr, rcVacant, 0, false);
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetSimpleState(int rptr, TRoomCondition condition)
{
    CheckFloorPointer(rptr);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"Condition", int(condition)}});
    Kadou().SetKadou(rptr, QDateTime(), condition);
    scope.AfterCommit([this, rptr, condition] {
        Record(rptr)->Condition = condition;
        Lamp(rptr, condition, 0, false);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCleaning(int rptr) { SetSimpleState(rptr, rcCleaning); }
void TRoomInfoDataModule::SetRoomAfterCheck(int rptr) { SetSimpleState(rptr, rcAfterCheck); }

void TRoomInfoDataModule::SetRoomMaintenance(int rptr)
{
    CheckFloorPointer(rptr);
    // The audit record stands or falls with the state change.
    TTransactionScope scope(FDb);
    Reigai().SaveReigaiInfo(QDateTime(), rgMaintenanceStart,
                           QStringLiteral("テーブル:%1").arg(Record(rptr)->RoomNumber));
    SetSimpleState(rptr, rcMaintenance);
    scope.Commit();
}

TColumns TRoomInfoDataModule::CheckInColumns(const TRoomInfo& info)
{
    return {
        {"CheckInTime", DateTimeParam(info.CheckInTime)},
        {"CheckOutTime", DateTimeParam(info.CheckOutTime)},
        {"ReserveTime", info.ReserveTime},
        {"Person", info.Person},
        {"GuideNo", info.GuideNo},
        {"MemberNo", qint64(info.MemberNumber)},
        {"MemberName", info.MemberName},
        {"MemberClass", info.MemberClass},
        {"MemberAge", info.MemberAge},
        {"MemberSex", info.MemberSex},
        {"ChargeStop", 0},
        {"OutCallStatus", 0},
        {"ChargeCourse", ChargeCourseColumn(info)},
        {"ChargeRank", info.ChargeRank},
        {"ReserveKeyNo", qint64(info.ReserveKeyNo)},
        {"OptionFlag", info.FirstReserveTime},
        {"PreReceiptNo", -1},
    };
}

void TRoomInfoDataModule::ReplaceVisit(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                                       TRoomCondition condition)
{
    TColumns columns = CheckInColumns(info);
    columns.emplace_back("Condition", int(condition));
    if (condition == rcStandBy)
        columns.emplace_back("ReStartCount", 0);

    // The row, the cleared co-serving casts and the new guest sets go in together.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TTransaction& tr = scope.Transaction();
    WriteColumns(tr, rptr, columns);
    const TRoomInfo stored = ReadExistingRow(tr, rptr);
    DeleteByRptr(tr, "MeisaiAiban", rptr);
    DeleteGuestSets(tr, rptr);
    if (!chargeRankList.IsEmpty())
        WriteGuestSets(tr, rptr, chargeRankList, false);
    Kadou().SetKadou(rptr, info.CheckInTime, condition);
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(chargeRankList);
    scope.AfterCommit([this, rptr, stored, guests] {
        TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
        const int companions = record.CompanionCount;
        record = stored;
        record.CompanionCount = companions;
        FAibanList[size_t(rptr)].clear();
        FLateInEarlyOutList[size_t(rptr)].CopyData(*guests);
        Lamp(rptr, rcStaying, 0, false);
        Marks();
        SetCompanionCount(rptr);
        SendCompanionCountPacket(rptr);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomStandBy(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList)
{
    CheckRoomPointer(rptr);
    ReplaceVisit(rptr, info, chargeRankList, rcStandBy);
}

void TRoomInfoDataModule::SetRoomCheckIn(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList)
{
    CheckRoomOrLounge(rptr);
    if (IsRoomPointer(rptr)) {
        ReplaceVisit(rptr, info, chargeRankList, rcStaying);
        return;
    }
    TColumns columns = CheckInColumns(info);
    columns.emplace_back("Condition", int(rcStaying));
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, columns);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    scope.AfterCommit([this, rptr, stored] {
        *Record(rptr) = stored;
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckInFromStandBy(int rptr)
{
    CheckFloorPointer(rptr);
    const QDateTime now = TClock::Now();
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr,
                 {{"Condition", int(rcStaying)}, {"CheckInTime", now}, {"CheckOutTime", now}});
    Kadou().SetKadou(rptr, now, rcStaying);
    scope.AfterCommit([this, rptr, now] {
        TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
        record.Condition = rcStaying;
        record.CheckInTime = now;
        record.CheckOutTime = now;
        Lamp(rptr, rcStaying, 0, false);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckOut(int rptr, const TRoomInfo& info)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    // The after-check state is used when the system option says guests stay seated after settling.
    const TRoomCondition newState = lounge ? rcVacant : SystemOption(spCheckInRankSelect) ? rcAfterCheck : rcMaintenance;
    const int receiptNo = info.PreReceiptNo;
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"Condition", int(newState)}, {"PreReceiptNo", qint64(receiptNo)}});
    if (!lounge)
        Kadou().SetKadou(rptr, info.CheckOutTime, rcMaintenance);
    scope.AfterCommit([this, rptr, lounge, newState, receiptNo] {
        TRoomInfo& record = *Record(rptr);
        record.Condition = newState;
        record.PreReceiptNo = receiptNo;
        if (!lounge) {
            Lamp(rptr, newState, 0, false);
            Marks();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckInCancel(int rptr)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    const QDateTime now = TClock::Now();
    // The row, the reservation's mark, the history and the audit record: all or nothing.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TRoomInfo cancelled = ReadExistingRow(scope.Transaction(), rptr);
    TColumns columns{{"Condition", int(rcVacant)}};
    if (!lounge)
        columns.emplace_back("Memo", QVariant());
    WriteColumns(scope.Transaction(), rptr, columns);
    cancelled.Condition = rcVacant;

    QString text = QStringLiteral("テーブル:%1 会員番号:%2").arg(cancelled.RoomNumber).arg(cancelled.MemberNumber);
    if (!lounge) {
        if (cancelled.ReserveKeyNo != 0)
            Reserve().ResetKanriNo(cancelled.ReserveKeyNo);
        Kadou().SetKadouInCancel(rptr, cancelled.CheckInTime, now);
        text += QStringLiteral(" 来店時刻(") + cancelled.CheckInTime.toString(QStringLiteral("hh:mm")) +
                QStringLiteral(") 人数:%1").arg(cancelled.Person);
    }
    Reigai().SaveReigaiInfo(now, rgCheckInCancel, text);
    scope.AfterCommit([this, rptr, lounge, cancelled] {
        *Record(rptr) = cancelled;
        if (!lounge) {
            emit FEvents.ReserveFlagChanged(rptr, Reserve().NextReserveCheck(rptr));
            FRoomMemoBuffer[size_t(rptr)].clear();
            Lamp(rptr, rcVacant, 0, false);
            Marks();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckOutCancel(int rptr, qint64 receiptNo, Currency amount)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    const QDateTime now = TClock::Now();
    // The row, the history and the audit record: all or nothing.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TTransaction& tr = scope.Transaction();
    const TRoomInfo settled = ReadExistingRow(tr, rptr);
    WriteColumns(tr, rptr, {{"Condition", int(rcStaying)}, {"CheckOutTime", now}, {"PreReceiptNo", -1}});
    const TRoomInfo reopened = ReadExistingRow(tr, rptr);
    if (lounge) {
        Reigai().SaveReigaiInfo(now, rgSettlementCancel,
                               QStringLiteral("テーブル:%1 会員番号:%2").arg(settled.RoomNumber).arg(settled.MemberNumber));
    } else {
        // The check-out's history record holds the settlement time; the row's check-out time
        // has moved on since when guests stayed seated.
        const QDateTime settledAt = Kadou().SetKadouOutCancel(rptr, settled.CheckInTime);
        Reigai().SaveReigaiInfo(now, rgSettlementCancel,
                               QStringLiteral("伝票番号:%1 テーブル:%2 会員番号:%3 精算時刻(")
                                       .arg(receiptNo).arg(settled.RoomNumber).arg(settled.MemberNumber) +
                                   (settledAt.isValid() ? settledAt : settled.CheckOutTime).toString(QStringLiteral("hh:mm")) +
                                   QStringLiteral(") 人数:%1 金額:%2").arg(settled.Person).arg(amount.Round()));
    }
    scope.AfterCommit([this, rptr, lounge, reopened] {
        TRoomInfo& record = *Record(rptr);
        const int companions = record.CompanionCount;
        record = reopened;
        record.CompanionCount = companions;
        if (!lounge) {
            emit FEvents.CastNameListChanged(rptr);
            Lamp(rptr, rcStaying, 0, reopened.ChargeStop);
            Marks();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::ClearReStartCount(int rptr)
{
    CheckRoomPointer(rptr);
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, {{"ReStartCount", 0}});
    scope.AfterCommit([this, rptr] { FRoomInfoBuffer[size_t(rptr)].ReStartCount = 0; });
    scope.Commit();
}

int TRoomInfoDataModule::RestartReserveTime(int rptr) const
{
    const TLateInEarlyOutList& guests = FLateInEarlyOutList[size_t(rptr)];
    const int maxSets = guests.MaxSetCount();
    int result = 0;
    for (const auto& guest : guests) {
        const TSetChargeRankList& sets = guest->SetChargeRankList;
        if (maxSets == 0 || sets.Count() != maxSets || !FRestart.ExtendTime)
            continue;
        const TSetChargeRank* last = sets.Get(sets.Count() - 1);
        // A set stored before its charge was settled (mode or zone 0) has no extension time.
        if (!IsChargeSet(last->ModeNo, last->ZoneNo, last->ChargeRank)) {
            OperationLog().WriteLogFile(QStringLiteral("IncReStartCount(%1): 料金セット %2/%3/%4 は延長時間なし")
                                            .arg(rptr).arg(last->ModeNo).arg(last->ZoneNo).arg(last->ChargeRank));
            continue;
        }
        result = std::max(result, FRestart.ExtendTime(last->ModeNo, last->ZoneNo, last->ChargeRank));
    }
    return result;
}

void TRoomInfoDataModule::IncReStartCount(int rptr)
{
    CheckRoomPointer(rptr);
    const QDateTime now = TClock::Now();
    const TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
    const int reserveTime = RestartReserveTime(rptr);
    const int restarts = record.ReStartCount + 1;

    // The row, the open bill, the nomination orders and the new sets in one unit of work.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr,
                 {{"Condition", int(rcStaying)}, {"ReStartCount", restarts}, {"CheckInTime", now},
                  {"CheckOutTime", now}, {"ReserveTime", reserveTime}});
    if (FRestart.DeleteMeisai)
        FRestart.DeleteMeisai(rptr);
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(FLateInEarlyOutList[size_t(rptr)]);
    for (const auto& guest : *guests) {
        TSetChargeRankList& sets = guest->SetChargeRankList;
        int rank = record.ChargeRank;
        TNominateItemList nominations;
        if (!sets.IsEmpty()) {
            const TSetChargeRank* last = sets.Get(sets.Count() - 1);
            rank = last->ChargeRank;
            nominations.CopyData(last->NominateItemList);
        }
        sets.Clear();
        TSetChargeRank* set = sets.Get(sets.AddItem(1, 1, 1, rank, now, Currency()));
        for (const auto& item : nominations) {
            const int code = FRestart.RestartMenuCode ? FRestart.RestartMenuCode(item->MenuCode, rank) : item->MenuCode;
            set->NominateItemList.AddItem(code, item->CompanionNo);
            if (FRestart.AddNominationOrder)
                FRestart.AddNominationOrder(rptr, now, code, item->CompanionNo);
        }
    }
    DeleteGuestSets(scope.Transaction(), rptr);
    WriteGuestSets(scope.Transaction(), rptr, *guests, false);
    scope.AfterCommit([this, rptr, now, reserveTime, restarts, guests] {
        TRoomInfo& restarted = FRoomInfoBuffer[size_t(rptr)];
        restarted.ReStartCount = restarts;
        restarted.Condition = rcStaying;
        restarted.CheckInTime = now;
        restarted.CheckOutTime = now;
        restarted.ReserveTime = reserveTime;
        FLateInEarlyOutList[size_t(rptr)].CopyData(*guests);
        Notice(rptr);
        emit FEvents.CastNameListChanged(rptr);
        Refresh(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomChange(int src, int dis, bool chargeTakeOver)
{
    CheckRoomOrLounge(src);
    CheckRoomOrLounge(dis);
    if (src == dis)
        return;   // moving a visit onto itself would discard its own bill
    const QDateTime now = TClock::Now();
    const bool srcRoom = IsRoomPointer(src);
    const bool disRoom = IsRoomPointer(dis);
    const int srcClass = srcRoom ? FPresets.GetRoomClass(src) : TRoomPresetDataModule::RestartClockClass;
    const int disClass = disRoom ? FPresets.GetRoomClass(dis) : TRoomPresetDataModule::RestartClockClass;
    const bool restartClock = srcClass == TRoomPresetDataModule::RestartClockClass;

    // Build the new state aside; memory changes only after the database took it.
    TRoomInfo source = *Record(src);
    TRoomInfo target = source;
    TLateInEarlyOutList targetGuests;
    if (srcRoom && disRoom)
        targetGuests.CopyData(FLateInEarlyOutList[size_t(src)]);
    const QString targetMemo = srcRoom && disRoom ? FRoomMemoBuffer[size_t(src)] : QString();

    const TRoomCondition state = source.Condition;
    source.Condition = rcVacant;
    source.CompanionCount = 0;   // its whole bill goes with the visit

    if (!disRoom) {
        target.Rptr = dis;
        target.Condition = state;
        target.OutCallStatus = 0;
        target.RoomNumber = dis % 1000 + 1;
        target.RoomName.clear();
        target.Capacity = 5;
    } else {
        if (!chargeTakeOver && state == rcStaying) {
            target.ChargeRank = target.MemberNumber != 0 ? FPresets.GetRoomMemberChargeRank(dis)
                                                         : FPresets.GetRoomChargeRank(dis);
            for (const auto& guest : targetGuests)
                if (!guest->SetChargeRankList.IsEmpty())
                    guest->SetChargeRankList.Get(guest->SetChargeRankList.Count() - 1)->ChargeRank =
                        target.ChargeRank;
        }
        target.Rptr = dis;
        target.Condition = state;
        if (restartClock) {
            target.CheckInTime = now;
            target.CheckOutTime = now;
            target.OutCallStatus = 0;
        }
        target.RoomNumber = FPresets.GetRoomNumber(dis);
        target.RoomName = FPresets.GetRoomName(dis);
        target.Capacity = FPresets.GetRoomCapacity(dis);
    }

    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), src);
    ExpectAsShown(scope.Transaction(), dis);
    TTransaction& tr = scope.Transaction();
    TRoomInfo moved = ReadExistingRow(tr, src);
    WriteColumns(tr, src, {{"Condition", int(rcVacant)}});
    // A table never used since the database was made has no row yet: it gets one.
    TRoomInfo targetRow;
    const int targetNumber = ReadRow(tr, dis, targetRow) ? targetRow.RoomNumber : target.RoomNumber;
    if (disRoom) {
        moved.ChargeRank = target.ChargeRank;
        if (restartClock) {
            moved.CheckInTime = now;
            moved.CheckOutTime = now;
        }
    } else {
        moved.OutCallStatus = 0;
    }
    moved.Rptr = dis;
    TColumns columns = RowColumns(moved, false);
    // The row takes the moved state, not always "staying": a settled or stood-by visit must
    // reload on the other terminals as what this one holds.
    columns.emplace_back("Condition", int(state));
    if (disRoom)
        columns.emplace_back("Memo", MemoParam(targetMemo));
    WriteColumns(tr, dis, columns);
    if (srcRoom)
        WriteColumns(tr, src, {{"Memo", QVariant()}});

    if (disRoom) {
        DeleteGuestSets(tr, dis);
        WriteGuestSets(tr, dis, targetGuests, false);
    }
    // The target's own open bill is discarded; the visit's bill, advances and co-serving
    // casts move over whole, so nothing of the visit stays behind on the source.
    for (const char* table : {"MeisaiOrder", "MeisaiSeisan", "MeisaiCharge", "MeisaiTatekae", "MeisaiAiban"})
        DeleteByRptr(tr, table, dis);
    for (const char* table : {"MeisaiOrder", "MeisaiSeisan", "MeisaiCharge", "MeisaiTatekae", "MeisaiAiban"})
        MoveByRptr(tr, table, src, dis);
    if (src < FrontPointer)
        Kadou().SetKadou(src, now, rcCleaning);
    if (dis < FrontPointer)
        Kadou().SetKadou(dis, now, rcStaying);
    Reigai().SaveReigaiInfo(now, rgRoomChange,
                           QStringLiteral("%1→%2 会員番号:%3").arg(moved.RoomNumber).arg(targetNumber).arg(moved.MemberNumber));
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(targetGuests);
    scope.AfterCommit([=, this] {
        MoveInMemory(src, dis, source, target, targetMemo, *guests);
        if (src < FrontPointer && srcClass != TRoomPresetDataModule::RestartClockClass)
            Lamp(src, rcVacant, 0, false);
        if (dis < FrontPointer && disClass != TRoomPresetDataModule::RestartClockClass)
            Lamp(dis, state, moved.OutCallStatus, moved.ChargeStop);
        if (disRoom)
            SetCompanionCount(dis);
        Marks();
        emit FEvents.CastNameListChanged(src);
        emit FEvents.CastNameListChanged(dis);
        Refresh(src);
        Refresh(dis);
        Notice(src);
        Notice(dis);
    });
    scope.Commit();
}

void TRoomInfoDataModule::MoveInMemory(int src, int dis, const TRoomInfo& source, const TRoomInfo& target,
                                       const QString& targetMemo, const TLateInEarlyOutList& targetGuests)
{
    const bool srcRoom = IsRoomPointer(src);
    const bool disRoom = IsRoomPointer(dis);
    *Record(src) = source;
    *Record(dis) = target;
    if (srcRoom)
        FRoomMemoBuffer[size_t(src)].clear();
    if (disRoom) {
        FRoomMemoBuffer[size_t(dis)] = targetMemo;
        FLateInEarlyOutList[size_t(dis)].CopyData(targetGuests);
        FAibanList[size_t(dis)] = srcRoom ? FAibanList[size_t(src)] : std::vector<int>();
    }
    if (srcRoom)
        FAibanList[size_t(src)].clear();
}

// ---------------------------------------------------------------- guest sets

void TRoomInfoDataModule::DeleteGuestSets(TTransaction& tr, int rptr)
{
    DeleteByRptr(tr, "LateInEarlyOut", rptr);
    DeleteByRptr(tr, "SetChargeRank", rptr);
    DeleteByRptr(tr, "NominateItem", rptr);
}

void TRoomInfoDataModule::WriteGuestSets(TTransaction& tr, int rptr, const TLateInEarlyOutList& list,
                                         bool deleteNominations)
{
    if (deleteNominations)
        DeleteByRptr(tr, "NominateItem", rptr);
    TQuery guestQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\", \"InTime\", \"OutTime\", \"MemberNo\") "
        "VALUES (:RPTR, :INDEXNO, :INTIME, :OUTTIME, :MEMBERNO) MATCHING (\"Rptr\", \"IndexNo\")"));
    TQuery setQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", "
        "\"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:RPTR, :INDEXNO, :SETNO, :MODENO, :ZONENO, "
        ":CHARGERANK, :STARTTIME, :CHARGE) MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\")"));
    TQuery nominateQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"NominateItem\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\", \"MenuCode\", "
        "\"CompanionCode\") VALUES (:RPTR, :INDEXNO, :SETNO, :ITEMINDEX, :MENUCODE, :COMPANIONCODE) "
        "MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\")"));
    for (int i = 0; i < list.Count(); ++i) {
        const TLateInEarlyOut* guest = list.Get(i);
        guestQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
        guestQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
        guestQuery.Param(QStringLiteral("INTIME")).SetValue(DateTimeParam(guest->CheckInTime));
        guestQuery.Param(QStringLiteral("OUTTIME")).SetValue(DateTimeParam(guest->CheckOutTime));
        guestQuery.Param(QStringLiteral("MEMBERNO")).SetInteger(guest->MemberNo);
        guestQuery.Execute();
        for (int j = 0; j < guest->SetChargeRankList.Count(); ++j) {
            const TSetChargeRank* set = guest->SetChargeRankList.Get(j);
            setQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
            setQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
            setQuery.Param(QStringLiteral("SETNO")).SetInteger(j + 1);
            setQuery.Param(QStringLiteral("MODENO")).SetInteger(set->ModeNo);
            setQuery.Param(QStringLiteral("ZONENO")).SetInteger(set->ZoneNo);
            setQuery.Param(QStringLiteral("CHARGERANK")).SetInteger(set->ChargeRank);
            setQuery.Param(QStringLiteral("STARTTIME")).SetValue(DateTimeParam(set->StartTime));
            setQuery.Param(QStringLiteral("CHARGE")).SetCurrency(set->Charge);
            setQuery.Execute();
            for (int k = 0; k < set->NominateItemList.Count(); ++k) {
                const TNominateItem* item = set->NominateItemList.Get(k);
                nominateQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
                nominateQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
                nominateQuery.Param(QStringLiteral("SETNO")).SetInteger(j + 1);
                nominateQuery.Param(QStringLiteral("ITEMINDEX")).SetInteger(k);
                nominateQuery.Param(QStringLiteral("MENUCODE")).SetInteger(item->MenuCode);
                nominateQuery.Param(QStringLiteral("COMPANIONCODE")).SetInteger(item->CompanionNo);
                nominateQuery.Execute();
            }
        }
    }
}

void TRoomInfoDataModule::ReadGuestSets(TTransaction& tr, int rptr)
{
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"InTime\", \"OutTime\", \"MemberNo\" FROM \"LateInEarlyOut\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\""), rptr, [this](const TQuery& q, int r) {
                      FLateInEarlyOutList[size_t(r)].AddItem(DateTimeField(q.Field(1)), DateTimeField(q.Field(2)),
                                                             int(q.Field(3).AsInteger()));
                  });
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", \"ChargeRank\", "
                                     "\"StartTime\", \"Charge\" FROM \"SetChargeRank\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\", \"SetNo\""), rptr, [this](const TQuery& q, int r) {
                      FLateInEarlyOutList[size_t(r)].Get(int(q.Field(1).AsInteger()))->SetChargeRankList.AddItem(
                          int(q.Field(2).AsInteger()), int(q.Field(3).AsInteger()), int(q.Field(4).AsInteger()),
                          int(q.Field(5).AsInteger()), DateTimeField(q.Field(6)), q.Field(7).AsCurrency());
                  });
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"IndexNo\", \"SetNo\", \"MenuCode\", \"CompanionCode\" "
                                     "FROM \"NominateItem\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\""), rptr, [this](const TQuery& q, int r) {
                      const TLateInEarlyOut* guest = FLateInEarlyOutList[size_t(r)].Get(int(q.Field(1).AsInteger()));
                      guest->SetChargeRankList.Get(int(q.Field(2).AsInteger()) - 1)
                          ->NominateItemList.AddItem(int(q.Field(3).AsInteger()), int(q.Field(4).AsInteger()));
                  });
}

void TRoomInfoDataModule::LoadLateInEarlyOut(int rptr)
{
    if (rptr == -1) {
        // Half-read lists must not be written back over the stored ones.
        FGuestSetsLoaded = false;
        for (int r = 0; r < RoomBufferCount; ++r)
            FLateInEarlyOutList[size_t(r)].Clear();
    } else if (IsRoomPointer(rptr)) {
        FLateInEarlyOutList[size_t(rptr)].Clear();
    } else {
        return;
    }
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    ReadGuestSets(tr, rptr);
    if (rptr == -1) scope.AfterCommit([this] { FGuestSetsLoaded = true; });
    scope.Commit();
}

void TRoomInfoDataModule::SaveLateInEarlyOut(int rptr)
{
    if (rptr == -1) {
        if (!FGuestSetsLoaded) {
            OperationLog().WriteLogFile(QStringLiteral("SaveLateInEarlyOut 来店データが未読込のため保存しません"));
            return;
        }
        TTransactionScope scope(FDb);
        TTransaction& tr = scope.Transaction();
        for (int r = 0; r < RoomBufferCount; ++r)
            WriteGuestSets(tr, r, FLateInEarlyOutList[size_t(r)], false);
        scope.Commit();
        return;
    }
    if (!IsRoomPointer(rptr))
        return;
    TTransactionScope scope(FDb);
    WriteGuestSets(scope.Transaction(), rptr, FLateInEarlyOutList[size_t(rptr)], true);
    scope.AfterCommit([this, rptr] { Notice(rptr); });
    scope.Commit();
}

void TRoomInfoDataModule::SaveLateInEarlyOut(int rptr, const TLateInEarlyOutList& sets)
{
    if (!IsRoomPointer(rptr))
        return;
    auto stored = std::make_shared<TLateInEarlyOutList>();
    stored->CopyData(sets);
    TTransactionScope scope(FDb);
    WriteGuestSets(scope.Transaction(), rptr, *stored, true);
    scope.AfterCommit([this, rptr, stored] {
        FLateInEarlyOutList[size_t(rptr)].CopyData(*stored);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::ClearLateInEarlyOut(int rptr)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    DeleteGuestSets(tr, rptr);
    scope.Commit();
}

void TRoomInfoDataModule::AddLateIn(int rptr, const TLateInEarlyOutList& data)
{
    CheckRoomPointer(rptr);
    // The guests as they will stand, written in the caller's unit; memory follows its commit.
    TLateInEarlyOutList guests;
    guests.CopyData(FLateInEarlyOutList[size_t(rptr)]);
    for (const auto& guest : data)
        guests.Get(guests.AddItem(QDateTime(), QDateTime(), 0))->CopyData(*guest);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    SaveLateInEarlyOut(rptr, guests);
    scope.AfterCommit([this, rptr] { Refresh(rptr); });
    scope.Commit();
}

bool TRoomInfoDataModule::LateInEarlyOutTableFieldCheck(const QString& errorMessage)
{
    OperationLog().WriteLogFile(QStringLiteral("LateInEarlyOut: ") + errorMessage);
    return false;
}

// ---------------------------------------------------------------- co-serving casts

int TRoomInfoDataModule::GetAibanCount(int rptr) const
{
    return IsRoomPointer(rptr) ? int(FAibanList[size_t(rptr)].size()) : 0;
}

int TRoomInfoDataModule::GetAibanCompanionCode(int rptr, int ix) const
{
    if (!IsRoomPointer(rptr) || ix < 0 || ix >= GetAibanCount(rptr))
        return 0;
    return FAibanList[size_t(rptr)][size_t(ix)];
}

void TRoomInfoDataModule::AddAiban(int rptr, int companionCode)
{
    if (!IsRoomPointer(rptr))
        return;
    std::vector<int>& list = FAibanList[size_t(rptr)];
    if (std::find(list.begin(), list.end(), companionCode) != list.end())
        return;
    // Another terminal may have added the cast since this one last loaded the table: adding
    // it again leaves its one row as it is.
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), QStringLiteral("UPDATE OR INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") "
                                                 "VALUES (:RPTR, :CODE) MATCHING (\"Rptr\", \"CompanionCode\")"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Param(QStringLiteral("CODE")).SetInteger(companionCode);
    q.Execute();
    scope.AfterCommit([this, rptr, companionCode] {
        std::vector<int>& casts = FAibanList[size_t(rptr)];
        if (std::find(casts.begin(), casts.end(), companionCode) == casts.end())
            casts.push_back(companionCode);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::DeleteAiban(int rptr, int companionCode)
{
    if (!IsRoomPointer(rptr))
        return;
    const std::vector<int>& list = FAibanList[size_t(rptr)];
    if (std::find(list.begin(), list.end(), companionCode) == list.end())
        return;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    TQuery q(tr, QStringLiteral("DELETE FROM \"MeisaiAiban\" WHERE \"Rptr\" = :RPTR AND \"CompanionCode\" = :CODE"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Param(QStringLiteral("CODE")).SetInteger(companionCode);
    q.Execute();
    scope.AfterCommit([this, rptr, companionCode] {
        std::vector<int>& casts = FAibanList[size_t(rptr)];
        casts.erase(std::remove(casts.begin(), casts.end(), companionCode), casts.end());
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetAiban(int rptr, const std::vector<int>& aibanList)
{
    if (!IsRoomPointer(rptr))
        return;
    // One row per cast: the key of the co-serving table admits a cast once per table.
    std::vector<int> codes;
    for (int code : aibanList)
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    DeleteByRptr(tr, "MeisaiAiban", rptr);
    TQuery q(tr, QStringLiteral("INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") VALUES (:RPTR, :CODE)"));
    for (int code : codes) {
        q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
        q.Param(QStringLiteral("CODE")).SetInteger(code);
        q.Execute();
    }
    scope.AfterCommit([this, rptr, codes] {
        FAibanList[size_t(rptr)] = codes;
        Notice(rptr);
    });
    scope.Commit();
}

// ---------------------------------------------------------------- cast count


int TRoomInfoDataModule::CalcCompanionCount(int rptr)
{
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    if (IsRoomPointer(rptr)) {
        TTransactionScope scope(FDb);
        count = CountCompanions(scope.Transaction(), rptr)[rptr];
        scope.Commit();
    }
    LogElapsed(QStringLiteral("CalcCompanionCount"), rptr, timer);
    return count;
}

void TRoomInfoDataModule::SetCompanionCount(int rptr)
{
    if (IsRoomPointer(rptr)) {
        FRoomInfoBuffer[size_t(rptr)].CompanionCount = CalcCompanionCount(rptr);
    } else if (rptr == -1) {
        TTransactionScope scope(FDb);
        const auto counts = CountCompanions(scope.Transaction(), -1);
        scope.Commit();
        for (const auto& [r, count] : counts)
            if (IsRoomPointer(r))
                FRoomInfoBuffer[size_t(r)].CompanionCount = count;
    }
}

void TRoomInfoDataModule::SendCompanionCountPacket(int rptr)
{
    emit FEvents.CompanionCountNoticeRequested(rptr);
}

// ---------------------------------------------------------------- cast status

namespace {

// "Running" tables: staying floor tables by their stored state.
const char* const RunningTables = "R.\"Condition\" = 1 AND R.\"Rptr\" < 128";

// Summary class of a nomination item -> its settled and running field (class 6 first).
int SettledField(int summaryClass) { return summaryClass == 6 ? 1 : 1 + 2 * summaryClass; }

} // namespace

std::vector<TOperationStatus> TRoomInfoDataModule::OperationStatusQuery(const QDate& dt, const QDateTime& startDt,
                                                                        const QDateTime& endDt)
{
    std::vector<TOperationStatus> rows;
    std::map<int, size_t> index;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, QStringLiteral("SELECT C.\"Code\", C.\"Name\" FROM \"Companion\" C JOIN \"Kintai\" K "
                                    "ON K.\"CompanionCode\" = C.\"Code\" WHERE K.\"DataDate\" = :DT "
                                    "AND K.\"StartTime\" IS NOT NULL AND K.\"EndTime\" IS NULL ORDER BY C.\"Code\""));
        q.Param(QStringLiteral("DT")).SetDate(dt);
        q.Open();
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            if (index.count(code))
                continue;
            index[code] = rows.size();
            rows.push_back({code, q.Field(1).AsString()});
        }
    }
    auto row = [&](int tanto) -> TOperationStatus* {
        const auto it = index.find(tanto);
        return it == index.end() ? nullptr : &rows[it->second];
    };
    {
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", COUNT(*) FROM \"MeisaiOrder\" O "
                                    "JOIN \"RoomInfo\" R ON R.\"Rptr\" = O.\"Rptr\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE %1 AND M.\"CompanionSummaryClass\" > 0 AND R.\"OutCallStatus\" <> 0 "
                                    "GROUP BY O.\"Tanto\"").arg(QLatin1String(RunningTables)));
        q.Open();
        while (q.Next())
            if (TOperationStatus* r = row(int(q.Field(0).AsInteger())))
                r->F[0] = int(q.Field(1).AsInteger());
    }
    {
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\") "
                                    "FROM \"UriageOrder\" O JOIN \"Uriage\" U ON U.\"ReceiptNo\" = O.\"ReceiptNo\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE U.\"ReceiptNo\" > 0 AND U.\"CheckOutTime\" BETWEEN :START_DT AND :END_DT "
                                    "AND M.\"CompanionSummaryClass\" BETWEEN 1 AND 6 GROUP BY 1, 2"));
        q.Param(QStringLiteral("START_DT")).SetDateTime(startDt);
        q.Param(QStringLiteral("END_DT")).SetDateTime(endDt);
        q.Open();
        while (q.Next())
            if (TOperationStatus* r = row(int(q.Field(0).AsInteger())))
                r->F[size_t(SettledField(int(q.Field(1).AsInteger())))] = int(q.Field(2).AsInteger());
    }
    {
        // Running quantities per cast, table and class: the even fields and the pairs.
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", O.\"Rptr\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\") "
                                    "FROM \"MeisaiOrder\" O JOIN \"RoomInfo\" R ON R.\"Rptr\" = O.\"Rptr\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE %1 AND M.\"CompanionSummaryClass\" BETWEEN 1 AND 6 GROUP BY 1, 2, 3")
                         .arg(QLatin1String(RunningTables)));
        q.Open();
        std::map<std::pair<int, int>, std::array<int, 7>> perTable;
        while (q.Next()) {
            const int tanto = int(q.Field(0).AsInteger());
            const int summaryClass = int(q.Field(2).AsInteger());
            const int quantity = int(q.Field(3).AsInteger());
            perTable[{tanto, int(q.Field(1).AsInteger())}][size_t(summaryClass)] = quantity;
            if (TOperationStatus* r = row(tanto))
                r->F[size_t(SettledField(summaryClass) + 1)] += quantity;
        }
        for (const auto& [key, quantities] : perTable) {
            TOperationStatus* r = row(key.first);
            if (!r)
                continue;
            if (quantities[2] > 0)
                r->F34 += quantities[1];
            if (quantities[4] > 0)
                r->F78 += quantities[3];
        }
    }
    scope.Commit();
    std::stable_sort(rows.begin(), rows.end(), [](const TOperationStatus& a, const TOperationStatus& b) {
        return a.F[4] != b.F[4] ? a.F[4] > b.F[4] : a.F[3] > b.F[3];
    });
    return rows;
}

std::vector<TTimeTableRow> TRoomInfoDataModule::TimeTableQuery(int companionCode)
{
    std::vector<TTimeTableRow> rows;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // A present guest's departure is the zero time, which lies before 2000.
    TQuery q(tr, QStringLiteral(
        "SELECT DISTINCT R.\"RoomNumber\", R.\"RoomName\", R.\"CheckInTime\", L.\"InTime\", R.\"ReserveTime\" "
        "FROM \"RoomInfo\" R JOIN \"LateInEarlyOut\" L ON L.\"Rptr\" = R.\"Rptr\" "
        "JOIN \"NominateItem\" N ON N.\"Rptr\" = L.\"Rptr\" AND N.\"IndexNo\" = L.\"IndexNo\" "
        "WHERE %1 AND N.\"CompanionCode\" = :COMPANION_CODE AND L.\"OutTime\" < '2000-01-01' "
        "AND EXISTS (SELECT 1 FROM \"MeisaiOrder\" O WHERE O.\"Rptr\" = R.\"Rptr\" AND O.\"Tanto\" = :COMPANION_CODE) "
        "ORDER BY 1").arg(QLatin1String(RunningTables)));
    q.Param(QStringLiteral("COMPANION_CODE")).SetInteger(companionCode);
    q.Open();
    while (q.Next())
        rows.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString(), DateTimeField(q.Field(2)),
                        DateTimeField(q.Field(3)), int(q.Field(4).AsInteger())});
    q.Close();
    scope.Commit();
    return rows;
}

// ---------------------------------------------------------------- table data changes

void TRoomInfoDataModule::ExtendStayTime(int rptr, int minutes)
{
    CheckRoomPointer(rptr);
    TRoomInfo info = *Record(rptr);
    info.ChargeCourse = int16_t(info.ChargeCourse | ccAddedCharge);
    info.ReserveTime += minutes;
    if (info.ReserveTime <= 0)
        info.ReserveTime = SystemPreset.DefaultStayTime;
    info.RemainTime = RemainMinutes(info, TClock::Now());
    const int callTime = SystemPreset.CheckOutCallTime;
    const int oldStatus = info.OutCallStatus;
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
    scope.AfterCommit([this, rptr, info, raise, clear] {
        *Record(rptr) = info;
        if (raise)
            Lamp(rptr, rcStaying, 1, info.ChargeStop);
        if (clear)
            Lamp(rptr, rcStaying, 0, false);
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
    if (callTime == 0)
        return;
    const QDateTime now = TClock::Now();
    bool pending = false;
    for (int rptr = 0; rptr <= std::min(FEvents.LastRoomIndex(), LastFloorPointer); ++rptr) {
        TRoomInfo& info = FRoomInfoBuffer[size_t(rptr)];
        if (info.Condition != rcStaying && info.Condition != rcAfterCheck) {
            info.OutCallStatus = 0;
            continue;
        }
        const int remain = RemainMinutes(info, now);
        if (remain <= callTime && info.OutCallStatus == 0) {
            info.OutCallStatus = 1;
            Lamp(rptr, rcStaying, 1, info.ChargeStop);
        } else if (remain > callTime && info.OutCallStatus != 0) {
            info.OutCallStatus = 0;
            Lamp(rptr, rcStaying, 0, info.ChargeStop);
        }
        pending = pending || info.OutCallStatus == 1;
    }
    emit FEvents.BuzzerStatusChanged(pending ? bsCheckOutCall : bsSilent);
}

void TRoomInfoDataModule::SetCheckOutCallConfirm(int rptr, bool fromRoom)
{
    CheckRoomPointer(rptr);
    TTransactionScope scope(FDb);
    ReadExistingRow(scope.Transaction(), rptr);
    // The call lives in memory (the minute check writes no row): toggle what this terminal shows.
    int status = Record(rptr)->OutCallStatus;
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
    const QDateTime at = stopTime.isValid() ? stopTime : TClock::Now();
    TTransactionScope scope(FDb);
    ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, {{"ChargeStop", flag ? 1 : 0}, {"ChargeStopTime", DateTimeParam(at)}});
    const TRoomInfo& record = *Record(rptr);
    if (flag)
        Reigai().SaveReigaiInfo(QDateTime(), rgChargeStop,
                                QStringLiteral("テーブル:%1 会員番号:%2").arg(record.RoomNumber).arg(record.MemberNumber));
    scope.AfterCommit([this, rptr, flag, at] {
        TRoomInfo& info = *Record(rptr);
        info.ChargeStop = flag;
        info.ChargeStopTime = at;
        Refresh(rptr);
        Lamp(rptr, info.Condition, info.OutCallStatus, info.ChargeStop);
        Notice(rptr);
    });
    scope.Commit();
}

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
    info.ChargeCourse = int16_t(info.ChargeCourse | no);
    WriteCourse(rptr, info);
}

void TRoomInfoDataModule::ResetAccompanyFlag(int rptr)
{
    CheckRoomPointer(rptr);
    TUriageDataModule* bill = Linked(FLinks.Uriage);
    const bool accompanyInOrder = bill && bill->IsAccompanyInOrder(rptr);
    TRoomInfo info = *Record(rptr);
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
    Existing(Linked(FLinks.Members), "TMemberDataModule").GetMemberRecord(mno, member);
    TRoomInfo info = *Record(rptr);
    SetMember(info, member);
    TColumns columns = MemberColumns(info);
    if (IsRoomPointer(rptr) && !(info.ChargeCourse & ccRankFixed)) {
        info.ChargeRank =
            info.MemberNumber != 0 ? FPresets.GetRoomMemberChargeRank(rptr) : FPresets.GetRoomChargeRank(rptr);
        columns.emplace_back("ChargeRank", info.ChargeRank);
    }
    TTransactionScope scope(FDb);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr, columns);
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
    for (int rptr = FirstFloorPointer; rptr <= FEvents.LastRoomIndex(); ++rptr)
        tables.push_back(rptr);
    for (int rptr = FirstLoungePointer; rptr <= LastLoungePointer; ++rptr)
        tables.push_back(rptr);
    std::vector<std::pair<int, TRoomInfo>> reloaded;
    TTransactionScope scope(FDb);
    for (int rptr : tables) {
        TRoomInfo info = *Record(rptr);
        TMemberRecord member;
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
    const bool keepSets = IsRoomPointer(rptr) && SystemOption(spCheckInRankSelectHold);
    if (keepSets)
        info.ChargeCourse = int16_t(info.ChargeCourse | ccRankFixed);
    TTransactionScope scope(FDb);
    const TRoomInfo stored = ReadExistingRow(scope.Transaction(), rptr);
    TColumns columns{{"ChargeRank", rank}};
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
