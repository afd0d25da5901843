#pragma once
// The report menus in the screen registry: the report and member menu on F11 (MemberMenu) and
// the monthly report menu (rsGeppouMenu). The screens the menus open are registered by their
// own libraries (RegisterDailyReportScreens, RegisterStaffScreens …).

struct TMainScreenServices;

void RegisterReportMenus(TMainScreenServices& screens);
