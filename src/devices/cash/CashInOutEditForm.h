#pragma once
// "現金出納訂正処理": the cash-book rows of the present business day; 取消 cancels the selected
// one through TSuitouCorrection (refusals and the question as it words them) and reads the
// rows again.

#include "app/forms/BaseForm.h"
#include "devices/cash/SuitouCorrection.h"
#include "model/GridModel.h"

class QPushButton;
class TCashList;

class TCashInOutEditForm : public TBaseForm {
    Q_OBJECT
public:
    TCashInOutEditForm(TSuitouCorrection& correction, QWidget* parent = nullptr);
    int Execute();

private:
    // The rows of the day, kept in FRows beside the list's.
    std::vector<TGridRecord> ReadRows();
    void Reload();
    void DeleteClicked();

    TSuitouCorrection& FCorrection;
    std::vector<TSuitouRow> FRows;
    TGridModel* FList;
    TCashList* DBGrid1;
    QPushButton* DeleteButton;
};
