/*
 * Builds the pay tally of a single cast as a table and wraps it in a report definition with a cast
 * picker, a setting box, a CSV name and a double click for entering a break. Calc stores its
 * result in a shared TCastSalaryA, and the double click finds the clicked day in that same result,
 * so the stored days must stay those on screen. In Days, entry 0 is the period's total and the
 * days follow from 1; the table and the double click both depend on this.
 */
#include "staff/CompanionSalaryA.h"

#include "app/CommonProcedures.h"
#include "payroll/Attendance.h"
#include "platform/db/Database.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/PayReport.h"
#include "staff/RestTimeEntryForm.h"

#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// A day's text; the total and the average show none.
QVariant DayText(const TTallyLine& line, const QString& text) { return line.Kind == TTallyLine::Line ? QVariant(text) : QVariant(); }

// The same columns serve the days, the total and the average; each getter looks at Kind to decide
// what to show. The attendance and the hourly rate are blank in the two closing lines, whose first
// column holds their label.
TReportColumns<TTallyLine> TallyColumns(const TCastSalaryA& salary)
{
    using L = TTallyLine;
    using C = TReportColumn<L>;
    TReportColumns<L> columns{
        C(u"DataDate"_s, u"日付"_s, rkText,
          [](const L& l) {
              return l.Kind == L::Line ? QVariant(l.Data.DataDate.toString(u"M/d"_s))
                                       : QVariant(l.Kind == L::Total ? u"合計"_s : u"平均"_s);
          }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(l.Data.DataDate.toString(u"yyyy/M/d"_s)); })
            .InCentre(),
        C(u"StartTime"_s, u"出勤"_s, rkText, [](const L& l) { return DayText(l, ClockText(l.Data.StartTime)); }, 2).InCentre(),
        C(u"EndTime"_s, u"退勤"_s, rkText, [](const L& l) { return DayText(l, ClockText(l.Data.EndTime)); }, 2).InCentre(),
        {u"AdjustTime"_s, u"調整"_s, rkText, [](const L& l) { return DayText(l, DurationText(l.Data.AdjustTime)); }, 2},
        {u"WorkTime"_s, u"勤務時間"_s, rkText, [](const L& l) { return DayText(l, DurationText(l.Data.WorkTime)); }, 2},
        {u"RestTime"_s, u"休憩"_s, rkText, [](const L& l) { return DayText(l, DurationText(l.Data.RestTime)); }, 2},
        {u"PaymentPerHour"_s, u"時間給"_s, rkMoney,
         [](const L& l) { return l.Kind == L::Line ? MoneyValue(l.Data.PaymentPerHour) : QVariant(); }, 2},
    };
    // The amount columns depend on the salary's own sundries and items, so the table's width can
    // differ from one calculation to the next.
    for (TReportColumn<L>& c : TallyAmountColumns(salary.Sundries, salary.Items)) columns.push_back(std::move(c));
    return columns;
}

} // namespace

TReportTable CompanionSalaryTableA(const TCastSalaryA& salary)
{
    const TReportColumns<TTallyLine> columns = TallyColumns(salary);
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    table.TotalsInFile = false;
    // Starts at 1 to pass over the total: with three days Count() is 4 and three rows are made.
    for (int i = 1; i < salary.Days.Count(); ++i) table.Rows.push_back(TabulateRow(columns, TTallyLine{salary.Days.Get(i)}));
    // Without any entry there is no total to read either, so the table goes back with its columns
    // only, before Get(0).
    if (salary.Days.Count() == 0) return table;
    const SalaryA::TSalaryData& total = salary.Days.Get(0);
    // Both lines are made from the same total; the average differs by its kind and divides by the
    // working days, not by the days listed.
    for (const TTallyLine::TKind kind : {TTallyLine::Total, TTallyLine::Average})
        table.Totals.push_back(TabulateRow(columns, TTallyLine{total, kind, salary.WorkDays}));
    return table;
}

TReportDefinition CompanionSalaryReportA(TDatabase& db, TSystemPresetDataModule& settings, TReigaiDataModule& reigai)
{
    // The tally listed, which a double click on a day reads.
    auto salary = std::make_shared<TCastSalaryA>();
    // PayReport and PickPerson come first, because the callbacks set below replace or wrap what
    // the definition already holds.
    TReportDefinition definition = PayReport(u"CompanionSalaryFormA"_s, u"個別キャスト給与集計"_s);
    PickPerson(definition, db, TAttendanceGroup::Casts);
    definition.SettingBox = OmitDailyBox(settings);
    definition.Calc = [&db, salary](const TReportDates& d) -> std::optional<TReportTable> {
        *salary = CalcCastSalary(db, d.Person.Code, d.From, d.To, d.Ticked);
        return CompanionSalaryTableA(*salary);
    };
    // The earlier SetUp is moved into the new one and runs first, so its work is kept. The 8 fixed
    // columns are the seven of TallyColumns and the basic pay, the first amount column; adding a
    // column there changes this number.
    definition.SetUp = [up = std::move(definition.SetUp)](TReportForm& form) {
        up(form);
        // The day, its attendance and its basic pay at the left, its totals at the right.
        form.DBGrid1->SetFixedColumns(8, TallyTotalsColumns);
        form.DBGrid1->FixedRowsView()->setToolTip(u"ダブルクリックすると休憩時間の入力が出来ます"_s);
    };
    definition.CsvFileName = [](const TReportDates& d) { return CastSalaryCsvName(d.Person.Name); };
    definition.RowDoubleClick = [&db, &reigai, salary](TReportForm& form, const TReportDates& listed, int row) {
        // Grid row 0 is entry 1 of Days. With three days the rows 0 to 2 are accepted; a negative
        // row, or any row past the days, is refused by the check below.
        const int index = row + 1;
        if (index < 1 || index >= salary->Days.Count()) return false;
        const SalaryA::TSalaryData& day = salary->Days.Get(index);
        const QDate date = day.DataDate;
        QDateTime out, in;
        TRestTimeEntryForm dialog(&form);
        // Anything but OK leaves the database untouched. True is returned only after the break has
        // been stored.
        if (dialog.Execute(listed.Person.Name, date, day.StartTime, day.EndTime, out, in) != mrOk) return false;
        try {
            // A false result means there is no attendance record to hold the break, which is told
            // apart from a database error, caught below.
            if (!TAttendance(db, reigai, TAttendanceGroup::Casts).StoreRest(date, listed.Person.Code, out, in)) {
                WarningMessage(u"その日の出勤記録がありません"_s);
                return false;
            }
        } catch (const EDatabaseError& e) {
            ErrorMessage(u"休憩時間の更新でエラーが発生しました\r"_s + e.Message());
            return false;
        }
        return true;
    };
    return definition;
}
