/*
 * Works out the planned stay and the room charge of guests joining a table, row by row, and turns
 * the rows into guest records. Open comes first, since it loads the table, the default rank and
 * the arrival time that the other methods read. A rank change runs CalcPlannedStay before
 * RecalcAll, because a row's end time depends on FStayMinutes. FFirstTime moves the rows from the
 * arrival time to the table's own check-in. At the end Confirm copies the rows into a guest list,
 * and DateLateGuests dates that list and adds the further periods.
 */
#include "floor/GuestDetail.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

TGuestDetail::TGuestDetail(TDataModules& modules) : FModules(modules) {}

void TGuestDetail::InitRow(TGuestRow& row) const
{
    row.TimeText = FInTime.toString(u"hh:mm"_s);
    row.Rank = FDefaultRank;
    row.Sets.Clear();
    // The one set carries the rank into the charge calculation; CalcRowCharge and Confirm rely on
    // a row having a first set.
    row.Sets.AddItem(1, 0, 0, FDefaultRank, QDateTime(), Currency());
}

void TGuestDetail::Open(int rptr, int baseNsuu, int memberNo, int persons, int stayMinutes, bool lateIn)
{
    FRptr = rptr;
    FBaseNsuu = baseNsuu;
    FMemberNo = memberNo;
    FLateIn = lateIn;
    FFirstTime = false;
    // A provisional value: SetPersons below charges with it, then CalcPlannedStay replaces it and
    // RecalcAll charges again.
    FStayMinutes = std::clamp(stayMinutes, 0, MaxStayMinutes);
    FInTime = TClock::Now();
    FModules.Rooms().GetRoomInfo(rptr, FRoomInfo);
    const TRoomPresetDataModule& presets = FModules.RoomPresets();
    FDefaultRank = memberNo >= 1 ? presets.GetRoomMemberChargeRank(rptr) : presets.GetRoomChargeRank(rptr);
    // A rank below 1 means the table has none of its own. FNoTableRank remembers that, and the
    // rows start with rank 1.
    FNoTableRank = FDefaultRank < 1;
    if (FNoTableRank) FDefaultRank = 1;
    // SetPersons only adds rows, so rows of an earlier Open have to go first.
    FRows.clear();
    FPersons = 0;
    SetPersons(std::clamp(persons, 1, MaxRows));
    CalcPlannedStay(FInTime);
    RecalcAll();
}

// Lowering the number keeps the surplus rows: going from 4 to 2 and back to 4 brings rows 3 and 4
// back with their casts. Readers of the result therefore stop at FPersons. The whole table is
// charged again because the head count enters each guest's charge.
void TGuestDetail::SetPersons(int persons)
{
    FPersons = std::clamp(persons, 1, MaxRows);
    while (RowCount() < FPersons) {
        auto row = std::make_unique<TGuestRow>();
        InitRow(*row);
        FRows.push_back(std::move(row));
    }
    RecalcAll();
}

QDateTime TGuestDetail::DatedTime(const QString& hhnn) const
{
    return BusinessDayTime(QTime::fromString(hhnn, u"hh:mm"_s), TClock::Now());
}

// Picks the time whose charge mode and zone decide the planned stay: the table's check-in in
// first-time mode, otherwise the row's own time, except that rank 1 uses the arrival time.
QDateTime TGuestDetail::LookupTime(int n) const
{
    if (FFirstTime) return FRoomInfo.CheckInTime;
    return Row(n).Rank != 1 ? DatedTime(Row(n).TimeText) : FInTime;
}

// The stay is the longest base time among the present guests' ranks; base times of 60 and 90
// minutes give 90.
void TGuestDetail::CalcPlannedStay(const QDateTime& lookup)
{
    const TChargePresetDataModule& charges = FModules.Charges();
    int maxBase = 0;
    try {
        const int mode = charges.GetChargeMode(lookup);
        const int zone = charges.GetCurrentZone(lookup);
        for (int n = 1; n <= FPersons; ++n)
            maxBase = std::max(maxBase, charges.GetChargeBaseTime(mode, zone, Row(n).Rank));
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"来店 予定時間:"_s + QString::fromStdString(e.what()));
        // Drops a maximum reached before the failure, so that the default applies instead of a
        // partial result.
        maxBase = 0;
    }
    // The default comes before the cap, so it is limited to MaxStayMinutes as well.
    if (maxBase < 1) maxBase = SystemPreset.DefaultRemainTime;
    if (maxBase > MaxStayMinutes) {
        // A stay is kept as a time of day; a day or more would wrap round to a short stay.
        OperationLog().WriteLogFile(u"来店 予定時間%1分を%2分にしました"_s.arg(maxBase).arg(MaxStayMinutes));
        maxBase = MaxStayMinutes;
    }
    FStayMinutes = maxBase;
}

