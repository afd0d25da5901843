#pragma once
// The base of the report menus: a numbered menu (TMenuBaseForm) whose buttons, captions and
// numbers come from the key table (ReportKeys.h) and open the screens registered in
// TReportScreens. A button is enabled only when its screen is registered; it stays disabled
// while its screen is open (TMenuBaseForm). The menu checks no access level: each screen checks
// its own when it opens.
//
//     class TNippouMenuForm : public TReportMenuForm { … AddScreens(rmNippou); … };

#include "app/forms/MenuBaseForm.h"
#include "reports/ReportScreens.h"

#include <initializer_list>

class TReportMenuForm : public TMenuBaseForm {
    Q_OBJECT
public:
    TReportMenuForm(const TReportScreens& screens, const QString& title, QWidget* parent = nullptr);

protected:
    // A button for each key of menu with a caption, opening the screen registered for its key,
    // read at the click.
    void AddScreens(TReportMenu menu);
    // Key's button opens instead the screen registered for the key that choose() names at the
    // click; it is enabled when one of keys is registered.
    void ChooseScreen(TReportKey key, std::function<TReportKey()> choose, std::initializer_list<TReportKey> keys);
    // Key's button can neither be clicked nor chosen by its number.
    void Refuse(TReportKey key);

    const TReportScreens& FScreens;
};
