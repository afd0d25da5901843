// The store information screen as the staff use it: the stored values shown, typed values
// stored by "登録" in one unit, closing without saving keeps what was stored.

#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/TenpoInfo.h"
#include "model/forms/TenpoInfoForm.h"
#include "platform/db/Database.h"
#include "support/FormTestSupport.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from a store record already saved in the shared settings, then works the real
// screen through a step that runs while the form is open. Results are checked twice: through
// Info(), the object the form was given, and through a new TTenpoInfo, which has only the stored
// values to go by.
class TenpoInfoFormTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Info().TenpoCode = 12;
        Info().TenpoName = u"クラブ　月の雫"_s;
        Info().TelNo = u"03-1234-5678"_s;
        Info().AppealMessage = {u"またのお越しを"_s};
        // Without this save the values above would be mere edits in memory, and the screen shows
        // what is stored.
        Info().SaveToFile();
    }

    // Runs the screen with step on it.
    int Run(TModalStep step)
    {
        // A new form for every run, but on the shared Info(), so a test can look at that object
        // after the screen has closed. The result is what Execute returned.
        TTenpoInfoForm form(Info());
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }

    // Key presses carrying the characters, as an input method commits them.
    static void Type(QWidget* w, const QString& text)
    {
        // One key event per QChar. The key code stays unknown because kana and kanji have none;
        // the text of the event carries the character. A character outside the 16-bit range would
        // arrive as two halves.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void Retype(QWidget* form, const char* field, const QString& text)
    {
        auto* edit = Child<QLineEdit>(form, QString::fromLatin1(field));
        edit->setFocus();
        // With everything selected the first character typed replaces the old text; otherwise the
        // new text would be added to it.
        edit->selectAll();
        Type(edit, text);
    }
    static void Register(QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton); }

    TTenpoInfo& Info() { return Modules().Tenpo(); }
    TSystemPresetDataModule& Settings() { return Modules().Settings(); }
};

TEST_F(TenpoInfoFormTest, ShowsTheStoredValuesAndStoresWhatWasTyped)
{
    Info().TenpoName = u"未保存の編集"_s;   // the screen shows what is stored, not this
    const int result = Run([](QWidget* form) {
        EXPECT_EQ(Child<TEditNumX>(form, u"TenpoCode"_s)->num(), 12);
        EXPECT_EQ(Child<QLineEdit>(form, u"TenpoName"_s)->text(), u"クラブ　月の雫"_s);
        EXPECT_EQ(Child<QLineEdit>(form, u"TelNo"_s)->text(), u"03-1234-5678"_s);
        EXPECT_EQ(Child<QPlainTextEdit>(form, u"AppealMessage"_s)->toPlainText(), u"またのお越しを"_s);
        Retype(form, "TenpoName", u"ラウンジ星"_s);
        Retype(form, "Addr1", u"東京都中央区銀座８－１－１"_s);
        Retype(form, "RegistrationNoEdit", u"T1234567890123"_s);
        Child<QPlainTextEdit>(form, u"AppealMessage"_s)->setPlainText(u"一行目\n二行目"_s);
        // Last in the step, because a successful save closes the screen.
        Register(form);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Info().GetTenpoName(), u"ラウンジ星"_s) << "readers see the saved values";
    TTenpoInfo other(Settings());   // as another terminal loads them
    // The number was not typed in this run, so 12 shows that registering leaves an untouched field
    // as it was.
    EXPECT_EQ(other.GetTenpoCode(), 12);
    EXPECT_EQ(other.GetTenpoName(), u"ラウンジ星"_s);
    EXPECT_EQ(other.Addr1, u"東京都中央区銀座８－１－１"_s);
    EXPECT_EQ(other.RegistrationNo, u"T1234567890123"_s);
    // The outer parentheses keep the macro from taking the comma between the braces as one between
    // its arguments.
    EXPECT_EQ(other.AppealMessage, (QStringList{u"一行目"_s, u"二行目"_s}));
}

TEST_F(TenpoInfoFormTest, ClosingWithoutRegisteringStoresNothing)
{
    const int result = Run([](QWidget* form) {
        Retype(form, "TenpoName", u"書きかけ"_s);
        QTest::mouseClick(Child<QPushButton>(form, u"CloseButton"_s), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Info().GetTenpoName(), u"クラブ　月の雫"_s);
    EXPECT_EQ(TTenpoInfo(Settings()).GetTenpoName(), u"クラブ　月の雫"_s);
}

TEST_F(TenpoInfoFormTest, FieldsKeepToTheirLengths)
{
    Run([](QWidget* form) {
        auto* code = Child<TEditNumX>(form, u"TenpoCode"_s);
        code->setFocus();
        QTest::keyClicks(code, u"98765"_s);
        // The field held 12 beforehand, so 987 also shows that typing after the focus replaces the
        // old number.
        EXPECT_EQ(code->num(), 987) << "three digits; further digits are refused";
        Retype(form, "TelNo", QString(40, u'9'));
        EXPECT_EQ(Child<QLineEdit>(form, u"TelNo"_s)->text().size(), 32);
        auto* memo = Child<QPlainTextEdit>(form, u"AppealMessage"_s);
        memo->setFocus();
        Type(memo, QString(100, u'あ'));
        EXPECT_EQ(memo->toPlainText().size(), 96);
        QTest::mouseClick(Child<QPushButton>(form, u"CloseButton"_s), Qt::LeftButton);
    });
}

// A row held by another terminal makes the save fail: nothing of it is stored, the message
// names the operation, the screen stays open and "登録" works once the row is free.
TEST_F(TenpoInfoFormTest, FailedSaveStoresNoneOfTheValues)
{
    TDatabase other;
    other.Attach(DatabasePath());
    // Declared after the connection, so it is destroyed before it if the test ends early.
    auto holder = std::make_unique<TTransaction>(other);
    {
        // Setting the column to itself alters no value, yet the uncommitted update holds the row.
        // Only the telephone row is held, so the store number can still be written before the save
        // fails.
        TQuery hold(*holder, u"UPDATE \"SharePresetData\" SET \"StringData\" = \"StringData\" WHERE \"DataID\" = :K"_s);
        hold.Param(u"K"_s).SetInteger(spTenpoTel1);
        hold.Execute();
    }
    QStringList messages;
    const int result = Run([&](QWidget* form) {
        auto* code = Child<TEditNumX>(form, u"TenpoCode"_s);
        code->setFocus();
        QTest::keyClicks(code, u"345"_s);
        Retype(form, "TenpoName", u"ラウンジ星"_s);
        // Only the first click is wrapped, so the messages counted below belong to the failed save
        // alone.
        messages = CatchMessageBoxes([&] { Register(form); });
        EXPECT_TRUE(form->isVisible()) << "the typed values stay on the screen";
        EXPECT_EQ(Info().GetTenpoName(), u"クラブ　月の雫"_s) << "readers keep the stored values";
        EXPECT_EQ(Settings().GetSharePresetInt(spTenpoCode, 0), 12) << "written before the failure, rolled back";
        // The row is freed while the screen is still open, so the second click saves the same
        // typed values without retyping.
        holder->Rollback();
        Register(form);
    });
    // Stops the test here if no message came, as the next line reads the first one.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"店舗情報の登録に失敗しました Code:"_s)) << messages[0].toStdString();
    EXPECT_EQ(result, mrOk);
    TTenpoInfo stored(Settings());
    EXPECT_EQ(stored.GetTenpoCode(), 345);
    EXPECT_EQ(stored.GetTenpoName(), u"ラウンジ星"_s);
}

} // namespace
