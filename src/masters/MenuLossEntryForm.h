#pragma once
// The entry of one loss ("商品ロス入力") from the operations menu: a material by code or name,
// the quantity in its loose units and a memo (suggested: "調理失敗", "素材不良", "試食").
// "登録" stores it, lowers the stock, prints the loss slip and closes; then the stock figures
// are brought up to date. A missing material or quantity is refused with a message. Enter in
// "素材コード" goes to "数量" once the code names a material, to "素材名" to choose one by name
// when no code is typed.

#include "app/forms/BaseForm.h"
#include "masters/MenuLoss.h"

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class TEditNumX;

class TMenuLossEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TMenuLossEntryForm(TDatabase& db, TStockControlDataModule& stock, TReceiptModule* receipts,
                       std::function<QString()> paperCut, QWidget* parent = nullptr);

    // mrOk once a loss was stored; a failure to read the materials is shown (mrCancel).
    int Execute();

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TMaterial {
        QString Name, LooseName;
    };
    void ShowMaterial(int code);
    void MaterialCodeEntered();
    void Regist();

    TDatabase& FDb;
    TStockControlDataModule& FStock;
    TMenuLoss FLoss;
    std::map<int, TMaterial> FMaterials;
    TEditNumX* MaterialCodeEdit;
    QComboBox* MaterialList;
    QLineEdit* QuantityEdit;
    QLabel* UnitLabel;
    QComboBox* MemoList;
};
