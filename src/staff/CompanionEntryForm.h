#pragma once
// "キャスト登録": the casts with their class, mail address and the result-mail flag.

#include "staff/PersonEntryForm.h"

class TCompanionEntryForm : public TPersonEntryForm {
    Q_OBJECT
public:
    TCompanionEntryForm(TDatabase& db, TPersonRegisterServices services, QWidget* parent = nullptr);
};
