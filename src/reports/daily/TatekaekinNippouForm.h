#pragma once
// "立替金日報": the money advanced for guests on the sales of the business day, counted into
// the grid ("集計") and printed on the receipt printer ("印刷", once a count found rows).

#include "reports/daily/ReceiptReportForm.h"
#include "reports/daily/TatekaekinNippou.h"

class TReportGrid;

class TTatekaekinNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    TTatekaekinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    QPushButton* CalcButton;
    TReportGrid* DBGrid1;

protected:
    void UpdateButtons() override;

private:
    std::vector<TTatekaekinRow> FRows;
    QDate FDay;
};
