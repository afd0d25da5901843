/*
 * Computes the same set of figures at two levels: per cast for a whole period, and per day for one
 * cast. Both go through CalcCompanionData, which reads the sources and adds each value to the
 * record that a bucket callback picks. The whole-store bucket looks up the cast and ignores the
 * day, while the individual one looks up the day and ignores the cast. The calls build on each
 * other: LoadCasts fills the list, CalcWholeStore sets the period and the days of pay, and
 * CalcIndividual takes its dates from both.
 */
#include "reports/cast/CompanionExportB.h"

#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "platform/db/TransactionScope.h"

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ExportB {

using namespace CastExport;

TNominateData& TNominateData::operator+=(const TNominateData& o)
{
    Quantity += o.Quantity;
    BackPoint += o.BackPoint;
    BackCharge += o.BackCharge;
    Sales += o.Sales;
    return *this;
}

// Works by moving a fresh record over this one, so a field not copied here is reset, the inherited
// totals included. A new field that has to survive must be added to the list. The days can be
// moved out because the old record is overwritten right after.
void TCompanionData::Clear()
{
    TCompanionData cleared;
    cleared.Code = Code;
    cleared.RankNo = RankNo;
    cleared.Name = Name;
    cleared.TrueName = TrueName;
    cleared.MailAddress = MailAddress;
    cleared.Payment = Payment;
    cleared.WorkDays = WorkDays;
    cleared.SalaryDataList = std::move(SalaryDataList);
    *this = std::move(cleared);
}

// The reference is into a vector and may dangle after the next AddItem.
TCompanionData& TCompanionList::AddItem(int code, int rankNo, const QString& name, const QString& trueName,
                                        const QString& mailAddress, const Currency& payment)
{
    TCompanionData& d = FItems.emplace_back();
    d.Code = code;
    d.RankNo = rankNo;
    d.Name = name;
    d.TrueName = trueName;
    d.MailAddress = mailAddress;
    d.Payment = payment;
    return d;
}

// Linear search; with a duplicate code the first entry wins.
int TCompanionList::Find(int code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Code == code) return int(i);
    return -1;
}

TCompanionData& TCompanionList::Get(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Indexが範囲を超えています\rTCompanionList [CompanionSalaryCSVExportUnit]");
    return FItems[size_t(index)];
}

const TCompanionData& TCompanionList::Get(int index) const { return const_cast<TCompanionList*>(this)->Get(index); }

// Sets just the date and the code; names and payment stay empty in a day's record. Dates are not
// checked for duplicates. The result is the new entry's index.
int TCompanionDateList::AddItem(const QDate& date, int companionCode)
{
    TCompanionDateData& d = FItems.emplace_back();
    d.DataDate = date;
    d.CompanionData.Code = companionCode;
    return Count() - 1;
}

// Returns the first match, so if a date were added twice the later entry would receive no figures.
int TCompanionDateList::FindDate(const QDate& date) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].DataDate == date) return int(i);
    return -1;
}

TCompanionDateData& TCompanionDateList::Get(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Indexが範囲を超えています\rTCompanionDateData[CompanionSalaryCSVExportUnit]");
    return FItems[size_t(index)];
}

const TCompanionDateData& TCompanionDateList::Get(int index) const
{
    return const_cast<TCompanionDateList*>(this)->Get(index);
}

