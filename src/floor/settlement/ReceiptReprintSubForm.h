#pragma once
// "領収証再発行": the formal receipt of a recorded sale, issued from the receipts list. Shows
// the receipt and its total and collects the addressee, the note, the amount of one copy and
// the persons to split it between; "印刷" issues it through TFormalReceiptIssue and closes.

#include "app/forms/BaseForm.h"
#include "floor/settlement/FormalReceiptIssue.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataModules;
class TEditCurrency;
class TEditNumX;

class TReceiptReprintSubForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReceiptReprintSubForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TReceiptReprintSubForm() override;

    // The amount starts at the receipt's total, one copy; the modal result.
    int Execute(const TFormalReceiptAmounts& amounts);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void QuantityChange();
    void AmountChange();
    void PrintButtonClick();
    void ShowAmount();

    TDataModules& FModules;
    std::optional<TFormalReceiptIssue> FIssue;
    bool FUpdating = false;   // a value set by the screen itself, not typed
    TEditNumX* ReceiptNoEdit = nullptr;
    TEditNumX* TotalAmountEdit = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    TEditCurrency* EditCurrency2 = nullptr;
    TEditNumX* QuantityEdit = nullptr;
    QLabel* AmariLabel = nullptr;
    QPushButton* PrintButton = nullptr;
};
