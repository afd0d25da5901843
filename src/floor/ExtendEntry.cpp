/*
 * Prices and books an extension of a seated party's stay, and takes the last one back. Open loads
 * the visit, makes a row for each guest still present up to the capacity and collects the
 * nominations to repeat; changes of rank or menu then refresh charges and totals. Rows and orders
 * are tied by a row number counted from 1, so row n is FRows[n - 1]. Apply and CancelLast each
 * work in one transaction, on a fresh copy of the guest sets, after checking that the visit is
 * still the one opened. ApplyExtension adds the advance payment step before Apply.
 */
#include "floor/ExtendEntry.h"

#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/forms/BaseForm.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/OpenBill.h"
#include "model/RoomChargeCalc.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {
constexpr int AuditExtendCancel = 2010;   // "延長取消"
// The length field holds three digits.
constexpr int MaxLengthField = 999;
} // namespace

TExtendEntry::TExtendEntry(TDataModules& modules) : FModules(modules) {}

int TExtendEntry::RowCapacity() const
{
    // A small party still gets FirstRows and a large one stops at MaxRows; Open makes no rows
    // beyond this number.
    return std::clamp(FInfo.Person, FirstRows, MaxRows);
}

void TExtendEntry::Open(int rptr)
{
    FRptr = rptr;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    // Set before the info is read, so FInfo is loaded with this check-out time already in place.
    rooms.SetRoomCheckOutTime(rptr, TClock::Now());
    rooms.GetRoomInfo(rptr, FInfo);
    FGuests.CopyData(rooms.GetLateInEarlyOutList(rptr));
    // The set holds each cast number once, so one call fetches the casts of all guests; numbers of
    // 0 or below are left out. CollectOrders looks ranks and names up in the result.
    std::set<int> casts;
    for (const auto& guest : FGuests)
        for (const auto& set : guest->SetChargeRankList)
            for (const auto& nomination : set->NominateItemList)
                if (nomination->CompanionNo > 0) casts.insert(nomination->CompanionNo);
    FCasts = FModules.Menu().GetCompanions(casts);
    FMenuCodes.clear();
    for (const auto& [name, code] : FModules.Menu().GetNominationMenuList(false)) FMenuCodes.push_back(code);

    FRows.clear();
    FOrders.Clear();
    const int capacity = RowCapacity();
    for (int i = 0; i < FGuests.Count() && RowCount() < capacity; ++i) {
        const TLateInEarlyOut& guest = *FGuests.Get(i);
        // A guest who has left gets no row but still counts in i: with guests 0, 1 and 2 and guest
        // 1 gone, rows 1 and 2 carry IndexNo 0 and 2.
        if (guest.CheckOutTime.isValid()) continue;
        TExtendRow row;
        row.IndexNo = i;
        row.Late = guest.CheckInTime.isValid();
        row.TimeText = row.Late ? u">"_s + guest.CheckInTime.toString(u"hh:mm"_s)
                                : FInfo.CheckInTime.toString(u"hh:mm"_s);
        // The last set holds the guest's present rank; a guest without sets takes the table's.
        row.ChargeRank = guest.SetChargeRankList.IsEmpty()
                             ? FInfo.ChargeRank
                             : guest.SetChargeRankList.Get(guest.SetChargeRankList.Count() - 1)->ChargeRank;
        // Pushed before the orders are collected, so RowCount() is this row's own number.
        FRows.push_back(row);
        const int n = RowCount();
        CollectOrders(n, i, row.ChargeRank, FOrders);
        // The row shows the item of its last order, or 0 when the nomination list does not offer
        // that item.
        int last = 0;
        for (const auto& order : FOrders)
            if (order->RowCnt == n) last = order->MenuCode;
        FRows.back().MenuCode = FRows.back().DefaultMenuCode = MenuListCode(last);
    }
    // The length comes first, because the row charges are priced with FMinutes.
    ProposeLength(false);
    RecalcRows();
}

int TExtendEntry::MenuListCode(int code) const
{
    return std::find(FMenuCodes.begin(), FMenuCodes.end(), code) != FMenuCodes.end() ? code : 0;
}

