// The attendance identity check: what it asks by the terminal's authentication type (a table
// of cases, without a window), the person's row it reads, and the check as staff meet it: the
// password prompt, the fingerprint dialog and the palm-vein reader, with what happens when
// nothing is enrolled, when the reader is missing and when the entry goes wrong.
#include "devices/IdentityFixture.h"
#include "devices/KintaiAuthentication.h"
#include "devices/FingerPrintCheckForm.h"

#include <QDir>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- what the check asks

struct TPlanCase {
    const char* Name;
    TAuthenticationType Type;
    TKintaiReaders Readers;
    QString CommonPassword;
    TKintaiEnrolment Person;
    TKintaiCheck::TKind Kind;
    QString Expected;   // the prompt and password ("prompt|password"), or the message
    bool ReadsPerson;
};

const QByteArray Stored = "finger 1";

const TPlanCase PlanCases[] = {
    // atNone asks nothing: callers do not call then, and the result is "not confirmed".
    {"None", atNone, {true, true}, u"6137"_s, {u"pw"_s, Stored}, TKintaiCheck::kcNone, {}, false},
    // The common password is the shared setting; the person's row is not read at all.
    {"CommonPassword", atCommonPassword, {}, u"6137"_s, {}, TKintaiCheck::kcPassword,
     u"共通パスワードを入力してください|6137"_s, false},
    // An empty common password would confirm anybody with Enter.
    {"CommonPasswordNotSet", atCommonPassword, {}, {}, {}, TKintaiCheck::kcNotEnrolled, u"共通パスワードが設定されていません"_s, false},
    {"Password", atPassword, {true, true}, u"6137"_s, {u"ab12"_s, Stored}, TKintaiCheck::kcPassword,
     u"パスワードを入力してください|ab12"_s, true},
    // Not enrolled: an empty password would confirm with Enter on an empty field.
    {"PasswordNotEnrolled", atPassword, {}, u"6137"_s, {{}, Stored}, TKintaiCheck::kcNotEnrolled,
     u"パスワードが登録されていません"_s, true},
    {"FingerPrint", atFingerPrint, {true, false}, {}, {u"ab12"_s, Stored}, TKintaiCheck::kcFingerPrint, {}, true},
    // Not enrolled: a finger would be compared with an all-zero template.
    {"FingerPrintNoTemplate", atFingerPrint, {true, false}, {}, {u"ab12"_s, {}}, TKintaiCheck::kcNotEnrolled,
     u"指紋が登録されていません"_s, true},
    {"FingerPrintZeroTemplate", atFingerPrint, {true, false}, {}, {u"ab12"_s, QByteArray(1048, '\0')},
     TKintaiCheck::kcNotEnrolled, u"指紋が登録されていません"_s, true},
    // A terminal without the reader of its type asks for the personal password.
    {"FingerPrintWithoutReader", atFingerPrint, {false, true}, {}, {u"ab12"_s, Stored}, TKintaiCheck::kcPassword,
     u"パスワードを入力してください|ab12"_s, true},
    {"VeinPattern", atVeinPattern, {false, true}, {}, {u"ab12"_s, "palm 1"}, TKintaiCheck::kcVeinPattern, {}, true},
    {"VeinPatternNoTemplate", atVeinPattern, {false, true}, {}, {u"ab12"_s, {}}, TKintaiCheck::kcNotEnrolled,
     u"静紋が登録されていません"_s, true},
    {"VeinPatternWithoutReader", atVeinPattern, {true, false}, {}, {u"ab12"_s, "palm 1"}, TKintaiCheck::kcPassword,
     u"パスワードを入力してください|ab12"_s, true},
    {"VeinPatternWithoutReaderNorPassword", atVeinPattern, {true, false}, {}, {{}, "palm 1"},
     TKintaiCheck::kcNotEnrolled, u"パスワードが登録されていません"_s, true},
};

class PlanKintaiCheckTest : public ::testing::TestWithParam<TPlanCase> {};

