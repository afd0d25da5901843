#pragma once
// The kinds of money advanced for a guest ("立替金項目設定"): codes 1 to 98. A kind is never
// deleted: 削除 retires it to the next negative code (-1, -2, …), which the list does not show
// and the advances recorded under it follow through their cascading keys.

#include "masters/MasterForm.h"

class TTatekaeKindPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TTatekaeKindPresetForm(TDatabase& db, QWidget* parent = nullptr);

protected:
    void DeleteRow() override;
};
