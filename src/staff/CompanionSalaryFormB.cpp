/*
 * Shows one row per cast with the period's sums, then the total and the average. Tally keeps the
 * result in FSalaries; the grid comes from Table and the file from WriteCsv, which both read entry
 * 0 of each cast's days, the cast's own total. They list the same columns separately, so a column
 * added to one must be added to the other by hand.
 */
#include "staff/CompanionSalaryFormB.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"

using namespace Qt::StringLiterals;

// 1505 minutes split into 1505 / 60 = 25 and a remainder of 5, shown as " 25:05".
QString PeriodHoursText(int minutes) { return AnsiFormat(u"%3d:%.2d"_s, {minutes / 60, minutes % 60}); }

TCompanionSalaryFormB::TCompanionSalaryFormB(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TCastPayForm(u"CompanionSalaryFormB"_s, u"キャスト給与期間集計"_s, db, settings, parent,
                   {.People = TAttendanceGroup::Casts, .Selector = false, .OmitDailyBox = true})
{
}

TCastDaysA TCompanionSalaryFormB::Totals(const TCastSalariesA& salaries)
{
    TCastDaysA total;
    // The sum needs an entry 0 to add to, sized for the same items and sundries as the casts'
    // entries.
    total.Days.AddItem(SalaryA::TSalaryData(int(salaries.Items.size()), int(salaries.Sundries.size())));
    for (const TCastDaysA& c : salaries.Casts) {
        total.WorkDays += c.WorkDays;
        // Adds the cast's total into the argument, not the other way round. Entry 0 is read
        // without a test, so every cast in the list must have one, even a cast without work.
        c.Days.Get(0).AddTotalSum(total.Days.Get(0));
    }
    return total;
}

// Six fixed columns, the sundries, the items and four more; cells are matched to them by position,
// so rows and totals are pushed in exactly this order.
TReportTable TCompanionSalaryFormB::Table(const TCastSalariesA& salaries)
{
    TReportTable table;
    const auto column = [&table](const QString& field, const QString& caption, TReportKind kind, int share = 2) {
        table.Columns.push_back({field, caption, kind, share});
    };
    column(u"Name"_s, u"キャスト名"_s, rkText, 3);
    column(u"WorkDays"_s, u"出勤日数"_s, rkCount);
    column(u"WorkTime"_s, u"勤務時間"_s, rkText);
    column(u"RestTime"_s, u"休憩時間"_s, rkText);
    column(u"PaymentPerHour"_s, u"時間給"_s, rkMoney);
    column(u"BaseSalary"_s, u"基本給支給額"_s, rkMoney, 3);
    for (size_t i = 0; i < salaries.Sundries.size(); ++i) column(u"Shoji%1"_s.arg(i), salaries.Sundries[i].Name, rkMoney);
    for (size_t i = 0; i < salaries.Items.size(); ++i) column(u"Item%1"_s.arg(i), salaries.Items[i].Name, rkMoney);
    column(u"Points"_s, u"ポイント合計"_s, rkDecimal, 3);
    column(u"BackCharge"_s, u"バック金額"_s, rkMoney);
    column(u"Aiban"_s, u"相番件数"_s, rkDecimal);
    column(u"TotalAmount"_s, u"合計支給額"_s, rkMoney, 3);
    table.Columns.back().Background = PayColour;

    for (const TCastDaysA& c : salaries.Casts) {
        const SalaryA::TSalaryData& t = c.Days.Get(0);
        TReportValues v{c.Name, c.WorkDays, PeriodHoursText(t.WorkTime), PeriodHoursText(t.RestTime),
                        MoneyValue(c.PaymentPerHour), MoneyValue(t.BaseSalary)};
        for (const Currency& s : t.Shoji) v.push_back(MoneyValue(s));
        for (const Currency& b : t.ItemBackCharge) v.push_back(MoneyValue(b));
        v.push_back((t.TotalBackPoint + t.TotalFreePoint).ToDouble());
        v.push_back(MoneyValue(t.TotalBackCharge));
        v.push_back(double(t.TotalAiban));
        v.push_back(MoneyValue(t.TotalAmount));
        table.Rows.push_back(std::move(v));
    }
    // The totals, then the average per cast listed (empty amounts when none is).
    const TCastDaysA total = Totals(salaries);
    const SalaryA::TSalaryData& t = total.Days.Get(0);
    // Divides by the casts listed, not by their working days: a total of 90000 over 3 casts gives
    // 30000 even when one of them earned nothing.
    const int n = int(salaries.Casts.size());
    const auto money = [n](const Currency& c, bool average) {
        return !average ? MoneyValue(c) : n < 1 ? QVariant() : MoneyValue(c.MulDiv(1, n));
    };
    for (const bool average : {false, true}) {
        // Days, times and hourly pay stay empty in both lines; the four empty cells keep the base
        // pay in the sixth column.
        TReportValues v{average ? u"平均"_s : u"合計"_s, QVariant(), QVariant(), QVariant(), QVariant(),
                        money(t.BaseSalary, average)};
        for (const Currency& s : t.Shoji) v.push_back(money(s, average));
        for (const Currency& b : t.ItemBackCharge) v.push_back(money(b, average));
        const double points = (t.TotalBackPoint + t.TotalFreePoint).ToDouble();
        // With no cast listed the points show 0, while the average amounts are empty.
        v.push_back(average ? (n < 1 ? 0.0 : points / n) : points);
        v.push_back(money(t.TotalBackCharge, average));
        v.push_back(average ? (n < 1 ? 0.0 : double(t.TotalAiban) / n) : double(t.TotalAiban));
        v.push_back(money(t.TotalAmount, average));
        table.Totals.push_back(std::move(v));
    }
    return table;
}

void TCompanionSalaryFormB::WriteCsv(TCsvWriter& csv, const TCastSalariesA& salaries)
{
    // The captions must match the order of the calls below, since the writer gets the cells one
    // after another.
    QStringList captions{u"キャスト名"_s, u"出勤日数"_s, u"勤務時間"_s, u"休憩時間"_s, u"時間給"_s, u"基本給支給額"_s};
    for (const TSalaryColumn& s : salaries.Sundries) captions << s.Name;
    for (const TSalaryColumn& i : salaries.Items) captions << i.Name;
    captions << u"ポイント合計"_s << u"バック金額"_s << u"相番件数"_s << u"合計支給額"_s;
    csv.Header(captions);
    for (const TCastDaysA& c : salaries.Casts) {
        const SalaryA::TSalaryData& t = c.Days.Get(0);
        csv.Text(c.Name).Text(QString::number(c.WorkDays)).Text(PeriodHoursText(t.WorkTime)).Text(PeriodHoursText(t.RestTime));
        csv.Number(c.PaymentPerHour).Number(t.BaseSalary);
        for (const Currency& s : t.Shoji) csv.Number(s);
        for (const Currency& b : t.ItemBackCharge) csv.Number(b);
        csv.Number(t.TotalFreePoint + t.TotalBackPoint).Number(t.TotalBackCharge).Number(t.TotalAiban).Number(t.TotalAmount);
        csv.EndRow();
    }
}

QString TCompanionSalaryFormB::PeriodCsvName(const QDate& from, const QDate& to)
{
    return u"キャスト給与期間集計("_s + DateText(u"yyyymmdd"_s, from) + u"-"_s + DateText(u"yyyymmdd"_s, to) + u").csv"_s;
}

void TCompanionSalaryFormB::Tally(const TPerson&, const QDate& from, const QDate& to)
{
    // std::nullopt in place of a cast's code asks for every cast.
    FSalaries = CalcCastSalariesA(FDb, std::nullopt, from, to, OmitDaily());
    Grid->SetTable(Table(FSalaries));
}

QString TCompanionSalaryFormB::CsvName(const TPerson&) const { return PeriodCsvName(DateFrom(), DateTo()); }

// The two-argument overload does the work; this one supplies the last tally.
void TCompanionSalaryFormB::WriteCsv(TCsvWriter& csv) const { WriteCsv(csv, FSalaries); }
