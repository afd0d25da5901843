/*
 * Shows one cast's days with their pay and lets the break of a day be entered. Tally keeps the
 * result in FSalary, and the grid, the file and the double click all read it from there; entry 0
 * of its days is the total and the days start at entry 1. Storing a break changes the attendance,
 * not FSalary, so the tally has to run again before the grid shows it.
 */
#include "staff/CompanionSalaryFormA.h"

#include "app/CommonProcedures.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"
#include "payroll/Attendance.h"
#include "staff/CastSalaryCsv.h"
#include "staff/RestTimeEntryForm.h"

#include <QTableView>

using namespace Qt::StringLiterals;

// Keeps a reference to reigai, which must outlive the form because DayDoubleClicked hands it to
// TAttendance.
TCompanionSalaryFormA::TCompanionSalaryFormA(TDatabase& db, TSystemPresetDataModule& settings, TReigaiDataModule& reigai,
                                             QWidget* parent)
    : TCastPayForm(u"CompanionSalaryFormA"_s, u"個別キャスト給与集計"_s, db, settings, parent), FReigai(reigai)
{
    Grid->RowsView()->setToolTip(u"ダブルクリックすると休憩時間の入力が出来ます"_s);
}

// Columns and cells are matched by position: eight fixed ones, one per sundry, one per item, then
// four more. With 3 sundries and 5 items a row has 20 cells, and the day rows and both total rows
// must be filled in that same order.
TReportTable TCompanionSalaryFormA::Table(const TCastSalaryA& salary)
{
    TReportTable table;
    const auto column = [&table](const QString& field, const QString& caption, TReportKind kind, int share = 2) {
        table.Columns.push_back({field, caption, kind, share});
    };
    column(u"DataDate"_s, u"日付"_s, rkText);
    column(u"StartTime"_s, u"出勤"_s, rkText);
    column(u"EndTime"_s, u"退勤"_s, rkText);
    column(u"AdjustTime"_s, u"調整"_s, rkText);
    column(u"WorkTime"_s, u"勤務時間"_s, rkText);
    column(u"RestTime"_s, u"休憩"_s, rkText);
    column(u"PaymentPerHour"_s, u"時間給"_s, rkMoney);
    column(u"BaseSalary"_s, u"基本給支給額"_s, rkMoney, 3);
    for (size_t i = 0; i < salary.Sundries.size(); ++i) column(u"Shoji%1"_s.arg(i), salary.Sundries[i].Name, rkMoney);
    for (size_t i = 0; i < salary.Items.size(); ++i) column(u"Item%1"_s.arg(i), salary.Items[i].Name, rkMoney);
    column(u"Points"_s, u"ポイント合計"_s, rkDecimal, 3);
    column(u"BackCharge"_s, u"バック金額"_s, rkMoney);
    column(u"Aiban"_s, u"相番件数"_s, rkDecimal);
    column(u"TotalAmount"_s, u"合計支給額"_s, rkMoney, 3);
    table.Columns.back().Background = PayColour;

    const auto amounts = [](const SalaryA::TSalaryData& d, TReportValues& v) {
        for (const Currency& s : d.Shoji) v.push_back(MoneyValue(s));
        for (const Currency& b : d.ItemBackCharge) v.push_back(MoneyValue(b));
    };
    for (int i = 1; i < salary.Days.Count(); ++i) {
        const SalaryA::TSalaryData& d = salary.Days.Get(i);
        TReportValues v{d.DataDate.toString(u"M/d"_s), ClockText(d.StartTime), ClockText(d.EndTime), DurationText(d.AdjustTime),
                        DurationText(d.WorkTime), DurationText(d.RestTime), MoneyValue(d.PaymentPerHour), MoneyValue(d.BaseSalary)};
        amounts(d, v);
        v.push_back((d.TotalBackPoint + d.TotalFreePoint).ToDouble());
        v.push_back(MoneyValue(d.TotalBackCharge));
        v.push_back(double(d.TotalAiban));
        v.push_back(MoneyValue(d.TotalAmount));
        table.Rows.push_back(std::move(v));
    }
    // Without an entry 0 there is no total to read, so the table ends with its columns alone.
    if (salary.Days.Count() == 0) return table;
    // The totals, then the average per working day (empty amounts without one).
    const SalaryA::TSalaryData& t = salary.Days.Get(0);
    const int n = salary.WorkDays;
    // Amounts are divided by working days: 30000 over 4 days gives 7500. With no working day the
    // average is an empty cell, not a division by zero.
    const auto money = [n](const Currency& c, bool average) {
        return !average ? MoneyValue(c) : n < 1 ? QVariant() : MoneyValue(c.MulDiv(1, n));
    };
    for (const bool average : {false, true}) {
        // The label, six empty cells and the base pay fill the eight fixed columns.
        TReportValues v{average ? u"平均"_s : u"合計"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        money(t.BaseSalary, average)};
        for (const Currency& s : t.Shoji) v.push_back(money(s, average));
        for (const Currency& b : t.ItemBackCharge) v.push_back(money(b, average));
        const double points = (t.TotalBackPoint + t.TotalFreePoint).ToDouble();
        // Points and receipts average to 0 without a working day, where the amounts stay empty.
        v.push_back(average ? (n < 1 ? 0.0 : points / n) : points);
        v.push_back(money(t.TotalBackCharge, average));
        // Converted before dividing, so 5 receipts over 2 days give 2.5.
        v.push_back(average ? (n < 1 ? 0.0 : double(t.TotalAiban) / n) : double(t.TotalAiban));
        v.push_back(money(t.TotalAmount, average));
        table.Totals.push_back(std::move(v));
    }
    return table;
}

void TCompanionSalaryFormA::Tally(const TPerson& cast, const QDate& from, const QDate& to)
{
    FSalary = CalcCastSalary(FDb, cast.Code, from, to, OmitDaily());
    Grid->SetTable(Table(FSalary));
}

QString TCompanionSalaryFormA::CsvName(const TPerson& cast) const { return CastSalaryCsvName(cast.Name); }

void TCompanionSalaryFormA::WriteCsv(TCsvWriter& csv) const { WriteCastSalaryCsv(csv, FSalary); }

void TCompanionSalaryFormA::DayDoubleClicked(int row)
{
    // Grid row 0 is entry 1, because the total sits at entry 0.
    const int index = row + 1;
    const TPerson* cast = SelectedPerson();
    if (!cast || index < 1 || index >= FSalary.Days.Count()) return;
    const SalaryA::TSalaryData& day = FSalary.Days.Get(index);
    const QDate date = day.DataDate;
    QDateTime out, in;
    TRestTimeEntryForm dialog(this);
    if (dialog.Execute(cast->Name, date, day.StartTime, day.EndTime, out, in) != mrOk) return;
    try {
        if (!TAttendance(FDb, FReigai, TAttendanceGroup::Casts).StoreRest(date, cast->Code, out, in)) {
            WarningMessage(u"その日の出勤記録がありません"_s);
            return;
        }
    } catch (const EDatabaseError& e) {
        ErrorMessage(u"休憩時間の更新でエラーが発生しました\r"_s + e.Message());
        return;
    }
    // The new tally replaces FSalary, so day must not be used from here on; the row is then
    // selected again in the new table.
    Calc();
    Grid->RowsView()->selectRow(row);
}
