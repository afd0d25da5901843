/*
 * Names and titles the menu form, then adds the screens of the rmMember menu.
 */
#include "reports/MemberMenuForm.h"

using namespace Qt::StringLiterals;

TMemberMenuForm::TMemberMenuForm(const TReportScreens& screens, QWidget* parent)
    : TReportMenuForm(screens, u"帳票印刷・会員登録処理"_s, parent)
{
    setObjectName(u"MemberMenuForm"_s);
    AddScreens(rmMember);
}
