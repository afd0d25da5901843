#pragma once
// "売上総括日報": the summary sales report of the business day in the date fields, as declared
// report screens. "印刷" of SoukatuNippouReport shows the one-page layout with last year beside
// the day (TSoukatuNippouBRForm); SoukatuNippouNewReport ("売上総括日報(新)") has "印刷" show
// the new A4 layout, "レシート" queue the receipt text on this terminal's receipt printer
// (without the journal copy) and "CSV" write the file at the path the sinks ask for. Each
// button computes the whole report again (TSoukatuNippouDataModule) for the day shown at the
// press. An empty department set (a front-sale terminal) computes and puts out nothing. The
// report mail takes SoukatuMailDocument.

#include "reports/daily/SoukatuNippouDataModule.h"

class TDatabase;
struct TReportDefinition;

TReportDefinition SoukatuNippouReport(TDatabase& db, TBumonSet bumon);
// castPayOmitDaily: the summaries' cast pay (spWorkTimeFractionOmitDaily).
TReportDefinition SoukatuNippouNewReport(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon);

// The mail text of the new layout for the business day (CR LF lines, charCount the receipt
// printer's width); empty for an empty department set.
QString SoukatuMailDocument(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon, const QDate& day, int charCount);
