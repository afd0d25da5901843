#pragma once
// The cash screens of the operations menu, registered by RegisterDeviceScreens where the
// device host and the receipt queue came up.

struct TMainScreenServices;
class TDataModules;

void RegisterCashScreens(TMainScreenServices& screens, TDataModules& modules);
