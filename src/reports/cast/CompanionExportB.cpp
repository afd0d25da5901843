#include "reports/cast/CompanionExportB.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "platform/db/TransactionScope.h"
#include "staff/SalaryRead.h"

#include <map>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace ExportB {

TNominateData& TNominateData::operator+=(const TNominateData& o)
{
    Quantity += o.Quantity;
    BackPoint += o.BackPoint;
    BackCharge += o.BackCharge;
    Sales += o.Sales;
    return *this;
}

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

int TCompanionDateList::AddItem(const QDate& date, int companionCode)
{
    TCompanionDateData& d = FItems.emplace_back();
    d.DataDate = date;
    d.CompanionData.Code = companionCode;
    return Count() - 1;
}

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

// An order line or a split row of a cast with its four back kinds (already times the quantity
// on an order line).
struct TCompanionExportB::TBackRow {
    int Cast = 0;
    QDate Day;
    int UriageCode = 0;
    int SummaryClass = 0;
    int Quantity = 0;
    Currency Amount;           // price times quantity (order lines)
    Currency BackPoint, BackCharge, Sales, FreePoint;
    bool PointOrCharge = false;   // the master's per-unit back point or back charge is not 0
    bool Split = false;
};

using TBackRow = TCompanionExportB::TBackRow;

