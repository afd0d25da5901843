#pragma once
// The devices' entries in the screen registry: the time on the customer display and the
// receipt printer settings screen.

class TDataModules;
struct TMainScreenServices;

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules);
