// The identity check of a deputy through the screen registry, on the program's own set of
// modules with a simulated reader switched on in the devices file as the README tells: the
// staff picker's choice of a deputy asks for the finger (or the palm) and a match confirms;
// without a reader the same step asks for the staff member's password. A vein terminal whose
// reader does not come up is warned at start.
#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/DeviceScreens.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

class DeputyIdentityCheckTest : public TModulesFixture {
protected:
    void TearDown() override
    {
        LocalPreset = TLocalPreset{};
        SystemPreset = TSystemPreset{};
        TModulesFixture::TearDown();
    }

    // The terminal starts with this staff authentication type in its local settings file.
    void StartTerminal(TAuthenticationType staffType)
    {
        QSettings(LocalSettingsFile(), QSettings::IniFormat).setValue(u"SYSTEM/StaffAuthenticationType"_s, int(staffType));
        RecreateModules();
        RegisterDeviceScreens(Screens, Modules());
    }
    // The simulated reader of section switched on, taking what (a finger or a palm) after
    // delay milliseconds.
    void SimulatedReader(const QString& section, const QString& key, const QString& what, int delay)
    {
        QSettings ini(TempFolder() + u"/Devices.ini"_s, QSettings::IniFormat);
        ini.beginGroup(section);
        ini.setValue(u"Reader"_s, u"simulator"_s);
        ini.setValue(key, what);
        ini.setValue(u"Delay"_s, delay);
    }
    // Staff member 3 on duty, with a password and the template stored as the README does it.
    void StaffMember(const QByteArray& stored)
    {
        TTestDataBuilder(Db()).Row(u"Staff"_s, {{u"Code"_s, 3}, {u"Name"_s, u"佐藤"_s}, {u"PasswordStr"_s, u"Ab12"_s},
                                                {u"FingerPrintData"_s, stored}});
    }
    TIdentityCheckResult ChooseDeputy(std::deque<TModalStep> steps)
    {
        EXPECT_TRUE(Screens.DeputyIdentityCheck);
        return DriveModal([&] { return Screens.DeputyIdentityCheck(nullptr, 3); }, std::move(steps));
    }
    QString LocalSettingsFile() const { return TempFolder() + u"/Orvan4Local.ini"_s; }

    TScreenGuard Screen;
    TPromptsInstalled Prompts;
    TMainScreenServices Screens;
};

// The staff see the dialog ask for the finger; a moment later the finger is on the reader.
const TModalStep FingerAsked = [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"指紋認証"_s);
    EXPECT_EQ(Child<QLabel>(dialog, u"Label1"_s)->text(), u"指を置いてください"_s);
};

// The staff see the capture dialog ask for the palm; a moment later the palm is on the reader.
const TModalStep PalmAsked = [](QWidget* dialog) { EXPECT_EQ(dialog->windowTitle(), u"静脈認証"_s); };

// The staff member types the password into the check's prompt.
const TModalStep PasswordTyped = [](QWidget* prompt) {
    EXPECT_EQ(prompt->windowTitle(), u"本人確認"_s);
    auto* edit = Child<QLineEdit>(prompt, u"Edit1"_s);
    QTest::keyClicks(edit, u"Ab12"_s);
    QTest::keyClick(edit, Qt::Key_Return);
};

TEST_F(DeputyIdentityCheckTest, TheSimulatedFingerPrintReaderConfirmsTheDeputy)
{
    SimulatedReader(u"FINGERPRINT"_s, u"Finger"_s, u"finger 3"_s, 100);
    StaffMember("finger 3");
    StartTerminal(atFingerPrint);
    const TIdentityCheckResult result = ChooseDeputy({FingerAsked});
    EXPECT_EQ(result.AuthType, atFingerPrint);
    EXPECT_TRUE(result.Confirmed);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(DeputyIdentityCheckTest, AnotherFingerLeavesTheDeputyUnconfirmed)
{
    SimulatedReader(u"FINGERPRINT"_s, u"Finger"_s, u"finger 4"_s, 100);
    StaffMember("finger 3");
    StartTerminal(atFingerPrint);
    EXPECT_FALSE(ChooseDeputy({FingerAsked}).Confirmed);
}

TEST_F(DeputyIdentityCheckTest, WithoutAReaderThePasswordIsAsked)
{
    StaffMember("finger 3");
    StartTerminal(atFingerPrint);
    const TIdentityCheckResult result = ChooseDeputy({PasswordTyped});
    EXPECT_EQ(result.AuthType, atFingerPrint);
    EXPECT_TRUE(result.Confirmed);
}

TEST_F(DeputyIdentityCheckTest, ATerminalWithoutTypeAsksNobody)
{
    StaffMember("finger 3");
    StartTerminal(atNone);
    const TIdentityCheckResult result = ChooseDeputy({});
    EXPECT_EQ(result.AuthType, atNone);
    EXPECT_TRUE(result.Confirmed);
}

TEST_F(DeputyIdentityCheckTest, TheSimulatedPalmVeinReaderConfirmsTheDeputy)
{
    SimulatedReader(u"VEIN"_s, u"Palm"_s, u"palm 3"_s, 100);
    StaffMember("palm 3");
    StartTerminal(atVeinPattern);
    const TIdentityCheckResult result = ChooseDeputy({PalmAsked});
    EXPECT_EQ(result.AuthType, atVeinPattern);
    EXPECT_TRUE(result.Confirmed);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(DeputyIdentityCheckTest, AVeinTerminalWithoutItsReaderIsWarnedAndAsksThePassword)
{
    StaffMember("palm 3");
    StartTerminal(atVeinPattern);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Warning);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"静脈認証装置認識失敗:静脈認証装置が設定されていません"_s);
    const TIdentityCheckResult result = ChooseDeputy({PasswordTyped});
    EXPECT_EQ(result.AuthType, atVeinPattern);
    EXPECT_TRUE(result.Confirmed);
}

} // namespace
