// The report menus: a button is enabled only when its screen is registered, opens it from the
// keyed table, stays disabled while it is open; the monthly menu's referral-desk button and
// the report and member menu on F11.

#include "reports/GeppouMenuForm.h"
#include "reports/MemberMenuForm.h"
#include "reports/ReportScreens.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class ReportMenusTest : public TScreenTest {
protected:
    void TearDown() override { SystemPreset = TSystemPreset(); }
    TMainScreenServices Screens;
};

} // namespace

TEST_F(ReportMenusTest, TheReportAndMemberMenuOffersWhatIsRegistered)
{
    QStringList opened;
    bool disabledWhileOpen = false;
    TMemberMenuForm* shown = nullptr;
    Screens.ReportScreens[rsReportTimeZonePreset] = [&](QWidget* owner) {
        opened << u"zones"_s;
        disabledWhileOpen = !shown->SpeedButton(rsReportTimeZonePreset)->isEnabled() && owner == shown;
    };
    Screens.ReportScreens[rsMemberEntry] = {};   // an empty entry counts as none
    TMemberMenuForm menu(Screens);
    shown = &menu;
    menu.show();
    EXPECT_EQ(menu.windowTitle(), u"帳票印刷・会員登録処理"_s);
    EXPECT_EQ(menu.SpeedButton(4)->text().contains(u"帳票時間帯設定"_s), true);
    EXPECT_TRUE(menu.SpeedButton(rsReportTimeZonePreset)->isEnabled());
    for (int n : {1, 2, 5, 6}) EXPECT_FALSE(menu.SpeedButton(n)->isEnabled()) << n;
    EXPECT_FALSE(menu.SpeedButton(3)->isVisible()) << "button 3 is not defined";

    QTest::mouseClick(menu.SpeedButton(rsReportTimeZonePreset), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"zones"_s});
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(menu.SpeedButton(rsReportTimeZonePreset)->isEnabled());
    // By its number and Enter; an unregistered number opens nothing.
    TypeKeys(menu.NumberEdit(), u"5\r"_s);
    TypeKeys(menu.NumberEdit(), u"4\r"_s);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ReportMenusTest, TheMonthlyMenuByButtonNumber)
{
    int opened = 0;
    Screens.ReportScreens[TReportScreen(rsGeppou + 12)] = [&](QWidget*) { ++opened; };
    Screens.ReportScreens[rsGuideReport] = [&](QWidget*) { ++opened; };
    for (bool guide : {false, true}) {
        SystemPreset.GuideEnabled = guide;
        TGeppouMenuForm menu(Screens);
        menu.show();
        EXPECT_EQ(menu.windowTitle(), u"月報印刷"_s);
        EXPECT_TRUE(menu.SpeedButton(rsCompanionSalaryB - rsGeppou)->isEnabled());
        EXPECT_EQ(menu.SpeedButton(21)->isEnabled(), guide);
        EXPECT_FALSE(menu.SpeedButton(1)->isEnabled());
        EXPECT_FALSE(menu.SpeedButton(36)->isVisible());
        EXPECT_TRUE(menu.SpeedButton(35)->isVisible());
    }
    // The report menus are in the registry: F11 and the monthly menu's entry.
    RegisterReportMenus(Screens);
    EXPECT_TRUE(Screens.MemberMenu);
    ASSERT_NE(Screens.ReportScreen(rsGeppouMenu), nullptr);
    DriveModal([&] { (*Screens.ReportScreen(rsGeppouMenu))(nullptr); }, {[&](QWidget* menu) {
                   auto* geppou = qobject_cast<TGeppouMenuForm*>(menu);
                   ASSERT_NE(geppou, nullptr);
                   QTest::mouseClick(geppou->SpeedButton(12), Qt::LeftButton);
                   geppou->reject();
               }});
    EXPECT_EQ(opened, 1);
}