TEST_P(PlanKintaiCheckTest, AsksByTypeReadersAndEnrolment)
{
    const TPlanCase& c = GetParam();
    bool read = false;
    const TKintaiCheck check = PlanKintaiCheck(c.Type, c.Readers, c.CommonPassword, [&] {
        read = true;
        return c.Person;
    });
    EXPECT_EQ(check.Kind, c.Kind);
    EXPECT_EQ(read, c.ReadsPerson);
    switch (check.Kind) {
    case TKintaiCheck::kcPassword: EXPECT_EQ(check.Prompt + u'|' + check.Password, c.Expected); break;
    case TKintaiCheck::kcNotEnrolled: EXPECT_EQ(check.Message, c.Expected); break;
    case TKintaiCheck::kcFingerPrint: EXPECT_EQ(check.FingerData.ToBytes(), TSREX_INFO::FromBytes(Stored).ToBytes()); break;
    case TKintaiCheck::kcVeinPattern: EXPECT_EQ(check.VeinPattern, u"palm 1"_s); break;
    case TKintaiCheck::kcNone: break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanKintaiCheckTest, ::testing::ValuesIn(PlanCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- the check as staff meet it

class KintaiAuthenticationTest : public TIdentityFixture {
protected:
    // Rows the check must never write.
    int RecordCount()
    {
        return int(TTestDataBuilder(Db()).ScalarInt(u"SELECT (SELECT COUNT(*) FROM \"Reigai\") + "
                                                    "(SELECT COUNT(*) FROM \"KintaiReigai\") FROM RDB$DATABASE"_s));
    }
};

TEST_F(KintaiAuthenticationTest, ReadsTheCastsOrTheStaffMembersRow)
{
    Enrol(TKintaiPerson::Cast, 5, u"cast"_s, "palm c");
    Enrol(TKintaiPerson::Staff, 5, u"staff"_s, "palm s");
    const TKintaiEnrolment cast = ReadKintaiEnrolment(Db(), TKintaiPerson::Cast, 5);
    const TKintaiEnrolment staff = ReadKintaiEnrolment(Db(), TKintaiPerson::Staff, 5);
    EXPECT_EQ(cast.PasswordStr, u"cast"_s);
    EXPECT_EQ(cast.FingerPrintData, "palm c");
    EXPECT_EQ(staff.PasswordStr, u"staff"_s);
    EXPECT_EQ(staff.FingerPrintData, "palm s");
    const TKintaiEnrolment nobody = ReadKintaiEnrolment(Db(), TKintaiPerson::Staff, 6);
    EXPECT_TRUE(nobody.PasswordStr.isEmpty() && nobody.FingerPrintData.isEmpty());
}

TEST_F(KintaiAuthenticationTest, TheExactPasswordConfirms)
{
    LocalPreset.StaffAuthenticationType = atPassword;
    Enrol(TKintaiPerson::Staff, 3, u"Ab12"_s);
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 3, {[](QWidget* prompt) {
                  EXPECT_EQ(prompt->windowTitle(), u"本人確認"_s);
                  EXPECT_EQ(Child<QLabel>(prompt, u"Label2"_s)->text(), u"パスワードを入力してください"_s);
                  EXPECT_EQ(Child<QLineEdit>(prompt, u"Edit1"_s)->echoMode(), QLineEdit::Password);
                  EnterPassword(prompt, u"Ab12"_s);
              }}),
              mrOk);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// Neither case nor width is evened out; the second wrong entry keeps the prompt, the third
// ends it not confirmed, and nothing is recorded.
TEST_F(KintaiAuthenticationTest, TheThirdWrongPasswordEndsTheCheck)
{
    LocalPreset.AuthenticationType = atPassword;
    Enrol(TKintaiPerson::Cast, 7, u"Ab12"_s);
    const int records = RecordCount();
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 7, {[](QWidget* prompt) {
                  auto* edit = Child<QLineEdit>(prompt, u"Edit1"_s);
                  EnterPassword(prompt, u"ab12"_s);
                  EXPECT_TRUE(prompt->isVisible());
                  EXPECT_EQ(edit->text(), u"ab12"_s) << "the text stays as typed";
                  EXPECT_TRUE(edit->hasFocus());
                  EnterPassword(prompt, u"Ａｂ１２"_s);
                  EXPECT_TRUE(prompt->isVisible()) << "the second wrong entry keeps the prompt open";
                  EnterPassword(prompt, u"Ab1"_s);
                  EXPECT_FALSE(prompt->isVisible());
              }}),
              mrCancel);
    EXPECT_EQ(RecordCount(), records);
}

TEST_F(KintaiAuthenticationTest, ClosingThePromptIsNotConfirmed)
{
    LocalPreset.AuthenticationType = atPassword;
    Enrol(TKintaiPerson::Cast, 7, u"Ab12"_s);
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 7, {[](QWidget* prompt) {
                  auto* edit = Child<QLineEdit>(prompt, u"Edit1"_s);
                  QTest::keyClicks(edit, u"Ab12"_s);
                  QTest::keyClick(edit, Qt::Key_Escape);
              }}),
              mrCancel);
}

