#pragma once
// "商品売上日報" (daily menu button 6): "印刷" ranks the products of the business day in the date
// fields (ShouhinNippou.h) and shows the A4 page's preview (ShouhinNippouBRForm.h), printed from
// there.

#include "reports/daily/ReceiptReportForm.h"

#include <functional>

class TShouhinNippouBRForm;

class TShouhinNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    // What "印刷" does with the page: by default its preview.
    std::function<void(TShouhinNippouBRForm& report)> Output;
};