// Adds to list what row n would order again when extended at the given rank. All the guest's sets
// are walked, so a nomination held in several sets is found several times and entered once.
void TExtendEntry::CollectOrders(int n, int indexNo, int rank, TAutoExtendtOrderList& list) const
{
    const TMenuItemDataModule& menu = FModules.Menu();
    const TLateInEarlyOut& guest = *FGuests.Get(indexNo);
    for (const auto& set : guest.SetChargeRankList)
        for (const auto& nomination : set->NominateItemList) {
            const TMyMenuItem& own = menu.GetMenuItem(nomination->MenuCode);
            if (!own.OptionFlag.Has(opExtendObject)) continue;
            // An item can name another one for extensions at this rank; 0 or below keeps the item
            // itself. Duplicates are tested after this step: if items 12 and 13 both lead to 40,
            // the same cast gets one order of 40.
            const int ext = own.GetExtendMenuCode(rank);
            const TMyMenuItem& item = ext > 0 ? menu.GetMenuItem(ext) : own;
            if (list.Find(n, item.Code, nomination->CompanionNo) >= 0) continue;
            // A cast that was not found enters with rank 0 and an empty name.
            const auto cast = FCasts.find(nomination->CompanionNo);
            const bool known = cast != FCasts.end();
            list.AddItem(n, indexNo, rank, item.Code, nomination->CompanionNo, known ? cast->second.RankNo : 0,
                         item.Name, known ? cast->second.Name : QString());
        }
}

// DisableFlag is not looked at, so a row that is switched off keeps showing its casts.
QString TExtendEntry::RowCastText(int n) const
{
    QStringList names;
    for (const auto& order : FOrders)
        if (order->RowCnt == n) names << order->CompanionName;
    return names.join(u',');
}

// Gives the longest extension time among the guests holding the most sets: with 3, 3 and 1 sets
// the third guest has no say. With useRowRanks the rank chosen in the row replaces that of the
// last set, and guests without a row drop out.
int TExtendEntry::MaxExtendTime(bool useRowRanks) const
{
    const int most = FGuests.MaxSetCount();
    const TChargePresetDataModule& charges = FModules.Charges();
    int longest = 0;
    for (int i = 0; i < FGuests.Count(); ++i) {
        const TSetChargeRankList& sets = FGuests.Get(i)->SetChargeRankList;
        // The empty test matters when nobody has a set: the counts then all equal most, and there
        // would be no last set to read.
        if (sets.IsEmpty() || sets.Count() != most) continue;
        const TSetChargeRank& last = *sets.Get(sets.Count() - 1);
        int rank = last.ChargeRank;
        if (useRowRanks) {
            const auto row = std::find_if(FRows.begin(), FRows.end(), [i](const TExtendRow& r) { return r.IndexNo == i; });
            if (row == FRows.end()) continue;
            rank = row->ChargeRank;
        }
        try {
            longest = std::max(longest, charges.GetChargeExtendTime(last.ModeNo, last.ZoneNo, rank));
        } catch (const EChargeCalcError&) {
            // A set outside the presets proposes nothing.
        }
    }
    return longest;
}

// Falls back to DefaultRemainTime when no guest yields a time. The proposal overwrites FMinutes,
// including a length entered before.
void TExtendEntry::ProposeLength(bool useRowRanks)
{
    const int proposed = MaxExtendTime(useRowRanks);
    FMinutes = proposed > 0 ? proposed : SystemPreset.DefaultRemainTime;
    SetExtendMinutes(FMinutes);
}

void TExtendEntry::SetExtendMinutes(int minutes)
{
    // The planned stay stays below a day and the length within the field's three digits.
    const int limit = std::clamp(MaxStayMinutes - FInfo.ReserveTime, 0, MaxLengthField);
    // With 40 minutes left below MaxStayMinutes, a request for 60 keeps 40 and is logged; a stay
    // already at or beyond the maximum leaves 0. Row charges and totals follow only with the next
    // RecalcRows.
    const int kept = std::clamp(minutes, 0, limit);
    if (kept != minutes)
        OperationLog().WriteLogFile(u"延長時間 テーブル番号:%1 %2分を%3分に制限 (予定時間 %4分)"_s
                                        .arg(FInfo.RoomNumber).arg(minutes).arg(kept).arg(FInfo.ReserveTime));
    FMinutes = kept;
}

