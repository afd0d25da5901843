// The palm-vein reader over the simulated device: what the start tells a terminal that checks
// by palm vein, identification in the order of the stored templates, verification and
// enrolment with the reader's failures, abandoned and silent captures, and a second capture
// asked for while one waits.
#include "devices/IdentityFixture.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

class VeinPatternFormTest : public TIdentityFixture {
protected:
    std::unique_ptr<TVeinPatternForm> Start(std::unique_ptr<TVeinReader> reader)
    {
        return std::make_unique<TVeinPatternForm>(*Menu, std::move(reader));
    }
};

struct TStartCase {
    const char* Name;
    bool Reader;
    bool Units;
    QString Failure;
    TAuthenticationType CastType, StaffType;
    bool Enabled;
    QString Warning;
};

class VeinStartTest : public VeinPatternFormTest, public ::testing::WithParamInterface<TStartCase> {};

TEST_P(VeinStartTest, EnablesTheReaderOrWarnsAVeinTerminal)
{
    const TStartCase& c = GetParam();
    LocalPreset.AuthenticationType = c.CastType;
    LocalPreset.StaffAuthenticationType = c.StaffType;
    std::unique_ptr<TVeinSimulator> reader;
    if (c.Reader) {
        reader = std::make_unique<TVeinSimulator>();
        reader->SetUnits(c.Units);
        if (!c.Failure.isEmpty()) reader->FailWith(c.Failure);
    }
    EXPECT_EQ(Start(std::move(reader))->Enabled(), c.Enabled);
    EXPECT_EQ(PromptTexts(), c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeinStartTest,
    ::testing::Values(
        TStartCase{"Ready", true, true, {}, atVeinPattern, atVeinPattern, true, {}},
        // No reader set up on a vein terminal: as the control that is not installed.
        TStartCase{"NoReaderOnAVeinTerminal", false, false, {}, atPassword, atVeinPattern, false,
                   u"静脈認証装置認識失敗:静脈認証装置が設定されていません"_s},
        TStartCase{"NoReaderElsewhere", false, false, {}, atPassword, atFingerPrint, false, {}},
        TStartCase{"ReaderFailsOnAVeinTerminal", true, true, u"USB通信エラー"_s, atVeinPattern, atNone, false,
                   u"静脈認証装置認識失敗:USB通信エラー"_s},
        TStartCase{"ReaderFailsElsewhere", true, true, u"USB通信エラー"_s, atNone, atNone, false, {}},
        // A reader without its device is quietly off, even on a vein terminal.
        TStartCase{"NoDevice", true, false, {}, atVeinPattern, atVeinPattern, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The second of three templates matches: its code, and the third is never asked for.
TEST_F(VeinPatternFormTest, IdentifiesInTheOrderOfTheStoredTemplates)
{
    Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
    Enrol(TKintaiPerson::Staff, 2, u"b"_s, "palm 2");
    Enrol(TKintaiPerson::Staff, 3, u"c"_s, "palm 3");
    Enrol(TKintaiPerson::Staff, 4, u"d"_s);
    Vein->SetPalm(u"palm 2"_s);
    EXPECT_EQ(Veins->GetStaffCode(), 2);
    const QStringList asked = Vein->Calls().filter(u"AnswerQuery"_s);
    EXPECT_EQ(asked, (QStringList{u"AnswerQuery palm 1"_s, u"AnswerQuery palm 2"_s}));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(VeinPatternFormTest, IdentifiesCastsNotRetired)
{
    Enrol(TKintaiPerson::Cast, 8, u"a"_s, "palm 8");
    Enrol(TKintaiPerson::Cast, 9, u"b"_s, "palm 9");
    Exec(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 9"_s);
    Enrol(TKintaiPerson::Staff, 8, u"c"_s, "palm 9");
    Vein->SetPalm(u"palm 8"_s);
    EXPECT_EQ(Veins->GetCompanionCode(), 8);
    Vein->SetPalm(u"palm 9"_s);
    EXPECT_EQ(Veins->GetCompanionCode(), 0) << "a retired cast; the staff member is not a cast";
}

struct TIdentifyCase {
    const char* Name;
    bool Templates;
    TVeinCapture Capture;
    int ErrorCode;
    int Code;
    QString Warning;
};

class VeinIdentifyTest : public VeinPatternFormTest, public ::testing::WithParamInterface<TIdentifyCase> {};

TEST_P(VeinIdentifyTest, EndsWithACodeZeroOrAbandoned)
{
    const TIdentifyCase& c = GetParam();
    if (c.Templates) {
        Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
        Enrol(TKintaiPerson::Staff, 2, u"b"_s, "palm 2");
    }
    Vein->SetPalm(u"palm 7"_s);
    Vein->SetCapture(c.Capture, c.ErrorCode);
    if (c.Capture == TVeinCapture::Silent) Vein->SetReplyWait(SilentReplyWait);
    EXPECT_EQ(Veins->GetStaffCode(), c.Code);
    EXPECT_EQ(PromptTexts(), c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeinIdentifyTest,
    ::testing::Values(
        TIdentifyCase{"NobodyMatches", true, TVeinCapture::Palm, 0, 0, {}},
        // No candidate at all: the reader is answered an empty template and nobody matches.
        TIdentifyCase{"NoTemplates", false, TVeinCapture::Palm, 0, 0, {}},
        TIdentifyCase{"Abandoned", true, TVeinCapture::Abandon, VeinError::Abandoned, -1, {}},
        TIdentifyCase{"AbandonedAtIdentify", false, TVeinCapture::Abandon, VeinError::AbandonedAtIdentify, -1, {}},
        TIdentifyCase{"CaptureFailed", true, TVeinCapture::Abandon, 3001, 0, u"認証失敗\r読み取りを中止しました"_s},
        // The reader stops reporting: nobody identified, never an endless wait.
        TIdentifyCase{"ReaderSilent", true, TVeinCapture::Silent, 0, 0, u"認証失敗\r静脈認証装置から応答がありません"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VeinPatternFormTest, AReaderThatLostItsDeviceIdentifiesNobody)
{
    Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
    Vein->SetPalm(u"palm 1"_s);
    Vein->SetUnits(false);
    EXPECT_EQ(Veins->GetStaffCode(), 0);
    EXPECT_EQ(PromptTexts(), QStringList{u"装置の認識に失敗\r装置が接続されていません"_s});
    EXPECT_FALSE(Vein->Calls().contains(u"Identify"_s));
}

struct TVerifyCase {
    const char* Name;
    QString Palm;
    TVeinCapture Capture;
    int ErrorCode;
    bool Result;
    QString Warning;
};

class VeinVerifyTest : public VeinPatternFormTest, public ::testing::WithParamInterface<TVerifyCase> {};

TEST_P(VeinVerifyTest, VerifiesAgainstOneTemplate)
{
    const TVerifyCase& c = GetParam();
    Vein->SetPalm(c.Palm);
    Vein->SetCapture(c.Capture, c.ErrorCode);
    if (c.Capture == TVeinCapture::Silent) Vein->SetReplyWait(SilentReplyWait);
    EXPECT_EQ(Veins->CheckVeinPattern(u"palm 1"_s), c.Result);
    EXPECT_EQ(PromptTexts(), c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeinVerifyTest,
    ::testing::Values(TVerifyCase{"Match", u"palm 1"_s, TVeinCapture::Palm, 0, true, {}},
                      TVerifyCase{"Mismatch", u"palm 2"_s, TVeinCapture::Palm, 0, false, {}},
                      TVerifyCase{"Abandoned", u"palm 1"_s, TVeinCapture::Abandon, VeinError::Abandoned, false, {}},
                      // Only 2001 passes silently when verifying.
                      TVerifyCase{"AbandonedAtIdentify", u"palm 1"_s, TVeinCapture::Abandon,
                                  VeinError::AbandonedAtIdentify, false, u"認証失敗\r読み取りを中止しました"_s},
                      TVerifyCase{"ReaderSilent", u"palm 1"_s, TVeinCapture::Silent, 0, false,
                                  u"認証失敗\r静脈認証装置から応答がありません"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VeinPatternFormTest, EnrolsAPalm)
{
    Vein->SetPalm(u"palm 4"_s);
    QString pattern;
    EXPECT_TRUE(Veins->GetVeinPattern(pattern, true));
    EXPECT_EQ(pattern, u"palm 4"_s);
    EXPECT_TRUE(Vein->Calls().contains(u"Enroll 3"_s));
    EXPECT_TRUE(Vein->Settings().ShowUI) << "a register's enrolment shows the reader's guidance";
    EXPECT_TRUE(Veins->GetVeinPattern(pattern, false));
    EXPECT_TRUE(Vein->Calls().contains(u"Enroll 1"_s));

    Vein->SetCapture(TVeinCapture::Abandon, VeinError::Abandoned);
    pattern.clear();
    EXPECT_FALSE(Veins->GetVeinPattern(pattern, true));
    EXPECT_TRUE(pattern.isEmpty());
    Vein->FailWith(u"設定エラー"_s);
    EXPECT_FALSE(Veins->GetVeinPattern(pattern, true));
    EXPECT_EQ(PromptTexts(), (QStringList{u"静脈の読み取りに失敗\r読み取りを中止しました"_s, u"認証装置の制御に失敗\r設定エラー"_s}));
}

// Each capture is the dialog "静脈認証" the staff see while the reader works; closing it gives
// the capture up: the reader is cancelled, nobody is identified and nothing is told.
TEST_F(VeinPatternFormTest, TheCaptureIsADialogTheStaffCanClose)
{
    Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
    Vein->SetPalm(u"palm 1"_s);
    Vein->SetCapture(TVeinCapture::Silent);   // no palm comes; the reply wait is ample
    const auto closeIt = [](QWidget* dialog) {
        PalmAsked(dialog);
        QDir().mkpath(u"gallery"_s);
        EXPECT_TRUE(dialog->grab().save(QDir(u"gallery"_s).filePath(u"VeinCaptureForm.png"_s)));
        QTest::mouseClick(Child<QPushButton>(dialog, u"CloseButton"_s), Qt::LeftButton);
    };
    EXPECT_EQ(DriveModal([&] { return Veins->GetStaffCode(); }, {closeIt}), -1);
    EXPECT_FALSE(DriveModal([&] { return Veins->CheckVeinPattern(u"palm 1"_s); }, {closeIt}));
    QString pattern;
    EXPECT_FALSE(DriveModal([&] { return Veins->GetVeinPattern(pattern, true); }, {closeIt}));
    EXPECT_TRUE(pattern.isEmpty());
    EXPECT_EQ(Vein->Calls().count(u"Cancel"_s), 3);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// The palm taken while the dialog is up ends it with the reader's answer.
TEST_F(VeinPatternFormTest, TheReadersAnswerEndsTheDialog)
{
    Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
    Enrol(TKintaiPerson::Staff, 2, u"b"_s, "palm 2");
    Vein->SetPalm(u"palm 2"_s);
    Vein->SetCapture(TVeinCapture::Palm, 0, CaptureDelay);
    EXPECT_EQ(DriveModal([&] { return Veins->GetStaffCode(); }, {PalmAsked}), 2);
    EXPECT_TRUE(DriveModal([&] { return Veins->CheckVeinPattern(u"palm 2"_s); }, {PalmAsked}));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// A timer that asks for a capture while one waits is refused at once; the waiting one ends
// as it would have.
TEST_F(VeinPatternFormTest, ASecondCaptureWhileOneWaitsIsRefused)
{
    Enrol(TKintaiPerson::Staff, 1, u"a"_s, "palm 1");
    Vein->SetPalm(u"palm 1"_s);
    Vein->SetCapture(TVeinCapture::Palm, 0, 30);
    std::optional<bool> second;
    QTimer::singleShot(5, [&] { second = Veins->CheckVeinPattern(u"palm 1"_s); });
    EXPECT_EQ(Veins->GetStaffCode(), 1);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    EXPECT_FALSE(Vein->Calls().join(u' ').contains(u"Verify"_s));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

} // namespace
