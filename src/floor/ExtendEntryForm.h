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
class QScrollArea;
class QToolButton;
class TDataModules;
class TEditCurrency;
class TEditNumX;
class TMenuItemDataModule;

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

// "自動追加オーダー個別選択": one line per automatic order of a guest's row (the cast and
// the item to order; "指定しない" orders nothing for that cast). Every order gets a line,
// however many the guest nominated.
class TSelectExtendNominateForm : public TBaseForm {
    Q_OBJECT
public:
    TSelectExtendNominateForm(const TMenuItemDataModule& menu, QWidget* parent = nullptr);

    // Shows the orders of row RowCnt as they stand; on 1 they take the items chosen, line by
    // line; otherwise they stay.
    int Execute(int RowCnt, TAutoExtendtOrderList& AutoExtendOrderList);

    int LineCount() const { return int(FLines.size()); }
    QComboBox* MenuItemComboBox(int i) const { return FLines.at(size_t(i - 1)).second; }

protected:
    void FitToScreen() override;

private:
    const TMenuItemDataModule& FMenu;
    QWidget* FLineArea;
    std::vector<std::pair<QLineEdit*, QComboBox*>> FLines;
    QPushButton* ExecButton;
};
