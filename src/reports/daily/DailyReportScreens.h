#pragma once
// The daily reports' screens in the report registry: the daily report menu (rsNippouMenu), the
// report time zones (rsReportTimeZonePreset) and the daily reports; and the operations menu's
// reservation list, sales simulation and current sales in the screen registry.

class TDataModules;
class TReportScreens;
struct TMainScreenServices;
struct TSoukatuOutputs;

// What the summary reports need of this terminal: its receipt printer, paper cut and store.
TSoukatuOutputs SoukatuOutputs(TDataModules& modules);

void RegisterDailyReportScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules);
