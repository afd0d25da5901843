/*
 * Adds the print button to a receipt report form and, on a click, builds an A4 report from the
 * derived class's Table and DayHeading and hands it to Output. Both are called at the click, after
 * construction, so the overrides are in place.
 */
#include "reports/daily/RowsNippouForm.h"

#include "reports/RowsReport.h"
#include "reports/daily/DailyListHeading.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TRowsNippouForm::TRowsNippouForm(const QString& name, const QString& caption, TDatabase& db, TSoukatuOutputs outputs,
                                 QWidget* parent)
    : TReceiptReportForm(name, caption, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    Finish(ButtonTop + 56);
    // A caller may replace this default after construction. The report is local to the click
    // handler, so a replacement must not keep a reference to it.
    Output = [](TRowsReport& report) { report.Output(TRowsReport::Preview); };
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            // Read once, so the heading and the rows are of the same day.
            const QDate day = Date();
            TRowsReport report(windowTitle(), {NippouStoreLine(Outputs().StoreCode, Outputs().StoreName), DayHeading(day)},
                               Table(day));
            Output(report);
        });
    });
}

QString TRowsNippouForm::DayHeading(const QDate& day) const { return NippouDayHeading(day); }
