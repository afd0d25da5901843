#pragma once
// The class menu ("各種区分設定"): the numbered buttons of the class and kind masters. Each opens
// its screen modally with the menu as owner; the button stays disabled meanwhile. Button 12,
// the material classes, waits for the stock screens.

#include "app/forms/MenuBaseForm.h"

class TChargePresetDataModule;
class TDatabase;
class TMenuItemDataModule;
class TSocketDataModule;
class TTaxDataModule;
class TUriageDataModule;

// The modules the class masters work on.
struct TClassMasterModules {
    TDatabase& Db;
    TChargePresetDataModule& Charges;
    TMenuItemDataModule& Menu;
    TUriageDataModule& Uriage;
    TTaxDataModule& Tax;
    TSocketDataModule* Sockets = nullptr;
};

class TClassPresetMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    TClassPresetMenuForm(const TClassMasterModules& modules, QWidget* parent = nullptr);
};
