/*
 * Turns typed numbers into a check-in time, tests it against the business day and the clock, and
 * writes it to the table. Apply makes no checks of its own, so Refusal has to come first.
 */
#include "floor/CheckInTimeModify.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

QDateTime EncodeInTime(int year, int month, int day, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    // 30 February or hour 24 gives an invalid result, which Refusal answers with its first
    // warning.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

bool SameMinute(const QDateTime& inTime, const QDateTime& newTime)
{
    const auto minute = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); };
    return minute(inTime) == minute(newTime);
}

QString TCheckInTimeModify::Refusal(int rptr, const QDateTime& newTime) const
{
    if (!newTime.isValid()) return u"日時の指定が違います。"_s;
    const QDateTime now = TClock::Now();
    const QDateTime dayStart(GetBusinessDate(now), SystemPreset.UpdateTime);
    // Both comparisons are strict, so a time equal to the day's start or to now is accepted.
    if (newTime < dayStart || (newTime > now && FModules.Rooms().GetRoomCondition(rptr) != rcAfterCheck))
        return u"日時の指定が指定可能範囲を超えています。"_s;
    return {};
}

bool TCheckInTimeModify::HasLateOrEarly(int rptr) const
{
    const TLateInEarlyOutList& guests = FModules.Rooms().GetLateInEarlyOutList(rptr);
    for (int i = 0; i < guests.Count(); ++i)
        if (guests.Get(i)->CheckInTime.isValid() || guests.Get(i)->CheckOutTime.isValid()) return true;
    return false;
}

void TCheckInTimeModify::Apply(int rptr, const QDateTime& inTime, const QDateTime& newTime, bool shiftGuests)
{
    TTransactionScope scope(FModules.Database());
    if (shiftGuests) {
        // Negative when the time moves back: 20:00 to 19:45 takes a guest's 21:00 arrival to
        // 20:45.
        const qint64 shift = inTime.msecsTo(newTime);
        TLateInEarlyOutList guests;
        guests.CopyData(FModules.Rooms().GetLateInEarlyOutList(rptr));
        for (int i = 0; i < guests.Count(); ++i) {
            TLateInEarlyOut* guest = guests.Get(i);
            // An unset time means no late arrival or early leave of the guest's own, so it must
            // stay unset.
            if (guest->CheckInTime.isValid()) guest->CheckInTime = guest->CheckInTime.addMSecs(shift);
            if (guest->CheckOutTime.isValid()) guest->CheckOutTime = guest->CheckOutTime.addMSecs(shift);
        }
        FModules.Rooms().SaveLateInEarlyOut(rptr, guests);
    }
    FModules.Rooms().ChangeCheckInTime(rptr, newTime);
    scope.Commit();
}
