#pragma once
// A database with three configured tables and the program's data modules on it, with every
// announcement of the model recorded.

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/FloorEvents.h"
#include "model/KadouDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "support/ModulesFixture.h"
#include "support/TestDataBuilder.h"

#include <QStringList>

// Readable failures when records differ.
inline void PrintTo(const TRoomInfo& i, std::ostream* os)
{
    *os << "{Rptr " << i.Rptr << " No " << i.RoomNumber << " " << i.RoomName.toStdString() << " Cap " << i.Capacity
        << " Cond " << int(i.Condition) << " In " << i.CheckInTime.toString(Qt::ISODateWithMs).toStdString()
        << " Out " << i.CheckOutTime.toString(Qt::ISODateWithMs).toStdString() << " Res " << i.ReserveTime
        << " Person " << i.Person << " Restart " << i.ReStartCount << " Member " << i.MemberNumber << "/"
        << i.MemberClass << " " << i.MemberName.toStdString() << " Stop " << i.ChargeStop << " Call "
        << i.OutCallStatus << " Course " << i.ChargeCourse << " Rank " << i.ChargeRank << " PreReceipt "
        << i.PreReceiptNo << " ResKey " << i.ReserveKeyNo << " First " << i.FirstReserveTime << " Casts "
        << i.CompanionCount << " Guide " << i.GuideNo << " Pattern " << i.ServiceRatePattern << "}";
}

// A Friday's check-in at 20:00, for the visits the bill tests write themselves.
inline const QDateTime CheckInAt(QDate(2026, 3, 6), QTime(20, 0));

class TFloorFixture : public TModulesFixture {
protected:
    // A Wednesday evening in business hours; tests move it with TClock::Advance.
    TPinnedClock FClock{QDateTime(QDate(2026, 8, 5), QTime(21, 30, 15))};

    void BeforeModules() override
    {
        Data()
            .RoomClass(99, QStringLiteral("カウンター"))
            .Room({.Rptr = 0, .Number = 1, .Name = QStringLiteral("A1"), .Capacity = 4, .ChargeRank = 2,
                   .MemberChargeRank = 3, .DIOPort = 10})
            .Room({.Rptr = 1, .Number = 2, .Name = QStringLiteral("A2"), .Capacity = 4, .ChargeRank = 4,
                   .MemberChargeRank = 5, .DIOPort = 11})
            .Room({.Rptr = 2, .Number = 3, .Name = QStringLiteral("C1"), .Capacity = 6, .ClassCode = 99,
                   .DIOPort = 12});
    }

    // The floor's loops end at the last of the three tables; every announcement is recorded.
    void AfterModules() override
    {
        FSignals.clear();
        Rooms().Events().SetLastRoomIndex(2);
        Record(Rooms().Events(), FSignals);
    }

    // A terminal that starts afresh on the same database.
    void CreateFloor() { RecreateModules(); }

    // Every announcement as one line: "lamp 10 1 0 0", "room 0", "notice 0", "count 0",
    // "casts 0", "reload 2" (a master notice), "mark 0" (with " set" when a time is shown).
    static void Record(TFloorEvents& events, QStringList& into)
    {
        QObject::connect(&events, &TFloorEvents::LampRequested, &events,
                         [&into](int port, TRoomCondition c, int call, bool stop) {
                             into << QStringLiteral("lamp %1 %2 %3 %4").arg(port).arg(int(c)).arg(call).arg(int(stop));
                         });
        QObject::connect(&events, &TFloorEvents::RoomChanged, &events,
                         [&into](int r) { into << QStringLiteral("room %1").arg(r); });
        QObject::connect(&events, &TFloorEvents::RoomEditNoticeRequested, &events,
                         [&into](int r) { into << QStringLiteral("notice %1").arg(r); });
        QObject::connect(&events, &TFloorEvents::CompanionCountNoticeRequested, &events,
                         [&into](int r) { into << QStringLiteral("count %1").arg(r); });
        QObject::connect(&events, &TFloorEvents::CastNameListChanged, &events,
                         [&into](int r) { into << QStringLiteral("casts %1").arg(r); });
        QObject::connect(&events, &TFloorEvents::FileEditNoticeRequested, &events,
                         [&into](int sub) { into << QStringLiteral("reload %1").arg(sub); });
        QObject::connect(&events, &TFloorEvents::ReserveFlagChanged, &events,
                         [&into](int r, const QDateTime& t) {
                             into << QStringLiteral("mark %1").arg(r) + (t.isValid() ? QStringLiteral(" set") : QString());
                         });
    }

    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    TRoomInfoDataModule& Rooms() { return Modules().Rooms(); }
    TKadouDataModule& Kadou() { return Modules().Kadou(); }
    TReserveDataModule& Reserve() { return Modules().Reserve(); }
    TRoomPresetDataModule& Presets() { return Modules().RoomPresets(); }
    TSystemPresetDataModule& Settings() { return Modules().Settings(); }
    QStringList& Signals() { return FSignals; }

    // A record as the check-in screen builds it.
    static TRoomInfo Visit(const QDateTime& checkIn, int persons, int reserveTime = 60)
    {
        TRoomInfo info;
        info.CheckInTime = checkIn;
        info.CheckOutTime = checkIn;
        info.ReserveTime = reserveTime;
        info.Person = persons;
        info.ChargeRank = 2;
        return info;
    }

    // "ActionCode" values of a table's history in time order.
    std::vector<int> KadouCodes(int rptr)
    {
        std::vector<int> codes;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"ActionCode\" FROM \"Kadou\" WHERE \"Rptr\" = :R ORDER BY \"SerialNo\""));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Open();
        while (q.Next())
            codes.push_back(int(q.Field(0).AsInteger()));
        tr.Commit();
        return codes;
    }

    // Audit records as "code memo", in order.
    QStringList Reigai()
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"Code\", \"Memo\" FROM \"Reigai\" ORDER BY \"SerialNo\""));
        q.Open();
        while (q.Next())
            rows << QString::number(q.Field(0).AsInteger()) + QLatin1Char(' ') + q.Field(1).AsString();
        tr.Commit();
        return rows;
    }

    int StoredCondition(int rptr)
    {
        return int(Data().ScalarInt(QStringLiteral("SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = :P1"),
                                    {rptr}));
    }

private:
    QStringList FSignals;
};
