#pragma once
// "割引券入力": the discount tickets of a table's bill (TTicketEntry), opened by the
// settlement screen ("割引券", F1) and by the order entry by code.
//
//     if (TTicketEntryForm(modules, this).ExecTicketEntry(rptr) == mrOk) … recalculate …

#include "floor/settlement/KindEntryForm.h"

class TDataModules;

class TTicketEntryForm : public TKindEntryForm {
    Q_OBJECT
public:
    explicit TTicketEntryForm(TDataModules& modules, QWidget* parent = nullptr);

    int ExecTicketEntry(int rptr);

private:
    TDataModules& FModules;
};
