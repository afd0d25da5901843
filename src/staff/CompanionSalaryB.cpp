/*
 * Tallies the pay of all casts over a period, one line per cast, with a total and an average per
 * cast beneath. Calc turns the salaries into a table in one step and keeps nothing between runs.
 * Each cast's line is her entry 0 of Days, the sum of her period, and CompanionSalaryTotalsB adds
 * these entries into one more of the same shape, so that the same columns can show all three kinds
 * of line.
 */
#include "staff/CompanionSalaryB.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/PayReport.h"

using namespace Qt::StringLiterals;

// Hours of a whole period run past 24 and are not wrapped: 605 minutes give " 10:05", 7505 give
// "125:05".
QString PeriodHoursText(int minutes) { return AnsiFormat(u"%3d:%.2d"_s, {minutes / 60, minutes % 60}); }

TReportDefinition CompanionSalaryReportB(TDatabase& db, TSystemPresetDataModule& settings)
{
    TReportDefinition definition = PayReport(u"CompanionSalaryFormB"_s, u"キャスト給与期間集計"_s);
    definition.SettingBox = OmitDailyBox(settings);
    definition.Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
        return CompanionSalaryTableB(CalcCastSalariesA(db, std::nullopt, d.From, d.To, d.Ticked));
    };
    // Runs the SetUp from PayReport before its own step. The 6 fixed columns are the cast's five
    // and the basic pay that opens the amount columns.
    definition.SetUp = [up = std::move(definition.SetUp)](TReportForm& form) {
        up(form);
        // The cast, her attendance and her basic pay at the left, her totals at the right.
        form.DBGrid1->SetFixedColumns(6, TallyTotalsColumns);
    };
    definition.CsvFileName = [](const TReportDates& d) { return CompanionSalaryCsvNameB(d.From, d.To); };
    return definition;
}

TCastDaysA CompanionSalaryTotalsB(const TCastSalariesA& salaries)
{
    TCastDaysA total;
    // The total needs its entry 0 before anything can be added, sized for the same items and
    // sundries as the casts' entries. It exists even with no casts, so the closing lines can still
    // be made.
    total.Days.AddItem(SalaryA::TSalaryData(int(salaries.Items.size()), int(salaries.Sundries.size())));
    for (const TCastDaysA& c : salaries.Casts) {
        total.WorkDays += c.WorkDays;
        // Adds in the direction of the argument: the cast's sums go into the total, and the cast
        // stays unchanged.
        c.Days.Get(0).AddTotalSum(total.Days.Get(0));
    }
    return total;
}

TReportTable CompanionSalaryTableB(const TCastSalariesA& salaries)
{
    using L = TTallyLine;
    using C = TReportColumn<L>;
    // The cast's own columns; the total and the average show only the amounts.
    TReportColumns<L> columns{
        C(u"Name"_s, u"キャスト名"_s, rkText,
          [](const L& l) { return l.Cast ? QVariant(l.Cast->Name) : QVariant(l.Kind == L::Total ? u"合計"_s : u"平均"_s); }, 3),
        C(u"WorkDays"_s, u"出勤日数"_s, rkCount, [](const L& l) { return l.Cast ? QVariant(l.Cast->WorkDays) : QVariant(); }, 2)
            .InFile(rkText, [](const L& l) { return l.Cast ? QVariant(QString::number(l.Cast->WorkDays)) : QVariant(); }),
        {u"WorkTime"_s, u"勤務時間"_s, rkText,
         [](const L& l) { return l.Cast ? QVariant(PeriodHoursText(l.Data.WorkTime)) : QVariant(); }, 2},
        {u"RestTime"_s, u"休憩時間"_s, rkText,
         [](const L& l) { return l.Cast ? QVariant(PeriodHoursText(l.Data.RestTime)) : QVariant(); }, 2},
        {u"PaymentPerHour"_s, u"時間給"_s, rkMoney,
         [](const L& l) { return l.Cast ? MoneyValue(l.Cast->PaymentPerHour) : QVariant(); }, 2},
    };
    // Appended after the cast's own columns, which keeps the day totals last, where the screen's
    // fixed right-hand columns expect them.
    for (TReportColumn<L>& c : TallyAmountColumns(salaries.Sundries, salaries.Items)) columns.push_back(std::move(c));

    TReportTable table;
    table.Columns = ColumnsOf(columns);
    table.TotalsInFile = false;
    // The pointer to the cast marks a line as hers and fills her own columns. It points into
    // salaries and is used only while the row is tabulated.
    for (const TCastDaysA& c : salaries.Casts)
        table.Rows.push_back(TabulateRow(columns, TTallyLine{c.Days.Get(0), TTallyLine::Line, 0, &c}));
    // The totals, then the average per cast listed.
    const TCastDaysA total = CompanionSalaryTotalsB(salaries);
    // Cast stays null here, which blanks the cast's columns and brings up the label. The average
    // is per cast listed: a total of 30000 over three casts gives 10000, however many days each
    // worked.
    for (const TTallyLine::TKind kind : {TTallyLine::Total, TTallyLine::Average})
        table.Totals.push_back(TabulateRow(columns, TTallyLine{total.Days.Get(0), kind, int(salaries.Casts.size())}));
    return table;
}

QString CompanionSalaryCsvNameB(const QDate& from, const QDate& to)
{
    // Both dates are written as eight digits without separators, so the name holds no slash that a
    // path would take for a folder.
    return u"キャスト給与期間集計("_s + DateText(u"yyyymmdd"_s, from) + u"-"_s + DateText(u"yyyymmdd"_s, to) + u").csv"_s;
}