namespace {

constexpr int NominationCharge = 53;   // the nomination charge: no item group on an order line

// The item group of a sales class.
int ItemGroup(int uriageCode) { return uriageCode == 10 ? 0 : uriageCode == 15 ? 1 : 2; }

// The nomination record of a summary class; nullptr for none (0, or a class no record has).
TNominateData* NominateOf(TCompanionData& d, int summaryClass)
{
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

QDate BusinessDate(const TReportPeriod& period, const QDateTime& t) { return t.addMSecs(period.Shift()).date(); }

QString CastFilter(const std::optional<int>& cast, const QString& column)
{
    return cast ? u" AND "_s + column + u" = :Cast"_s : QString();
}

void BindWindow(TQuery& q, const TReportPeriod& period, const std::optional<int>& cast)
{
    period.Bind(q);
    if (cast) q.Param(u"Cast"_s).SetInteger(*cast);
}

void BindDays(TQuery& q, const TReportPeriod& period, const std::optional<int>& cast)
{
    q.Param(u"F"_s).SetDate(period.StartDate);
    q.Param(u"T"_s).SetDate(period.EndDate);
    if (cast) q.Param(u"Cast"_s).SetInteger(*cast);
}

// Each order line of the window whose item has a back value at the line's charge rank, then
// each split row. Each line counts once, whatever the co-serving casts of its receipt.
void ReadBackRows(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                  const std::function<void(const TBackRow&)>& each)
{
    {
        TQuery q(tr, u"SELECT O.\"Tanto\", O.\"DateTime\", M.\"UriageCode\", M.\"CompanionSummaryClass\", O.\"Quantity\", "
                     u"O.\"Price\" * O.\"Quantity\", B.\"BackPoint\" * O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\", "
                     u"B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\", "
                     u"CASE WHEN B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 THEN 1 ELSE 0 END "
                     u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                     u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                     u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0"_s
                     + CastFilter(cast, u"O.\"Tanto\""_s)
                     + u" AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0)"_s);
        BindWindow(q, period, cast);
        q.Open();
        while (q.Next()) {
            TBackRow r;
            r.Cast = int(q.Field(0).AsInteger());
            r.Day = BusinessDate(period, q.Field(1).AsDateTime());
            r.UriageCode = int(q.Field(2).AsInteger());
            r.SummaryClass = int(q.Field(3).AsInteger());
            r.Quantity = int(q.Field(4).AsInteger());
            r.Amount = q.Field(5).AsCurrency();
            r.BackPoint = q.Field(6).AsCurrency();
            r.BackCharge = q.Field(7).AsCurrency();
            r.Sales = q.Field(8).AsCurrency();
            r.FreePoint = q.Field(9).AsCurrency();
            r.PointOrCharge = q.Field(10).AsInteger() != 0;
            each(r);
        }
    }
    TQuery q(tr, u"SELECT OB.\"CompanionCode\", UO.\"DateTime\", M.\"UriageCode\", M.\"CompanionSummaryClass\", "
                 u"UO.\"Quantity\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\" "
                 u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                 u"JOIN \"MenuItem\" M ON M.\"Code\" = UO.\"MenuCode\" "
                 u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s
                 + CastFilter(cast, u"OB.\"CompanionCode\""_s));
    BindWindow(q, period, cast);
    q.Open();
    while (q.Next()) {
        TBackRow r;
        r.Split = true;
        r.Cast = int(q.Field(0).AsInteger());
        r.Day = BusinessDate(period, q.Field(1).AsDateTime());
        r.UriageCode = int(q.Field(2).AsInteger());
        r.SummaryClass = int(q.Field(3).AsInteger());
        r.Quantity = int(q.Field(4).AsInteger());
        r.BackPoint = q.Field(5).AsCurrency();
        r.BackCharge = q.Field(6).AsCurrency();
        r.Sales = q.Field(7).AsCurrency();
        r.FreePoint = q.Field(8).AsCurrency();
        each(r);
    }
}

// The figures of one back row: item group, totals and (order lines with a back point or back
// charge) the nomination record of its class.
void AddBackRow(TCompanionData& d, const TBackRow& r)
{
    if (r.Split || r.UriageCode != NominationCharge) {
        const size_t g = size_t(ItemGroup(r.UriageCode));
        d.ItemQuantity[g] += r.Quantity;
        d.ItemBackPoint[g] += r.BackPoint;
        d.ItemBackCharge[g] += r.BackCharge;
        d.ItemSales[g] += r.Sales;
        d.ItemFreePoint[g] += r.FreePoint;
    }
    d.TotalBackPoint += r.BackPoint;
    d.TotalBackCharge += r.BackCharge;
    d.TotalFreePoint += r.FreePoint;
    d.TotalSales += r.Sales;
    if (r.Split || !r.PointOrCharge) return;
    if (TNominateData* n = NominateOf(d, r.SummaryClass)) {
        n->Quantity += r.Quantity;
        n->Sales += Currency(r.Amount.Round());
        n->BackPoint += r.BackPoint.ToDouble();
        n->BackCharge += r.BackCharge;
    }
}

// The back charge of a back row booked on the pay record of its day: by summary class 1 to 6,
// as order back without a class. A class beyond 6 has no counter: logged and left out.
void BookBackCharge(SalaryC::TSalaryData& day, const TBackRow& r)
{
    if (r.SummaryClass < 1) {
        day.OrderBack += r.BackCharge;
    } else if (r.SummaryClass <= SalaryC::SummaryClasses) {
        day.SummaryCount[size_t(r.SummaryClass - 1)] += 1;
        day.SummaryAmount[size_t(r.SummaryClass - 1)] += r.BackCharge;
    } else {
        OperationLog().WriteLogFile(u"キャスト成績CSV出力 指名集計区分範囲外:"_s + QString::number(r.SummaryClass)
                                    + u" キャスト:"_s + QString::number(r.Cast));
    }
}

} // namespace

TCompanionExportB::TCompanionExportB(TDatabase& db, TGeppouDataModule& geppou) : FDb(db), FGeppou(geppou) {}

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

void TCompanionExportB::CalcCompanionData(const TReportPeriod& period, std::optional<int> cast,
                                          const TExportOptions& options, const TBucket& bucket,
                                          const std::vector<TBackRow>* backRows)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // Divided set charges: per record, charge rank, set number and number of nominated casts of
    // the set, the charges summed and divided, cut toward zero to whole yen. In a day's bucket
    // the receipt is checked out on the day the set began, as the day's own window would take it.
    const auto sets = [&](const QString& classes, bool b) {
        const QString nominee = classes.isEmpty() ? QString()
                                                  : u" JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" AND "_s + classes;
        const QString counted = classes.isEmpty() ? QString()
                                                  : u" JOIN \"MenuItem\" M2 ON M2.\"Code\" = I.\"MenuCode\" AND "_s
                                                        + QString(classes).replace(u"M."_s, u"M2."_s);
        TQuery q(tr, u"SELECT N.\"CompanionCode\", R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\", R.\"Charge\", R.\"StartTime\", "
                     u"K.\"CheckOutTime\" FROM \"UriageSetChargeRank\" R "
                     u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" "
                     u"AND N.\"SetNo\" = R.\"SetNo\""_s
                     + nominee
                     + u" JOIN (SELECT I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", U.\"CheckOutTime\", "
                       u"COUNT(DISTINCT I.\"CompanionCode\") AS \"Nsuu\" FROM \"UriageNominateItem\" I "
                       u"JOIN \"Uriage\" U ON U.\"ReceiptNo\" = I.\"ReceiptNo\""_s
                     + counted
                     + u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                       u"GROUP BY I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", U.\"CheckOutTime\") K "
                       u"ON K.\"ReceiptNo\" = R.\"ReceiptNo\" AND K.\"IndexNo\" = R.\"IndexNo\" AND K.\"SetNo\" = R.\"SetNo\" "
                       u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E"_s
                     + CastFilter(cast, u"N.\"CompanionCode\""_s));
        BindWindow(q, period, cast);
        q.Open();
        std::map<std::tuple<TCompanionData*, int, int, qint64>, std::pair<Currency, int>> groups;
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            TCompanionData* d = bucket(code, BusinessDate(period, q.Field(5).AsDateTime()));
            if (!d || d != bucket(code, BusinessDate(period, q.Field(6).AsDateTime()))) continue;
            auto& [sum, count] = groups[{d, int(q.Field(1).AsInteger()), int(q.Field(2).AsInteger()), q.Field(3).AsInteger()}];
            sum += q.Field(4).AsCurrency();
            ++count;
        }
        for (const auto& [key, group] : groups) {
            const auto& [d, rank, setNo, nsuu] = key;
            if (nsuu <= 0) continue;
            const Currency share(group.first.Scaled() / Currency::Scale / nsuu);
            if (setNo == 1) {
                (b ? d->SetSalesB : d->SetSales) += share;
                (b ? d->SetCountB : d->SetCount) += group.second;
            } else {
                (b ? d->ExtendSetSalesB : d->ExtendSetSales) += share;
                (b ? d->ExtendSetCountB : d->ExtendSetCount) += group.second;
            }
        }
    };
    if (options.ShareTableCharge) {
        if (!options.WithSalesB) {
            sets(QString(), false);
        } else {
            sets(u"(M.\"CompanionSummaryClass\" = 1 OR M.\"CompanionSummaryClass\" = 2)"_s, false);
            sets(u"(M.\"CompanionSummaryClass\" = 3 OR M.\"CompanionSummaryClass\" = 4)"_s, true);
        }
    }
    if (options.SumDiscount) {
        // The discount classes (60 to 199) of every receipt with a nomination of the cast, the
        // whole discount for each of its nominated casts.
        TQuery q(tr, u"SELECT N.\"CompanionCode\", U.\"CheckOutTime\", D.\"Total\" FROM \"Uriage\" U "
                     u"JOIN (SELECT DISTINCT \"ReceiptNo\", \"CompanionCode\" FROM \"UriageNominateItem\") N "
                     u"ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                     u"JOIN (SELECT \"ReceiptNo\", SUM(\"Price\") AS \"Total\" FROM \"UriageCharge\" "
                     u"WHERE \"UriageCode\" >= 60 AND \"UriageCode\" <= 199 GROUP BY \"ReceiptNo\") D "
                     u"ON D.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s
                     + CastFilter(cast, u"N.\"CompanionCode\""_s));
        BindWindow(q, period, cast);
        q.Open();
        while (q.Next())
            if (TCompanionData* d = bucket(int(q.Field(0).AsInteger()), BusinessDate(period, q.Field(1).AsDateTime())))
                d->TotalDiscount -= q.Field(2).AsCurrency();
    }
    const auto addBackRow = [&](const TBackRow& r) {
        if (TCompanionData* d = bucket(r.Cast, r.Day)) AddBackRow(*d, r);
    };
    if (backRows)
        for (const TBackRow& r : *backRows) addBackRow(r);
    else
        ReadBackRows(tr, period, cast, addBackRow);
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"BackPoint\", \"BackCharge\", \"FreePoint\", \"Sales\" "
                     u"FROM \"OrderBackAdjust\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                     + CastFilter(cast, u"\"CompanionCode\""_s));
        BindDays(q, period, cast);
        q.Open();
        while (q.Next()) {
            TCompanionData* d = bucket(int(q.Field(0).AsInteger()), q.Field(1).AsDate());
            if (!d) continue;
            const Currency point = q.Field(2).AsCurrency(), charge = q.Field(3).AsCurrency(),
                           free = q.Field(4).AsCurrency(), sales = q.Field(5).AsCurrency();
            d->AdjustBackPoint += point;
            d->AdjustBackCharge += charge;
            d->AdjustFreePoint += free;
            d->AdjustSales += sales;
            d->TotalBackPoint += point;
            d->TotalBackCharge += charge;
            d->TotalFreePoint += free;
            d->TotalSales += sales;
        }
    }
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Sales\", \"SalesB\" FROM \"CastSalesAdjust\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                     + CastFilter(cast, u"\"CompanionCode\""_s));
        BindDays(q, period, cast);
        q.Open();
        while (q.Next())
            if (TCompanionData* d = bucket(int(q.Field(0).AsInteger()), q.Field(1).AsDate())) {
                d->AdjustUriageA += q.Field(2).AsCurrency();
                d->AdjustUriageB += q.Field(3).AsCurrency();
            }
    }
    scope.Commit();
}

