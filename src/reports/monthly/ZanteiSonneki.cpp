#include "reports/monthly/ZanteiSonneki.h"

#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"
#include "reports/ReportTable.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The business date of a time stamp in SQL (:Shift: the day change in milliseconds, negative).
#define BUSINESS_DATE(column) u"CAST(DATEADD(MILLISECOND, :Shift, " column u") AS DATE)"

// Parties, guests and the settled amounts of the receipts, per business date.
const QString SalesQuery =
    u"SELECT D, COUNT(*), SUM(P), SUM(S) FROM ("
    u" SELECT " BUSINESS_DATE(u"A.\"CheckOutTime\"") u" D, A.\"Person\" P, SUM(B.\"Price\") S "
    u" FROM \"Uriage\" A JOIN \"UriageSeisan\" B ON A.\"ReceiptNo\" = B.\"ReceiptNo\" "
    u" WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E "
    u" GROUP BY A.\"ReceiptNo\", A.\"CheckOutTime\", A.\"Person\") GROUP BY D"_s;

// The settled amounts of the receipts with a nomination order line naming a cast.
const QString NominateQuery =
    u"SELECT " BUSINESS_DATE(u"A.\"CheckOutTime\"") u", SUM(B.\"Price\") "
    u"FROM \"Uriage\" A JOIN \"UriageSeisan\" B ON A.\"ReceiptNo\" = B.\"ReceiptNo\" "
    u"WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E "
    u"AND EXISTS (SELECT 1 FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" "
    u" WHERE O.\"ReceiptNo\" = A.\"ReceiptNo\" AND O.\"Tanto\" > 0 AND M.\"OrderChargeWhenSelectFlag\" = 1) "
    u"GROUP BY 1"_s;

const QString EigyoubiQuery = u"SELECT \"DataDate\" FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s;

// The casts' daily wage advances (a memo with "日払い" but not "スタッフ"), per business date.
const QString HibaraiQuery =
    u"SELECT " BUSINESS_DATE(u"\"DateTime\"") u", SUM(-\"Kingaku\") FROM \"Suitou\" "
    u"WHERE \"DateTime\" >= :S AND \"DateTime\" < :E AND \"InOutCode\" = 1 AND \"Kind\" <> -1 "
    u"AND \"Memo\" LIKE '%日払い%' AND \"Memo\" NOT LIKE '%スタッフ%' GROUP BY 1"_s;

// Casts on duty per date.
const QString ShukkinQuery =
    u"SELECT \"DataDate\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
    u"AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL) GROUP BY 1"_s;

// Expenses per business date and expense kind.
const QString CostQuery =
    u"SELECT " BUSINESS_DATE(u"S.\"DateTime\"") u", K.\"CostKind\", SUM(-S.\"Kingaku\") "
    u"FROM \"Suitou\" S JOIN \"SuitouOutKind\" K ON S.\"Kind\" = K.\"Code\" "
    u"WHERE S.\"DateTime\" >= :S AND S.\"DateTime\" < :E AND S.\"InOutCode\" = 1 AND K.\"CostKind\" > 0 "
    u"GROUP BY 1, 2"_s;

#undef BUSINESS_DATE

void OpenForPeriod(TQuery& q, const TReportPeriod& period)
{
    if (q.HasParam(u"S"_s)) period.Bind(q);
    if (q.HasParam(u"Shift"_s)) q.Param(u"Shift"_s).SetInteger(period.Shift());
    if (q.HasParam(u"F"_s)) q.Param(u"F"_s).SetDate(period.StartDate);
    if (q.HasParam(u"T"_s)) q.Param(u"T"_s).SetDate(period.EndDate);
    q.Open();
}

// The figures that follow from the sums of an item.
void Derive(TSonnekiData& d)
{
    d.CostTotal = d.CostSake + d.CostFood + d.CostOut + d.CostOther + d.TotalSalary;
    d.CastSales = Quotient(d.Uriage, Currency(d.Shukkin));
    d.Kyakutanka = Quotient(d.Uriage, Currency(d.Kyakusuu));
    d.RoudouTanka = Quotient(d.Uriage * 60, Currency(d.WorkTime));
    d.SalaryRate = Quotient(d.TotalSalary * 100, d.Uriage);
    d.ZanteiRieki = d.Uriage - d.CostTotal;
}

