#pragma once
// "現金出納訂正処理": the cash-book rows of the present business day; 取消 cancels the selected
// one through TSuitouCorrection (refusals and the question as it words them) and reads the
// rows again.

#include "app/forms/BaseForm.h"
#include "devices/cash/SuitouCorrection.h"

class QPushButton;
class QTableWidget;

class TCashInOutEditForm : public TBaseForm {
    Q_OBJECT
public:
    TCashInOutEditForm(TSuitouCorrection& correction, QWidget* parent = nullptr);
    int Execute();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Reload();
    void DeleteClicked();

    TSuitouCorrection& FCorrection;
    std::vector<TSuitouRow> FRows;
    QTableWidget* DBGrid1;
    QPushButton* DeleteButton;
};
