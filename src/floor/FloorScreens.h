#pragma once
// The floor's screens in the screen registry (check-in, order entry, settlement and the
// other commands of the floor screen), each given the modules it uses from the set.

class TDataModules;
struct TMainScreenServices;

void RegisterFloorScreens(TMainScreenServices& screens, TDataModules& modules);
