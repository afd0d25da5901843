/*
 * Builds the report of one cast's daily pay from functions hung on a report definition. Calc
 * tallies the range, keeps the list in a TListedPeriod and turns it into a table; the double click
 * and the page work from that kept list, not from the table. In the list, entry 0 is the period
 * total and the days follow from entry 1, which is why the loops, the row lookup and the test for
 * an empty page are all offset by one. The shared pointer held by the functions keeps the period
 * alive as long as one of them exists.
 */
#include "staff/CompanionSalaryC.h"

#include "app/CommonProcedures.h"
#include "payroll/CastSalary.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryBRFormC.h"
#include "staff/PayReport.h"
#include "staff/SalaryAdjustEntryForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A day of the period, or its total.
struct TPeriodLine {
    // Only refers to the list's entry, so a line must not outlive the list it was made from.
    const SalaryC::TSalaryData& Data;
    bool Total = false;
};

// The net "支給額" of the period, in full-width figures; none without a total.
QString PayText(const SalaryC::TSalaryDataList& days)
{
    return days.Count() > 0 ? ToZenkaku(AnsiFormat(u"%.0n"_s, {days.Get(0).Net()})) : QString();
}

// The cast's period listed, and the box that shows its net.
struct TListedPeriod {
    SalaryC::TSalaryDataList Days;
    // Turns null by itself when the form deletes the box, so Calc can test it before writing.
    QPointer<QLineEdit> Pay;
};

} // namespace

TReportTable CompanionSalaryTableC(const SalaryC::TSalaryDataList& days)
{
    using L = TPeriodLine;
    using C = TReportColumn<L>;
    const QStringList captions = PeriodSalaryCaptions();
    TReportColumns<L> columns{
        C(u"DataDate"_s, captions[0], rkText,
          [](const L& l) { return QVariant(l.Total ? u"合計"_s : DateText(u"m/d(ddd)"_s, l.Data.DataDate)); }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(l.Total ? u"合計"_s : l.Data.DataDate.toString(u"yyyy/M/d"_s)); }),
        {u"WorkTime"_s, captions[1], rkText, [](const L& l) { return QVariant(DurationText(l.Data.WorkTime)); }, 2},
    };
    // Each class gives a count column without a caption and an amount column; the amounts take
    // captions 3, 5, 7 and so on, two apart.
    for (size_t k = 0; k < size_t(SalaryC::SummaryClasses); ++k) {
        columns.push_back({u"SummaryCount%1"_s.arg(k + 1), QString(), rkCount, [k](const L& l) { return QVariant(l.Data.SummaryCount[k]); }});
        columns.push_back({u"SummaryAmount%1"_s.arg(k + 1), captions[int(3 + 2 * k)], rkMoney,
                           [k](const L& l) { return MoneyValue(l.Data.SummaryAmount[k]); }, 2});
    }
    // The amounts after the classes; the three sundries are Shoji[0..2].
    using D = SalaryC::TSalaryData;
    // The order here is the order of the captions from 14 on, so a new amount must go in at the
    // place of its caption.
    const std::vector<std::pair<QString, std::function<Currency(const D&)>>> amounts{
        {u"Adjust1"_s, [](const D& d) { return d.Adjust1; }},       {u"OrderBack"_s, [](const D& d) { return d.OrderBack; }},
        {u"BackAmount"_s, [](const D& d) { return d.BackAmount; }}, {u"TotalBack"_s, [](const D& d) { return d.TotalBack; }},
        {u"TotalAmount"_s, [](const D& d) { return d.TotalAmount; }}, {u"Tax"_s, [](const D& d) { return d.Tax; }},
        {u"Hibarai"_s, [](const D& d) { return d.Hibarai; }},       {u"Shoji0"_s, [](const D& d) { return d.Shoji[0]; }},
        {u"Shoji1"_s, [](const D& d) { return d.Shoji[1]; }},       {u"Shoji2"_s, [](const D& d) { return d.Shoji[2]; }},
        {u"Adjust2"_s, [](const D& d) { return d.Adjust2; }},       {u"Subtract"_s, [](const D& d) { return d.Subtract; }}};
    for (size_t i = 0; i < amounts.size(); ++i) {
        const auto& [field, amount] = amounts[i];
        // 14 is two leading captions plus two for each of six classes; TotalAmount, fifth in the
        // list, gets caption 14 + 4 = 18. Another number of classes would shift every caption
        // after them.
        C column(field, captions[int(14 + i)], rkMoney, [amount](const L& l) { return MoneyValue(amount(l.Data)); }, 2);
        if (field == u"TotalAmount"_s) column.Background = PayColour;
        if (field == u"Adjust1"_s || field == u"Adjust2"_s) column.Background = ManualAmountColour;
        columns.push_back(std::move(column));
    }
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    for (int i = 1; i < days.Count(); ++i) table.Rows.push_back(TabulateRow(columns, L{days.Get(i)}));
    // An empty list has no entry 0 to read, so the table then stays without a totals line.
    if (days.Count() > 0) table.Totals.push_back(TabulateRow(columns, L{days.Get(0), true}));
    return table;
}

