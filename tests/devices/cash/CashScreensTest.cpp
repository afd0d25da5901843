// The operations menu's cash commands are registered where the device host came up, and a
// chooser of casts or staff the frame registered is kept.
#include "devices/cash/CashFixture.h"

#include "app/MainScreenServices.h"
#include "devices/cash/CashScreens.h"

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

} // namespace
