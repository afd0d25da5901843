#pragma once
// The daily reports' screens in the screen registry: the daily report menu (rsNippouMenu), the
// report time zones (rsReportTimeZonePreset) and, as they arrive, the daily reports
// (rsNippou + button).

class TDataModules;
struct TMainScreenServices;

void RegisterDailyReportScreens(TMainScreenServices& screens, TDataModules& modules);
