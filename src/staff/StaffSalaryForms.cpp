/*
 * Shows staff pay in two grids, one person's days or the whole staff over a period, and writes the
 * same figures as CSV. Tally calculates the salaries into FSalaries and fills the grid from them;
 * the one-argument WriteCsv later writes that stored result without calculating again, so the
 * file's figures are those of the last tally. In a SalaryDataList entry 0 holds the person's
 * totals and the entries from 1 on hold the days, a rule both forms rely on.
 */
#include "staff/StaffSalaryForms.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryFormB.h"

using namespace Qt::StringLiterals;

namespace {

// Form A calculates for one person, so the first list is the one it needs. Null means that nobody
// was found, and callers must test for it. The pointer leads into salaries and is valid only while
// that object lives unchanged.
const SalaryStaff::TSalaryDataList* DaysOf(const TStaffSalaries& salaries)
{
    return salaries.Staff.empty() ? nullptr : &salaries.Staff.front().SalaryDataList;
}

// The total and its average over n (empty when n < 1), as money.
std::vector<TReportValues> TotalAndAverage(size_t columns, const Currency& total, int n)
{
    // Both rows are as wide as the table, but only the first cell (caption) and the last (amount)
    // are filled. The pay must therefore stay the last column of both tables.
    TReportValues sum(columns), average(columns);
    sum[0] = u"合計"_s;
    average[0] = u"平均"_s;
    sum[columns - 1] = MoneyValue(total);
    // Without the test a period with no working days or no staff would divide by zero. A total of
    // 30000 with n = 4 gives 7500; with n = 0 the cell stays empty.
    if (n >= 1) average[columns - 1] = MoneyValue(total.MulDiv(1, n));
    return {sum, average};
}

} // namespace

// ---- TStaffSalaryFormA

