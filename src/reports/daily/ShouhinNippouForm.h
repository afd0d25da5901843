#pragma once
// "商品売上日報" (daily menu button 6): "印刷" ranks the products of the business day in the date
// fields (ShouhinNippou.h) and shows the A4 page (ShouhinNippouBRForm.h) through the sinks (the
// preview, printed from there); a day without sales shows nothing.

#include "reports/ReportForm.h"

class TDatabase;

TReportSpec ShouhinNippouReport(TDatabase& db);
