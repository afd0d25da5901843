#pragma once
// "自動追加オーダー個別選択": one line per automatic order of a guest's row (the cast and
// the item to order; "指定しない" orders nothing for that cast). Every order gets a line,
// however many the guest nominated.
//
//     TSelectExtendNominateForm(modules.Menu(), this).Execute(row, entry.Orders());

#include "app/forms/BaseForm.h"
#include "model/LateInEarlyOut.h"

#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class TMenuItemDataModule;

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
