#pragma once
// "日別分割処理印字": the day's order lines split among casts ("表示"), and the slip of the
// current line on the receipt printer ("印刷", or Enter or a double click on the line).

#include "reports/daily/OrderBackNippou.h"
#include "reports/daily/ReceiptReportForm.h"

class TReportGrid;

class THibetuOrderBackPrintForm : public TReceiptReportForm {
    Q_OBJECT
public:
    THibetuOrderBackPrintForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    QPushButton* DisplayButton;
    TReportGrid* DBGrid1;

protected:
    void UpdateButtons() override;

private:
    void Display();
    void PrintCurrent();

    std::vector<TSplitOrder> FOrders;
};
