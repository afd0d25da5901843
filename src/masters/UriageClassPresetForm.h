#pragma once
// The sales classes ("売上区分設定"): each class's name and how it is taxed ("非課税", "外税",
// "内税"). The bill module's table of the classes announces every save itself once it
// commits: the tax module here reads the class flags again and the other terminals are told
// (scTaxPreset), so that every bill is taxed by the new flags.

#include "masters/MasterForm.h"

class TUriageDataModule;

class TUriageClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    explicit TUriageClassPresetForm(TUriageDataModule& uriage, QWidget* parent = nullptr);
};
