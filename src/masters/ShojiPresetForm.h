#pragma once
// The miscellaneous money items of casts ("諸事金額設定": transport, hair and make-up, dresses
// …): the rows the database setup made, each with a name, a default amount, a kind and whether
// the cast results export shows it; none is added or deleted, and nothing is announced (the
// cast money entries and the export read them when they run).

#include "masters/MasterForm.h"

class TShojiPresetForm : public TMasterForm {
    Q_OBJECT
public:
    explicit TShojiPresetForm(TDatabase& db, QWidget* parent = nullptr);
};
