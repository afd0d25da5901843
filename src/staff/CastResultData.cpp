/*
 * Holds the figures of the cast results and the lists that carry them. AddItem of the result list
 * makes a zeroed line for a cast, FindCode turns her code into an index and Get gives the line to
 * be filled. ClassCount picks the counter a menu item belongs to, and AddTo sums a finished line
 * into a totals line.
 */
#include "staff/CastResultData.h"

#include <stdexcept>

namespace CastResult {

void TCompanionDataList::AddItem(int Code, const QString& Name, const QString& TrueName, Currency PaymentPerHour)
{
    FItems.push_back({Code, Name, TrueName, PaymentPerHour});
}

int TCompanionDataList::FindCode(int Code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Code == Code) return int(i);
    return -1;
}

// A negative count gives no sundry elements instead of a huge size from the conversion.
TResultData::TResultData(int ShojiCount) : Shoji(size_t(std::max(ShojiCount, 0))) {}

// Resets code, names and times as well as the figures; only the number of sundry elements
// survives.
void TResultData::Clear() { *this = TResultData(int(Shoji.size())); }

// Returns a pointer so that the caller can raise the counter in place; it must test for nullptr
// first.
int* TResultData::ClassCount(int summaryClass)
{
    switch (summaryClass) {
    case scNominate: return &NominateCount;
    case scExtendNominate: return &ExtendNominateCount;
    case scInnerNominate: return &InnerNominateCount;
    case scExtendInnerNominate: return &ExtendInnerNominateCount;
    case scOther: return &OtherCount;
    case scAcompany: return &AcompanyCount;
    default: return nullptr;
    }
}

// Code, names, clock times and the salary days are left out, since they have no meaning as a sum.
void TResultData::AddTo(TResultData& total) const
{
    total.AdjustTime += AdjustTime;
    total.WorkTime += WorkTime;
    total.Sales += Sales;
    total.SetSales += SetSales;
    total.NominateCount += NominateCount;
    total.ExtendNominateCount += ExtendNominateCount;
    total.InnerNominateCount += InnerNominateCount;
    total.ExtendInnerNominateCount += ExtendInnerNominateCount;
    total.OtherCount += OtherCount;
    total.AcompanyCount += AcompanyCount;
    total.DrinkCount += DrinkCount;
    total.BottleCount += BottleCount;
    total.FoodCount += FoodCount;
    total.BackPoint += BackPoint;
    total.BackCharge += BackCharge;
    total.Other1 += Other1;
    total.Other2 += Other2;
    total.Hibarai += Hibarai;
    // Stops at the shorter list: with 3 elements here and 2 in total, the third is not added.
    for (size_t i = 0; i < Shoji.size() && i < total.Shoji.size(); ++i) total.Shoji[i] += Shoji[i];
}

int TResultDataList::AddItem(int ShojiCount, const TCompanionData& CompanionData)
{
    // Each line is allocated on its own, so a reference from Get stays valid when later lines make
    // the vector grow.
    auto line = std::make_unique<TResultData>(ShojiCount);
    line->Code = CompanionData.Code;
    line->Name = CompanionData.Name;
    line->TrueName = CompanionData.TrueName;
    FItems.push_back(std::move(line));
    return Count() - 1;
}

int TResultDataList::FindCode(int Code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Code == Code) return int(i);
    return -1;
}

TResultData& TResultDataList::Get(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Indexが範囲を超えています\r女子キャスト成績月報:TResultData");
    return *FItems[size_t(Index)];
}

// The cast is harmless because the other Get changes nothing; it keeps the range check in one
// place.
const TResultData& TResultDataList::Get(int Index) const { return const_cast<TResultDataList*>(this)->Get(Index); }

} // namespace CastResult
