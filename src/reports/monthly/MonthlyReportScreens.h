#pragma once
// The monthly reports in the screen registry: the monthly report menu (rsGeppouMenu) and, as
// they arrive, the date-range reports it opens (rsGeppou + button). A report that works on the
// range aggregation registers its showing through GeppouScreen, which makes a
// TGeppouDataModule for that one showing and frees it when the screen is done, also when the
// screen fails (the failure goes on to the menu). No module is kept between showings.
//
//     screens.ReportScreens[rsJissekiShuukei] = GeppouScreen(modules, [](TGeppouDataModule& geppou, QWidget* owner) {
//         TJissekiShuukeiForm form(geppou, owner);
//         form.Execute();
//     });

#include "app/MainScreenServices.h"

#include <functional>

class TDataModules;
class TGeppouDataModule;

using TGeppouScreenShow = std::function<void(TGeppouDataModule& geppou, QWidget* owner)>;
TReportScreenOpen GeppouScreen(TDataModules& modules, TGeppouScreenShow show);

void RegisterMonthlyReportScreens(TMainScreenServices& screens, TDataModules& modules);
