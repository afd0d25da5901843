#pragma once
// A receipt report screen with "印刷" alone: the header of the report's title (store and date,
// the date followed by two line feeds), then the lines the report's body adds for the business
// day in the date fields, queued with the paper cut. "担当別ポイント一覧" and
// "オーダーバック商品日報" are such screens.

#include "reports/daily/ReceiptReportForm.h"

class TReceiptPrintForm : public TReceiptReportForm {
    Q_OBJECT
public:
    using TBody = std::function<void(TDatabase& db, const TReportPeriod& day, TReceiptReport& report)>;
    TReceiptPrintForm(const QString& name, const QString& caption, const QString& title, TBody body, TDatabase& db,
                      TSoukatuOutputs outputs, QWidget* parent = nullptr);
};
