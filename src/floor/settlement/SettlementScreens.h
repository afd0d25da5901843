#pragma once
// The settlement's screens in the screen registry, each given the modules it uses from the set.

class TDataModules;
struct TMainScreenServices;

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules);
