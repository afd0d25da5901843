#pragma once
// The masters' entries in the screen registry: the table master and the class menu, as the
// settings menu opens them, each given its modules from the set.

class TDataModules;
struct TMainScreenServices;

void RegisterMasterScreens(TMainScreenServices& screens, TDataModules& modules);
