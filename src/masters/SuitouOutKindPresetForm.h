#pragma once
// The kinds of cash paid out of the register ("出金項目設定") with their cost kind: codes 2 to
// 97; 0 "その他", 1 "日払い", 98 "立替金" and 99 "売上調整" belong to the system and keep their
// names. Once the screen has closed, with its edits committed, kindsPosted hands the whole
// list to the web reporting (a terminal without it passes none).

#include "masters/MasterForm.h"

#include <functional>

class TSuitouOutKindPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TSuitouOutKindPresetForm(TDatabase& db, QWidget* parent = nullptr, std::function<void()> kindsPosted = {});

protected:
    void RowChanged() override;

private:
    QLabel* FixedNote;
};
