#pragma once
// "商品売上日報" (daily menu button 6): "印刷" ranks the products of the business day in the date
// fields (ShouhinNippou.h) and shows the A4 report's preview.

#include "reports/daily/ReceiptReportForm.h"

#include <functional>

class TRowsReport;

class TShouhinNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    // What "印刷" does with the report: by default its preview.
    std::function<void(TRowsReport& report)> Output;
};
