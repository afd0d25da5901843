/*
 * Defines the two staff pay reports as data for the general report form. A definition carries one
 * callback that calculates the salaries for the chosen dates and turns them into a table, and
 * another that names the CSV file. One list of columns serves both grid and file, with InFile
 * giving the file's own type and value where the two differ. The Calc callbacks hold the database
 * by reference, so it must outlive the definitions.
 */
#include "staff/StaffSalaryReports.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryB.h"
#include "staff/PayReport.h"

using namespace Qt::StringLiterals;

namespace {

// Null when nobody was found. Otherwise it points into salaries, so it must not be kept longer
// than they are.
const SalaryStaff::TSalaryDataList* DaysOf(const TStaffSalaries& salaries)
{
    return salaries.Staff.empty() ? nullptr : &salaries.Staff.front().SalaryDataList;
}

// The total and its average over n (empty when n < 1), as money.
std::vector<TReportValues> TotalAndAverage(size_t columns, const Currency& total, int n)
{
    // The amount goes into the last column whatever that is, so a column added after the pay would
    // receive the totals instead.
    TReportValues sum(columns), average(columns);
    sum[0] = u"合計"_s;
    average[0] = u"平均"_s;
    sum[columns - 1] = MoneyValue(total);
    // A total of 50000 with n = 5 gives 10000; n = 0 leaves the cell empty instead of dividing by
    // zero.
    if (n >= 1) average[columns - 1] = MoneyValue(total.MulDiv(1, n));
    return {sum, average};
}

} // namespace

// ---- StaffSalaryReportA

TReportDefinition StaffSalaryReportA(TDatabase& db)
{
    TReportDefinition definition = PayReport(u"StaffSalaryFormA"_s, u"個別スタッフ給与集計"_s);
    // The callbacks below read d.Person for the calculation and the file name, so this report
    // needs the picker; the period report reads only the dates.
    PickPerson(definition, db, TAttendanceGroup::Staff);
    definition.Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
        return StaffSalaryTableA(CalcStaffSalaries(db, d.Person.Code, d.From, d.To, false));
    };
    definition.CsvFileName = [](const TReportDates& d) { return u"個別スタッフ給与集計("_s + d.Person.Name + u").csv"_s; };
    return definition;
}

TReportTable StaffSalaryTableA(const TStaffSalaries& salaries)
{
    using D = SalaryStaff::TSalaryData;
    using C = TReportColumn<D>;
    // The third of May shows as "5/3" in the grid, while the file also gets the year. Columns
    // without InFile have a single definition for both.
    const TReportColumns<D> columns{
        C(u"DataDate"_s, u"日付"_s, rkText, [](const D& d) { return QVariant(DateText(u"m/d"_s, d.DataDate)); })
            .InFile(rkText, [](const D& d) { return QVariant(DateText(u"yyyy/m/d"_s, d.DataDate)); }),
        {u"StartTime"_s, u"出勤"_s, rkText, [](const D& d) { return QVariant(ClockText(d.StartTime)); }},
        {u"EndTime"_s, u"退勤"_s, rkText, [](const D& d) { return QVariant(ClockText(d.EndTime)); }},
        {u"AdjustTime"_s, u"調整"_s, rkText, [](const D& d) { return QVariant(DurationText(d.AdjustTime)); }},
        {u"WorkTime"_s, u"勤務時間"_s, rkText, [](const D& d) { return QVariant(DurationText(d.WorkTime)); }},
        {u"PaymentPerHour"_s, u"時間給"_s, rkMoney, [](const D& d) { return MoneyValue(d.PaymentPerHour); }},
        {u"Hibarai"_s, salaries.AdvanceCaption, rkMoney, [](const D& d) { return MoneyValue(d.Hibarai); }},
        {u"TotalAmount"_s, u"支給金額"_s, rkMoney, [](const D& d) { return MoneyValue(d.TotalAmount); }},
    };
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    // Keeps the total and average rows on the screen only.
    table.TotalsInFile = false;
    const SalaryStaff::TSalaryDataList* days = DaysOf(salaries);
    // An empty result still returns the columns, but neither rows nor totals.
    if (!days) return table;
    // Entry 0 is the total and is left out here; it supplies the totals row below.
    for (int i = 1; i < days->Count(); ++i) table.Rows.push_back(TabulateRow(columns, days->Get(i)));
    table.Totals = TotalAndAverage(table.Columns.size(), days->Get(0).TotalAmount, salaries.Staff.front().WorkDays);
    return table;
}

// ---- StaffSalaryReportB

TReportDefinition StaffSalaryReportB(TDatabase& db)
{
    TReportDefinition definition = PayReport(u"StaffSalaryFormB"_s, u"スタッフ給与期間集計"_s);
    definition.Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
        return StaffSalaryTableB(CalcStaffSalaries(db, std::nullopt, d.From, d.To, true));
    };
    definition.CsvFileName = [](const TReportDates& d) { return StaffSalaryCsvNameB(d.From, d.To); };
    return definition;
}

TReportTable StaffSalaryTableB(const TStaffSalaries& salaries)
{
    using S = TStaffSalaryData;
    using C = TReportColumn<S>;
    // The return type is spelled out because a lambda without it would return a copy of the entry
    // at each call. Entry 0 must exist for each person.
    const auto total = [](const S& s) -> const SalaryStaff::TSalaryData& { return s.SalaryDataList.Get(0); };
    // The days are a count in the grid but text in the file, hence the second getter. Money and
    // hours come from the period total, the hourly pay from the person.
    const TReportColumns<S> columns{
        {u"Name"_s, u"スタッフ名"_s, rkText, [](const S& s) { return QVariant(s.Name); }, 2},
        C(u"WorkDays"_s, u"出勤日数"_s, rkCount, [](const S& s) { return QVariant(s.WorkDays); })
            .InFile(rkText, [](const S& s) { return QVariant(QString::number(s.WorkDays)); }),
        {u"WorkTime"_s, u"勤務時間"_s, rkText, [total](const S& s) { return QVariant(PeriodHoursText(total(s).WorkTime)); }},
        {u"PaymentPerHour"_s, u"時間給"_s, rkMoney, [](const S& s) { return MoneyValue(s.PaymentPerHour); }},
        {u"Hibarai"_s, salaries.AdvanceCaption, rkMoney, [total](const S& s) { return MoneyValue(total(s).Hibarai); }},
        {u"TotalAmount"_s, u"基本給支給額"_s, rkMoney, [total](const S& s) { return MoneyValue(total(s).TotalAmount); }},
    };
    TReportTable table = Tabulate(columns, salaries.Staff);
    table.TotalsInFile = false;
    // Added up from the same entries the pay column shows, so that the total agrees with the rows.
    // The average then divides by the number of people, not by days.
    Currency sum;
    for (const TStaffSalaryData& s : salaries.Staff) sum += total(s).TotalAmount;
    table.Totals = TotalAndAverage(table.Columns.size(), sum, int(salaries.Staff.size()));
    return table;
}

QString StaffSalaryCsvNameB(const QDate& from, const QDate& to)
{
    return u"スタッフ給与期間集計("_s + DateText(u"yyyymmdd"_s, from) + u"-"_s + DateText(u"yyyymmdd"_s, to) + u").csv"_s;
}
