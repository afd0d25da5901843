#include "reports/MemberMenuForm.h"

using namespace Qt::StringLiterals;

TMemberMenuForm::TMemberMenuForm(const TMainScreenServices& screens, QWidget* parent)
    : TReportMenuForm(screens, u"帳票印刷・会員登録処理"_s, parent)
{
    setObjectName(u"MemberMenuForm"_s);
    AddScreen(rsNippouMenu, u"日報印刷"_s, rsNippouMenu);
    AddScreen(rsGeppouMenu, u"月報印刷"_s, rsGeppouMenu);
    AddScreen(rsReportTimeZonePreset, u"帳票時間帯設定"_s, rsReportTimeZonePreset);
    AddScreen(rsMemberEntry, u"会員登録"_s, rsMemberEntry);
    AddScreen(rsExtractMember, u"会員抽出"_s, rsExtractMember);
}
