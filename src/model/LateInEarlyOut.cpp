/*
 * Holds the guest sets of a table as nested lists: guests own charge sets, and sets own
 * nominations. CopyData makes deep copies by clearing the target and rebuilding each level through
 * AddItem, so the two trees share no records. Other methods answer questions about the tree, such
 * as who is present, what changed between two nomination lists and which casts to display. The
 * automatic extension orders are a separate flat list whose entries are grouped by RowCnt.
 */
#include "model/LateInEarlyOut.h"

#include "model/MenuItemDataModule.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

QString IndexMessage(const QString& owner)
{
    return QStringLiteral("Indexが範囲を超えています\r") + owner;
}

} // namespace

// ---- TNominateItemList

int TNominateItemList::AddItem(int menuCode, int companionNo)
{
    auto item = std::make_unique<TNominateItem>();
    item->MenuCode = menuCode;
    item->CompanionNo = companionNo;
    return Append(std::move(item));
}

void TNominateItemList::CopyData(const TNominateItemList& src)
{
    // Copying a list onto itself would otherwise clear the source before it is read.
    if (&src == this)
        return;
    Clear();
    for (const auto& item : src)
        AddItem(item->MenuCode, item->CompanionNo);
}

// Orders by cast, then by menu code, both descending. The (cast, menu) pairs (5,1), (7,2), (7,9)
// become (7,9), (7,2), (5,1).
void TNominateItemList::Sort()
{
    std::stable_sort(Items().begin(), Items().end(), [](const auto& a, const auto& b) {
        if (a->CompanionNo != b->CompanionNo)
            return a->CompanionNo > b->CompanionNo;
        return a->MenuCode > b->MenuCode;
    });
}

// Compares the lists as multisets, so order does not matter but repeated nominations do. This list
// is the old state: addList receives what newList has in excess, delList what it lacks.
void TNominateItemList::GetDiffernce(const TNominateItemList& newList, TNominateItemList& addList,
                                     TNominateItemList& delList) const
{
    // The results are emptied before the inputs are read, so neither may be the same object as
    // newList or this list.
    addList.Clear();
    delList.Clear();
    // Count each (cast, menu) pair: + for the new list, - for this one. Descending keys give
    // the results in the order of Sort.
    std::map<std::pair<int, int>, int, std::greater<>> balance;
    for (const auto& item : newList)
        ++balance[{item->CompanionNo, item->MenuCode}];
    for (const auto& item : *this)
        --balance[{item->CompanionNo, item->MenuCode}];
    // If this list holds (7,2) twice and newList holds (7,2) and (5,1) once each, the balances are
    // -1 and +1: one (7,2) goes to delList and one (5,1) to addList. Equal counts give 0, and
    // neither loop runs.
    for (const auto& [key, count] : balance) {
        // The key is (cast, menu) while AddItem takes the menu code first, hence second before
        // first.
        for (int i = 0; i < count; ++i)
            addList.AddItem(key.second, key.first);
        for (int i = 0; i < -count; ++i)
            delList.AddItem(key.second, key.first);
    }
}

QString TNominateItemList::RangeMessage(int) const
{
    return IndexMessage(QStringLiteral("TNominateItemList"));
}

// ---- TSetChargeRankList

int TSetChargeRankList::AddItem(int setNo, int modeNo, int zoneNo, int chargeRank,
                                const QDateTime& startTime, Currency charge)
{
    auto set = std::make_unique<TSetChargeRank>();
    set->SetNo = setNo;
    set->ModeNo = modeNo;
    set->ZoneNo = zoneNo;
    set->ChargeRank = chargeRank;
    set->StartTime = startTime;
    set->Charge = charge;
    return Append(std::move(set));
}

void TSetChargeRankList::CopyData(const TSetChargeRankList& src)
{
    if (&src == this)
        return;
    Clear();
    for (const auto& set : src) {
        const int ix = AddItem(set->SetNo, set->ModeNo, set->ZoneNo, set->ChargeRank, set->StartTime,
                               set->Charge);
        // AddItem has no parameter for the extension time or the nominations, so they are copied
        // separately. A field added to the set must be copied here as well, or copies lose it.
        Get(ix)->ExtendTime = set->ExtendTime;
        Get(ix)->NominateItemList.CopyData(set->NominateItemList);
    }
}

// Searches by the set's own number, which need not match its position; the first match wins and -1
// means none.
int TSetChargeRankList::FindSetNo(int setNo) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->SetNo == setNo)
            return i;
    return -1;
}

