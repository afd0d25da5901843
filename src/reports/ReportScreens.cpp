#include "reports/ReportScreens.h"

#include "reports/MemberMenuForm.h"

void RegisterReportMenus(TMainScreenServices& screens)
{
    screens.MemberMenu = [&screens](QWidget* owner) {
        TMemberMenuForm menu(screens, owner);
        menu.Execute();
    };
}
