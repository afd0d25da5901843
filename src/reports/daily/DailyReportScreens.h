#pragma once
// The daily reports' screens in the report registry: the daily report menu (rsNippouMenu), the
// report time zones (rsReportTimeZonePreset) and the daily reports; and the operations menu's
// reservation list, sales simulation and current sales in the screen registry.

class TDataModules;
class TReportScreens;
struct TMainScreenServices;
struct TBumonSet;

// The departments this terminal's sales summaries cover: none on a front-sale terminal.
TBumonSet SummaryBumon(TDataModules& modules);
// Whether the summaries' cast pay counts the paid time (the shared spWorkTimeFractionOmitDaily).
bool SummaryCastPayOmitDaily(TDataModules& modules);

void RegisterDailyReportScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules);
