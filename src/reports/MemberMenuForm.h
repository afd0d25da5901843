#pragma once
// "帳票印刷・会員登録処理", the report and member menu of F11: the daily and monthly report
// menus, the report time zones, the member register and the member search, each enabled when
// its library has registered it.

#include "reports/ReportMenuForm.h"

class TMemberMenuForm : public TReportMenuForm {
    Q_OBJECT
public:
    explicit TMemberMenuForm(const TReportScreens& screens, QWidget* parent = nullptr);
};
