// The report menus: a button is enabled only when its screen is registered, opens it from the
// keyed table, stays disabled while it is open; the monthly menu's referral-desk button and
// the report and member menu on F11.

#include "reports/monthly/GeppouMenuForm.h"
#include "reports/MemberMenuForm.h"
#include "reports/ReportScreens.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "app/controls/EditNumX.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class ReportMenusTest : public TScreenTest {
protected:
    void TearDown() override
    {
        SystemPreset = TSystemPreset();
        LocalPreset = TLocalPreset();
    }
    // With ORVAN_GRAB_DIR set, the menu is saved there as name.png for a look.
    static void SaveGrab(QWidget& w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(w.grab().save(dir + u'/' + name + u".png"_s));
        }
    }
    TReportScreens Screens;
};

} // namespace

TEST_F(ReportMenusTest, TheReportAndMemberMenuOffersWhatIsRegistered)
{
    QStringList opened;
    bool disabledWhileOpen = false;
    TMemberMenuForm* shown = nullptr;
    Screens[rsReportTimeZonePreset] = [&](QWidget* owner) {
        opened << u"zones"_s;
        disabledWhileOpen = !shown->SpeedButton(4)->isEnabled() && owner == shown;
    };
    Screens[rsMemberEntry] = {};   // an empty entry counts as none
    TMemberMenuForm menu(Screens);
    shown = &menu;
    menu.show();
    EXPECT_EQ(menu.windowTitle(), u"帳票印刷・会員登録処理"_s);
    EXPECT_EQ(menu.SpeedButton(4)->text().contains(u"帳票時間帯設定"_s), true);
    EXPECT_TRUE(menu.SpeedButton(4)->isEnabled());
    for (int n : {1, 2, 5, 6}) EXPECT_FALSE(menu.SpeedButton(n)->isEnabled()) << n;
    EXPECT_FALSE(menu.SpeedButton(3)->isVisible()) << "button 3 is not defined";

    QTest::mouseClick(menu.SpeedButton(4), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"zones"_s});
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(menu.SpeedButton(4)->isEnabled());
    // By its number and Enter; an unregistered number opens nothing.
    TypeKeys(menu.NumberEdit(), u"5\r"_s);
    TypeKeys(menu.NumberEdit(), u"4\r"_s);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ReportMenusTest, TheMonthlyMenuByButtonNumber)
{
    int opened = 0;
    Screens[rsCompanionSalaryB] = [&](QWidget*) { ++opened; };
    Screens[rsGuideReport] = [&](QWidget*) { ++opened; };
    for (bool guide : {false, true}) {
        SystemPreset.GuideEnabled = guide;
        TGeppouMenuForm menu(Screens);
        menu.show();
        EXPECT_EQ(menu.windowTitle(), u"月報印刷"_s);
        EXPECT_TRUE(menu.SpeedButton(12)->isEnabled());
        EXPECT_EQ(menu.SpeedButton(21)->isEnabled(), guide);
        EXPECT_FALSE(menu.SpeedButton(1)->isEnabled());
        EXPECT_FALSE(menu.SpeedButton(36)->isVisible());
        EXPECT_TRUE(menu.SpeedButton(35)->isVisible());
    }
    // The report and member menu is in the registry on F11 (the monthly menu's entry is the
    // monthly library's: MonthlyReportScreensTest).
    TMainScreenServices services;
    RegisterReportMenus(services, Screens);
    EXPECT_TRUE(services.MemberMenu);
    TGeppouMenuForm menu(Screens);
    menu.show();
    QTest::mouseClick(menu.SpeedButton(12), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

// The menus' behaviour as a table of what the user does and what follows.
TEST_F(ReportMenusTest, TheMenusKeysAndButtons)
{
    QStringList opened;
    const auto screen = [&](const QString& name) { return [&opened, name](QWidget*) { opened << name; }; };
    Screens[rsCompanionSalaryCSVExport] = screen(u"A"_s);
    Screens[rsCompanionSalaryCSVExportB] = screen(u"B"_s);
    Screens[rsHeyabetuGeppou] = [](QWidget*) { throw std::runtime_error("テーブル別売上月報 failed"); };
    Screens[rsMemberEntry] = screen(u"member"_s);
    TPromptsInstalled prompts;

    TGeppouMenuForm geppou(Screens);
    ShowActive(geppou);
    SaveGrab(geppou, u"GeppouMenu"_s);
    // Button 25 follows the terminal's option at each click.
    TypeKeys(geppou.NumberEdit(), u"25\r"_s);
    LocalPreset.OptionFlag[loNewSalaryCSVExport] = true;
    TypeKeys(geppou.NumberEdit(), u"25\r"_s);
    EXPECT_EQ(opened, (QStringList{u"A"_s, u"B"_s}));
    // 36 is no button: nothing happens and the menu stays.
    TypeKeys(geppou.NumberEdit(), u"36\r"_s);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(geppou.isVisible());
    // A screen that fails is shown, and its button comes back.
    TypeKeys(geppou.NumberEdit(), u"1\r"_s);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.contains(u"テーブル別売上月報"_s));
    EXPECT_TRUE(geppou.SpeedButton(1)->isEnabled());
    EXPECT_TRUE(geppou.isVisible());
    // 0 and Enter closes.
    TypeKeys(geppou.NumberEdit(), u"0\r"_s);
    EXPECT_FALSE(geppou.isVisible());

    TMemberMenuForm member(Screens);
    ShowActive(member);
    SaveGrab(member, u"MemberMenu"_s);
    // Its highest button is 6: 648 pixels wide at design size, the one column centred.
    const double factor = DesignScale(member.screen()->geometry().size(), {648, 523});
    EXPECT_EQ(member.width(), qRound(648 * factor));
    const QToolButton* first = member.SpeedButton(1);
    EXPECT_NEAR(first->x() + first->width() / 2.0, first->parentWidget()->width() / 2.0, 1.0);
    TypeKeys(member.NumberEdit(), u"3\r"_s);
    EXPECT_TRUE(opened.size() == 2 && member.isVisible()) << "button 3 is not defined";
    TypeKeys(member.NumberEdit(), u"5\r"_s);
    EXPECT_EQ(opened.last(), u"member"_s);
    // Esc closes.
    QTest::keyClick(member.NumberEdit(), Qt::Key_Escape);
    EXPECT_FALSE(member.isVisible());
}
