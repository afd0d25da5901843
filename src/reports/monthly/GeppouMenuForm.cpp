/*
 * Fills the monthly menu with the rmGeppou screens and then adjusts two entries, the salary CSV
 * export and the guide report.
 */
#include "reports/monthly/GeppouMenuForm.h"

#include "app/SystemPreset.h"

using namespace Qt::StringLiterals;

TGeppouMenuForm::TGeppouMenuForm(const TReportScreens& screens, QWidget* parent)
    : TReportMenuForm(screens, ReportCaption(rsGeppouMenu), parent)
{
    setObjectName(u"GeppouMenuForm"_s);
    AddScreens(rmGeppou);
    // The terminal's option is read at each click.
    ChooseScreen(
        rsCompanionSalaryCSVExport,
        [] { return LocalPreset.OptionFlag[loNewSalaryCSVExport] ? rsCompanionSalaryCSVExportB : rsCompanionSalaryCSVExport; },
        {rsCompanionSalaryCSVExport, rsCompanionSalaryCSVExportB});
    // Tested once here, unlike the option above, so a changed setting shows in the next menu
    // created.
    if (!SystemPreset.GuideEnabled) Refuse(rsGuideReport);
}
