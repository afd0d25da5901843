/*
 * Builds the report of provisional pay against sales from functions that share one comparison.
 * Calc first has the ranking filled, then computes the comparison from it and writes the result
 * into the shared object, so the print action reads the same rows that the grid got from the last
 * tally.
 */
#include "staff/CompanionSalaryCompare.h"

#include "model/JoshiRank.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/PayReport.h"

#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;

TReportDefinition CompanionSalaryCompareReport(TDatabase& db, TSystemPresetDataModule& settings, TSalaryCompareSales sales)
{
    // The comparison listed, which "印刷" queues.
    auto compare = std::make_shared<TSalaryCompare>();
    TReportDefinition definition = PayReport(u"CompanionSalaryCompareForm"_s, u"暫定給比率"_s);
    definition.Frame.Actions = definition.Frame.Print;
    definition.SettingBox = OmitDailyBox(settings);
    definition.OutputsWhenEmpty = false;
    definition.Calc = [&db, compare, sales = std::move(sales)](const TReportDates& d) -> std::optional<TReportTable> {
        TJoshiRankList rank;
        // Without a sales function the ranking stays empty and the comparison is computed from
        // that.
        if (sales) sales(d.From, d.To, rank);
        *compare = CalcSalaryCompare(db, d.From, d.To, d.Ticked, rank);
        return SalaryCompareTable(*compare);
    };
    definition.SetUp = [up = std::move(definition.SetUp)](TReportForm& form) {
        up(form);
        // Set after the inherited set-up has run, so that this size of the grid is the one that
        // holds.
        form.DBGrid1->setGeometry(8, PayReportFrame.GridTop, 900, 628);
        auto* note = new QLabel(u"売上合計はA指名テーブルのみの売上で集計されています。"_s, &form);
        note->setGeometry(8, 716, 900, 40);
    };
    definition.CsvFileName = [](const TReportDates&) { return SalaryCompareCsvName; };
    definition.Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do = [compare](TReportForm& form, const QDate&) {
                         // The same test as Enabled, so a call that comes without it still queues
                         // nothing.
                         if (compare->Rows.empty()) return;
                         form.Sinks.QueueReceiptUnjournaled(
                             SalaryCompareReceiptText(*compare, form.Sinks.ReceiptText(), form.Sinks.StoreName,
                                                      form.FromFields().Date(), form.ToFields().Date(), QString()));
                     },
                     .Enabled = [compare] { return !compare->Rows.empty(); },
                     .PrintsReceipt = true}};
    return definition;
}
