#pragma once
// The master screens in the screen registry: the settings menu of keypad 13 and of the
// operations menu, and the settings menu's screens built in this library.

class TDataModules;
struct TMainScreenServices;

void RegisterMasterScreens(TMainScreenServices& screens, TDataModules& modules);