const std::array<QString, 24> Captions{
    u"日付"_s,   u"曜日"_s,     QString(),      u"売上"_s,     u"組数"_s,     u"客数"_s,     u"客単価"_s, u"ｷｬｽﾄ出数"_s,
    u"ｷｬｽﾄ売"_s, u"指名売"_s,   u"フリー売"_s,  u"ｷｬｽﾄ給与"_s, u"ｷｬｽﾄ時給"_s, u"ｷｬｽﾄﾊﾞｯｸ"_s, u"Ｃ日払い"_s, u"酒代"_s,
    u"食材"_s,   u"外注"_s,     u"その他"_s,    u"経費合計"_s, u"損益分岐"_s, u"給率"_s,     u"労売Ｈ"_s,  u"暫定利益"_s,
};
enum { cKyakutanka = 6, cBunkiten = 20, cSalaryRate = 21, cRoudouTanka = 22 };

// The figures of columns 3 to 23: counts and money.
struct TFigure {
    bool Count;
    qint64 TSonnekiData::*Number;
    Currency TSonnekiData::*Money;
};
const std::array<TFigure, 21> Figures{{
    {false, nullptr, &TSonnekiData::Uriage},       {true, &TSonnekiData::Kumisuu, nullptr},
    {true, &TSonnekiData::Kyakusuu, nullptr},      {false, nullptr, &TSonnekiData::Kyakutanka},
    {true, &TSonnekiData::Shukkin, nullptr},       {false, nullptr, &TSonnekiData::CastSales},
    {false, nullptr, &TSonnekiData::NominateSales}, {false, nullptr, &TSonnekiData::FreeSales},
    {false, nullptr, &TSonnekiData::TotalSalary},  {false, nullptr, &TSonnekiData::BaseSalary},
    {false, nullptr, &TSonnekiData::BackCharge},   {false, nullptr, &TSonnekiData::Hibarai},
    {false, nullptr, &TSonnekiData::CostSake},     {false, nullptr, &TSonnekiData::CostFood},
    {false, nullptr, &TSonnekiData::CostOut},      {false, nullptr, &TSonnekiData::CostOther},
    {false, nullptr, &TSonnekiData::CostTotal},    {false, nullptr, &TSonnekiData::Bunkiten},
    {false, nullptr, &TSonnekiData::SalaryRate},   {false, nullptr, &TSonnekiData::RoudouTanka},
    {false, nullptr, &TSonnekiData::ZanteiRieki},
}};

// A cell of the grid: counts "%d", the pay ratio "%.2n%", money "%.0n".
QString GridText(int column, const TFigure& f, const TSonnekiData& d)
{
    if (f.Count) return QString::number(d.*f.Number);
    if (column == cSalaryRate) return AnsiFormat(u"%.2n%%"_s, {d.*f.Money});
    return AnsiFormat(u"%.0n"_s, {d.*f.Money});
}

// The averages per business day of the totals: counts by whole division, money to four decimals.
TSonnekiData Averages(const TSonnekiData& t, int days)
{
    TSonnekiData a;
    for (const TFigure& f : Figures) {
        if (f.Count) a.*f.Number = t.*f.Number / days;
        else a.*f.Money = Quotient(t.*f.Money, Currency(days));
    }
    return a;
}

} // namespace

int TSonnekiDataList::FindDate(const QDate& dt) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].DataDate == dt) return i;
    return -1;
}

TSonnekiData& TSonnekiDataList::Get(int index)
{
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\rTSonnekiData");
    return FItems[size_t(index)];
}

const TSonnekiData& TSonnekiDataList::Get(int index) const { return const_cast<TSonnekiDataList*>(this)->Get(index); }

