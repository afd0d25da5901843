// The operations menu's cash commands are registered where the device host came up, and a
// chooser of casts or staff the frame registered is kept; in practice none that writes opens.
#include "devices/cash/CashFixture.h"

#include "app/MainScreenServices.h"
#include "app/PracticeMode.h"
#include "devices/cash/CashScreens.h"
#include "support/ModalDriver.h"

namespace {

class CashScreensTest : public TCashFixture {};

TEST_F(CashScreensTest, OperationsMenuCommandsAreRegistered)
{
    TMainScreenServices screens;   // a registry of this test's own
    bool framesChooser = false;
    screens.SelectStaffCast = [&framesChooser](QWidget*) {
        framesChooser = true;
        return mrOk;
    };
    RegisterCashScreens(screens, Modules());
    for (size_t n : {6u, 7u, 8u, 9u, 10u, 11u}) EXPECT_TRUE(screens.OperationScreens[n]) << n;
    EXPECT_FALSE(screens.OperationScreens[12]);
    EXPECT_TRUE(screens.Hibarai);
    screens.SelectStaffCast(nullptr);
    EXPECT_TRUE(framesChooser);

    TMainScreenServices bare;
    RegisterCashScreens(bare, Modules());
    EXPECT_TRUE(bare.SelectStaffCast) << "the chooser where the frame has none";
}

// Practice moves no real money: every cash screen that writes the cash book (cash in and out,
// change fund, corrections, receivable collection, wage advances of casts and of staff) says
// so and opens nothing; the closing count is left to its own check-only mode.
TEST_F(CashScreensTest, PracticeModeOpensNoScreenThatWritesTheCashBook)
{
    TMainScreenServices screens;
    RegisterCashScreens(screens, Modules());
    std::vector<std::pair<QString, std::function<void()>>> writers;
    for (size_t n : {6u, 7u, 8u, 10u, 11u})
        writers.emplace_back(QString::number(n), [&screens, n] { screens.OperationScreens[n](nullptr); });
    writers.emplace_back(QStringLiteral("casts"), [&screens] { screens.Hibarai(nullptr, true); });
    writers.emplace_back(QStringLiteral("staff"), [&screens] { screens.Hibarai(nullptr, false); });
    SetPracticeMode(true);
    for (const auto& [name, open] : writers) {
        Prompts->Prompts.clear();
        bool opened = false;
        DriveModals(open, [&opened](QWidget* modal) {
            opened = true;
            modal->close();
        });
        EXPECT_FALSE(opened) << name.toStdString();
        ASSERT_EQ(Prompts->Prompts.size(), 1u) << name.toStdString();
        EXPECT_EQ(Prompts->Prompts[0].Text, QStringLiteral("練習モードのため入出金は記録されません。"));
    }
    SetPracticeMode(false);
}

} // namespace
