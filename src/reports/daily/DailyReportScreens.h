#pragma once
// The daily reports' screens in the screen registry: the daily report menu (rsNippouMenu), the
// report time zones (rsReportTimeZonePreset) and, as they arrive, the daily reports
// (rsNippou + button).

class TDataModules;
struct TMainScreenServices;
struct TSoukatuOutputs;

// What the summary reports need of this terminal: its receipt printer, paper cut and store.
TSoukatuOutputs SoukatuOutputs(TDataModules& modules);

void RegisterDailyReportScreens(TMainScreenServices& screens, TDataModules& modules);
