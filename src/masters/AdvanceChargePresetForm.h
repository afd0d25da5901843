#pragma once
// The amounts that can be taken in advance at check-in ("前受追加料金設定"): the twenty rows the
// database setup made, each with a name and an amount; none is added or deleted, and nothing
// is announced (the check-in reads them when it opens).

#include "masters/MasterForm.h"

class TAdvanceChargePresetForm : public TMasterForm {
    Q_OBJECT
public:
    explicit TAdvanceChargePresetForm(TDatabase& db, QWidget* parent = nullptr);
};