// Replaces the contents with placeholder sets numbered from 1, which carry only the charge rank:
// mode, zone and charge are 0 and the start time is null. A setCount of 0 leaves the list empty.
void TSetChargeRankList::MakeDummy(int setCount, int chargeRank)
{
    Clear();
    for (int i = 1; i <= setCount; ++i)
        AddItem(i, 0, 0, chargeRank, QDateTime(), Currency());
}

void TSetChargeRankList::ResetCharge()
{
    for (const auto& set : *this)
        set->Charge = Currency();
}

QString TSetChargeRankList::RangeMessage(int index) const
{
    return IndexMessage(QStringLiteral("TSetChargeRankList:")) + QString::number(index);
}

// ---- TLateInEarlyOut

void TLateInEarlyOut::CopyData(const TLateInEarlyOut& src)
{
    CheckInTime = src.CheckInTime;
    CheckOutTime = src.CheckOutTime;
    MemberNo = src.MemberNo;
    SetChargeRankList.CopyData(src.SetChargeRankList);
}

bool TLateInEarlyOut::IsNominate() const
{
    // One set with a nomination is enough; a guest without sets gives false.
    return std::any_of(SetChargeRankList.begin(), SetChargeRankList.end(),
                       [](const auto& set) { return !set->NominateItemList.IsEmpty(); });
}

// ---- TLateInEarlyOutList

int TLateInEarlyOutList::AddItem(const QDateTime& checkInTime, const QDateTime& checkOutTime, int memberNo)
{
    auto guest = std::make_unique<TLateInEarlyOut>();
    guest->CheckInTime = checkInTime;
    guest->CheckOutTime = checkOutTime;
    guest->MemberNo = memberNo;
    return Append(std::move(guest));
}

void TLateInEarlyOutList::CopyData(const TLateInEarlyOutList& src)
{
    if (&src == this)
        return;
    Clear();
    // Appends a blank guest and lets the guest's own CopyData fill it, so the guest's fields are
    // listed in one place.
    for (const auto& guest : src)
        Get(AddItem(QDateTime(), QDateTime(), 0))->CopyData(*guest);
}

// Counts the guests present at dt by testing arrival and departure separately for each one. With
// an invalid dt it counts those who have no check-out time, whatever their check-in.
int TLateInEarlyOutList::CurrentPerson(const QDateTime& dt) const
{
    int count = 0;
    for (const auto& guest : *this) {
        if (!dt.isValid()) {
            if (!guest->CheckOutTime.isValid())
                ++count;
            continue;
        }
        // The arrival counts from the start of its minute.
        bool arrived = true;
        if (guest->CheckInTime.isValid()) {
            const QTime t = guest->CheckInTime.time();
            // Only the seconds are set to zero. A check-in at 20:15:40.000 counts from
            // 20:15:00.000, so the guest is included for a dt of 20:15:10.
            const QDateTime from(guest->CheckInTime.date(), QTime(t.hour(), t.minute(), 0, t.msec()));
            arrived = from <= dt;
        }
        // The check-out moment itself still counts as present, and a guest without a check-out
        // time has not left.
        const bool notLeft = !guest->CheckOutTime.isValid() || dt <= guest->CheckOutTime;
        if (arrived && notLeft)
            ++count;
    }
    return count;
}

int TLateInEarlyOutList::MaxSetCount() const
{
    // Starting from 0 makes an empty guest list give 0.
    int result = 0;
    for (const auto& guest : *this)
        result = std::max(result, guest->SetChargeRankList.Count());
    return result;
}

QString TLateInEarlyOutList::RangeMessage(int) const
{
    return IndexMessage(QStringLiteral("TLateInEarlyOutList"));
}

// ---- TNominateCastList

void TNominateCastList::AddItem(int castCode, int menuCode, int color)
{
    // Each cast is listed once. The first entry wins, so the menu code and colour of later
    // nominations of the same cast are dropped.
    for (const auto& item : *this)
        if (item->CastCode == castCode)
            return;
    auto item = std::make_unique<TNominateCastListItem>();
    item->CastCode = castCode;
    item->MenuCode = menuCode;
    item->Color = color;
    Append(std::move(item));
}

QString TNominateCastList::RangeMessage(int) const
{
    return IndexMessage(QStringLiteral("TNominateList[RoomInfoDataUnit]"));
}

// ---- TAutoExtendtOrderList