TReportDefinition CompanionSalaryReportC(TDatabase& db, TSystemPresetDataModule& settings)
{
    auto listed = std::make_shared<TListedPeriod>();
    TReportDefinition definition = PayReport(u"CompanionSalaryFormC"_s, u"個別給与期間集計"_s);
    PickPerson(definition, db, TAttendanceGroup::Casts);
    definition.SettingBox = OmitDailyBox(settings);
    definition.Calc = [&db, listed](const TReportDates& d) -> std::optional<TReportTable> {
        const auto lists = CalcCastSalariesC(db, d.Person.Code, d.From, d.To, d.Ticked);
        const auto it = lists.find(d.Person.Code);
        // A cast missing from the result gives an empty list, which clears the rows and the pay of
        // the previous tally.
        listed->Days = it == lists.end() ? SalaryC::TSalaryDataList() : it->second;
        if (listed->Pay) listed->Pay->setText(PayText(listed->Days));
        return CompanionSalaryTableC(listed->Days);
    };
    // The set-up already in the definition is moved into the new one and runs first, so what it
    // does is kept.
    definition.SetUp = [up = std::move(definition.SetUp), listed](TReportForm& form) {
        up(form);
        form.DBGrid1->RowsView()->setToolTip(u"ダブルクリックすると調整分の入力が出来ます"_s);
        auto* payLabel = new QLabel(u"支給額"_s, &form);
        payLabel->setGeometry(1000, 716, 80, 40);
        payLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* pay = new QLineEdit(&form);
        pay->setObjectName(u"EditCurrency1"_s);
        pay->setReadOnly(true);
        pay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pay->setGeometry(1092, 716, 264, 40);
        QFont big = pay->font();
        big.setPointSize(16);
        pay->setFont(big);
        listed->Pay = pay;
    };
    definition.CsvFileName = [](const TReportDates& d) { return PeriodSalaryCsvName(d.Person.Name); };
    definition.RowDoubleClick = [&db, listed](TReportForm& form, const TReportDates& d, int row) {
        // Row 0 of the grid is entry 1, as entry 0 is the total; a row past the last day is
        // ignored.
        const int index = row + 1;
        if (index < 1 || index >= listed->Days.Count()) return false;
        const SalaryC::TSalaryData& day = listed->Days.Get(index);
        Currency adjust1 = day.Adjust1, adjust2 = day.Adjust2;
        const QDate date = day.DataDate;
        TSalaryAdjustEntryForm dialog(&form);
        if (dialog.Execute(d.Person.Name, date, adjust1, adjust2) != mrOk) return false;
        try {
            StoreSalaryAdjust(db, d.Person.Code, date, adjust1, adjust2);
        } catch (const EDatabaseError& e) {
            ErrorMessage(u"調整額の更新でエラーが発生しました\r"_s + e.Message());
            return false;
        }
        // True only after a successful store; a cancelled dialog or a database error returns
        // false.
        return true;
    };
    // The page of the month listed; none without a day.
    definition.Page = [listed](const TReportDates& d, const TReportTable&, const QString&) {
        if (listed->Days.Count() < 2) return TReportPage();
        return TReportPage(std::make_unique<TCompanionSalaryBRFormC>(listed->Days, d.Person.Name + u" 様"_s,
                                                                     CompanionSalaryPeriodTextC(d.From, d.To), PayText(listed->Days)));
    };
    return definition;
}

QString CompanionSalaryPeriodTextC(const QDate& from, const QDate& to)
{
    // Each arg() fills the lowest marker left, so the calls must follow the order year, month,
    // day, first for from and then for to.
    return u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(from.year()).arg(from.month()).arg(from.day())
        .arg(to.year()).arg(to.month()).arg(to.day());
}
