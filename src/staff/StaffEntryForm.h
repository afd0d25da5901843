#pragma once
// "スタッフ登録": the male staff, the cast register's twin without class and mail.

#include "staff/PersonEntryForm.h"

class TStaffEntryForm : public TPersonEntryForm {
    Q_OBJECT
public:
    TStaffEntryForm(TDatabase& db, TPersonRegisterServices services, QWidget* parent = nullptr);
};
