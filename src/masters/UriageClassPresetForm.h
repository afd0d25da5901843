#pragma once
// The sales classes ("売上区分設定"): each class's name and how it is taxed ("非課税", "外税",
// "内税"). Every save reloads the tax module's class flags here and tells the other terminals
// (scTaxPreset), so that every bill is taxed by the new flags.

#include "masters/MasterForm.h"

class TTaxDataModule;
class TUriageDataModule;

class TUriageClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TUriageClassPresetForm(TUriageDataModule& uriage, TTaxDataModule& tax, TSocketDataModule* sockets,
                           QWidget* parent = nullptr);
};
