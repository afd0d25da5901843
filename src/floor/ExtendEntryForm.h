#pragma once
// "延長処理": a row per present guest (arrival, rank of the new set, its extension charge, the
// nominations ordered again), the bulk rank, the totals and the estimate's print button. The
// rules live in TExtendEntry; rows 13 and up are created when a larger party opens it.
//
//     TExtendEntryForm form(modules, this);
//     form.Execute(rptr, false);   // 1 extended, 4 last extension cancelled
//     form.Execute(rptr, true);    // the proposal applied without showing anything

#include "app/forms/BaseForm.h"
#include "floor/ExtendEntry.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDataModules;
class TEditCurrency;
class TEditNumX;

class TExtendEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExtendEntryForm(TDataModules& modules, QWidget* parent = nullptr);

    int Execute(int Rptr, bool ForceExec);

    TExtendEntry& Entry() { return FEntry; }
    // Rows whose controls exist.
    int MaxCompoCount() const { return int(FRows.size()); }

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TRowControls {
        QLineEdit* Edit;
        QComboBox* ChargeRankComboBox;
        QPushButton* ChargeRankButton;
        TEditCurrency* EditCurrency;
        QComboBox* MenuItemComboBox;
        QPushButton* ExtendMenuButton;
        QLineEdit* CastNameEdit;
    };
    void AddRow();
    void ShowRows();
    void ShowRow(int n);
    void ShowTotals();
    void RankChanged(int n);
    void PickRank(int n);
    void BulkRankChanged();
    void MenuChanged(int n);
    void IndividualSelection(int n);
    void LengthEntered();
    void ExecClick();
    void CancelExtendClick();
    // The estimate with the comparison chosen.
    void PrintClick();
    QComboBox* NewRankList(QWidget* parent) const;
    // Runs a step of the rules with its failure shown.
    bool Step(const std::function<void()>& action);

    TDataModules& FModules;
    TExtendEntry FEntry;
    std::vector<TRowControls> FRows;
    QWidget* FRowArea;
    QLabel* RoomNumberLabel;
    TEditNumX* ExtendTimeEdit;
    QComboBox* ChargeRankComboBox0;
    QPushButton* ChargeRankButton0;
    TEditCurrency* EditCurrency0;
    TEditCurrency* ExtendChargeEdit;
    QToolButton* PrintButton;
    QPushButton* ExecButton;
    QPushButton* CancelExtendButton;
};
