/*
 * Combines database sums for the business day with the live state of the tables into one set of
 * figures. Calc reads takings and settled guests in one read-only transaction, walks the rooms in
 * memory for tables and guests present, and then calls CastsOnDuty, which opens a transaction of
 * its own. The difference and the turnover come last because they need the earlier results. The
 * time of each stage is collected on the way and logged as one line.
 */
#include "startup/SalesStatus.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

// The format pads to five characters before widening, so 1.5 becomes a space and 1.50, and the
// text keeps its length up to 99.99.
QString TSalesStatusValues::RateText() const
{
    return ToZenkaku(QString::asprintf("%5.2f", Rate));
}

TSalesStatus::TSalesStatus(TDatabase& db, TRoomInfoDataModule& rooms, TRoomPresetDataModule& presets)
    : FDb(db), FRooms(rooms), FPresets(presets)
{
}

// Counts attendance rows with a start and no end, so a cast with two open rows on the date counts
// twice. The join leaves out rows whose code has no match in Companion.
int TSalesStatus::CastsOnDuty(TDatabase& db, const QDate& date)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT COUNT(*) FROM \"Companion\" c JOIN \"Kintai\" k "
                                  "ON k.\"CompanionCode\" = c.\"Code\" "
                                  "WHERE k.\"DataDate\" = :DataDate AND k.\"StartTime\" IS NOT NULL "
                                  "AND k.\"EndTime\" IS NULL"_s);
    q.Param(u"DataDate"_s).SetDate(date);
    q.Execute();
    const int count = int(q.Field(0).AsInteger());
    q.Close();
    scope.Commit();
    return count;
}

TSalesStatusValues TSalesStatus::Calc(int lastRoomIndex)
{
    const QDateTime now = TClock::Now();
    const QDate businessDate = GetBusinessDate(now);
    const QDateTime start(businessDate, SystemPreset.UpdateTime);
    // BETWEEN includes both ends, so the day stops one millisecond short of 24 hours and a sale at
    // the changeover belongs to one day only. With an UpdateTime of 06:00, the day runs from
    // 06:00:00.000 to 05:59:59.999 the next morning.
    const QDateTime end = start.addMSecs(24LL * 3600 * 1000 - 1);

    TSalesStatusValues v;
    QElapsedTimer timer;
    QStringList durations;
    // restart() returns the time since the previous lap and begins the next, so each entry covers
    // its own stage only. The guest query has no lap and its time is included in the entry for the
    // table count.
    const auto lap = [&](const QString& name) {
        durations << name + QString::number(timer.restart()) + u"ms"_s;
    };
    timer.start();

    int settledPersons = 0;
    {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        // The join yields one row per payment, so a sale settled in several parts contributes all
        // of them.
        TQuery sales(scope.Transaction(), u"SELECT SUM(s.\"Price\") FROM \"Uriage\" u JOIN \"UriageSeisan\" s "
                                          "ON s.\"ReceiptNo\" = u.\"ReceiptNo\" "
                                          "WHERE u.\"CheckOutTime\" BETWEEN :StartDt AND :EndDt"_s);
        sales.Param(u"StartDt"_s).SetDateTime(start);
        sales.Param(u"EndDt"_s).SetDateTime(end);
        sales.Execute();
        v.Uriage = sales.Field(0).AsCurrency();
        sales.Close();
        lap(u"売上金額:"_s);

        // Reads Uriage without the payments, since joining them would count a party once for each
        // payment.
        TQuery persons(scope.Transaction(), u"SELECT SUM(\"Person\") FROM \"Uriage\" "
                                            "WHERE \"CheckOutTime\" BETWEEN :StartDt AND :EndDt "
                                            "AND \"ReStartCount\" = 0 AND \"Rptr\" < 128"_s);
        persons.Param(u"StartDt"_s).SetDateTime(start);
        persons.Param(u"EndDt"_s).SetDateTime(end);
        persons.Execute();
        settledPersons = int(persons.Field(0).AsInteger());
        persons.Close();
        scope.Commit();
    }

    // A table after check-out still counts as occupied, here and in the guest loop below, so both
    // figures cover the same tables.
    for (int rptr = 0; rptr <= lastRoomIndex; ++rptr) {
        const TRoomCondition condition = FRooms.GetRoomCondition(rptr);
        if (condition == rcStaying || condition == rcAfterCheck) ++v.Kumisuu;
    }
    lap(u"組数:"_s);
    for (int rptr = 0; rptr <= lastRoomIndex; ++rptr) {
        const TRoomCondition condition = FRooms.GetRoomCondition(rptr);
        if (condition == rcStaying || condition == rcAfterCheck)
            v.Kyakusuu += FRooms.GetLateInEarlyOutList(rptr).CurrentPerson(QDateTime());
    }
    lap(u"人数:"_s);
    // Takes the business date, not the calendar date of now, to match the day used for the sales.
    v.Companion = CastsOnDuty(FDb, businessDate);
    lap(u"女子出勤数:"_s);
    // Negative when guests outnumber casts: 8 casts and 11 guests give -3. The turnover below adds
    // settled and present guests, so 30 settled, 12 present and a base of 20 give 2.1; the cast to
    // double keeps the fraction.
    v.Sub = v.Companion - v.Kyakusuu;
    // A zero setting means the seats of the floor (at least 1): never a division by zero.
    v.Rate = double(settledPersons + v.Kyakusuu) / FPresets.FillRateBase();
    OperationLog().WriteLogFile(durations.join(u' '));
    return v;
}