TZanteiSonneki CalcZanteiSonneki(TDatabase& db, const QDate& from, const QDate& to, const TCastDayPays& pays)
{
    TZanteiSonneki result;
    result.MonthlyCost = Currency(SystemPreset.MonthlyCost);
    TSonnekiDataList& list = result.List;
    list.AddItem({});
    if (!from.isValid() || !to.isValid()) return result;
    for (QDate d = from; d <= to; d = d.addDays(1)) list.AddItem({.DataDate = d, .Closed = true});
    if (list.Count() == 1) return result;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // Dates are consecutive from item 1 on: the item of a date is found by its distance.
    const auto item = [&list, &from, &to](const QDate& d) -> TSonnekiData* {
        if (!d.isValid() || d < from || d > to) return nullptr;
        return &list.Get(int(from.daysTo(d)) + 1);
    };

    {
        TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
        TTransaction& tr = scope.Transaction();
        const auto read = [&tr, &period](const QString& sql, const std::function<void(TQuery&)>& row) {
            TQuery q(tr, sql);
            OpenForPeriod(q, period);
            while (q.Next()) row(q);
            q.Close();
        };
        read(SalesQuery, [&](TQuery& q) {
            if (TSonnekiData* d = item(q.Field(0).AsDate())) {
                d->Kumisuu += q.Field(1).AsInteger();
                d->Kyakusuu += q.Field(2).AsInteger();
                d->Uriage += q.Field(3).AsCurrency();
            }
        });
        read(NominateQuery, [&](TQuery& q) {
            if (TSonnekiData* d = item(q.Field(0).AsDate())) d->NominateSales += q.Field(1).AsCurrency();
        });
        read(EigyoubiQuery, [&](TQuery& q) {
            if (TSonnekiData* d = item(q.Field(0).AsDate()); d && d->Closed) {
                d->Closed = false;
                ++result.WorkDays;
            }
        });
        read(HibaraiQuery, [&](TQuery& q) {
            if (TSonnekiData* d = item(q.Field(0).AsDate())) d->Hibarai += q.Field(1).AsCurrency();
        });
        read(ShukkinQuery, [&](TQuery& q) {
            if (TSonnekiData* d = item(q.Field(0).AsDate())) d->Shukkin = q.Field(1).AsInteger();
        });
        read(CostQuery, [&](TQuery& q) {
            TSonnekiData* d = item(q.Field(0).AsDate());
            if (!d) return;
            const Currency amount = q.Field(2).AsCurrency();
            switch (q.Field(1).AsInteger()) {
            case 1: d->CostSake += amount; break;
            case 2: d->CostFood += amount; break;
            case 3: d->CostOut += amount; break;
            case 4: d->CostOther += amount; break;
            default: break;
            }
        });
        scope.Commit();
    }
    // The pay service reads in a unit of its own.
    if (pays)
        for (const TCastDayPay& p : pays(db, from, to))
            if (TSonnekiData* d = item(p.DataDate)) {
                d->WorkTime += p.WorkTime;
                d->BaseSalary += p.BaseSalary;
                d->BackCharge += p.BackCharge;
                d->TotalSalary += p.BaseSalary + p.BackCharge;
            }

    const Currency share = Quotient(result.MonthlyCost, Currency(result.WorkDays));
    TSonnekiData& total = list.Get(0);
    for (int i = 1; i < list.Count(); ++i) {
        TSonnekiData& d = list.Get(i);
        d.FreeSales = d.Uriage - d.NominateSales;
        if (!d.Closed) d.Bunkiten = share;
        Derive(d);
        total.Kumisuu += d.Kumisuu;
        total.Kyakusuu += d.Kyakusuu;
        total.Shukkin += d.Shukkin;
        total.WorkTime += d.WorkTime;
        total.Uriage += d.Uriage;
        total.NominateSales += d.NominateSales;
        total.FreeSales += d.FreeSales;
        total.TotalSalary += d.TotalSalary;
        total.BaseSalary += d.BaseSalary;
        total.BackCharge += d.BackCharge;
        total.Hibarai += d.Hibarai;
        total.CostSake += d.CostSake;
        total.CostFood += d.CostFood;
        total.CostOut += d.CostOut;
        total.CostOther += d.CostOther;
        total.Bunkiten += d.Bunkiten;
    }
    Derive(total);
    return result;
}

namespace {

// A date's line, the totals line or the averages line (D: the averages per business day).
struct TSonnekiLine {
    enum TKind { Day, Total, Average } Kind;
    const TSonnekiData* D;
};

} // namespace

