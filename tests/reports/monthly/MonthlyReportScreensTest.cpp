// The monthly reports in the registry: the monthly menu opened through its entry, and a report
// registered through GeppouScreen getting a range aggregation of its own for each showing. The
// module computes on the terminal's database, a showing never starts with the figures of an
// earlier one, and a screen that fails passes its failure on to the menu, which shows it and
// enables the button again.

#include "reports/monthly/GeppouMenuForm.h"
#include "reports/monthly/MonthlyReportScreens.h"

#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "support/FormTestSupport.h"
#include "support/MonthOfNights.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"
#include "support/ScreenFixture.h"

#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class MonthlyReportScreensTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterMonthlyReportScreens(Screens, Modules());
    }
    TReportScreens Screens;
};

} // namespace

TEST_F(MonthlyReportScreensTest, EachShowingWorksOnAModuleOfItsOwn)
{
    const QDate first(2026, 3, 1), last(2026, 3, 3);
    BuildMonthOfNights(Db(), {.FirstDay = first, .Days = 3, .Casts = 2});
    TTestDataBuilder data(Db());
    for (QDate day = first; day <= last; day = day.addDays(1))
        data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, day}});
    struct TShowing {
        size_t RowsAtOpen = 0;
        size_t RowsAfterRun = 0;
    };
    std::vector<TShowing> showings;
    bool fail = false;
    Screens[rsHibetuGeppou] = GeppouScreen(Modules(), [&](TGeppouDataModule& geppou, QWidget*) {
        TShowing showing{.RowsAtOpen = geppou.HibetuGeppouTable().size()};
        EXPECT_TRUE(geppou.CalcHibetuGeppou(first, last));
        showing.RowsAfterRun = geppou.HibetuGeppouTable().size();
        showings.push_back(showing);
        if (fail) throw std::runtime_error("日別売上月報 failed");
    });
    TPromptsInstalled prompts;

    // The menu through its registry entry, button 2 by its number and Enter.
    const TReportScreenOpen* open = Screens.Find(rsGeppouMenu);
    ASSERT_NE(open, nullptr);
    DriveModal([&] { (*open)(nullptr); }, {[&](QWidget* modal) {
                   auto* menu = qobject_cast<TGeppouMenuForm*>(modal);
                   ASSERT_NE(menu, nullptr);
                   EXPECT_TRUE(menu->SpeedButton(2)->isEnabled());
                   EXPECT_FALSE(menu->SpeedButton(8)->isEnabled()) << "registered by the cast reports, not here";
                   TypeKeys(menu->NumberEdit(), u"2\r"_s);
                   TypeKeys(menu->NumberEdit(), u"2\r"_s);
                   fail = true;
                   TypeKeys(menu->NumberEdit(), u"2\r"_s);
                   EXPECT_TRUE(menu->SpeedButton(2)->isEnabled()) << "back after the failure";
                   menu->reject();
               }});

    ASSERT_EQ(showings.size(), 3u);
    for (const TShowing& showing : showings) {
        EXPECT_EQ(showing.RowsAtOpen, 0u) << "a fresh module";
        EXPECT_EQ(showing.RowsAfterRun, 3u) << "one row per open business day";
    }
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.contains(u"日別売上月報"_s));
}
