#pragma once
// The class menu ("各種区分設定"): the numbered buttons of the class and kind masters. Each opens
// its screen modally with the menu as owner; the button stays disabled meanwhile. Button 12,
// the material classes, waits for the stock screens.

#include "app/forms/MenuBaseForm.h"

#include <functional>

class TDataModules;

class TClassPresetMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    // Each screen takes its modules from the set, which outlives the menu; suitouOutKindsPosted
    // sends the payout kinds to the web reporting once their screen has closed.
    explicit TClassPresetMenuForm(TDataModules& modules, QWidget* parent = nullptr,
                                  std::function<void()> suitouOutKindsPosted = {});
};