void TCompanionExportB::CalcSalaryDays(const TReportPeriod& period, const TExportOptions& options,
                                       const std::vector<TBackRow>& backRows)
{
    const QDate from = period.StartDate, to = period.EndDate;
    const size_t shown = options.DisplayShoji ? FShoji.size() : size_t(ShojiKinds);
    std::map<int, TCompanionData*> byCode;
    for (int i = 0; i < FCompanions.Count(); ++i) {
        TCompanionData& d = FCompanions.Get(i);
        d.WorkDays = 0;
        d.SalaryDataList.clear();
        TSalaryDay day;
        day.Salary.PaymentPerHour = d.Payment;
        day.Deductions.assign(shown, Currency());
        d.SalaryDataList.push_back(day);
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            day.Salary.DataDate = date;
            d.SalaryDataList.push_back(day);
        }
        byCode[d.Code] = &d;
    }
    const auto dayOf = [&](int code, const QDate& date) -> TSalaryDay* {
        const auto it = byCode.find(code);
        if (it == byCode.end() || !date.isValid()) return nullptr;
        const qint64 i = from.daysTo(date) + 1;
        return i < 1 || i >= qint64(it->second->SalaryDataList.size()) ? nullptr : &it->second->SalaryDataList[size_t(i)];
    };
    for (const TBackRow& r : backRows)
        if (TSalaryDay* day = dayOf(r.Cast, r.Day)) BookBackCharge(day->Salary, r);
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    ReadSalaryTimes(tr, TAttendanceGroup::Casts, std::nullopt, from, to, [&](const TSalaryTimes& t) {
        if (TSalaryDay* day = dayOf(t.Person, t.Date)) {
            SetTimes(day->Salary, t);
            ++byCode[t.Person]->WorkDays;
        }
    });
    {
        TQuery q(tr, u"SELECT S.\"CompanionCode\", S.\"DataDate\", S.\"Amount\", N.\"Kind\", S.\"ShojiCode\" FROM \"Shoji\" S "
                     u"JOIN \"ShojiName\" N ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T"_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next()) {
            TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate());
            if (!day) continue;
            const Currency amount = q.Field(2).AsCurrency();
            const int kind = int(q.Field(3).AsInteger());
            if (kind >= 0 && kind < SalaryC::ShojiKinds)
                day->Salary.Shoji[size_t(kind)] += amount;
            else if (kind >= SalaryC::ShojiKinds)
                day->Salary.ShojiOther += amount;
            if (options.DisplayShoji) {
                const int code = int(q.Field(4).AsInteger());
                for (size_t s = 0; s < FShoji.size(); ++s)
                    if (FShoji[s].Code == code) day->Deductions[s] += amount;
            } else if (kind >= 0 && kind < ShojiKinds) {
                day->Deductions[size_t(kind)] += amount;
            }
        }
    }
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Amount\" FROM \"Hibarai\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate()))
                day->Salary.Hibarai += q.Field(2).AsCurrency();
    }
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T ORDER BY \"SerialNo\""_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate())) {
                day->Salary.Adjust1 = q.Field(2).AsCurrency();
                day->Salary.Adjust2 = q.Field(3).AsCurrency();
            }
    }
    scope.Commit();
    for (int i = 0; i < FCompanions.Count(); ++i) {
        std::vector<TSalaryDay>& days = FCompanions.Get(i).SalaryDataList;
        for (size_t k = 1; k < days.size(); ++k) {
            days[k].Salary.CalcTotal(options.FractionOmitDaily, false);
            days[k].Salary.AddTotalSum(days[0].Salary);
            for (size_t s = 0; s < shown; ++s) days[0].Deductions[s] += days[k].Deductions[s];
        }
    }
}

