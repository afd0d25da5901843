#pragma once
// The rank classes of casts ("キャスト区分設定"): codes 1 to 99, rank 0 "レギュラー" kept.

#include "masters/MasterForm.h"

class TCompanionRankEntryForm : public TMasterForm {
    Q_OBJECT
public:
    TCompanionRankEntryForm(TDatabase& db, QWidget* parent = nullptr);
};