// Prices the guest's stay twice, with one more set and the later end and then as it stands, and
// returns the difference: 12,000 less 8,000 gives 4,000. A row number out of range gives zero.
Currency TExtendEntry::RowExtendCharge(int n) const
{
    if (n < 1 || n > RowCount()) return {};
    const TExtendRow& row = Row(n);
    const TLateInEarlyOut& guest = *FGuests.Get(row.IndexNo);
    const QDateTime inTime = guest.CheckInTime.isValid() ? guest.CheckInTime : FInfo.CheckInTime;
    // The end counts from the party's check-in even for a late guest. Check-in 19:00, ReserveTime
    // 60 and FMinutes 30 give 20:00 and 20:30, while a guest who came at 19:20 is priced from
    // 19:20.
    const QDateTime plannedEnd = FInfo.CheckInTime.addSecs(qint64(FInfo.ReserveTime) * 60);
    const TChargePresetDataModule& charges = FModules.Charges();
    TSetChargeRankList extended;
    // The extra set goes into a copy, so FGuests keeps the sets as loaded.
    extended.CopyData(guest.SetChargeRankList);
    extended.AddItem(extended.Count() + 1, 1, 1, row.ChargeRank, QDateTime(), Currency());
    const Currency a = charges
                           .CalcRoomCharge(FRptr, 1, FGuests.Count(), FInfo.MemberNumber, FInfo.ReStartCount, extended,
                                           inTime, plannedEnd.addSecs(qint64(FMinutes) * 60), false, n == 1)
                           .Charge;
    TSetChargeRankList current;
    current.CopyData(guest.SetChargeRankList);
    const Currency b = charges
                           .CalcRoomCharge(FRptr, 1, FGuests.Count(), FInfo.MemberNumber, FInfo.ReStartCount, current,
                                           inTime, plannedEnd, false, n == 1)
                           .Charge;
    return a - b;
}

void TExtendEntry::UpdateRowOrders(int n)
{
    // The row's orders are collected again at the new rank; the row stays switched off when it was.
    const bool off = FOrders.GetDisable(n);
    // Walks backwards because a deletion moves the later orders down; forwards, the order after
    // each deleted one would be skipped.
    for (int i = FOrders.Count() - 1; i >= 0; --i)
        if (FOrders.Get(i)->RowCnt == n) FOrders.Delete(i);
    TExtendRow& row = FRows.at(size_t(n - 1));
    CollectOrders(n, row.IndexNo, row.ChargeRank, FOrders);
    // The switched-off state lived on the orders just deleted, which is why it was read first and
    // is put back here.
    FOrders.SetDisable(n, off);
    int last = 0;
    for (const auto& order : FOrders)
        if (order->RowCnt == n) last = order->MenuCode;
    row.MenuCode = off ? 0 : MenuListCode(last);
}

void TExtendEntry::RecalcRows()
{
    // Row charges come first, since CalcTotals adds them up.
    for (int n = 1; n <= RowCount(); ++n) FRows[size_t(n - 1)].Charge = RowExtendCharge(n);
    CalcTotals();
}

void TExtendEntry::SetRowRank(int n, int rank)
{
    FRows.at(size_t(n - 1)).ChargeRank = rank;
    // A new rank can change the longest extension time, so the length is proposed again before any
    // charge is priced with it.
    ProposeLength(true);
    UpdateRowOrders(n);
    RecalcRows();
}

void TExtendEntry::SetAllRanks(int rank)
{
    // All ranks are in place before the length is proposed, because MaxExtendTime compares the
    // rows. Calling SetRowRank in a loop would also price every row once per row.
    for (int n = 1; n <= RowCount(); ++n) {
        FRows[size_t(n - 1)].ChargeRank = rank;
        UpdateRowOrders(n);
    }
    ProposeLength(true);
    RecalcRows();
}

// Code 0 switches the row's orders off, any other code switches them on with that item. The row's
// own charge does not depend on the item, so only the totals are worked out again.
void TExtendEntry::SelectRowMenu(int n, int menuCode)
{
    TExtendRow& row = FRows.at(size_t(n - 1));
    row.MenuCode = menuCode;
    FOrders.SetDisable(n, menuCode == 0);
    FOrders.SetMenuItem(n, menuCode, -1, menuCode == 0 ? QString() : FModules.Menu().GetMenuItem(menuCode).Name);
    CalcTotals();
}

// Describes the extension to CalcCharge as one entry per row, without item or cast. Rows ranked 2
// and 3 give 2 and 3 for a rank of -1, but 5 and 5 for a rank of 5.
void TExtendEntry::RankList(TAutoExtendtOrderList& list, int rank) const
{
    list.Clear();
    for (int n = 1; n <= RowCount(); ++n)
        list.AddItem(n, Row(n).IndexNo, rank > 0 ? rank : Row(n).ChargeRank, 0, 0, 0, QString(), QString());
}

