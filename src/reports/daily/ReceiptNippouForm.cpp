/*
 * Describes the screen as data: a spec with two actions that share one path, from
 * MakeReceiptNippou through ReceiptNippouText to the report's Result. The print action builds a
 * receipt and queues it through the form's sinks; the display action builds a memo and hands it to
 * the form.
 */
#include "reports/daily/ReceiptNippouForm.h"

#include "reports/daily/ReceiptNippou.h"
#include "reports/daily/ReceiptReport.h"

#include <memory>

using namespace Qt::StringLiterals;

TReportSpec ReceiptNippouReport(TDatabase& db, TBumonSet bumon)
{
    // Both lambdas hold db by reference, so the database must outlive the returned spec.
    return {.Name = u"ReceiptNippouForm"_s,
            .Caption = u"売上総括日報（レシート）"_s,
            .Frame = ReceiptFrame(700, 116),
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 TReceiptReport r(form.Sinks.ReceiptText());
                                 r.Header(u"売上総括日報"_s, form.Sinks.StoreName, day);
                                 form.Sinks.QueueReceipt(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 // Header is not called here, because in Memo mode it would return
                                 // without storing anything.
                                 TReceiptReport r(form.Sinks.ReceiptText(), TReceiptReport::Memo);
                                 form.ShowMemo(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .FocusDay = false}}};
}