namespace {

constexpr int NominationCharge = 53;   // the nomination charge: no item group on an order line

// The item group of a sales class.
int ItemGroup(int uriageCode) { return uriageCode == 10 ? 0 : uriageCode == 15 ? 1 : 2; }

// The nomination record of a summary class; nullptr for none (0, or a class no record has).
TNominateData* NominateOf(TCompanionData& d, int summaryClass)
{
    // The classes pair up as nominate and extend up to 4, but not after: 5 is NominateOther, 6 is
    // Accompany and 7 is the ExtendOther that belongs with 5.
    switch (summaryClass) {
    case 1: return &d.NominateA;
    case 2: return &d.ExtendA;
    case 3: return &d.NominateB;
    case 4: return &d.ExtendB;
    case 5: return &d.NominateOther;
    case 6: return &d.Accompany;
    case 7: return &d.ExtendOther;
    default: return nullptr;
    }
}

// The figures of one back row: item group, totals and (order lines with a back point or back
// charge) the nomination record of its class.
void AddBackRow(TCompanionData& d, const TBackRow& r)
{
    // A split row gets an item group whatever its class, an order line unless it is the nomination
    // charge. For example, an order line of class 15 with quantity 2 adds 2 to ItemQuantity[1],
    // while one of class 53 leaves the groups untouched.
    if (r.Split || r.UriageCode != NominationCharge) {
        const size_t g = size_t(ItemGroup(r.UriageCode));
        d.ItemQuantity[g] += r.Quantity;
        d.ItemBackPoint[g] += r.BackPoint;
        d.ItemBackCharge[g] += r.BackCharge;
        d.ItemSales[g] += r.Sales;
        d.ItemFreePoint[g] += r.FreePoint;
    }
    // Done before the early return, so rows without an item group or nomination record still count
    // in the totals.
    d.AddTotals(r.BackPoint, r.BackCharge, r.FreePoint, r.Sales);
    if (r.Split || !r.PointOrCharge) return;
    if (TNominateData* n = NominateOf(d, r.SummaryClass)) {
        n->Quantity += r.Quantity;
        // The nomination record takes the row's Amount, not the Sales that the item group takes.
        // Rounding happens row by row, so the sum can differ from rounding the total once.
        n->Sales += Currency(r.Amount.Round());
        n->BackPoint += r.BackPoint.ToDouble();
        n->BackCharge += r.BackCharge;
    }
}

} // namespace

TCompanionExportB::TCompanionExportB(TDatabase& db, TGeppouDataModule& geppou) : FDb(db), FGeppou(geppou) {}

// The order by code fixes the order of both lists: the index given to CalcIndividual counts in the
// cast list, and the sundry codes go to CalcSalaryDays in this sequence.
void TCompanionExportB::LoadCasts()
{
    FCompanions.Clear();
    FShoji.clear();
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" WHERE \"DisplayCastCSV\" = 1 ORDER BY \"Code\""_s);
        q.Open();
        while (q.Next()) FShoji.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    }
    {
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\", \"TrueName\", \"MailAddress\", \"PaymentPerHour\", \"RankNo\" "
                                      u"FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
        q.Open();
        while (q.Next())
            FCompanions.AddItem(int(q.Field(0).AsInteger()), int(q.Field(5).AsInteger()), q.Field(1).AsString(),
                                q.Field(2).AsString(), q.Field(3).AsString(), q.Field(4).AsCurrency());
    }
    scope.Commit();
}

