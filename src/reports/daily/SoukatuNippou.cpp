/*
 * Declares the summary report screens in the old and the new layout and makes the mail text of the
 * new one. The old screen builds its page from MakeOldReport. In the new one, page, receipt and
 * CSV all fetch their rows through one shared function, which ends in NewReportRows, as the mail
 * does, so the four outputs rest on the same calculation. Every path checks for an empty result
 * before it puts anything out.
 */
#include "reports/daily/SoukatuNippou.h"

#include "app/CommonProcedures.h"
#include "model/ReportTimeZones.h"
#include "platform/CsvWriter.h"
#include "reports/ReportForm.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/daily/SoukatuNippouBRForm.h"
#include "reports/daily/SoukatuOldReport.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The day, then "印刷" and the new layout's buttons in a row, the close button at the right.
const TReportFrame SoukatuFrame{
    .Size = {520, 120}, .Print = {8, 64, 110, 44}, .Close = {402, 64, 110, 44}, .Actions = {126, 64, 110, 44}};

// The data module lives for this one call, so no figures carry over from an earlier button press
// or another day.
TSoukatuNippou2 NewReportRows(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon, const QDate& day)
{
    return TSoukatuNippouDataModule(db, castPayOmitDaily, bumon).MakeNewReport(day);
}

} // namespace

TReportDefinition SoukatuNippouReport(TDatabase& db, TBumonSet bumon)
{
    return {.Name = u"SoukatuNippouForm"_s,
            .Caption = u"売上総括日報"_s,
            .Frame = SoukatuFrame,
            .Page = [&db, bumon](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                // Tested before the time zones are loaded and the report is made, so an empty
                // department set causes no database work here.
                if (bumon.Empty()) return TReportPage();
                // The time zones are loaded anew for each page, so changed settings apply without
                // opening the screen again.
                const TSoukatuOldReport report = MakeOldReport(db, dates.From, bumon, TReportTimeZones::Load(db));
                return TReportPage(std::make_unique<TSoukatuNippouBRForm>(report.Labels(storeLine)));
            }};
}

TReportDefinition SoukatuNippouNewReport(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon)
{
    // Each of the three handlers keeps its own copy of this function, but all refer to the one db,
    // which must outlive the definition.
    const auto rows = [&db, castPayOmitDaily, bumon](const QDate& day) {
        return NewReportRows(db, castPayOmitDaily, bumon, day);
    };
    // The store the new layout names, as the sinks give it.
    auto store = std::make_shared<QString>();
    return {.Name = u"SoukatuNippouForm"_s,
            .Key = rsSoukatuNippouNew,
            .Frame = SoukatuFrame,
            .SetUp = [store](TReportForm& form) { *store = form.Sinks.StoreName; },
            .Page =
                [rows, store](const TReportDates& dates, const TReportTable&, const QString&) {
                    // The page handler gets no form, so the store name reaches it through the
                    // shared string that SetUp fills; SetUp therefore has to run before the first
                    // page is made.
                    const TSoukatuNippou2 r = rows(dates.From);
                    if (r.empty()) return TReportPage();
                    return TReportPage(std::make_unique<TSoukatuNippou2BRForm>(r, SoukatuDataDateText(dates.From), *store));
                },
            .Actions = {{.Caption = u"レシート"_s,
                         .Name = "ReceiptButton",
                         .Do =
                             [rows](TReportForm& form, const QDate& day) {
                                 const TSoukatuNippou2 r = rows(day);
                                 // Without rows nothing is queued, so no receipt with a bare
                                 // heading comes out.
                                 if (r.empty()) return;
                                 form.Sinks.QueueReceiptUnjournaled(
                                     SoukatuReceiptText(r, form.Sinks.ReceiptText(), form.Sinks.StoreName, day));
                             }},
                        {.Caption = u"CSV"_s,
                         .Name = "CSVButton",
                         .Do =
                             [rows](TReportForm& form, const QDate& day) {
                                 TSoukatuNippou2 r;
                                 {
                                     // The inner block ends the wait cursor once the rows are
                                     // ready, before SaveReportCsv asks for a path. Hourglass is
                                     // off for this action for the same reason: the user must not
                                     // face a dialog under a wait cursor.
                                     TWaitCursor wait;
                                     r = rows(day);
                                 }
                                 if (r.empty()) return;
                                 // The writer refers to the local r, so it has to run before this
                                 // handler returns.
                                 SaveReportCsv(&form, form.Sinks, SoukatuCsvFileName(day), [&r](TCsvWriter& csv) {
                                     WriteSoukatuCsv(csv, r);
                                     return true;
                                 });
                             },
                         .Hourglass = false}}};
}

QString SoukatuMailDocument(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon, const QDate& day, int charCount)
{
    const TSoukatuNippou2 rows = NewReportRows(db, castPayOmitDaily, bumon, day);
    // The empty string tells the caller that there is no report to mail, and SoukatuMailText is
    // not called without rows.
    return rows.empty() ? QString() : SoukatuMailText(rows, charCount);
}