void TExtendEntry::CalcTotals()
{
    FTotalExtend = Currency();
    // This total is the sum of the row charges; FCurrent and FExtended come from a separate
    // calculation for the whole table.
    for (const TExtendRow& row : FRows) FTotalExtend += row.Charge;
    TAutoExtendtOrderList ranks;
    RankList(ranks, -1);
    TCalcChargeOptions options;
    options.ExtendTime = FMinutes;
    // options keeps the address of ranks, so the list has to live until CalcCharge returns.
    options.ExtendRankList = &ranks;
    QString trace;
    const TCalcChargeResult result = FModules.Uriage().CalcCharge(FRptr, options, trace);
    FCurrent = result.Total;
    FExtended = result.ExtendCharge;
}

// Prices a trial length and rank and leaves FMinutes, the rows and the totals as they are. The
// limit of SetExtendMinutes is not applied to minutes here.
Currency TExtendEntry::EstimateCharge(int minutes, int rank) const
{
    TAutoExtendtOrderList ranks;
    RankList(ranks, rank);
    TCalcChargeOptions options;
    options.ExtendTime = minutes;
    options.ExtendRankList = &ranks;
    QString trace;
    return FModules.Uriage().CalcCharge(FRptr, options, trace).ExtendCharge;
}

// AdvanceBase and Apply both filter through this, so the advance is reckoned on the very orders
// that are booked.
void TExtendEntry::BookedOrders(TAutoExtendtOrderList& list) const
{
    // An order without an item ("指定しない" in the individual selection) books nothing.
    list.Clear();
    for (const auto& o : FOrders)
        if (!o->DisableFlag && o->MenuCode > 0)
            list.AddItem(o->RowCnt, o->IndexNo, o->ChargeRank, o->MenuCode, o->CompanionCode, o->CompanionRank,
                         o->ItemName, o->CompanionName);
}

Currency TExtendEntry::AdvanceBase() const
{
    TAutoExtendtOrderList booked;
    BookedOrders(booked);
    // Row charges of 3,000 and 3,000 with one booked item priced 1,000 give 7,000.
    Currency sum = FTotalExtend;
    for (const auto& o : booked) sum += FModules.Menu().GetMenuItem(o->MenuCode).Price;
    return sum;
}

void TExtendEntry::ExpectSameVisit() const
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    rooms.ExpectUnsettled(FRptr);
    TRoomInfo now;
    rooms.GetRoomInfo(FRptr, now);
    // The check-in time tells one visit from the next: a table cleared and seated again since Open
    // is also rcStaying, and would otherwise get the extension meant for the earlier party.
    if (now.Condition != rcStaying || now.CheckInTime != FInfo.CheckInTime)
        throw ERoomStateChanged(FRptr, FInfo.RoomNumber);
}

void TExtendEntry::Apply(bool force, const TExtendAdvance* advance)
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TUriageDataModule& uriage = FModules.Uriage();
    TTransactionScope unit(FModules.Database());
    ExpectSameVisit();
    TLateInEarlyOutList sets;
    // Copied again instead of using FGuests, so that sets saved since Open are not overwritten
    // with older ones.
    sets.CopyData(rooms.GetLateInEarlyOutList(FRptr));
    TAutoExtendtOrderList booked;
    BookedOrders(booked);
    for (int n = 1; n <= RowCount(); ++n) {
        const TExtendRow& row = Row(n);
        if (row.IndexNo >= sets.Count()) continue;
        TSetChargeRankList& list = sets.Get(row.IndexNo)->SetChargeRankList;
        // AddItem returns the new set's position, which Get turns into the set to be completed
        // below.
        TSetChargeRank& set = *list.Get(list.AddItem(list.Count() + 1, 1, 1, row.ChargeRank, QDateTime(), Currency()));
        // CancelLast reads this length back to know how far to shorten the stay.
        set.ExtendTime = FMinutes;
        for (const auto& o : booked)
            if (o->RowCnt == n) set.NominateItemList.AddItem(o->MenuCode, o->CompanionCode);
    }
    rooms.SaveLateInEarlyOut(FRptr, sets);
    rooms.ExtendStayTime(FRptr, FMinutes);
    uriage.AppendAutoExtendtOrder(FRptr, booked, nullptr);
    // A null advance or a zero amount books neither the payment nor its card fee.
    if (advance && advance->Amount != Currency()) {
        uriage.AddSeisanToMeisai(FRptr, advance->SeisanClass, 1, advance->Amount, false);
        if (advance->CardFee > Currency()) uriage.AddUriageToMeisai(FRptr, ucCardFee, 1, advance->CardFee, false);
    }
    // Runs after the commit, so the check works on the stored stay time; a forced extension leaves
    // it out.
    if (!force) unit.AfterCommit([r = &rooms] { r->OutCallCheck(); });
    unit.Commit();
}

