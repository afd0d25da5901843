#pragma once
// The devices' entries in the screen registry: the time on the customer display, the receipt
// printer settings screen and the card image settings.

class TDataModules;
struct TMainScreenServices;

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules);
