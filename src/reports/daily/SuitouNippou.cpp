/*
 * Defines a receipt-frame report with two actions that hand the chosen day to the cash book
 * service, one to print and one to show the lines.
 */
#include "reports/daily/SuitouNippou.h"

#include "devices/SuitouDataModule.h"
#include "reports/ReportForm.h"

using namespace Qt::StringLiterals;

TReportDefinition SuitouNippouReport(TSuitouDataModule& suitou)
{
    // The actions copy this pointer and run later, so the service must outlive the definition.
    TSuitouDataModule* cashBook = &suitou;
    return {.Name = u"SuitouNippouForm"_s,
            .Key = rsSuitouNippou,
            .Frame = ReceiptFrame(700, 120),
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [cashBook](TReportForm& form, const QDate& day) {
                                 // A null list asks for the print; the other action passes a list
                                 // to fill.
                                 cashBook->SetSuitouListTable(day, nullptr);
                                 form.accept();
                             }},
                        {.Caption = u"表示"_s, .Name = "DisplayButton", .Do = [cashBook](TReportForm& form, const QDate& day) {
                             QStringList lines;
                             cashBook->SetSuitouListTable(day, &lines);
                             form.ShowMemo(lines.join(u'\n'));
                         }}}};
}
