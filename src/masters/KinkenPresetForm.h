#pragma once
// The vouchers taken in payment ("金券設定"): the hundred rows the database setup made, each
// with its name, kind and face value (entered only for a fixed face value); none is added or
// deleted. Closing gives every voucher its payment class (500 + code), reloads the vouchers
// and, once that has committed, tells the other terminals (scKinkenPreset); a failure there
// is shown and keeps the screen open, unannounced.

#include "masters/MasterForm.h"

class QCheckBox;
class TKinkenDataModule;

class TKinkenPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TKinkenPresetForm(TDatabase& db, TKinkenDataModule& kinken, TSocketDataModule* sockets, QWidget* parent = nullptr);

private:
    void ShowKind();

    TKinkenDataModule& FKinken;
    QWidget* FPriceField;
    QCheckBox* FTsurisenCheck;
};