int TAutoExtendtOrderList::AddItem(int rowCnt, int indexNo, int chargeRank, int menuCode, int companionCode,
                                   int companionRank, const QString& itemName, const QString& companionName)
{
    auto item = std::make_unique<TAutoExtendtOrder>();
    item->RowCnt = rowCnt;
    item->IndexNo = indexNo;
    item->ChargeRank = chargeRank;
    item->MenuCode = menuCode;
    item->CompanionCode = companionCode;
    item->CompanionRank = companionRank;
    item->ItemName = itemName;
    item->CompanionName = companionName;
    return Append(std::move(item));
}

int TAutoExtendtOrderList::Find(int indexNo) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->IndexNo == indexNo)
            return i;
    return -1;
}

// All three values must match; the first such entry is returned, or -1 when there is none.
int TAutoExtendtOrderList::Find(int rowCnt, int menuCode, int companionCode) const
{
    for (int i = 0; i < Count(); ++i) {
        const TAutoExtendtOrder* item = Get(i);
        if (item->RowCnt == rowCnt && item->MenuCode == menuCode && item->CompanionCode == companionCode)
            return i;
    }
    return -1;
}

int TAutoExtendtOrderList::GetRankByIndex(int indexNo) const
{
    const int ix = Find(indexNo);
    // An unknown index gives 0 instead of an error, so the result alone does not tell it from an
    // entry whose rank is 0.
    return ix < 0 ? 0 : Get(ix)->ChargeRank;
}

int TAutoExtendtOrderList::GetNominateCount(int rowCnt) const
{
    return int(std::count_if(begin(), end(), [rowCnt](const auto& item) { return item->RowCnt == rowCnt; }));
}

bool TAutoExtendtOrderList::GetDisable(int rowCnt) const
{
    // A single disabled entry makes the whole row count as disabled; a row without entries is not
    // disabled.
    return std::any_of(begin(), end(),
                       [rowCnt](const auto& item) { return item->RowCnt == rowCnt && item->DisableFlag; });
}

void TAutoExtendtOrderList::SetDisable(int rowCnt, bool value)
{
    // Sets the flag on every entry of the row, so GetDisable then returns value for it, provided
    // the row has entries.
    for (const auto& item : *this)
        if (item->RowCnt == rowCnt)
            item->DisableFlag = value;
}

void TAutoExtendtOrderList::SetMenuItem(int rowCnt, int menuCode, int companionCode, const QString& itemName)
{
    for (const auto& item : *this) {
        // A companionCode of -1 stands for every cast of the row; otherwise only that cast's
        // entries change. The charge rank is left alone.
        if (item->RowCnt == rowCnt && (companionCode == -1 || item->CompanionCode == companionCode)) {
            item->MenuCode = menuCode;
            item->ItemName = itemName;
        }
    }
}

void TAutoExtendtOrderList::UpdateItem(int rowCnt, int chargeRank, int menuCode, int companionCode,
                                       const QString& itemName)
{
    for (const auto& item : *this) {
        // Here -1 is compared like any other code, unlike in SetMenuItem.
        if (item->RowCnt == rowCnt && item->CompanionCode == companionCode) {
            item->ChargeRank = chargeRank;
            item->MenuCode = menuCode;
            item->ItemName = itemName;
            // Stops after the first match, so a second entry of the same cast in the row keeps its
            // values. Without a match nothing changes and the caller is not told.
            return;
        }
    }
}

QString TAutoExtendtOrderList::RangeMessage(int) const
{
    return IndexMessage(QStringLiteral("TAutoExtendtOrderList"));
}

// Rebuilds list from the nominations of guests who have no check-out time. Guests, sets and
// nominations are read in list order, and because AddItem ignores repeats, a cast nominated by two
// guests keeps the menu code and colour of the earlier one.
void TLateInEarlyOutList::GetNominateCastList(TNominateCastList& list, const TMenuItemDataModule& menu) const
{
    list.Clear();
    for (const auto& guest : *this) {
        if (guest->CheckOutTime.isValid())
            continue;
        for (const auto& set : guest->SetChargeRankList)
            for (const auto& nomination : set->NominateItemList)
                if (menu.GetMenuItem(nomination->MenuCode).OptionFlag.Has(opCompanionNameDisplay))
                    list.AddItem(nomination->CompanionNo, nomination->MenuCode,
                                 menu.GetNominateColor(nomination->MenuCode));
    }
}