void TExtendEntry::CancelLast()
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TUriageDataModule& uriage = FModules.Uriage();
    TTransactionScope unit(FModules.Database());
    ExpectSameVisit();
    TLateInEarlyOutList sets;
    sets.CopyData(rooms.GetLateInEarlyOutList(FRptr));
    int added = 0;
    for (const TExtendRow& row : FRows) {
        if (row.IndexNo >= sets.Count()) continue;
        TSetChargeRankList& list = sets.Get(row.IndexNo)->SetChargeRankList;
        // The first set belongs to the check-in itself and is not taken back.
        if (list.Count() <= 1) continue;
        const TSetChargeRank& last = *list.Get(list.Count() - 1);
        // The table has one stay time, so the longest length among the removed sets counts: 30 and
        // 60 shorten it by 60.
        added = std::max(added, last.ExtendTime);
        // A quantity of -1 offsets the order line for each nomination of the removed set.
        for (const auto& nomination : last.NominateItemList)
            uriage.AddMeisaiOrder(FRptr, nomination->MenuCode, -1, nomination->CompanionNo, QString());
        list.Delete(list.Count() - 1);
    }
    // The lists have become shorter, so the stored sets are cleared before saving; Apply only
    // lengthens them and saves without this step.
    rooms.ClearLateInEarlyOut(FRptr);
    rooms.SaveLateInEarlyOut(FRptr, sets);
    FModules.Reigai().SaveReigaiInfo(TClock::Now(), AuditExtendCancel, u"テーブル番号:%1"_s.arg(FInfo.RoomNumber));
    // Sets that no extension of this system appended carry no length: the length shown then.
    int minutes = added > 0 ? added : FMinutes;
    int h = 0, m = 0;
    const int planned = rooms.GetRoomReserveTime(FRptr, h, m);
    // At least one minute of a planned stay is left: with 60 planned and 60 to remove, 59 are
    // removed. A planned time of 0 stays as it is.
    if (planned - minutes < 1) {
        const int kept = std::max(planned - 1, 0);
        OperationLog().WriteLogFile(u"延長取消 テーブル番号:%1 短縮%2分を%3分に制限 (予定時間 %4分)"_s
                                        .arg(FInfo.RoomNumber).arg(minutes).arg(kept).arg(planned));
        minutes = kept;
    }
    rooms.ExtendStayTime(FRptr, -minutes);
    unit.AfterCommit([r = &rooms] { r->OutCallCheck(); });
    unit.Commit();
}

bool ApplyExtension(QWidget* owner, TExtendEntry& entry, bool force, const TMainScreenServices& screens)
{
    TExtendAdvance advance;
    bool withAdvance = false;
    // The advance is asked for only when the option is on and the screen is supplied. It is asked
    // before Apply opens its transaction, so none stays open while the user decides.
    if (SystemOption(spMaeukekin) && screens.CheckInAdvance) {
        Currency amount = entry.AdvanceBase();
        // Any result other than mrOk drops the advance only; the extension still goes ahead. The
        // amount is read back after the call, together with the fee and class.
        withAdvance = screens.CheckInAdvance(owner, entry.Rptr(), entry.RoomInfo().ServiceRatePattern, amount,
                                             advance.CardFee, advance.SeisanClass)
                      == mrOk;
        advance.Amount = amount;
    }
    return RunScreenAction(u"延長処理"_s, [&] { entry.Apply(force, withAdvance ? &advance : nullptr); });
}

// Extends without a selection screen, using the length, ranks and orders that Open proposes. When
// Open fails nothing is booked and the result is false.
bool ForceExtension(TDataModules& modules, const TMainScreenServices& screens, int rptr)
{
    TExtendEntry entry(modules);
    if (!RunScreenAction(u"延長処理"_s, [&] { entry.Open(rptr); })) return false;
    return ApplyExtension(nullptr, entry, true, screens);
}
