#pragma once
// A receipt report screen with "印刷" alone: the header of the report's title (store and date,
// the date followed by two line feeds), then the lines the report's body adds for the business
// day in the date fields, queued on the receipt printer. "担当別ポイント一覧" and
// "オーダーバック商品日報" are such screens.

#include "model/ReportPeriod.h"

#include <functional>

class TDatabase;
class TReceiptReport;
struct TReportDefinition;

using TReceiptBody = std::function<void(TDatabase& db, const TReportPeriod& day, TReceiptReport& report)>;

TReportDefinition ReceiptPrintReport(const QString& name, const QString& caption, const QString& title, TReceiptBody body,
                               TDatabase& db);
