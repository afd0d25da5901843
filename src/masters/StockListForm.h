#pragma once
// The stocktaking list's dialog ("棚卸在庫一覧表"): the stock month in "年" and "月次分" (the
// business date's at first; a click on the month offers the month picker), and "印刷", which
// rebuilds the month's list and previews it. A year before 1997 or a month out of 1 to 12
// beeps and takes the focus back.

#include "app/forms/BaseForm.h"

class TEditNumX;
class TGeppouDataModule;
class TStockListBRForm;

class TStockListForm : public TBaseForm {
    Q_OBJECT
public:
    TStockListForm(TStockListBRForm& report, TGeppouDataModule& geppou, QWidget* parent = nullptr);

    int Execute();

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PrintClick();

    TStockListBRForm& FReport;
    TGeppouDataModule& FGeppou;
    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    QPushButton* PrintButton;
};
