// The access level and password screens as the staff use them: the level names, a level chosen
// for a screen and then asked for by the access check, and the rules of a password change.

#include "masters/AuthorityPresetForm.h"
#include "masters/AuthorityRules.h"
#include "masters/MasterScreenFixture.h"
#include "masters/PasswordPresetForm.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the level and password screens through their widgets inside DriveModal and reads the
// results back from the Authority and PasswordList tables. Expectations within a modal step cover
// what the screen shows; those after DriveModal returns cover what was stored. A level stored by
// the form is then tried on the access check itself, with and without a password set for it.
class AuthorityScreensTest : public TMasterScreenTest {
protected:
    // value(0) yields an empty string when the level has no row, so a missing row and an empty
    // password read alike here.
    QString Password(int level)
    {
        return Column(u"SELECT \"PasswordStr\" FROM \"PasswordList\" WHERE \"Level\" = %1"_s.arg(level)).value(0);
    }
};

TEST_F(AuthorityScreensTest, LevelNamesAndTheirValues)
{
    const std::vector<std::pair<int, QString>> names = {
        {0, u"制限なし"_s}, {1, u"レベル１(低)"_s}, {2, u"レベル２(中)"_s}, {3, u"レベル３(高)"_s}};
    for (const auto& [level, name] : names) {
        EXPECT_EQ(AuthorityLevelName(level), name);
        EXPECT_EQ(AuthorityLevelOf(name), level);
    }
    // Levels outside 0 to 3 take the name of level 0, and an unknown name maps back to 0. A stored
    // 7 would therefore turn into 0 if it went through its name and back.
    EXPECT_EQ(AuthorityLevelName(7), u"制限なし"_s);
    EXPECT_EQ(AuthorityLevelName(-1), u"制限なし"_s);
    EXPECT_EQ(AuthorityLevelOf(u"レベル４"_s), 0);
}

// "レベル２(中)" chosen for "前受追加料金設定" makes that screen ask for the level-2 password; an
// empty level-2 password lets it open unasked. A stored 7 shows as "制限なし"; rows neither come
// nor go.
TEST_F(AuthorityScreensTest, AChosenLevelIsWhatTheAccessCheckAsksFor)
{
    Data().Execute(u"UPDATE \"Authority\" SET \"AuthorityLevel\" = 7 WHERE \"Code\" = 10003"_s);
    // Counted before the form opens, so that the Insert and Ctrl+Delete keys pressed below can be
    // shown to leave the number of rows alone.
    const qint64 rows = Data().ScalarInt(u"SELECT COUNT(*) FROM \"Authority\""_s);
    TAuthorityPresetForm form(Db());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"ポイント修正"_s);
                   EXPECT_EQ(Child<QComboBox>(w, u"AuthorityLevelList"_s)->currentText(), u"制限なし"_s);
                   EXPECT_FALSE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible());
                   EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isVisible());
                   ClickRow(w, 0, u"前受追加料金設定"_s);
                   EXPECT_TRUE(Focused(w, u"AuthorityLevelList"_s)) << "a click on a row goes to the level list";
                   Choose(w, u"AuthorityLevelList"_s, u"レベル２(中)"_s);
                   Click(w, "ExecButton");
                   // The buttons for adding and deleting are hidden, but the keys could still
                   // reach the grid, so both are pressed on the grid itself.
                   QTest::keyClick(Grid(w), Qt::Key_Insert);
                   QTest::keyClick(Grid(w), Qt::Key_Delete, Qt::ControlModifier);
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Authority\""_s), rows);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"AuthorityLevel\" FROM \"Authority\" WHERE \"Code\" = 90022"_s), 2);
    // This row was clicked and shown as "制限なし"; writing the shown level back would have left 0
    // here.
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"AuthorityLevel\" FROM \"Authority\" WHERE \"Code\" = 10003"_s), 7)
        << "a row not chosen keeps its value";

    // Called without DriveModal because no password dialog is expected to open.
    EXPECT_TRUE(Authority().AuthorityLevelCheck(u"AdvanceChargePresetForm"_s)) << "empty level-2 password";
    SetPassword(2, u"mid"_s);
    EXPECT_TRUE(DriveModal([&] { return Authority().AuthorityLevelCheck(u"AdvanceChargePresetForm"_s); },
                           {AnswerPassword(u"mid"_s)}));
}

