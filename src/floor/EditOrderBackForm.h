#pragma once
// The order-back correction of a settled receipt ("オーダーバック修正"), opened from the
// receipts of the day: the receipt's order lines above, the back rows of the current line
// below. A row's four values are typed in its cells; "登録" stores the row with its audit
// record in one unit of work, "取消" drops the edit. Rows are neither added nor removed. The
// rules and statements live in OrderBackEdit.h.
//
//     TEditOrderBackForm(db, reigai, this).Execute(receiptNo);

#include "app/forms/BaseForm.h"

#include <memory>

class QTableView;
class TDatabase;
class TGridModel;
class TReigaiDataModule;

class TEditOrderBackForm : public TBaseForm {
    Q_OBJECT
public:
    TEditOrderBackForm(TDatabase& db, TReigaiDataModule& reigai, QWidget* parent = nullptr);
    ~TEditOrderBackForm() override;

    // Shows the receipt's order lines; the modal result. Every "登録" is stored when pressed.
    int Execute(qint64 ReceiptNo);

protected:
    // The columns share the grids' widths once the form is scaled to the screen.
    void showEvent(QShowEvent* e) override;

private:
    // The back rows of the order line now current.
    void ShowBackRows();
    void ShowButtons();
    void RegistButtonClick();
    // Shares the grid's width as the columns' shares say.
    static void FitColumns(QTableView* grid, const TGridModel& model);

    TDatabase& FDb;
    TReigaiDataModule& FReigai;
    qint64 FReceiptNo = 0;
    std::unique_ptr<TGridModel> FLines;
    std::unique_ptr<TGridModel> FBacks;
    QTableView* OrderGrid;
    QTableView* BackGrid;
    QPushButton* CancelButton;
    QPushButton* RegistButton;
};
