#pragma once
// The charge settings grid ("料金設定"): the sixteen charge modes with their times, grace
// times, comparison mode and zone starts, the charge table (料金表, F12) and the member-class
// discounts (会員区分割引, F11) of the current row, a mode copied onto another by dragging its
// row, and 登録, which stores all sixteen modes. TChargePresetModel holds the rules.

#include "app/forms/BaseForm.h"
#include "masters/ChargePresetModel.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
class TChargeGridItems;
class TChargePresetDataModule;
class TSocketDataModule;
class TSystemPresetDataModule;

class TChargePresetForm : public TBaseForm {
    Q_OBJECT
public:
    // memberClassName: the name of a member class 0..99 for the discount screen.
    TChargePresetForm(TChargePresetDataModule& charges, TSystemPresetDataModule& settings, TSocketDataModule* sockets,
                      std::function<QString(int)> memberClassName, QWidget* parent = nullptr);
    ~TChargePresetForm() override;

    int Execute();
    void reject() override;

    // The payload of a drag in progress.
    std::optional<TModeDragObject> MyDragObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int CurrentMode() const;
    void OpenModePreset();
    void OpenDiscounts();
    bool Register();
    void Drop(int row, int column);

    TChargePresetDataModule& FCharges;
    TSocketDataModule* FSockets;
    std::function<QString(int)> FMemberClassName;
    TChargePresetModel FModel;
    TChargeGridItems* FItems;
    QPoint FPressPos;
    int DragStartRow = -1;
    int DragStartCol = -1;

    QTableView* StringGrid1 = nullptr;
    QCheckBox* WarningCheck;
    QLabel* StatusBar;
    QPushButton* ModeButton;
    QPushButton* DiscountButton;
    QPushButton* ExecButton;
};