// The person's columns renamed away: reading the row now fails, which the common password
// never notices.
TEST_F(KintaiAuthenticationTest, TheCommonPasswordReadsNoPersonData)
{
    SystemPreset.CommonPassword = u"6137"_s;
    Enrol(TKintaiPerson::Staff, 3, u"Ab12"_s);
    Exec(u"ALTER TABLE \"Staff\" ALTER COLUMN \"PasswordStr\" TO \"PasswordStrGone\""_s);
    LocalPreset.StaffAuthenticationType = atCommonPassword;
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 3, {[](QWidget* prompt) {
                  EXPECT_EQ(Child<QLabel>(prompt, u"Label2"_s)->text(), u"共通パスワードを入力してください"_s);
                  EnterPassword(prompt, u"6137"_s);
              }}),
              mrOk);
    EXPECT_TRUE(Prompts->Prompts.empty());

    LocalPreset.StaffAuthenticationType = atPassword;
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 3), mrCancel) << "the personal password needs the row";
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Error);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"本人確認に失敗しました"_s));
}

TEST_F(KintaiAuthenticationTest, NobodyIsConfirmedWithoutSomethingEnrolled)
{
    Enrol(TKintaiPerson::Staff, 3, u""_s, QByteArray(1048, '\0'));
    LocalPreset.StaffAuthenticationType = atPassword;
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 3), mrNo) << "no prompt opens";
    LocalPreset.StaffAuthenticationType = atFingerPrint;
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 3), mrNo) << "no finger is asked for";
    LocalPreset.StaffAuthenticationType = atPassword;
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 99), mrNo) << "nobody of that code";
    EXPECT_EQ(PromptTexts(), (QStringList{u"パスワードが登録されていません"_s, u"指紋が登録されていません"_s,
                                          u"パスワードが登録されていません"_s}));
    EXPECT_TRUE(Finger->Calls().isEmpty());
}

TEST_F(KintaiAuthenticationTest, WithoutTypeNobodyIsAsked)
{
    Enrol(TKintaiPerson::Cast, 3, u"Ab12"_s);
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 3), mrCancel);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// The check's results through the fingerprint dialog: a match confirms, a mismatch and a
// time-out of the reader do not.
struct TFingerCase {
    const char* Name;
    std::vector<TFingerPrintStep> Script;
    QByteArray Finger;
    int Result;
};

class KintaiFingerPrintTest : public TIdentityFixture, public ::testing::WithParamInterface<TFingerCase> {};

TEST_P(KintaiFingerPrintTest, GivesTheCheckResult)
{
    const TFingerCase& c = GetParam();
    LocalPreset.AuthenticationType = atFingerPrint;
    Enrol(TKintaiPerson::Cast, 4, u"Ab12"_s, FingerTemplate("finger 4"));
    Finger->SetFinger(c.Finger);
    Finger->SetScript(c.Script);
    if (Silent(c.Script)) Finger->SetReplyWait(SilentReplyWait);
    EXPECT_EQ(RunReaderCheck(TKintaiPerson::Cast, 4), c.Result);
    EXPECT_TRUE(Finger->Calls().contains(u"CloseDevice"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KintaiFingerPrintTest,
    ::testing::Values(TFingerCase{"Match", {{SRexEvent::PlaceFinger}, {SRexEvent::Complete}}, "finger 4", mrOk},
                      TFingerCase{"Mismatch", {{SRexEvent::PlaceFinger}, {SRexEvent::Complete}}, "finger 5", mrNo},
                      TFingerCase{"ReaderTimeOut", {{SRexEvent::PlaceFinger}, {SRexEvent::TimeOut}}, "finger 4", mrNo},
                      // The reader stops reporting: the dialog gives up after its wait.
                      TFingerCase{"ReaderSilent", {{SRexEvent::PlaceFinger}}, "finger 4", mrNo}),
    [](const auto& info) { return std::string(info.param.Name); });

// No fingerprint reader on the terminal: the personal password instead, as for the palm vein.
TEST_F(KintaiAuthenticationTest, WithoutAFingerPrintReaderThePasswordIsAsked)
{
    Fingers = std::make_unique<TFingerPrintModule>(nullptr);
    LocalPreset.AuthenticationType = atFingerPrint;
    Enrol(TKintaiPerson::Cast, 4, u"Ab12"_s, FingerTemplate("finger 4"));
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 4, {Password(u"Ab12"_s)}), mrOk);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(KintaiAuthenticationTest, ThePalmVeinConfirmsAgainstTheStoredTemplate)
{
    LocalPreset.AuthenticationType = atVeinPattern;
    Enrol(TKintaiPerson::Cast, 4, u"Ab12"_s, "palm 4");
    Vein->SetPalm(u"palm 4"_s);
    Vein->SetCapture(TVeinCapture::Palm, 0, CaptureDelay);
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 4, {PalmAsked}), mrOk);
    Vein->SetPalm(u"palm 5"_s);
    EXPECT_EQ(RunCheck(TKintaiPerson::Cast, 4, {PalmAsked}), mrNo);
    EXPECT_EQ(PromptTexts(), QStringList{u"静紋認証できませんでした"_s});
}

