#include "reports/daily/ReceiptNippouForm.h"

#include "reports/daily/ReceiptNippou.h"
#include "reports/daily/ReceiptReport.h"

#include <memory>

using namespace Qt::StringLiterals;

TReportSpec ReceiptNippouReport(TDatabase& db, TBumonSet bumon)
{
    // Whether the terminal's receipts print, as the sinks say.
    auto prints = std::make_shared<bool>(false);
    return {.Name = u"ReceiptNippouForm"_s,
            .Caption = u"売上総括日報（レシート）"_s,
            .Frame = ReceiptFrame(700, 116),
            .SetUp = [prints](TReportForm& form) { *prints = form.Sinks.ReceiptsPrint; },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 TReceiptReport r(form.Sinks.ReceiptText());
                                 r.Header(u"売上総括日報"_s, form.Sinks.StoreName, day);
                                 form.Sinks.QueueReceipt(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .Enabled = [prints] { return *prints; }},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 TReceiptReport r(form.Sinks.ReceiptText(), TReceiptReport::Memo);
                                 form.ShowMemo(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .FocusDay = false}}};
}
