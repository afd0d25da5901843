/*
 * Hooks the report menu into the main screen; the stored callback refers to reports, which must
 * outlive it.
 */
#include "reports/ReportScreens.h"

#include "app/MainScreenServices.h"
#include "reports/MemberMenuForm.h"

void RegisterReportMenus(TMainScreenServices& screens, const TReportScreens& reports)
{
    screens.MemberMenu = [&reports](QWidget* owner) {
        TMemberMenuForm menu(reports, owner);
        menu.Execute();
    };
}
