/*
 * Gathers figures per cast and per day, then derives averages, price per nomination and ranking
 * from them. Callers append records with AddItem and fill in the raw counts and sales through Get;
 * only then do DoSort and CalcTotal have something to work on. CalcTotal takes its figures from
 * each day's nested rank list, and MaxShukkinCount reads what CalcTotal stored.
 */
#include "model/JoshiRank.h"

#include "app/SystemPresetDataModule.h"
#include "model/GeppouDataModule.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

template <typename Items>
auto& At(Items& items, int index, const char* listName)
{
    // The size is cast to int so that a negative index is compared as signed and refused.
    if (index < 0 || index >= int(items.size()))
        throw std::out_of_range((u"Indexが範囲を超えています\r"_s + QString::fromUtf8(listName)).toStdString());
    return items[size_t(index)];
}

} // namespace

int TJoshiRankList::AddItem(int CompanionCode, const QString& CompanionName)
{
    // A code already listed returns its existing index, and the name first given stays.
    const int found = FindCompanion(CompanionCode);
    if (found >= 0)
        return found;
    TJoshiRank item;
    item.CompanionCode = CompanionCode;
    item.CompanionName = CompanionName;
    FItems.push_back(item);
    return Count() - 1;
}

int TJoshiRankList::FindCompanion(int Code) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].CompanionCode == Code)
            return i;
    return -1;
}

TJoshiRank& TJoshiRankList::Get(int Index) { return At(FItems, Index, "TJoshiRankList"); }

const TJoshiRank& TJoshiRankList::Get(int Index) const { return At(FItems, Index, "TJoshiRankList"); }

void TJoshiRankList::DoSort(bool OneDayFlag, const TSystemPresetDataModule& levels, bool withoutB)
{
    for (TJoshiRank& r : FItems) {
        r.Rank = levels.CheckResultLevel(nkANominate, r.ShukkinSuu, r.ANominateCount, OneDayFlag);
        // With 6 A and 4 B nominations the sales are divided by 10, or by 6 when withoutB is set.
        // A divisor of 0 leaves UriTanka as it was.
        const int divisor = withoutB ? r.ANominateCount : r.ANominateCount + r.BNominateCount;
        if (divisor > 0)
            r.UriTanka = r.Uriage.MulDiv(1, divisor);
        // Guards the divisions below. It comes after the level and the price per nomination, which
        // are set for records without attendance too.
        if (r.ShukkinSuu <= 0)
            continue;
        r.ANominateAverage = double(r.ANominateCount) / r.ShukkinSuu;
        // 5 B nominations over 20 days give 25.
        r.BNominateRate = double(r.BNominateCount) / r.ShukkinSuu * 100;
        r.SetAverage = r.SetCount.ToDouble() / r.ShukkinSuu;
        r.UriageAverage = r.Uriage.MulDiv(1, r.ShukkinSuu);
        r.AccompanyAverage = double(r.AccompanyCount) / r.ShukkinSuu;
    }
    // Needs the Rank and ANominateAverage set in the loop above. Indexes obtained from AddItem or
    // FindCompanion before the sort may point to other casts afterwards.
    std::stable_sort(FItems.begin(), FItems.end(), CompareJoshiRank);
}

// The rank list's order: the lower level first, then the higher A-nomination average; casts
// equal in both keep their order of reading (the sort is stable).
bool CompareJoshiRank(const TJoshiRank& a, const TJoshiRank& b)
{
    if (a.Rank != b.Rank)
        return a.Rank < b.Rank;
    return a.ANominateAverage > b.ANominateAverage;
}

int TJoshiShukkinList::AddItem(const QDate& DataDate)
{
    TJoshiShukkin day;
    day.DataDate = DataDate;
    FItems.push_back(std::move(day));
    return Count() - 1;
}

TJoshiShukkin& TJoshiShukkinList::Get(int Index) { return At(FItems, Index, "TJoshiShukkinList"); }

void TJoshiShukkinList::CalcTotal(TGeppouDataModule& geppou)
{
    for (TJoshiShukkin& day : FItems) {
        day.ShukkinGoukei = day.Rankinkg.Count();
        // Starting from zero lets the totals be calculated again without doubling.
        day.JoshiUriage = Currency();
        for (int i = 0; i < day.Rankinkg.Count(); ++i)
            day.JoshiUriage += day.Rankinkg.Get(i).Uriage;
        day.TotalUriage = geppou.CalcTotalCheck(day.DataDate);
        day.TenpoUriage = day.TotalUriage - day.JoshiUriage;
    }
}

int TJoshiShukkinList::MaxShukkinCount() const
{
    int most = 0;
    // Relies on ShukkinGoukei, so CalcTotal has to run first; until then the counts are at their
    // default of 0.
    for (const TJoshiShukkin& day : FItems)
        most = std::max(most, day.ShukkinGoukei);
    return most;
}
