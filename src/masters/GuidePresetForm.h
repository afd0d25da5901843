#pragma once
// The guide offices that send guests ("案内所設定"): codes 1 to 999, office 0 "指定なし" kept.

#include "masters/MasterForm.h"

class TGuidePresetForm : public TMasterForm {
    Q_OBJECT
public:
    TGuidePresetForm(TDatabase& db, QWidget* parent = nullptr);
};
