#include "reports/ReportScreens.h"

#include "reports/GeppouMenuForm.h"
#include "reports/MemberMenuForm.h"

void RegisterReportMenus(TMainScreenServices& screens)
{
    screens.MemberMenu = [&screens](QWidget* owner) {
        TMemberMenuForm menu(screens, owner);
        menu.Execute();
    };
    screens.ReportScreens[rsGeppouMenu] = [&screens](QWidget* owner) {
        TGeppouMenuForm menu(screens, owner);
        menu.Execute();
    };
}
