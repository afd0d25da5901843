#pragma once
// The dialog the discount tickets ("割引券入力") and the vouchers ("金券入力") share: up to
// eight kinds on buttons and all of them in the kind list, the quantity ("枚数") and, for a
// kind whose amount is typed, the amount ("金額"); "入力" writes the table's line of the kind
// (TKindEntry) at once, or says why not and stays open. TTicketEntryForm and
// TKinkenEntryForm give it their texts and their entry.

#include "app/forms/BaseForm.h"
#include "floor/settlement/KindEntry.h"

#include <memory>

class QComboBox;
class QLabel;
class TEditCurrency;
class TEditNumX;
class TPresetButtons;

struct TKindEntryTexts {
    QString FormName;
    QString Caption;
    QString KindLabel;        // the kind list's caption
    QString NoKinds;          // warned when no kind is in use
    bool FunctionKeys;        // F1 to F8 press the kind buttons; a click on the caption opens the list
    bool RefreshAtOnce;       // every change in the list shows the kind (else when it is chosen)
};

class TKindEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TKindEntryForm(const TKindEntryTexts& texts, QWidget* parent);
    ~TKindEntryForm() override;

protected:
    // mrOk when the line was written, mrCancel when closed or when no kind is in use.
    int Run(std::unique_ptr<TKindEntry> entry);

    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int ChosenCode() const;
    void ChooseKind(int code);
    void ShowState();
    void ExecButtonClick();

    TKindEntryTexts FTexts;
    std::unique_ptr<TKindEntry> FEntry;

    TPresetButtons* KindButtons;
    QLabel* KindLabel;
    QComboBox* KindComboBox;
    TEditNumX* QuantityEdit;
    QLabel* AmountLabel;
    TEditCurrency* AmountEdit;
    QPushButton* ExecButton;
};
