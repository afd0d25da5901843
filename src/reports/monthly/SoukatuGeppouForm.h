#pragma once
// "売上総括月報": the monthly sales summary over the dates in the from and to fields, as declared
// report screens. "印刷" of SoukatuGeppouReport (menu button 3) shows the one page beside the
// previous year (TSoukatuGeppouBRForm); SoukatuGeppouNewReport (button 19, "売上総括月報(新)")
// has "印刷" show the summary list on A4 (TSoukatuNippou2BRForm), "レシート" queue its text on
// this terminal's receipt printer and "CSV" write the file at the path the sinks ask for. Each
// button computes the summary again (TSoukatuGeppou) for the dates shown at the press; the
// pages are headed by the sinks' store. "レシート" stays disabled on a terminal whose receipt
// printing does nothing. The departments are the floor tables'.

#include "reports/ReportForm.h"

class TDatabase;

// castPayOmitDaily: the summaries' cast pay (spWorkTimeFractionOmitDaily).
TReportSpec SoukatuGeppouReport(TDatabase& db, bool castPayOmitDaily);
TReportSpec SoukatuGeppouNewReport(TDatabase& db, bool castPayOmitDaily);
