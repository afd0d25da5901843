#pragma once
// The menu classes 0 to 99 ("商品区分設定"): their names and the colour their items are listed
// in for selection. Rows are renamed, never added or removed.

#include "masters/MasterForm.h"

class TMenuItemDataModule;

class TMenuClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TMenuClassPresetForm(TMenuItemDataModule& menu, QWidget* parent = nullptr);

private:
    void ChooseColor();
    void ShowSample();

    QPushButton* ColorSelectButton;
    QPushButton* SampleButton;
};
