/*
 * Builds the per-cast figures of a period in two stages. LoadCasts reads the target items and the
 * casts, and Calc then empties the cast records and refills them inside one transaction. The back
 * rows are read once and feed both the days of pay and the item tallies, while a map of the listed
 * casts decides who receives figures at all. Each cast's four item vectors run parallel to FItems,
 * so LoadCasts has to come before Calc, and an index into one is valid in the other.
 */
#include "reports/cast/CompanionExportA.h"

#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "platform/db/TransactionScope.h"

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ExportA {

using namespace CastExport;

TCompanionData::TCompanionData(int itemCount)
    : ItemBackPoint(size_t(itemCount)), ItemBackCharge(size_t(itemCount)), ItemSales(size_t(itemCount)),
      ItemFreePoint(size_t(itemCount))
{
}

// Uses at(), so an index beyond the cast's item count throws std::out_of_range. The default branch
// serves bkFreePoint.
Currency TCompanionData::Item(TBackKind kind, size_t index) const
{
    switch (kind) {
    case bkBackPoint: return ItemBackPoint.at(index);
    case bkBackCharge: return ItemBackCharge.at(index);
    case bkSales: return ItemSales.at(index);
    default: return ItemFreePoint.at(index);
    }
}

// The returned reference points into a vector, so the next AddItem may invalidate it.
TCompanionData& TCompanionList::AddItem(int code, int itemCount, const QString& name, const QString& mailAddress,
                                        const Currency& payment)
{
    TCompanionData& d = FItems.emplace_back(itemCount);
    d.Code = code;
    d.Name = name;
    d.MailAddress = mailAddress;
    d.Payment = payment;
    return d;
}

TCompanionData& TCompanionList::Get(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Indexが範囲を超えています\rTCompanionList [CompanionSalaryCSVExportUnit]");
    return FItems[size_t(index)];
}

// Borrows the range check of the other overload, which changes nothing itself, so casting const
// away has no side effect.
const TCompanionData& TCompanionList::Get(int index) const { return const_cast<TCompanionList*>(this)->Get(index); }

TCompanionExportA::TCompanionExportA(TDatabase& db, TGeppouDataModule& geppou) : FDb(db), FGeppou(geppou) {}

// The items are read before the casts because every cast's item vectors are sized from
// FItems.size().
void TCompanionExportA::LoadCasts()
{
    FItems.clear();
    FCompanions.Clear();
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        // The items with any back value at any rank, with the kinds their export row flags (none
        // without a row). The flags are read here once, so that the titles and every row and
        // file of this screen place the same kinds.
        TQuery q(scope.Transaction(),
                 u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\", COALESCE(X.\"BackPointFlag\", 0), "
                 u"COALESCE(X.\"BackChargeFlag\", 0), COALESCE(X.\"SalesFlag\", 0), COALESCE(X.\"FreePointFlag\", 0) "
                 u"FROM \"BackPoint\" B JOIN \"MenuItem\" M ON M.\"Code\" = B.\"MenuCode\" "
                 u"LEFT JOIN \"BackPointExport\" X ON X.\"MenuCode\" = B.\"MenuCode\" "
                 u"WHERE B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0 "
                 u"ORDER BY B.\"MenuCode\""_s);
        q.Open();
        while (q.Next()) {
            TTargetItem item{int(q.Field(0).AsInteger()), q.Field(1).AsString(), {}};
            // The flag fields follow the order of TBackKind: k = 2 (bkSales) reads field 4, the
            // SalesFlag. A kind is shown for exactly 1, not for any other nonzero value.
            for (int k = 0; k < BackKinds; ++k) item.Shown[size_t(k)] = q.Field(2 + k).AsInteger() == 1;
            FItems.push_back(item);
        }
    }
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\", \"MailAddress\", \"PaymentPerHour\" FROM \"Companion\" "
                                  u"WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next())
        FCompanions.AddItem(int(q.Field(0).AsInteger()), int(FItems.size()), q.Field(1).AsString(), q.Field(2).AsString(),
                            q.Field(3).AsCurrency());
    scope.Commit();
}

