#pragma once
// The stock control menu ("在庫管理メニュー") of the settings menu: the materials, their
// classes, the vendors, the purchase slips, the counted stock, the stocktaking list and the
// check list, each screen made for one use from the modules the menu is given.

#include "app/forms/MenuBaseForm.h"

class TDatabase;
class TStockControlDataModule;
class TSystemPresetDataModule;
class TRoomPresetDataModule;
class TChargePresetDataModule;

// What the stock screens work on.
struct TStockModules {
    TDatabase& Db;
    TStockControlDataModule& Stock;
    TSystemPresetDataModule& Settings;
    const TRoomPresetDataModule& Presets;   // for the monthly aggregation module of the lists
    const TChargePresetDataModule& Charges;
    int ClientNo;
};

class TStockControlMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    TStockControlMenuForm(const TStockModules& modules, QWidget* parent = nullptr);

private:
    TStockModules FModules;
};