TEST_F(AuthorityScreensTest, PasswordChangeRules)
{
    // The cases run in order on one stored password: each starts from what the one before it left,
    // so "wrong old" needs the "a1" of the first case.
    struct TCase {
        const char* Name;
        QString Old, New, Confirmation;
        TPasswordChange Result;
        QString Stored;
    };
    SetPassword(1, QString());
    const std::vector<TCase> cases = {
        {"empty stored, empty old", u""_s, u"a1"_s, u"a1"_s, TPasswordChange::Changed, u"a1"_s},
        {"wrong old", u"zz"_s, u"b2"_s, u"b2"_s, TPasswordChange::OldWrong, u"a1"_s},
        {"new typed twice differently", u"a1"_s, u"b2"_s, u"b3"_s, TPasswordChange::NewMismatch, u"a1"_s},
        {"back to empty", u"a1"_s, u""_s, u""_s, TPasswordChange::Changed, u""_s},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChangePassword(Db(), 1, c.Old, c.New, c.Confirmation), c.Result) << c.Name;
        EXPECT_EQ(Password(1), c.Stored) << c.Name;
    }
    // A level without a row gets one.
    Data().Execute(u"DELETE FROM \"PasswordList\" WHERE \"Level\" = 2"_s);
    // With the row gone, the empty old password is the one that matches.
    EXPECT_EQ(ChangePassword(Db(), 2, QString(), u"x"_s, u"x"_s), TPasswordChange::Changed);
    EXPECT_EQ(Password(2), u"x"_s);
}

TEST_F(AuthorityScreensTest, PasswordScreenWarnsClearsAndStores)
{
    SetPassword(1, u"old1"_s);
    TPasswordPresetForm form(Db());
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   Retype(w, u"OldPasswordEdit1"_s, u"bad"_s);
                   Retype(w, u"NewPasswordEdit1"_s, u"new1"_s);
                   Retype(w, u"ConfirmPasswordEdit1"_s, u"new1"_s);
                   messages << Answer([&] { Click(w, "ChangeButton1"); });
                   // A wrong old password clears only the old field; the new one stays typed and
                   // is used again in the next attempt.
                   EXPECT_TRUE(Child<QLineEdit>(w, u"OldPasswordEdit1"_s)->text().isEmpty());
                   EXPECT_EQ(Child<QLineEdit>(w, u"NewPasswordEdit1"_s)->text(), u"new1"_s);
                   Retype(w, u"OldPasswordEdit1"_s, u"old1"_s);
                   // The old password is now right, but "new1" and "new2" differ. This time the
                   // new field is cleared and the old one kept, the reverse of the first refusal.
                   Retype(w, u"ConfirmPasswordEdit1"_s, u"new2"_s);
                   messages << Answer([&] { Click(w, "ChangeButton1"); });
                   EXPECT_TRUE(Child<QLineEdit>(w, u"NewPasswordEdit1"_s)->text().isEmpty());
                   EXPECT_EQ(Child<QLineEdit>(w, u"OldPasswordEdit1"_s)->text(), u"old1"_s);
                   Retype(w, u"NewPasswordEdit1"_s, u"new1"_s);
                   Retype(w, u"ConfirmPasswordEdit1"_s, u"new1"_s);
                   messages << Answer([&] { Click(w, "ChangeButton1"); });
                   EXPECT_TRUE(Child<QLineEdit>(w, u"OldPasswordEdit1"_s)->text().isEmpty());
                   EXPECT_TRUE(Child<QPushButton>(w, u"ChangeButton1"_s)->isEnabled());
                   Click(w, "CloseButton");
               }});
    // Three clicks give two messages, since the successful change shows none. The '\r' of the
    // constant is compared as '\n', the form in which the prompt's text comes back.
    EXPECT_EQ(messages, (QStringList{OldPasswordWrongText, QString(NewPasswordMismatchText).replace(u'\r', u'\n')}));
    // Neither refused attempt counts; the table holds what the third click stored.
    EXPECT_EQ(Password(1), u"new1"_s);
}

} // namespace
