/*
 * Takes a further party into a staying table in two phases. The dialogs run first and only collect
 * values, so a cancel in either returns before anything is written. Then the guests' nominations
 * are reduced to those with a cast, and all changes go through one transaction.
 */
#include "floor/AdditionalArrival.h"

#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "floor/CheckIn.h"
#include "floor/ScreenAction.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The newcomers as they join: their sets with only the nominations of a cast.
void KeepCastNominations(TLateInEarlyOutList& guests)
{
    for (const auto& guest : guests)
        for (const auto& set : guest->SetChargeRankList) {
            // Built as a separate list, so nothing is removed from the list being walked.
            TNominateItemList kept;
            for (const auto& item : set->NominateItemList)
                if (item->CompanionNo > 0) kept.AddItem(item->MenuCode, item->CompanionNo);
            set->NominateItemList.CopyData(kept);
        }
}
} // namespace

bool RunAdditionalArrival(QWidget* owner, int rptr, TDatabase& db, TRoomInfoDataModule& rooms,
                          TUriageDataModule& uriage, const TMainScreenServices& screens)
{
    TRoomInfo info;
    rooms.GetRoomInfo(rptr, info);
    TLateInEarlyOutList guests;
    // The newcomers are proposed one person and what is left of the table's planned stay.
    int newPersons = 1;
    // Checked in at 19:00 with 120 minutes planned, at 20:15 this proposes 45; once the planned
    // end has passed by a minute or more it is negative.
    int stayMinutes = int(TClock::Now().secsTo(info.CheckInTime.addSecs(qint64(info.ReserveTime) * 60)) / 60);
    Currency totalCharge;
    QString logLine;
    if (screens.LateIn(owner, rptr, info.Person, info.MemberNumber, newPersons, stayMinutes, totalCharge, guests,
                       logLine)
        != mrOk)
        return false;
    const bool advance = SystemOption(spMaeukekin);
    // Stays zero unless the advance dialog sets it, and then no card-fee line is written.
    Currency cardFee;
    int seisanClass = 0;
    if (advance
        && screens.CheckInAdvance(owner, rptr, info.ServiceRatePattern, totalCharge, cardFee, seisanClass) != mrOk)
        return false;
    KeepCastNominations(guests);
    return RunScreenAction(u"追加来店"_s, [&] {
        TTransactionScope unit(db);
        rooms.ChangeRoomPerson(rptr, info.Person + newPersons);
        if (advance) {
            uriage.AddSeisanToMeisai(rptr, seisanClass, 1, totalCharge, false);
            if (cardFee > Currency()) uriage.AddUriageToMeisai(rptr, CardFeeClass, 1, cardFee, true);
        }
        rooms.AddLateIn(rptr, guests);
        // Runs on the reduced list, so each order belongs to a real cast number.
        ForEachCastNomination(guests, [&](const TNominateItem& item) {
            uriage.AddMeisaiOrder(rptr, item.MenuCode, 1, item.CompanionNo, QString());
        });
        rooms.ResetAccompanyFlag(rptr);
        // Registered before Commit but run after it, so a rolled-back arrival neither refreshes
        // the cast count nor leaves a log line.
        unit.AfterCommit([&] {
            rooms.SetCompanionCount(rptr);
            if (!logLine.isEmpty()) OperationLog().WriteLogFile(logLine);
        });
        unit.Commit();
    });
}