TStaffSalaryFormA::TStaffSalaryFormA(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TCastPayForm(u"StaffSalaryFormA"_s, u"個別スタッフ給与集計"_s, db, settings, parent,
                   {.People = TAttendanceGroup::Staff, .Selector = true, .OmitDailyBox = false})
{
}

TReportTable TStaffSalaryFormA::Table(const TStaffSalaries& salaries)
{
    TReportTable table;
    table.Columns = {{u"DataDate"_s, u"日付"_s, rkText},       {u"StartTime"_s, u"出勤"_s, rkText},
                     {u"EndTime"_s, u"退勤"_s, rkText},        {u"AdjustTime"_s, u"調整"_s, rkText},
                     {u"WorkTime"_s, u"勤務時間"_s, rkText},   {u"PaymentPerHour"_s, u"時間給"_s, rkMoney},
                     {u"Hibarai"_s, salaries.AdvanceCaption, rkMoney}, {u"TotalAmount"_s, u"支給金額"_s, rkMoney}};
    const SalaryStaff::TSalaryDataList* days = DaysOf(salaries);
    if (!days) return table;
    // Starts at 1 because entry 0 is the total: a Count() of 4 gives three day rows.
    for (int i = 1; i < days->Count(); ++i) {
        const SalaryStaff::TSalaryData& d = days->Get(i);
        table.Rows.push_back({DateText(u"m/d"_s, d.DataDate), ClockText(d.StartTime), ClockText(d.EndTime),
                              DurationText(d.AdjustTime), DurationText(d.WorkTime), MoneyValue(d.PaymentPerHour),
                              MoneyValue(d.Hibarai), MoneyValue(d.TotalAmount)});
    }
    // The total comes ready from entry 0 rather than from adding up the rows, and the average
    // divides it by WorkDays, not by the number of rows.
    table.Totals = TotalAndAverage(table.Columns.size(), days->Get(0).TotalAmount, salaries.Staff.front().WorkDays);
    return table;
}

void TStaffSalaryFormA::WriteCsv(TCsvWriter& csv, const TStaffSalaries& salaries)
{
    // Written before the test for an empty result, so a file without days still has its heading
    // line. The order must match the fields written below.
    csv.Header({u"日付"_s, u"出勤"_s, u"退勤"_s, u"調整"_s, u"勤務時間"_s, u"時間給"_s, salaries.AdvanceCaption, u"支給金額"_s});
    const SalaryStaff::TSalaryDataList* days = DaysOf(salaries);
    if (!days) return;
    for (int i = 1; i < days->Count(); ++i) {
        const SalaryStaff::TSalaryData& d = days->Get(i);
        csv.Text(DateText(u"yyyy/m/d"_s, d.DataDate)).Text(ClockText(d.StartTime)).Text(ClockText(d.EndTime))
            .Text(DurationText(d.AdjustTime)).Text(DurationText(d.WorkTime))
            .Number(d.PaymentPerHour).Number(d.Hibarai).Number(d.TotalAmount).EndRow();
    }
}

void TStaffSalaryFormA::Tally(const TPerson& person, const QDate& from, const QDate& to)
{
    // Replaces the stored result before the grid is filled, so that the grid and a later CSV show
    // the same figures.
    FSalaries = CalcStaffSalaries(FDb, person.Code, from, to, false);
    Grid->SetTable(Table(FSalaries));
}

QString TStaffSalaryFormA::CsvName(const TPerson& person) const { return u"個別スタッフ給与集計("_s + person.Name + u").csv"_s; }

void TStaffSalaryFormA::WriteCsv(TCsvWriter& csv) const { WriteCsv(csv, FSalaries); }

// ---- TStaffSalaryFormB

TStaffSalaryFormB::TStaffSalaryFormB(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TCastPayForm(u"StaffSalaryFormB"_s, u"スタッフ給与期間集計"_s, db, settings, parent,
                   {.People = TAttendanceGroup::Staff, .Selector = false, .OmitDailyBox = false})
{
}

TReportTable TStaffSalaryFormB::Table(const TStaffSalaries& salaries)
{
    TReportTable table;
    table.Columns = {{u"Name"_s, u"スタッフ名"_s, rkText, 2},  {u"WorkDays"_s, u"出勤日数"_s, rkCount},
                     {u"WorkTime"_s, u"勤務時間"_s, rkText},   {u"PaymentPerHour"_s, u"時間給"_s, rkMoney},
                     {u"Hibarai"_s, salaries.AdvanceCaption, rkMoney}, {u"TotalAmount"_s, u"基本給支給額"_s, rkMoney}};
    Currency total;
    for (const TStaffSalaryData& s : salaries.Staff) {
        // Entry 0 must exist for each person in the list; it holds the sums over the period, while
        // name, days and hourly pay come from the person's own record.
        const SalaryStaff::TSalaryData& t = s.SalaryDataList.Get(0);
        table.Rows.push_back({s.Name, s.WorkDays, PeriodHoursText(t.WorkTime), MoneyValue(s.PaymentPerHour),
                              MoneyValue(t.Hibarai), MoneyValue(t.TotalAmount)});
        total += t.TotalAmount;
    }
    // Here the average is per person listed: 600000 over 3 people gives 200000. With nobody listed
    // the average stays empty.
    table.Totals = TotalAndAverage(table.Columns.size(), total, int(salaries.Staff.size()));
    return table;
}

void TStaffSalaryFormB::WriteCsv(TCsvWriter& csv, const TStaffSalaries& salaries)
{
    csv.Header({u"スタッフ名"_s, u"出勤日数"_s, u"勤務時間"_s, u"時間給"_s, salaries.AdvanceCaption, u"基本給支給額"_s});
    for (const TStaffSalaryData& s : salaries.Staff) {
        const SalaryStaff::TSalaryData& t = s.SalaryDataList.Get(0);
        csv.Text(s.Name).Text(QString::number(s.WorkDays)).Text(PeriodHoursText(t.WorkTime))
            .Number(s.PaymentPerHour).Number(t.Hibarai).Number(t.TotalAmount).EndRow();
    }
}

QString TStaffSalaryFormB::PeriodCsvName(const QDate& from, const QDate& to)
{
    return u"スタッフ給与期間集計("_s + DateText(u"yyyymmdd"_s, from) + u"-"_s + DateText(u"yyyymmdd"_s, to) + u").csv"_s;
}

void TStaffSalaryFormB::Tally(const TPerson&, const QDate& from, const QDate& to)
{
    // No code is passed, so the calculation is not limited to one person; the person argument of
    // Tally is unused for the same reason.
    FSalaries = CalcStaffSalaries(FDb, std::nullopt, from, to, true);
    Grid->SetTable(Table(FSalaries));
}

QString TStaffSalaryFormB::CsvName(const TPerson&) const { return PeriodCsvName(DateFrom(), DateTo()); }

void TStaffSalaryFormB::WriteCsv(TCsvWriter& csv) const { WriteCsv(csv, FSalaries); }
