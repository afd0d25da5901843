#pragma once
// The monthly reports in the report registry: the monthly report menu (rsGeppouMenu) and the
// date-range reports it opens. A report that works on the
// range aggregation registers its showing through GeppouScreen, which makes a
// TGeppouDataModule for that one showing and frees it when the screen is done, also when the
// screen fails (the failure goes on to the menu). No module is kept between showings.
//
//     reports[rsJissekiShuukei] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
//         ShowReport(JissekiShuukeiReport(geppou), modules, owner);
//     });

#include "reports/ReportScreens.h"

#include <functional>

class TDataModules;
class TGeppouDataModule;

using TGeppouScreenShow = std::function<void(TGeppouDataModule& geppou, QWidget* owner)>;
TReportScreenOpen GeppouScreen(TDataModules& modules, TGeppouScreenShow show);

void RegisterMonthlyReportScreens(TReportScreens& reports, TDataModules& modules);
