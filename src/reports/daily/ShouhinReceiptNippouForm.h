#pragma once
// "商品売上日報(ﾚｼｰﾄ)" (ShouhinReceiptNippouReport) and "時間帯別商品日報"
// (ShouhinZoneReceiptNippouReport): the product sales of the business day in the date fields on
// this terminal's receipt printer, one receipt for the day or one per report time zone in use
// and ticked (the four check boxes "時間帯１ " to "時間帯４ " with their times, ZoneCheck1 to
// ZoneCheck4; a zone not in use is disabled). "印刷" is off where the terminal's receipts do
// not print (a back-office terminal, the pantry).

#include "model/ReportTimeZones.h"
#include "reports/ReportForm.h"

class TDatabase;

TReportSpec ShouhinReceiptNippouReport(TDatabase& db);
// zones: the report time zones (read by the caller).
TReportSpec ShouhinZoneReceiptNippouReport(TDatabase& db, const TReportTimeZones& zones);
