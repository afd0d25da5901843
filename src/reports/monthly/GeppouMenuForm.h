#pragma once
// "月報印刷", the monthly report menu (button 2 of the report and member menu): 35 date-range
// reports, each enabled when its library has registered it; button 21 (rsGuideReport) only
// while the referral-desk setting is on (read when the menu is made); button 25 opens
// rsCompanionSalaryCSVExportB instead while the terminal's option loNewSalaryCSVExport is on
// (read at each click).

#include "reports/ReportMenuForm.h"

class TGeppouMenuForm : public TReportMenuForm {
    Q_OBJECT
public:
    explicit TGeppouMenuForm(const TReportScreens& screens, QWidget* parent = nullptr);
};