// Adds to the records and never resets them, so the caller must supply cleared ones. A null from
// the bucket drops the figure. Rows passed in backRows have to cover the same period and casts as
// the other arguments.
void TCompanionExportB::CalcCompanionData(const TReportPeriod& period, std::optional<int> cast,
                                          const TExportOptions& options, const TBucket& bucket,
                                          const std::vector<TBackRow>* backRows)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // Divided set charges. In a day's bucket the receipt is checked out on the day the set
    // began, as the day's own window would take it.
    const auto sets = [&](const QString& classes, bool b) {
        AddSetShares<TCompanionData>(tr, period, cast, classes, bucket,
                                     [b](TCompanionData& d, int setNo, const Currency& share, int count) {
                                         // Set number 1 is the first set and any other number an
                                         // extension: with b false, number 1 goes to SetSales and
                                         // number 3 to ExtendSetSales.
                                         if (setNo == 1) {
                                             (b ? d.SetSalesB : d.SetSales) += share;
                                             (b ? d.SetCountB : d.SetCount) += count;
                                         } else {
                                             (b ? d.ExtendSetSalesB : d.ExtendSetSales) += share;
                                             (b ? d.ExtendSetCountB : d.ExtendSetCount) += count;
                                         }
                                     });
    };
    if (options.ShareTableCharge) {
        // Without the B split one pass puts every share into the plain fields. With it, two passes
        // divide the shares by summary class, using the same numbers as NominateOf: 1 and 2 for A,
        // 3 and 4 for B. Shares of other classes are then in neither.
        if (!options.WithSalesB) {
            sets(QString(), false);
        } else {
            sets(u"(M.\"CompanionSummaryClass\" = 1 OR M.\"CompanionSummaryClass\" = 2)"_s, false);
            sets(u"(M.\"CompanionSummaryClass\" = 3 OR M.\"CompanionSummaryClass\" = 4)"_s, true);
        }
    }
    if (options.SumDiscount) {
        // The discount classes (60 to 199) of every receipt with a nomination of the cast, the
        // whole discount for each of its nominated casts. The receipts of the window are summed
        // first, so that only their nominations are read.
        TQuery q(tr, u"SELECT N.\"CompanionCode\", D.\"Day\", D.\"Total\" FROM (SELECT U.\"ReceiptNo\", "_s
                         + BusinessDay(u"U.\"CheckOutTime\""_s)
                         + u" AS \"Day\", SUM(C.\"Price\") AS \"Total\" FROM \"Uriage\" U "
                           u"JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
                           u"WHERE C.\"UriageCode\" >= 60 AND C.\"UriageCode\" <= 199 "
                           u"AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1, 2) D "
                           u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = D.\"ReceiptNo\""_s
                         + CastFilter(cast, u"N.\"CompanionCode\""_s)
                         + u" GROUP BY N.\"CompanionCode\", D.\"ReceiptNo\", D.\"Day\", D.\"Total\""_s);
        // The grouping gives a cast nominated twice on one receipt a single row, so the discount
        // counts once for her. Having the receipt number in it keeps two receipts of equal day and
        // total apart.
        BindWindow(q, period, cast);
        q.Open();
        // Subtracting turns the sign round: a summed price of -1000 raises TotalDiscount by 1000.
        while (q.Next())
            if (TCompanionData* d = bucket(int(q.Field(0).AsInteger()), q.Field(1).AsDate()))
                d->TotalDiscount -= q.Field(2).AsCurrency();
    }
    const auto addBackRow = [&](const TBackRow& r) {
        if (TCompanionData* d = bucket(r.Cast, r.Day)) AddBackRow(*d, r);
    };
    // The whole-store run hands in rows it has already read; the individual run has none and reads
    // those of its one cast here.
    if (backRows)
        for (const TBackRow& r : *backRows) addBackRow(r);
    else
        ReadBackRows(tr, period, cast, addBackRow);
    AddOrderBackAdjust(tr, period, cast, bucket);
    ReadCastSalesAdjust(tr, period, cast, [&bucket](int code, const QDate& day, const Currency& sales, const Currency& salesB) {
        if (TCompanionData* d = bucket(code, day)) {
            d->AdjustUriageA += sales;
            d->AdjustUriageB += salesB;
        }
    });
    scope.Commit();
}

