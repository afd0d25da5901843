#pragma once
// The external reporting's entries in the program's registry: the web reporting posts (the
// schedule of the minute tick, the day's posts of the closing and the settings, attendance,
// payout kinds and time zones) and the program download of the settings screen. The module
// and its sender live as long as the entries.
//
//     RegisterExternalServices(MainScreenServices(), modules);

struct TMainScreenServices;
class TDataModules;

void RegisterExternalServices(TMainScreenServices& screens, TDataModules& modules);
