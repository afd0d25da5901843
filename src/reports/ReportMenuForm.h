#pragma once
// The base of the report menus: a numbered menu (TMenuBaseForm) whose buttons open the report
// screens registered in TMainScreenServices::ReportScreens. A button is enabled only when its
// screen is registered; it stays disabled while its screen is open (TMenuBaseForm). The menu
// checks no access level: each screen checks its own when it opens.
//
//     class TNippouMenuForm : public TReportMenuForm { … AddScreen(4, u"売上総括日報(帳票)"_s, rsSoukatuNippou); … };

#include "app/MainScreenServices.h"
#include "app/forms/MenuBaseForm.h"

class TReportMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    TReportMenuForm(const TMainScreenServices& screens, const QString& title, QWidget* parent = nullptr);

protected:
    // Button n with its caption opens the screen registered for key, read at the click.
    void AddScreen(int n, const QString& caption, TReportScreen key);
    // Button n opens the screen registered for the key that key() names at the click; it is
    // enabled when one of keys is registered.
    void AddScreen(int n, const QString& caption, std::function<TReportScreen()> key,
                   std::initializer_list<TReportScreen> keys);
    // Button n can neither be clicked nor chosen by its number.
    void Refuse(int n);

    const TMainScreenServices& FScreens;
};
