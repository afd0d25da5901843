#pragma once
// The report and member menu on F11 (MemberMenu) in the screen registry. The screens it opens
// are registered by their own libraries (RegisterDailyReportScreens,
// RegisterMonthlyReportScreens, RegisterMemberScreens …).

struct TMainScreenServices;

void RegisterReportMenus(TMainScreenServices& screens);
