#pragma once
// "現金出納日報印刷": the cash book of the business day, printed by the cash book service on the
// receipt printer ("印刷", which then closes the screen) or shown in the memo ("表示").

#include "reports/ReportForm.h"

class TSuitouDataModule;

TReportSpec SuitouNippouReport(TSuitouDataModule& suitou);
