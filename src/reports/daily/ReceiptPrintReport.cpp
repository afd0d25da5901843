/*
 * Turns a title and a body callback into a report definition with one button; each press builds a
 * fresh receipt, lets the body append its lines and queues the result.
 */
#include "reports/daily/ReceiptPrintReport.h"

#include "app/SystemPreset.h"
#include "reports/ReportForm.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

TReportDefinition ReceiptPrintReport(const QString& name, const QString& caption, const QString& title, TReceiptBody body,
                               TDatabase& db)
{
    return {.Name = name,
            .Caption = caption,
            .Frame = ReceiptFrame(120),
            .Actions = {{.Caption = u"印刷"_s, .Name = "PrintButton", .Do = [title, body, &db](TReportForm& form, const QDate& day) {
                             TReceiptReport r(form.Sinks.ReceiptText());
                             r.Header(title, form.Sinks.StoreName, day).Empty().Empty();
                             // UpdateTime is read at the press, so a changed preset takes effect
                             // without making the definition again.
                             body(db, TReportPeriod::Day(day, SystemPreset.UpdateTime), r);
                             form.Sinks.QueueReceipt(r.Result());
                         }}}};
}