void TGuestDetail::CalcRowCharge(int n)
{
    // Guests are counted from 1, FRows from 0; at() throws for a number outside the rows.
    TGuestRow& row = *FRows.at(size_t(n - 1));
    QDateTime in, out;
    bool rebuild = false;
    if (FFirstTime) {
        in = FRoomInfo.CheckInTime;
        // The end lies one minute before the full period: check-in 20:00 with 60 minutes gives
        // 20:59, which does not yet touch the next period.
        out = in.addSecs(qint64(FRoomInfo.ReserveTime) * 60 - 60);
        rebuild = true;
    } else {
        in = DatedTime(row.TimeText);
        // A stay already overrun is charged up to now: in at 20:00 with 60 minutes ends at 20:59,
        // but at 21:30 it ends at 21:30.
        out = std::max(in.addSecs(qint64(FStayMinutes) * 60 - 60), TClock::Now());
    }
    if (row.Sets.IsEmpty()) row.Sets.AddItem(1, 0, 0, row.Rank, QDateTime(), Currency());
    // The setters change row.Rank alone; the calculation reads the rank from the set.
    row.Sets.Get(0)->ChargeRank = row.Rank;
    // Charges one guest, but with the head count of the whole table: 3 seated and 2 joining pass
    // 5. The last argument is true for the first row only.
    const TGuestRoomCharge charge = FModules.Charges().CalcRoomCharge(
        FRptr, 1, FBaseNsuu + FPersons, FMemberNo, FRoomInfo.ReStartCount, row.Sets, in, out, rebuild, n == 1);
    row.Charge = charge.Charge;
}

void TGuestDetail::RecalcAll()
{
    for (int n = 1; n <= RowCount(); ++n) CalcRowCharge(n);
}

// One guest's rank can lengthen or shorten the stay shared by all, hence the full recalculation.
// Ranks are held to 1 to 20, so 25 becomes 20.
void TGuestDetail::SetRank(int n, int rank)
{
    FRows.at(size_t(n - 1))->Rank = std::clamp(rank, 1, 20);
    CalcPlannedStay(LookupTime(n));
    RecalcAll();
}

void TGuestDetail::SetBulkRank(int rank)
{
    for (auto& row : FRows) row->Rank = std::clamp(rank, 1, 20);
    // Unlike LookupTime, a late arrival uses the table's check-in here even when first-time mode
    // is off.
    CalcPlannedStay(FFirstTime || FLateIn ? FRoomInfo.CheckInTime : FInTime);
    RecalcAll();
}

// Recalculates this row alone; the planned stay is left as it was.
void TGuestDetail::SetRowTime(int n, int hour, int minute)
{
    FRows.at(size_t(n - 1))->TimeText = QTime(hour, minute).toString(u"hh:mm"_s);
    CalcRowCharge(n);
}

// Takes effect only when Open was called with lateIn. Either direction overwrites times entered
// per row, and switching on also removes the casts, which switching off does not bring back.
void TGuestDetail::SetFirstTime(bool on)
{
    FFirstTime = on && FLateIn;
    for (auto& row : FRows) {
        row->TimeText = (FFirstTime ? FRoomInfo.CheckInTime : FInTime).toString(u"hh:mm"_s);
        if (FFirstTime) {
            row->CastCode = 0;
            row->ExtraCasts.clear();
        }
    }
    CalcPlannedStay(LookupTime(1));
    RecalcAll();
}

void TGuestDetail::SetKind(int n, int menuCode)
{
    TGuestRow& row = *FRows.at(size_t(n - 1));
    row.MenuCode = menuCode;
    // A new kind clears the cast, so SetKind has to be called before SetCast.
    row.CastCode = 0;
}

void TGuestDetail::SetCast(int n, int castCode) { FRows.at(size_t(n - 1))->CastCode = castCode; }

void TGuestDetail::SetExtraCasts(int n, std::vector<std::pair<int, int>> casts)
{
    FRows.at(size_t(n - 1))->ExtraCasts = std::move(casts);
}

Currency TGuestDetail::Total() const
{
    Currency total;
    // Surplus rows still carry a charge, so the sum stops at FPersons.
    for (int n = 1; n <= FPersons; ++n) total += Row(n).Charge;
    return total;
}

void TGuestDetail::Confirm(TLateInEarlyOutList& guests) const
{
    guests.Clear();
    for (int n = 1; n <= FPersons; ++n) {
        const TGuestRow& row = Row(n);
        // The times stay null here; DateLateGuests fills in the check-in of guests who did not
        // come with the table.
        TLateInEarlyOut* guest = guests.Get(guests.AddItem(QDateTime(), QDateTime(), FMemberNo));
        for (const auto& set : row.Sets) {
            guest->SetChargeRankList.AddItem(set->SetNo, set->ModeNo, set->ZoneNo, set->ChargeRank, set->StartTime,
                                             set->Charge);
        }
        TSetChargeRankList& sets = guest->SetChargeRankList;
        // The row's own cast is booked on the first set and the extra casts on the last. With a
        // single set both land on the same one.
        if (row.CastCode > 0) sets.Get(0)->NominateItemList.AddItem(row.MenuCode, row.CastCode);
        for (const auto& [menu, cast] : row.ExtraCasts)
            if (cast > 0) sets.Get(sets.Count() - 1)->NominateItemList.AddItem(menu, cast);
    }
}