TReportTable ZanteiSonnekiTable(const TZanteiSonneki& pl)
{
    using L = TSonnekiLine;
    using C = TReportColumn<L>;
    const bool worked = pl.WorkDays >= 1;
    // The averages line leaves out the sales per guest, the pay ratio and the sales per hour.
    const auto noAverage = [](int c) { return c == cKyakutanka || c == cSalaryRate || c == cRoudouTanka; };
    TReportColumns<L> columns{
        {u"C0"_s, Captions[0], rkText,
         [](const L& l) { return QVariant(l.Kind == L::Day ? DateText(u"m/d"_s, l.D->DataDate) : l.Kind == L::Total ? u"合計"_s : u"平均"_s); }},
        {u"C1"_s, Captions[1], rkText,
         [](const L& l) { return QVariant(l.Kind == L::Day ? DateText(u"ddd"_s, l.D->DataDate) : QString()); }},
        // A full-width blank on an open day's screen line, none in the file.
        C(u"C2"_s, Captions[2], rkText,
          [](const L& l) { return QVariant(l.Kind != L::Day ? QString() : l.D->Closed ? u"休"_s : u"　"_s); })
            .InFile(rkText, [](const L& l) { return QVariant(l.Kind == L::Day && l.D->Closed ? u"休"_s : QString()); }),
    };
    for (size_t f = 0; f < Figures.size(); ++f) {
        const int c = int(f) + 3;
        const TFigure& fig = Figures[f];
        // The screen: the break-even column's totals are the monthly expenses themselves, and
        // without a business day every average reads "0".
        const auto shown = [&pl, worked, noAverage, c, &fig](const L& l) -> QVariant {
            if (l.Kind == L::Total && c == cBunkiten) return AnsiFormat(u"%.0n"_s, {pl.MonthlyCost});
            if (l.Kind != L::Average) return GridText(c, fig, *l.D);
            if (c == cBunkiten) return worked ? AnsiFormat(u"%.0n"_s, {Quotient(pl.MonthlyCost, Currency(qint64(pl.WorkDays)))}) : u"0"_s;
            if (noAverage(c)) return QString();
            return worked ? GridText(c, fig, *l.D) : u"0"_s;
        };
        // The file: counts and amounts plain, the sales per cast, per guest and per hour and the
        // break-even share in whole yen, the pay ratio with two decimals; the averages in whole
        // yen, all of them empty without a business day; the break-even column's totals the
        // monthly expenses cut to whole yen, its average their share per business day.
        const auto filed = [&pl, worked, noAverage, c, &fig](const L& l) -> QVariant {
            const auto whole = [](const Currency& v) { return MoneyValue(Currency(v.Round())); };
            if (l.Kind == L::Average && (!worked || noAverage(c))) return QString();
            if (fig.Count) return MoneyValue(Currency(l.D->*fig.Number));
            if (c == cBunkiten && l.Kind != L::Day) return MoneyValue(Currency(pl.MonthlyCost.Trunc() / (l.Kind == L::Total ? 1 : pl.WorkDays)));
            if (c == cSalaryRate) return AnsiFormat(u"%.2f"_s, {l.D->*fig.Money}).toDouble();
            if (l.Kind == L::Average || c == cKyakutanka || c == cBunkiten || c == cRoudouTanka || c == 8) return whole(l.D->*fig.Money);
            return MoneyValue(l.D->*fig.Money);
        };
        C column = C(u"C%1"_s.arg(c), Captions[size_t(c)], rkMoney, shown).InFile(rkMoney, filed);
        columns.push_back(c == cSalaryRate ? column.FixedInFile(2) : column);
    }
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    for (int i = 1; i < pl.List.Count(); ++i) table.Rows.push_back(TabulateRow(columns, L{L::Day, &pl.List.Get(i)}));
    if (pl.List.Count() == 0) return table;
    const TSonnekiData& total = pl.List.Get(0);
    const TSonnekiData average = worked ? Averages(total, pl.WorkDays) : TSonnekiData{};
    table.Totals = {TabulateRow(columns, L{L::Total, &total}), TabulateRow(columns, L{L::Average, &average})};
    return table;
}

TReportDefinition ZanteiSonnekiReport(TDatabase& db, TCastDayPays pays)
{
    return {.Name = u"ZanteiSonnekiForm"_s,
            .Caption = u"暫定損益集計表"_s,
            .Period = rpRange,
            .Frame = {.Size = {1366, 720},
                      .Run = {420, 8, 110, 64},
                      .Csv = {540, 8, 110, 64},
                      .Close = {1238, 8, 110, 64},
                      .GridTop = 84,
                      .Centred = false},
            .Calc = [&db, pays = std::move(pays)](const TReportDates& d) -> std::optional<TReportTable> {
                return ZanteiSonnekiTable(CalcZanteiSonneki(db, d.From, d.To, pays));
            },
            .SetUp =
                [](TReportForm& form) {
                    form.DBGrid1->setObjectName(u"StringGrid1"_s);
                    // The date, weekday and closed mark stay in place; every figure has room for
                    // 999,999,999. The captions show before the first calculation.
                    form.DBGrid1->SetColumnSamples({u"12/31"_s, u"曜日"_s, u"休"_s, u"999,999,999"_s});
                    form.DBGrid1->SetFixedColumns(3);
                    form.DBGrid1->SetTable(ZanteiSonnekiTable({}));
                },
            .CsvFileName = [](const TReportDates&) { return CsvFileName(u"暫定損益集計表"_s); },
            .OutputsWhenEmpty = false};
}
