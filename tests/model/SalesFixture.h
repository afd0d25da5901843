#pragma once
// The floor of TFloorFixture set for settling a visit: one charge mode, table rank 2 at 1000
// yen per started 10 minutes.

#include "FloorFixture.h"

#include "model/ChargePresetDataModule.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "platform/Clock.h"
#include "support/RecordedPrompts.h"

#include <QSettings>

class TSalesFixture : public TFloorFixture {
protected:
    // 20:00 on a business day that began at 06:00.
    static QDateTime Evening(int minutes = 0) { return QDateTime(QDate(2026, 3, 12), QTime(20, 0)).addSecs(minutes * 60); }

    void AfterModules() override
    {
        TFloorFixture::AfterModules();
        SystemPreset.UpdateTime = QTime(6, 0);
        TChargePresetDataModule& charges = Modules().Charges();
        TChargePreset mode = charges.GetModePreset(1);
        for (TChargeCalcPreset* period : {&mode.Zone[1].Rank[2].Base, &mode.Zone[1].Rank[2].Extend}) {
            period->CalcMethod = ccmPerson;
            period->Time = 10;
            period->PersonCharge = Currency(1000);
        }
        charges.SetModePreset(1, mode);
        TRoomChargeContext context = charges.CalcContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        charges.SetCalcContext(context);
    }

    // This terminal's "PointUnit", read when the point rules are loaded next.
    void UsePoints(int unit)
    {
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SYSTEM/PointUnit"), unit);
        ini.sync();
    }

    // Table rptr staying since checkIn with persons guests on rank 2, its check-out (bill time)
    // at checkOut.
    void Stay(int rptr, const QDateTime& checkIn, const QDateTime& checkOut, int persons = 1, int member = 0,
              int memberClass = 0)
    {
        TRoomInfo info = Visit(checkIn, persons);
        Rooms().GetRoomInfo(rptr, info);
        info.Condition = rcStaying;
        info.CheckInTime = checkIn;
        info.CheckOutTime = checkOut;
        info.Person = persons;
        info.ChargeRank = 2;
        info.MemberNumber = member;
        info.MemberClass = memberClass;
        Rooms().SetRoomInfo(rptr, info);
        // SetRoomInfo leaves the stored state alone: the row stays as a check-in leaves it.
        Data().Execute(QStringLiteral("UPDATE \"RoomInfo\" SET \"Condition\" = 1 WHERE \"Rptr\" = :P1"), {rptr});
        TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(rptr);
        guests.Clear();
        for (int i = 0; i < persons; ++i)
            guests.Get(guests.AddItem(checkIn, QDateTime(), member))->SetChargeRankList.AddItem(1, 1, 1, 2, checkIn, 0);
    }

    // Quantity and price of a class line of a table's open bill (0 and 0 without a line).
    std::pair<int, Currency> ChargeLine(int rptr, int code)
    {
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"Quantity\", \"Price\" FROM \"MeisaiCharge\" "
                                    "WHERE \"Rptr\" = :R AND \"UriageCode\" = :C"));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Param(QStringLiteral("C")).SetInteger(code);
        std::pair<int, Currency> line{0, Currency()};
        if (q.OpenFirst())
            line = {int(q.Field(0).AsInteger()), q.Field(1).AsCurrency()};
        q.Close();
        tr.Commit();
        return line;
    }

    qint64 Scalar(const QString& sql, const QVariantList& params = {}) { return Data().ScalarInt(sql, params); }

    TKinkenDataModule& Kinken() { return Modules().Kinken(); }
    TTicketDataModule& Tickets() { return Modules().Tickets(); }
    TPointDataModule& Points() { return Modules().Points(); }
    TMemberDataModule& Members() { return Modules().Members(); }
    TTenpoInfo& Tenpo() { return Modules().Tenpo(); }
};
