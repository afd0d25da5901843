#pragma once
// The names of the charge ranks 1 to 20 ("料金ランク名設定") and the service-rate pattern each
// rank charges by. Every save reloads the rank names here and tells the other terminals
// (scChargeRankName).

#include "masters/MasterForm.h"

class TChargePresetDataModule;

class TChargeRankNamePresetForm : public TMasterForm {
    Q_OBJECT
public:
    TChargeRankNamePresetForm(TDatabase& db, TChargePresetDataModule& charges, TSocketDataModule* sockets,
                              QWidget* parent = nullptr);
};

// The texts of the service-rate patterns 0 to 4: "設定１(10%)" … with the shared settings' rates.
QStringList ServiceRatePatternTexts();
