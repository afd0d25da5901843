#pragma once
// The order-back split ("オーダーポイント分割"): right after a shared item is entered, its back
// values are divided equally among the casts of the table's share-designated items, the
// staff may edit the shares, and confirming writes them as the scratch line's pending back
// rows, which the order entry's commit takes to the bill. Cancelling writes nothing. A return
// first asks which earlier split order it undoes ("削除対象オーダー選択") and goes to that
// order's casts. The rules live in TOrderBackSplit (OrderBackSplit.h).
//
//     TDivideOrderBackForm split(db, clientNo, this);
//     const int result = split.Execute(menu.GetMenuItem(code), price, quantity, serialNo, rptr);
//     // 3: nobody to split among, 1: one cast, taken without asking, else the modal result

#include "app/forms/BaseForm.h"
#include "floor/OrderBackSplit.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class TDatabase;
class TMyMenuItem;

class TDivideOrderBackForm : public TBaseForm {
    Q_OBJECT
public:
    TDivideOrderBackForm(TDatabase& db, int clientNo, QWidget* parent = nullptr);

    // Splits scratch line KeyNo of table Rptr: 3 when no cast was found (nothing written), 1
    // when one cast was found and nothing had to be asked, otherwise the dialog's modal result
    // (mrOk: the shares were written; mrCancel: nothing was).
    int Execute(const TMyMenuItem& MenuItem, const Currency& Price, int Quantity, qint64 KeyNo, int Rptr);
    // The bill line key of the earlier order of the item that a return undoes: the only one
    // without asking, the one chosen, or 0 when there is none or the choice was cancelled.
    qint64 SelectOrder(const TMyMenuItem& MenuItem, const Currency& Price, int Rptr);

protected:
    void FitToScreen() override;

private:
    void ShowItem(const TMyMenuItem& item, const Currency& price);
    void ShowShares();
    void ShowOrders();
    // The grid's height follows its rows.
    void FitGrid();
    void CellChanged(QTableWidgetItem* item);
    void ExecButtonClick();

    TDatabase& FDb;
    int FClientNo;
    TOrderBackSplit FSplit;
    std::vector<TSplitCast> FCasts;
    TOrderBackValues FTotal;
    std::vector<TOrderBackValues> FShares;
    std::vector<TEarlierOrder> FOrders;
    bool SelectOrderMode = false;
    bool FLoading = false;
    bool FBadCell = false;     // the last value typed was refused; its cell is edited again

    QLineEdit* ItemNameEdit;
    QLineEdit* PriceEdit;
    QTableWidget* StringGrid1;
    QPushButton* ExecButton;
};
