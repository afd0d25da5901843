// The access check against a real database, with the password prompt typed into and
// clicked as staff do.
#include "app/forms/BaseForm.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"

using namespace Qt::StringLiterals;

namespace {

struct TAccessCase {
    const char* Name;
    const char16_t* FormName;
    int Level;                  // the row given to "GuardedForm" (0: none)
    const char16_t* Password;   // the level's password
    std::vector<TModalStep> Prompt;   // what the operator does in the prompt (none: no prompt)
    bool Allowed;
};

class AccessCheck : public TFormTest, public ::testing::WithParamInterface<TAccessCase> {};

TEST_P(AccessCheck, Answer)
{
    const TAccessCase& c = GetParam();
    if (c.Level > 0) Protect(QStringLiteral("GuardedForm"), c.Level);
    SetPassword(c.Level > 0 ? c.Level : 3, QString::fromUtf16(c.Password));
    const bool allowed = DriveModal([&] { return Authority().AuthorityLevelCheck(QString::fromUtf16(c.FormName)); },
                                    {c.Prompt.begin(), c.Prompt.end()});
    EXPECT_EQ(allowed, c.Allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessCheck, ::testing::Values(
    // A name without a row is not protected: no prompt.
    TAccessCase{"UnprotectedName", u"OpenForm", 0, u"6137", {}, true},
    // A level whose password is empty opens without a prompt.
    TAccessCase{"LevelWithoutPassword", u"GuardedForm", 2, u"", {}, true},
    TAccessCase{"RightPassword", u"GuardedForm", 3, u"6137", {AnswerPassword(u"6137"_s)}, true},
    // A wrong password is refused with a word, not in silence.
    TAccessCase{"WrongPassword", u"GuardedForm", 3, u"6137", {AnswerPassword(u"6138"_s), PasswordRefused()}, false},
    // The comparison is exact: case matters.
    TAccessCase{"CaseMatters", u"GuardedForm", 3, u"abc", {AnswerPassword(u"ABC"_s), PasswordRefused()}, false},
    // The master override opens any level whatever its password.
    TAccessCase{"MasterOverride", u"GuardedForm", 3, u"6137", {AnswerPassword(u"5284930176402851"_s)}, true},
    // Cancelling denies even with the right password typed; so does Esc.
    TAccessCase{"CancelWithRightPassword", u"GuardedForm", 3, u"6137", {AnswerPassword(u"6137"_qs, "CancelButton")}, false},
    TAccessCase{"EscClosesThePrompt", u"GuardedForm", 3, u"6137",
                {[](QWidget* prompt) { QTest::keyClick(prompt->focusWidget(), Qt::Key_Escape); }}, false},
    // The fixed levels are not looked up: level 3's password guards "PasswordLevel3".
    TAccessCase{"FixedLevel", u"PasswordLevel3", 0, u"6137", {AnswerPassword(u"6137"_s)}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TFormTest, BothSalaryExportScreensShareOneLevel)
{
    Protect(QStringLiteral("CompanionSalaryCSVExportForm"), 3);
    EXPECT_FALSE(DriveModal([&] { return Authority().AuthorityLevelCheck(QStringLiteral("CompanionSalaryCSVExportFormB")); },
                            {AnswerPassword(QStringLiteral("0000")), PasswordRefused()}));
}

// Mend: of several rows under one name the strictest level holds, whatever their order.
TEST_F(TFormTest, StrictestOfSharedRowsHolds)
{
    Protect(QStringLiteral("GuardedForm"), 1);   // level 1 has no password
    Protect(QStringLiteral("GuardedForm"), 3);
    EXPECT_FALSE(DriveModal([&] { return Authority().AuthorityLevelCheck(QStringLiteral("GuardedForm")); },
                            {AnswerPassword(QStringLiteral("wrong")), PasswordRefused()}));
}

// The one prompt of a check that could not be made: an error that says so and why.
void ExpectToldWhy(const TRecordedPrompts& prompts, const QString& reason)
{
    ASSERT_EQ(prompts.Prompts.size(), 1u);
    EXPECT_EQ(prompts.Prompts[0].Kind, TPromptKind::Error);
    EXPECT_TRUE(prompts.Prompts[0].Text.startsWith(u"権限の確認ができないため、この操作は行えません。\r"_s))
        << prompts.Prompts[0].Text.toStdString();
    EXPECT_TRUE(prompts.Prompts[0].Text.contains(reason)) << prompts.Prompts[0].Text.toStdString();
}

// Mend: without a connection the check denies instead of letting everyone in, and says why
// instead of doing nothing.
TEST_F(TFormTest, NoConnectionDenies)
{
    TPromptsInstalled prompts;
    Db().Detach();
    EXPECT_FALSE(Authority().AuthorityLevelCheck(QStringLiteral("OpenForm")));
    ExpectToldWhy(*prompts, ConnectionLostText);
}

// Mend: a lookup that fails denies (here the table is gone), and says why.
TEST_F(TFormTest, FailedLookupDenies)
{
    TPromptsInstalled prompts;
    Exec(u"DROP TABLE \"Authority\""_s);
    EXPECT_FALSE(Authority().AuthorityLevelCheck(u"OpenForm"_s));
    ExpectToldWhy(*prompts, u"データベースの処理でエラーが発生しました"_s);   // the engine's own words go to the log
}

class GuardedForm : public TBaseForm {
public:
    explicit GuardedForm(QWidget* parent = nullptr) : TBaseForm(QStringLiteral("GuardedForm"), parent) {}
};

TEST_F(TFormTest, RefusedFormEndsAsCancelledAsSoonAsItRuns)
{
    Protect(QStringLiteral("GuardedForm"), 3);
    DriveModal([] {
        GuardedForm form;
        EXPECT_FALSE(form.AuthorityOK());
        EXPECT_EQ(form.exec(), mrCancel);
        return 0;
    }, {AnswerPassword(QStringLiteral("1111")), PasswordRefused()});
}

// Mend: a screen that closes itself because the check could not be made says why, once.
TEST_F(TFormTest, AScreenRefusedForAFailedCheckSaysWhy)
{
    TPromptsInstalled prompts;
    Exec(u"DROP TABLE \"Authority\""_s);
    GuardedForm form;
    EXPECT_EQ(form.exec(), mrCancel);
    ExpectToldWhy(*prompts, u"データベースの処理でエラーが発生しました"_s);   // the engine's own words go to the log
}

TEST_F(TFormTest, AllowedFormRunsUntilClosed)
{
    Protect(QStringLiteral("GuardedForm"), 3);
    DriveModal([] {
        GuardedForm form;
        EXPECT_TRUE(form.AuthorityOK());
        return form.exec();
    }, {AnswerPassword(QStringLiteral("6137")), [](QWidget* form) {
        QTest::mouseClick(Child<QPushButton>(form, QStringLiteral("CloseButton")), Qt::LeftButton);
    }});
}

TEST(AuthorityWithoutModule, BaseFormFailsClosed)
{
    TScreenGuard screen;
    GuardedForm form;
    EXPECT_FALSE(form.AuthorityOK());
}

} // namespace
