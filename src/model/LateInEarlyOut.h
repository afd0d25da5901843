#pragma once
// The guest sets of a table: guests, each with its charge sets, each with its nominations.
// Every list owns its items; Clear frees them.

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

// Owning list with the range-checked Get every list of the guest sets offers.
template <typename T>
class TOwningList {
public:
    TOwningList() = default;
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;
    virtual ~TOwningList() = default;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    virtual void Clear() { FItems.clear(); }
    T* Get(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range(RangeMessage(index).toStdString());
        return FItems[size_t(index)].get();
    }
    void Delete(int index)
    {
        Get(index);
        FItems.erase(FItems.begin() + index);
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    int Append(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    std::vector<std::unique_ptr<T>>& Items() { return FItems; }
    const std::vector<std::unique_ptr<T>>& Items() const { return FItems; }
    virtual QString RangeMessage(int index) const = 0;

private:
    std::vector<std::unique_ptr<T>> FItems;
};

class TNominateItem {
public:
    int MenuCode = 0;
    int CompanionNo = 0;
};

class TNominateItemList : public TOwningList<TNominateItem> {
public:
    int AddItem(int menuCode, int companionNo);
    void CopyData(const TNominateItemList& src);
    // By CompanionNo descending, then MenuCode descending.
    void Sort();
    // Compares this list with newList as multisets of (cast, menu) pairs: addList receives the
    // pairs newList holds more often, delList those this list holds more often.
    void GetDiffernce(const TNominateItemList& newList, TNominateItemList& addList,
                      TNominateItemList& delList) const;
protected:
    QString RangeMessage(int index) const override;
};

class TSetChargeRank {
public:
    int SetNo = 0;
    int ModeNo = 0;
    int ZoneNo = 0;
    int ChargeRank = 0;
    QDateTime StartTime;
    Currency Charge;
    // Minutes the extension that appended this set added to the planned stay (0: the set did
    // not come from an extension); cancelling the extension takes exactly these back.
    int ExtendTime = 0;
    TNominateItemList NominateItemList;
};

class TSetChargeRankList : public TOwningList<TSetChargeRank> {
public:
    int AddItem(int setNo, int modeNo, int zoneNo, int chargeRank, const QDateTime& startTime,
                Currency charge);
    void CopyData(const TSetChargeRankList& src);
    int FindSetNo(int setNo) const;                       // -1 when none
    void MakeDummy(int setCount, int chargeRank);
    void ResetCharge();
protected:
    QString RangeMessage(int index) const override;
};

class TLateInEarlyOut {
public:
    QDateTime CheckInTime;     // null = the table's check-in time
    QDateTime CheckOutTime;    // null = still present
    int MemberNo = 0;
    TSetChargeRankList SetChargeRankList;

    void CopyData(const TLateInEarlyOut& src);
    bool IsNominate() const;
};

class TLateInEarlyOutList : public TOwningList<TLateInEarlyOut> {
public:
    int AddItem(const QDateTime& checkInTime, const QDateTime& checkOutTime, int memberNo);
    void CopyData(const TLateInEarlyOutList& src);
    // Guests present at dt; a null dt counts the guests without a departure.
    int CurrentPerson(const QDateTime& dt) const;
    int MaxSetCount() const;
    // The casts nominated by guests still present, in order, with items shown by cast name
    // on the tile; each with the item's nomination colour from the menu cache.
    void GetNominateCastList(class TNominateCastList& list, const class TMenuItemDataModule& menu) const;
protected:
    QString RangeMessage(int index) const override;
};

// Every nomination of a cast (a companion named) in the guests' sets.
template <typename F>
void ForEachCastNomination(const TLateInEarlyOutList& guests, F f)
{
    for (const auto& guest : guests)
        for (const auto& set : guest->SetChargeRankList)
            for (const auto& item : set->NominateItemList)
                if (item->CompanionNo > 0) f(*item);
}

class TNominateCastListItem {
public:
    int CastCode = 0;
    int MenuCode = 0;
    int Color = 0;
};

// The distinct nominated casts of a table; the first entry of a cast stays.
class TNominateCastList : public TOwningList<TNominateCastListItem> {
public:
    void AddItem(int castCode, int menuCode, int color);
protected:
    QString RangeMessage(int index) const override;
};

class TAutoExtendtOrder {
public:
    int RowCnt = 0;
    int IndexNo = 0;
    int ChargeRank = 0;
    int MenuCode = 0;
    int CompanionCode = 0;
    int CompanionRank = 0;
    QString ItemName;
    QString CompanionName;
    bool DisableFlag = false;
};

// The orders an extension adds automatically, per guest row.
class TAutoExtendtOrderList : public TOwningList<TAutoExtendtOrder> {
public:
    int AddItem(int rowCnt, int indexNo, int chargeRank, int menuCode, int companionCode,
                int companionRank, const QString& itemName, const QString& companionName);
    int Find(int indexNo) const;
    int Find(int rowCnt, int menuCode, int companionCode) const;
    int GetRankByIndex(int indexNo) const;
    int GetNominateCount(int rowCnt) const;
    bool GetDisable(int rowCnt) const;
    void SetDisable(int rowCnt, bool value);
    // companionCode -1: every item of the row.
    void SetMenuItem(int rowCnt, int menuCode, int companionCode, const QString& itemName);
    void UpdateItem(int rowCnt, int chargeRank, int menuCode, int companionCode, const QString& itemName);
protected:
    QString RangeMessage(int index) const override;
};
