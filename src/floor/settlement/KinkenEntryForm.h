#pragma once
// "金券入力": the vouchers paid on a table's bill (TKinkenEntry), opened by the settlement
// screen ("金券", F3).
//
//     TKinkenEntryForm(modules, this).ExecKinkenEntry(rptr);

#include "floor/settlement/KindEntryForm.h"

class TDataModules;

class TKinkenEntryForm : public TKindEntryForm {
    Q_OBJECT
public:
    explicit TKinkenEntryForm(TDataModules& modules, QWidget* parent = nullptr);

    int ExecKinkenEntry(int rptr);

private:
    TDataModules& FModules;
};