// Expects the list as Confirm built it, since guest r is matched with row r + 1. The total grows
// by the prices of the extended nominations; the charges of the added periods are not added here.
void TGuestDetail::DateLateGuests(TLateInEarlyOutList& guests, Currency& totalCharge) const
{
    const TChargePresetDataModule& charges = FModules.Charges();
    const TMenuItemDataModule& menu = FModules.Menu();
    const QString tableTime = FRoomInfo.CheckInTime.toString(u"hh:mm"_s);
    const int totalNsuu = FBaseNsuu + FPersons;
    for (int r = 0; r < guests.Count() && r < RowCount(); ++r) {
        TLateInEarlyOut& guest = *guests.Get(r);
        TSetChargeRankList& sets = guest.SetChargeRankList;
        if (sets.IsEmpty()) continue;
        const QString& rowTime = Row(r + 1).TimeText;
        QDateTime in, out;
        // Compared as hh:mm text: a row showing the table's check-in minute counts as having come
        // with the table and keeps its null check-in time.
        const bool withTable = rowTime == tableTime;
        if (!withTable) {
            in = DatedTime(rowTime);
            guest.CheckInTime = in;
            out = std::max(in.addSecs(qint64(FStayMinutes) * 60 - 60), TClock::Now());
        } else {
            in = FRoomInfo.CheckInTime;
            out = in.addSecs(qint64(FRoomInfo.ReserveTime) * 60 - 60);
        }
        const bool delegate = r == 0;
        const TGuestRoomCharge charge = charges.CalcRoomCharge(FRptr, 1, totalNsuu, FMemberNo, FRoomInfo.ReStartCount,
                                                               sets, in, out, withTable, delegate);
        // Nothing to add when the guest's sets already cover the periods charged.
        if (sets.Count() >= charge.ChargeCount) continue;
        // The periods beyond the guest's sets as the same walk charges them.
        TSetChargeRankList walked;
        // The second calculation rebuilds a copy, so the guest's own sets keep their content and
        // count. With 1 set of its own and 3 in the copy, those at index 1 and 2 are appended
        // below.
        walked.CopyData(sets);
        charges.CalcRoomCharge(FRptr, 1, totalNsuu, FMemberNo, FRoomInfo.ReStartCount, walked, in, out, true, delegate);
        const TSetChargeRank& first = *sets.Get(0);
        std::vector<std::pair<int, int>> extensions;   // (menu code, cast) booked with every further set
        for (const auto& item : first.NominateItemList) {
            const TMyMenuItem& kind = menu.GetMenuItem(item->MenuCode);
            if (item->CompanionNo <= 0 || !kind.OptionFlag.Has(opExtendObject)) continue;
            // Without an extension item for this rank (0 or less) the nomination is repeated under
            // its own menu code.
            const int extendCode = kind.GetExtendMenuCode(first.ChargeRank);
            extensions.emplace_back(extendCode > 0 ? extendCode : item->MenuCode, item->CompanionNo);
        }
        for (int i = sets.Count(); i < walked.Count(); ++i) {
            const TSetChargeRank& period = *walked.Get(i);
            TSetChargeRank* added = sets.Get(sets.AddItem(period.SetNo, period.ModeNo, period.ZoneNo, period.ChargeRank,
                                                          period.StartTime, period.Charge));
            for (const auto& [code, cast] : extensions) {
                added->NominateItemList.AddItem(code, cast);
                totalCharge += menu.GetMenuItem(code).Price;
            }
        }
    }
}

QString TGuestDetail::LogText(const QString& caption) const
{
    const TMenuItemDataModule& menu = FModules.Menu();
    // Every guest's casts' names, read at once.
    std::set<int> casts;
    for (int n = 1; n <= FPersons; ++n) {
        const TGuestRow& row = Row(n);
        if (row.CastCode <= 0) continue;
        casts.insert(row.CastCode);
        for (const auto& [code, cast] : row.ExtraCasts) casts.insert(cast);
    }
    // One lookup serves the whole text, in place of one per cast in the loop below.
    const std::map<int, QString> names = menu.GetCompanionNames(casts);
    QStringList rows;
    for (int n = 1; n <= FPersons; ++n) {
        const TGuestRow& row = Row(n);
        QString text = FModules.Charges().GetChargeRankName(row.Rank);
        if (row.CastCode > 0) {
            // A row reads as rank, kind and cast, with extra casts after a plus sign and separated
            // by commas.
            text += u' ' + menu.GetMenuItem(row.MenuCode).Name + u' ' + TMenuItemDataModule::NameOf(names, row.CastCode);
            QStringList extra;
            for (const auto& [code, cast] : row.ExtraCasts) extra << TMenuItemDataModule::NameOf(names, cast);
            if (!extra.isEmpty()) text += u'+' + extra.join(u',');
        } else {
            text += u" 指名なし"_s;
        }
        rows << text;
    }
    return caption + u" 料金セット・指名の選択 "_s + rows.join(u';');
}