void TCompanionExportB::CalcWholeStore(const QDate& from, const QDate& to, const TExportOptions& options)
{
    for (int i = 0; i < FCompanions.Count(); ++i) FCompanions.Get(i).Clear();
    FStartDate1 = from;
    FEndDate1 = to;
    // One snapshot for the whole run: every read below joins this unit (not marked read-only,
    // as the ranking opens a unit of its own that may not join a read-only one).
    TTransactionScope scope(FDb);
    FRanks.Clear();
    FGeppou.CalcJoshiRank(from, to, FRanks, true, true, options.WithSalesB);
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // The order lines and split rows serve the days of pay and the figures alike: read once.
    std::vector<TBackRow> backRows;
    ReadBackRows(scope.Transaction(), period, std::nullopt, [&backRows](const TBackRow& r) { backRows.push_back(r); });
    CalcSalaryDays(period, options, backRows);
    std::map<int, TCompanionData*> listed;
    for (int i = 0; i < FCompanions.Count(); ++i) {
        TCompanionData& d = FCompanions.Get(i);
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
    const TCompanionData& cast = FCompanions.Get(index);
    FDates.Clear();
    FDayRanks.clear();
    FStartDate2 = FStartDate1;
    FEndDate2 = FEndDate1;
    FIndividualCast = cast.Code;
    TTransactionScope scope(FDb);   // one snapshot, as in CalcWholeStore
    for (size_t k = 1; k < cast.SalaryDataList.size(); ++k) {
        const QDate day = cast.SalaryDataList[k].Salary.DataDate;
        FDates.AddItem(day, cast.Code);
        FGeppou.CalcJoshiRank(day, day, FDayRanks.emplace_back(), true, true, options.WithSalesB);
    }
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
    FStartDate2 = FEndDate2 = QDate();
}

} // namespace ExportB