void TCompanionExportA::Calc(const QDate& from, const QDate& to, const TExportOptions& options)
{
    const int itemCount = int(FItems.size());
    for (int i = 0; i < FCompanions.Count(); ++i) {
        TCompanionData& d = FCompanions.Get(i);
        // Everything below adds to the records, so a second Calc would pile onto the first without
        // this. A fresh record drops all figures and days of pay; only the four fields copied here
        // survive.
        TCompanionData cleared(itemCount);
        cleared.Code = d.Code;
        cleared.Name = d.Name;
        cleared.MailAddress = d.MailAddress;
        cleared.Payment = d.Payment;
        d = std::move(cleared);
    }
    FStartDate = from;
    FEndDate = to;
    // One snapshot for the whole run (not marked read-only: the ranking opens a unit of its own
    // that may not join a read-only one).
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // The ranking without sets: only the divided set charges below fill its set sales.
    FRanks.Clear();
    FGeppou.CalcJoshiRank(from, to, FRanks, true, false, false);
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    std::vector<TBackRow> backRows;
    ReadBackRows(tr, period, std::nullopt, [&backRows](const TBackRow& r) { backRows.push_back(r); });
    std::vector<TCastFigures*> casts;
    // These pointers, and those in the map below, point into the list's vector, so no cast may be
    // added until the run ends.
    for (int i = 0; i < FCompanions.Count(); ++i) casts.push_back(&FCompanions.Get(i));
    CalcSalaryDays(FDb, period, casts, nullptr, options.FractionOmitDaily, backRows);

    // The casts computed: those with working time, or every cast when asked for.
    std::map<int, TCompanionData*> listed;
    for (int i = 0; i < FCompanions.Count(); ++i) {
        TCompanionData& d = FCompanions.Get(i);
        // Entry 0 of SalaryDataList holds the totals of the period. CalcSalaryDays must have
        // filled it by now, since at(0) throws on an empty list.
        if (d.SalaryDataList.at(0).Salary.WorkTime != 0 || options.ZeroTime) listed[d.Code] = &d;
    }
    // The day is ignored because all days of the period fold into one record per cast. nullptr
    // tells the callers to drop the figure.
    const auto castOf = [&listed](int code, const QDate&) -> TCompanionData* {
        const auto it = listed.find(code);
        return it == listed.end() ? nullptr : it->second;
    };
    if (options.ShareTableCharge)
        AddSetShares<TJoshiRank>(
            tr, period, std::nullopt, QString(),
            [&](int code, const QDate& day) -> TJoshiRank* {
                // A share is dropped when the cast has no ranking entry or is not listed.
                const int i = FRanks.FindCompanion(code);
                return i < 0 || !castOf(code, day) ? nullptr : &FRanks.Get(i);
            },
            [](TJoshiRank& rank, int, const Currency& share, int) { rank.SetUriage += share; });
    // Maps a menu code to its position in FItems, which is also its position in each cast's item
    // vectors.
    std::map<int, size_t> itemIndex;
    for (size_t k = 0; k < FItems.size(); ++k) itemIndex[FItems[k].MenuCode] = k;
    for (const TBackRow& r : backRows) {
        TCompanionData* d = castOf(r.Cast, r.Day);
        const auto item = itemIndex.find(r.MenuCode);
        // An unknown item is skipped before AddTotals too, so these totals cover the target items
        // alone, including kinds that have no column.
        if (!d || item == itemIndex.end()) continue;
        d->ItemBackPoint[item->second] += r.BackPoint;
        d->ItemBackCharge[item->second] += r.BackCharge;
        d->ItemSales[item->second] += r.Sales;
        d->ItemFreePoint[item->second] += r.FreePoint;
        d->AddTotals(r.BackPoint, r.BackCharge, r.FreePoint, r.Sales);
    }
    AddOrderBackAdjust(tr, period, std::nullopt, castOf);
    // This layout has one sales correction, so the callback's second amount is ignored.
    ReadCastSalesAdjust(tr, period, std::nullopt, [&castOf](int code, const QDate& day, const Currency& sales, const Currency&) {
        if (TCompanionData* d = castOf(code, day)) d->AdjustUriage += sales;
    });
    scope.Commit();
}

} // namespace ExportA
