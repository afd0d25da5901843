#pragma once
// "処理権限レベル設定": the level each protected screen or operation needs (one row of
// "Authority" each, in code order): "制限なし" or one of the three levels, each of which has
// its own password. Rows are neither added nor removed here; 登録 stores the level chosen for
// the current row. The access check reads the table each time it runs: nothing is announced.

#include "masters/MasterForm.h"

class TAuthorityPresetForm : public TMasterForm {
    Q_OBJECT
public:
    explicit TAuthorityPresetForm(TDatabase& db, QWidget* parent = nullptr);
};
