// The daily report menu: its 23 captions, a button enabled only once its screen is registered
// (by click and by number), the receipt-printer buttons closed on a back-office terminal, a
// button back after its screen closes or fails; and the summary report's two entries
// registered by the daily library.

#include "reports/daily/NippouMenuForm.h"

#include "app/DataBaseModule.h"
#include "app/controls/EditNumX.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class NippouMenuFormTest : public TScreenTest {
protected:
    // With ORVAN_GRAB_DIR set, the menu is saved there as name.png for a look.
    static void SaveGrab(QWidget& w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(w.grab().save(dir + u'/' + name + u".png"_s));
        }
    }
    // Every daily report registered, each counting its showings.
    void RegisterAll(TReportScreens& screens)
    {
        for (const TReportKeyRow& row : ReportKeyTable)
            if (row.Menu == rmNippou) screens[row.Key] = [this, n = row.Button](QWidget*) { Opened.push_back(n); };
    }
    std::vector<int> Opened;
};

} // namespace

TEST_F(NippouMenuFormTest, ButtonsFollowTheRegistryAndTheTerminal)
{
    struct TCase {
        const char* Case;
        quint8 Mode;
        bool Registered;
        std::vector<int> Enabled, Disabled;
    };
    const std::vector<TCase> cases{
        {"nothing registered: every button waits for its screen", tmNormal, false, {}, {1, 4, 16, 21, 23}},
        {"a counter terminal: all 23", tmNormal, true, {1, 2, 3, 4, 8, 9, 10, 16, 21, 23}, {}},
        {"a back office: no receipt-printer reports", tmBack, true, {4, 5, 6, 7, 11, 16, 21, 23}, {1, 2, 3, 8, 9, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        TReportScreens screens;
        if (c.Registered) RegisterAll(screens);
        Opened.clear();
        TNippouMenuForm menu(screens, c.Mode);
        ShowActive(menu);
        EXPECT_EQ(menu.windowTitle(), u"日報印刷"_s);
        for (int n : c.Enabled) EXPECT_TRUE(menu.SpeedButton(n)->isEnabled()) << n;
        for (int n : c.Disabled) EXPECT_FALSE(menu.SpeedButton(n)->isEnabled()) << n;
        // Neither a click nor the number opens a disabled button.
        for (int n : c.Disabled) {
            QTest::mouseClick(menu.SpeedButton(n), Qt::LeftButton);
            TypeKeys(menu.NumberEdit(), QString::number(n) + u"\r"_s);
        }
        EXPECT_TRUE(Opened.empty());
        for (int n : c.Enabled) TypeKeys(menu.NumberEdit(), QString::number(n) + u"\r"_s);
        EXPECT_EQ(Opened, c.Enabled);
        if (c.Mode == tmBack) SaveGrab(menu, u"NippouMenu"_s);
        menu.reject();
    }
}

TEST_F(NippouMenuFormTest, CaptionsAndAButtonBackAfterItsScreen)
{
    bool disabledWhileOpen = false;
    TNippouMenuForm* shown = nullptr;
    TReportScreens screens;
    screens[rsSoukatuNippouNew] = [&](QWidget* owner) {
        disabledWhileOpen = owner == shown && !shown->SpeedButton(16)->isEnabled();
    };
    screens[rsSoukatuNippou] = [](QWidget*) { throw std::runtime_error("売上総括日報 failed"); };
    TPromptsInstalled prompts;
    TNippouMenuForm menu(screens, tmNormal);
    shown = &menu;
    ShowActive(menu);
    const std::vector<std::pair<int, QString>> captions{
        {1, u"売上総括日報(ﾚｼｰﾄ)"_s}, {4, u"売上総括日報(帳票)"_s}, {16, u"売上総括日報(新)"_s},
        {21, u"キャスト成績日報"_s},   {23, u"立替金日報"_s},
    };
    for (const auto& [n, caption] : captions) EXPECT_TRUE(menu.SpeedButton(n)->text().contains(caption)) << n;

    QTest::mouseClick(menu.SpeedButton(16), Qt::LeftButton);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(menu.SpeedButton(16)->isEnabled());
    // A screen that fails is told, and its button comes back.
    TypeKeys(menu.NumberEdit(), u"4\r"_s);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.contains(u"売上総括日報"_s));
    EXPECT_TRUE(menu.SpeedButton(4)->isEnabled());
    EXPECT_TRUE(menu.isVisible());
    menu.reject();
}
