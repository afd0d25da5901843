#pragma once
// The devices' entries in the screen registry: the time on the customer display, the
// receipt printer settings screen, the card image settings and the identity check of a deputy.

class TDataModules;
struct TMainScreenServices;

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules);
