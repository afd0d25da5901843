#pragma once
// "商品売上日報" (daily menu button 6): "印刷" ranks the products of the business day in the date
// fields (ShouhinNippou.h) and shows the A4 report's preview.

#include "reports/daily/RowsNippouForm.h"

class TShouhinNippouForm : public TRowsNippouForm {
    Q_OBJECT
public:
    TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

protected:
    TReportTable Table(const QDate& day) override;
};