void TCompanionExportB::CalcWholeStore(const QDate& from, const QDate& to, const TExportOptions& options)
{
    // Needed because the figures are added up: a repeated run would otherwise count on top of the
    // previous one.
    for (int i = 0; i < FCompanions.Count(); ++i) FCompanions.Get(i).Clear();
    // A period different from that of the individual result makes IndividualCurrent() false from
    // here on.
    FStartDate1 = from;
    FEndDate1 = to;
    // One snapshot for the whole run: every read below joins this unit (not marked read-only,
    // as the sales shares open a unit of their own that may not join a read-only one).
    TTransactionScope scope(FDb);
    FRanks.Clear();
    FGeppou.CalcJoshiSales(from, to, FRanks, true, options.WithSalesB);
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // The order lines and split rows serve the days of pay and the figures alike: read once.
    std::vector<TBackRow> backRows;
    ReadBackRows(scope.Transaction(), period, std::nullopt, [&backRows](const TBackRow& r) { backRows.push_back(r); });
    std::vector<TCastFigures*> casts;
    // Pointers into the list's vector, as are those in the map below; the list must not grow
    // during the run.
    for (int i = 0; i < FCompanions.Count(); ++i) casts.push_back(&FCompanions.Get(i));
    // The codes keep the order of FShoji. They are passed on just when DisplayShoji is set;
    // otherwise CalcSalaryDays gets a null pointer.
    std::vector<int> shojiCodes;
    for (const TShojiItem& item : FShoji) shojiCodes.push_back(item.Code);
    CastExport::CalcSalaryDays(FDb, period, casts, options.DisplayShoji ? &shojiCodes : nullptr, options.FractionOmitDaily,
                               backRows);
    std::map<int, TCompanionData*> listed;
    for (int i = 0; i < FCompanions.Count(); ++i) {
        TCompanionData& d = FCompanions.Get(i);
        // WorkDays survives Clear(), so it is tested only after CalcSalaryDays has worked on the
        // records. A cast left out of the map gets nullptr from the bucket below, and her rows are
        // skipped.
        if (d.WorkDays > 0 || options.ZeroDays) listed[d.Code] = &d;
    }
    CalcCompanionData(period, std::nullopt, options,
                      [&listed](int cast, const QDate&) -> TCompanionData* {
                          const auto it = listed.find(cast);
                          return it == listed.end() ? nullptr : it->second;
                      },
                      &backRows);
    scope.Commit();
}

void TCompanionExportB::CalcIndividual(int index, const TExportOptions& options)
{
    // An index out of range throws here, before the previous individual result is touched.
    const TCompanionData& cast = FCompanions.Get(index);
    FDates.Clear();
    FDayRanks.clear();
    // Taking over the whole-store period is what makes IndividualCurrent() true.
    FStartDate2 = FStartDate1;
    FEndDate2 = FEndDate1;
    FIndividualCast = cast.Code;
    TTransactionScope scope(FDb);   // one snapshot, as in CalcWholeStore
    // Entry 0 is the total of the period, so the days start at 1: three entries give two days, at
    // positions 0 and 1 of FDates.
    for (size_t k = 1; k < cast.SalaryDataList.size(); ++k) {
        const QDate day = cast.SalaryDataList[k].Salary.DataDate;
        FDates.AddItem(day, cast.Code);
        // Each day adds one entry to FDates and one to FDayRanks, so the same index fits both, as
        // DayRanks(i) requires. From and to are the same day, which limits the shares to it.
        FGeppou.CalcJoshiSales(day, day, FDayRanks.emplace_back(), true, options.WithSalesB);
    }
    // With no days there is no record to fill, so the sources are not read. Otherwise they are
    // read once over the whole period, not once per day. FDates is complete by now, which keeps
    // the pointers handed out by the bucket valid, and a figure on a date without an entry is
    // dropped.
    if (FDates.Count() > 0)
        CalcCompanionData(TReportPeriod(FStartDate1, FEndDate1, SystemPreset.UpdateTime), cast.Code, options,
                      [this](int, const QDate& day) -> TCompanionData* {
                          const int i = FDates.FindDate(day);
                          return i < 0 ? nullptr : &FDates.Get(i).CompanionData;
                      });
    scope.Commit();
}

void TCompanionExportB::ForgetIndividual()
{
    FDates.Clear();
    FDayRanks.clear();
    // Null dates are not valid, so IndividualCurrent() turns false. The whole-store period and
    // figures stay as they are.
    FStartDate2 = FEndDate2 = QDate();
}

} // namespace ExportB
