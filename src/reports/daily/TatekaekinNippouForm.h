#pragma once
// "立替金日報": the money advanced for guests on the sales of the business day, counted into
// the grid ("集計") and printed on the receipt printer ("印刷", once a count found rows).

#include "reports/ReportForm.h"

class TDatabase;

TReportSpec TatekaekinNippouReport(TDatabase& db);