TEST_F(KintaiAuthenticationTest, APalmVeinWithoutTemplateIsWarnedWithoutCapture)
{
    LocalPreset.StaffAuthenticationType = atVeinPattern;
    Enrol(TKintaiPerson::Staff, 4, u"Ab12"_s);
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 4), mrNo);
    EXPECT_EQ(PromptTexts(), QStringList{u"静紋が登録されていません"_s});
    EXPECT_FALSE(Vein->Calls().join(u' ').contains(u"Verify"_s));
}

// An abandoned capture: the reader's abandonment is not told, the check's own result is, and
// nothing is recorded.
TEST_F(KintaiAuthenticationTest, AnAbandonedCaptureIsNotConfirmed)
{
    LocalPreset.StaffAuthenticationType = atVeinPattern;
    Enrol(TKintaiPerson::Staff, 4, u"Ab12"_s, "palm 4");
    Vein->SetPalm(u"palm 4"_s);
    Vein->SetCapture(TVeinCapture::Abandon, VeinError::Abandoned, CaptureDelay);
    const int records = RecordCount();
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 4, {PalmAsked}), mrNo);
    EXPECT_EQ(PromptTexts(), QStringList{u"静紋認証できませんでした"_s});
    EXPECT_EQ(RecordCount(), records);
}

// The vein reader did not come up at start: the personal password instead.
TEST_F(KintaiAuthenticationTest, WithoutAPalmVeinReaderThePasswordIsAsked)
{
    auto vein = std::make_unique<TVeinSimulator>();
    vein->SetUnits(false);
    Veins = std::make_unique<TVeinPatternForm>(*Menu, std::move(vein));
    ASSERT_FALSE(Veins->Enabled());
    LocalPreset.StaffAuthenticationType = atVeinPattern;
    Enrol(TKintaiPerson::Staff, 4, u"Ab12"_s, "palm 4");
    EXPECT_EQ(RunCheck(TKintaiPerson::Staff, 4, {Password(u"Ab12"_s)}), mrOk);
}

// Grabs of the password prompt and of the fingerprint dialog waiting for a finger, to
// gallery/ in the test's build folder.
TEST_F(KintaiAuthenticationTest, GrabsThePromptAndTheFingerPrintDialog)
{
    QDir().mkpath(u"gallery"_s);
    const auto grab = [](QWidget* w, const QString& name) {
        QApplication::processEvents();
        const QImage image = w->grab().toImage();
        EXPECT_TRUE(image.save(QDir(u"gallery"_s).filePath(name)));
        // Something was drawn: not one colour all over.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString();
    };
    LocalPreset.StaffAuthenticationType = atPassword;
    Enrol(TKintaiPerson::Staff, 3, u"Ab12"_s, FingerTemplate("finger 3"));
    RunCheck(TKintaiPerson::Staff, 3, {[&](QWidget* prompt) {
                 QTest::keyClicks(Child<QLineEdit>(prompt, u"Edit1"_s), u"Ab1"_s);
                 grab(prompt, u"KintaiAuthenticationForm.png"_s);
                 EnterPassword(prompt, u"Ab12"_s);
             }});
    LocalPreset.StaffAuthenticationType = atFingerPrint;
    Finger->SetScript({{SRexEvent::PlaceFinger}});
    Finger->SetReplyWait(60000);
    RunCheck(TKintaiPerson::Staff, 3, {[&](QWidget* dialog) {
                 EXPECT_EQ(Child<QLabel>(dialog, u"Label1"_s)->text(), u"指を置いてください"_s);
                 grab(dialog, u"FingerPrintCheckForm.png"_s);
                 QTest::mouseClick(qobject_cast<TFingerPrintCheckForm*>(dialog)->CloseButton(), Qt::LeftButton);
             }});
}

} // namespace
