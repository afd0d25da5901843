#pragma once
// Whether a card fee applies per card settlement class ("クレジットカード設定"), and the card
// company's name, which is the settlement class's name. The name and the fee are written in
// one unit of work: both or neither.

#include "masters/MasterForm.h"

#include <map>

class TCreditCardPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TCreditCardPresetForm(TDatabase& db, QWidget* parent = nullptr);

private:
    void Write(const TGridRecord& before, const TGridRecord& after);

    TDatabase& FDb;
    // The stored name of every listed class: a name is written only when it changed.
    std::map<int, QString> FNames;
};
