#pragma once
// "売上総括日報（レシート）": the sales summary of the business day in the date fields on this
// terminal's receipt printer ("印刷", with the journal copy) or in the read-only memo beneath
// the buttons ("表示"). Both compute the day again (MakeReceiptNippou) over the departments
// given (only the grand total on a front-sale terminal); "印刷" is off where the terminal's
// receipts do not print (a back-office terminal, the pantry).

#include "reports/ReportForm.h"
#include "reports/daily/SoukatuNippouDataModule.h"

class TDatabase;

TReportSpec ReceiptNippouReport(TDatabase& db, TBumonSet bumon);
