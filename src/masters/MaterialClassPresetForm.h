#pragma once
// The names of the material classes ("素材区分設定"): the hundred classes the new database has
// (0 to 99) are renamed here; none is added or deleted.

#include "masters/MasterForm.h"

class TMaterialClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TMaterialClassPresetForm(TDatabase& db, QWidget* parent = nullptr);
};
