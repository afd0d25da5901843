#pragma once
// The check list's dialog ("棚卸チェックリスト印刷"): "印刷" previews the check list of the
// present stock month (StockMonthAt: the business date's month, or the next one once its
// closing day is past).

#include "app/forms/BaseForm.h"


class TGeppouDataModule;
class TStockCheckListBRForm;
class TStockControlDataModule;

class TStockCheckListForm : public TBaseForm {
    Q_OBJECT
public:
    TStockCheckListForm(TStockCheckListBRForm& report, TGeppouDataModule& geppou, const TStockControlDataModule& stock,
                        QWidget* parent = nullptr);

    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    void PrintClick();

    TStockCheckListBRForm& FReport;
    TGeppouDataModule& FGeppou;
    const TStockControlDataModule& FStock;
    QPushButton* PrintButton;
};
