#pragma once
// The attendance and salary subsystem's entries in the screen registry: the cast and staff
// registers of the settings menu, and the operations menu's cast corrections (the nominated
// cast of a settled line, the back and sales adjustments), each given its modules from the set;
// its pay, result and attendance reports in the report registry.

class TDataModules;
class TReportScreens;
struct TMainScreenServices;

void RegisterStaffScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules);
