#pragma once
// "日報印刷", the daily report menu (button 1 of the report and member menu): 23 daily reports,
// each enabled when its library has registered it. On a back-office terminal the
// receipt-printer reports (buttons 1 to 3 and 8 to 10) stay disabled.

#include "reports/ReportMenuForm.h"

class TNippouMenuForm : public TReportMenuForm {
    Q_OBJECT
public:
    TNippouMenuForm(const TReportScreens& screens, quint8 terminalMode, QWidget* parent = nullptr);
};
