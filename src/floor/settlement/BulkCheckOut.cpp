#include "floor/settlement/BulkCheckOut.h"

#include "app/CommonProcedures.h"
#include "devices/DataModules.h"
#include "model/UnitRefusal.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TBulkCheckOut::TBulkCheckOut(TDataModules& modules, std::function<bool(int)> extend, std::function<void(int)> printBill)
    : FModules(modules), FExtend(std::move(extend)), FPrintBill(std::move(printBill))
{
}

QDateTime TBulkCheckOut::StopTime(const QString& text, const QDateTime& now)
{
    // The masked field leaves a blank for the optional first digit of the hour.
    const QString typed = QString(text).remove(u' ') + u":00"_s;
    QTime t = QTime::fromString(typed, u"hh:mm:ss"_s);
    if (!t.isValid()) t = QTime::fromString(typed, u"h:mm:ss"_s);
    return t.isValid() ? BusinessDayTime(t, now) : QDateTime();
}

std::vector<int> TBulkCheckOut::StayingTables(bool stopped) const
{
    const TRoomInfoDataModule& rooms = FModules.Rooms();
    std::vector<int> tables;
    for (int rptr = 0; rptr <= std::min(FModules.Rooms().Events().LastRoomIndex(), LastFloorPointer); ++rptr)
        if (rooms.GetRoomCondition(rptr) == rcStaying && rooms.GetChargeStop(rptr) == stopped) tables.push_back(rptr);
    return tables;
}

bool TBulkCheckOut::RunTable(int rptr, const QString& operation, TBulkOutcome& outcome,
                             const std::function<void()>& work)
{
    QString reason;
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        reason = RefusalText(e).value_or(db ? db->FailureText(operation)
                                            : operation + u"で問題が発生しました "_s + QString::fromUtf8(e.what()));
    }
    outcome.Failures << u"テーブル%1: %2"_s.arg(FModules.RoomPresets().GetRoomNumber(rptr)).arg(reason);
    return false;
}

TBulkOutcome TBulkCheckOut::Stop(const QDateTime& stop)
{
    TBulkOutcome outcome;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    // Minutes from now to the stop; negative once it has passed.
    const int minutes = SignedMinutesBetween(stop, TClock::Now());
    for (const int rptr : StayingTables(false)) {
        bool extended = false;
        const bool stopped = RunTable(rptr, u"課金停止"_s, outcome, [&] {
            TTransactionScope scope(FModules.Database());
            // A stop already passed extends nothing, however far a table has overrun.
            if (FExtend && minutes > 0 && rooms.GetRemainTime(rptr) < minutes) extended = FExtend(rptr);
            rooms.SetRoomChargeStop(rptr, true, stop);
            scope.Commit();
        });
        if (!stopped) continue;
        if (extended) outcome.Extended.push_back(rptr);
        outcome.Done.push_back(rptr);
        if (FPrintBill) FPrintBill(rptr);
    }
    return outcome;
}

TBulkOutcome TBulkCheckOut::Release()
{
    TBulkOutcome outcome;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    for (const int rptr : StayingTables(true))
        if (RunTable(rptr, u"課金停止解除"_s, outcome, [&] { rooms.SetRoomChargeStop(rptr, false, QDateTime()); }))
            outcome.Done.push_back(rptr);
    return outcome;
}
