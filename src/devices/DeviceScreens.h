#pragma once
// The devices' entries in the screen registry: the time on the customer display.

class TDataModules;
struct TMainScreenServices;

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules);
