// The cast and staff registers as the staff use them: the free code of 追加, the particulars
// stored by 登録 with the others told, refused input, retiring or deleting, the enrolment and
// test of a fingerprint or a palm vein on the simulated readers, the question before an
// enrolled template is dropped, and the result mail that only shows where it is offered.

#include "staff/CompanionEntryForm.h"
#include "staff/FingerPrintRegistForm.h"
#include "staff/StaffEntryForm.h"
#include "staff/StaffFixture.h"

#include "app/controls/EditNumX.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Each test seeds the database, runs a register modally with a scripted step that clicks as the
// staff would, and then checks the rows left behind, the messages shown and how often the register
// asked for a reload. The readers are the fixture's simulators, so a script and a named finger or
// palm decide what they deliver.
class RegistersTest : public TStaffTest {
protected:
    // A fresh set of services for each run, which a test may alter before passing it on. The
    // readers are lent as raw pointers and Reload captures this, so no form may keep the services
    // beyond the fixture.
    TPersonRegisterServices Services()
    {
        TPersonRegisterServices s;
        s.Fingers = Fingers.get();
        s.Veins = Veins.get();
        s.Sockets = Sockets();
        s.Reload = [this] { ++Reloads; };
        return s;
    }
    // The form lives only for this call and Execute blocks until the register closes, so the step
    // must click its way out itself. The database is best checked after the return, when the form
    // is gone.
    int RunCasts(TModalStep step, TPersonRegisterServices services)
    {
        TCompanionEntryForm form(Db(), std::move(services));
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }
    int RunCasts(TModalStep step) { return RunCasts(std::move(step), Services()); }
    // Casts from..to (codes), in one statement.
    void CastsFromTo(int from, int to)
    {
        // A derived table of the ten digits, one SELECT each, because RDB$DATABASE holds exactly
        // one row in Firebird.
        QString digits = u"(SELECT 0 AS X FROM RDB$DATABASE"_s;
        for (int d = 1; d <= 9; ++d) digits += u" UNION ALL SELECT %1 FROM RDB$DATABASE"_s.arg(d);
        digits += u")"_s;
        // Crossing the digits four times gives every number from 0 to 9999: A=0, B=0, C=4, D=2
        // makes 42. The first arg fills all four %1 at once, so digits must hold no markers of its
        // own by then; from and to follow as %2 and %3.
        Data().Execute(u"INSERT INTO \"Companion\" (\"Code\", \"Name\") SELECT N, 'c' || N FROM "
                       "(SELECT A.X * 1000 + B.X * 100 + C.X * 10 + D.X AS N FROM %1 A, %1 B, %1 C, %1 D) "
                       "WHERE N BETWEEN %2 AND %3"_s.arg(digits).arg(from).arg(to));
    }
    // One cast as name/pay/password/DeleteFlag/template bytes, so that a test compares the whole
    // row in one go. A missing row gives an empty string, as value(0) does on an empty list.
    QString CastRow(int code)
    {
        // Joining with || yields NULL as soon as one part is NULL, hence the COALESCE around the
        // password and the template, which a cast may lack.
        return Column(u"SELECT \"Name\" || '/' || CAST(\"PaymentPerHour\" AS INTEGER) || '/' || COALESCE(\"PasswordStr\", '') || '/' || "
                      "\"DeleteFlag\" || '/' || OCTET_LENGTH(COALESCE(\"FingerPrintData\", '')) FROM \"Companion\" "
                      "WHERE \"Code\" = %1"_s.arg(code))
            .value(0);
    }
    static TEditNumX* Code(QWidget* w) { return Child<TEditNumX>(w, u"CodeEdit"_s); }

    // Counted up by the Reload service; it stays 0 when nothing was stored or deleted.
    int Reloads = 0;
};

TEST_F(RegistersTest, AnAddedCastTakesTheFreeCodeAndIsStoredWithHerParticularsAndAnnounced)
{
    // The gap at 3 and 4 tells the first free code apart from the one after the highest, which
    // would be 6.
    for (int code : {1, 2, 5}) Data().Cast({.Code = code, .Name = u"キャスト%1"_s.arg(code)});
    RunCasts([&](QWidget* w) {
        // The current row is where the search for a free code starts, so it is chosen before the
        // insert.
        ClickRow(w, 0, u"2"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w)->num(), 3) << "the first free code from the current row's code up";
        Retype(w, u"NameEdit"_s, u"花子"_s);
        TypeNumber(w, u"PaymentPerHourEdit"_s, u"1500"_s);
        Retype(w, u"PasswordStrEdit"_s, u"1234"_s);
        EXPECT_EQ(Child<QLineEdit>(w, u"PasswordStrEdit"_s)->echoMode(), QLineEdit::Password);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    // The last two zeros are the DeleteFlag of an active cast and the length of a template she
    // does not have.
    EXPECT_EQ(CastRow(3), u"花子/1500/1234/0/0"_s);
    EXPECT_EQ(Reloads, 1) << "this terminal's cast names";
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scMenuItem}) << "the other terminals reload theirs";
}

struct TFreeCodeCase {
    const char* Name;
    std::vector<std::pair<int, int>> Taken;   // ranges of codes in use
    QString Current;                          // the row clicked first ("" none)
    int Proposed;                             // 0: none is free
};

// In the first case 1, 2 and 5 are taken, so from 2 upwards 3 is free. In the last one every code
// from 1 to 9999 is taken, and 0 stands for a refusal instead of a code.
const TFreeCodeCase FreeCodeCases[] = {
    {"UpFromTheCurrentRow", {{1, 2}, {5, 5}}, u"2"_s, 3},
    // Every code above is taken up to 9999: the first free code below the current one.
    {"DownWhenTheTopIsFull", {{1, 1}, {3, 9999}}, u"3"_s, 2},
    {"AnEmptyRegisterStartsAtOne", {}, QString(), 1},
    {"NoneFree", {{1, 9999}}, u"1"_s, 0},
};

class FreeCodeTest : public RegistersTest, public ::testing::WithParamInterface<TFreeCodeCase> {};

// Fills the ranges of the case, clicks the current row if there is one and inserts. Either the
// code field shows the proposal and no message came, or the register refuses with its one message
// and shows no 登録 button.
TEST_P(FreeCodeTest, AddProposes)
{
    const TFreeCodeCase& c = GetParam();
    for (const auto& [from, to] : c.Taken) CastsFromTo(from, to);
    QStringList messages;
    RunCasts([&](QWidget* w) {
        if (!c.Current.isEmpty()) ClickRow(w, 0, c.Current);
        messages = Answer([&] { Click(w, "InsertButton"); });
        if (c.Proposed) { EXPECT_EQ(Code(w)->num(), c.Proposed); }
        else EXPECT_FALSE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "nothing inserted";
        // A proposal leaves the register inserting, so the insert is cancelled first and the
        // register closed after it. With no free code there is no edit to cancel and one click
        // closes.
        Click(w, c.Proposed ? "CancelButton" : "CloseButton");
        if (c.Proposed) Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, c.Proposed ? QStringList() : QStringList{u"これ以上コンパニオンを追加できません。"_s});
}

// The case's Name becomes the end of the test's name, so it must be unique within the table and
// made of characters that GoogleTest accepts there: letters, digits and underscores, no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FreeCodeTest, ::testing::ValuesIn(FreeCodeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A taken code and an empty name are refused with the register's words; nothing is written
// and what was typed stays.
TEST_F(RegistersTest, BadInputIsRefusedAndKept)
{
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    QStringList duplicate, empty;
    RunCasts([&](QWidget* w) {
        Click(w, "InsertButton");
        // Typed over the free code the register proposed, to collide with the cast already stored.
        TypeNumber(w, u"CodeEdit"_s, u"1"_s);
        Retype(w, u"NameEdit"_s, u"桃子"_s);
        duplicate = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"桃子"_s);
        EXPECT_TRUE(Focused(w, u"CodeEdit"_s));
        // The code is made free before the name is emptied, so the second refusal can only come
        // from the name.
        TypeNumber(w, u"CodeEdit"_s, u"2"_s);
        Retype(w, u"NameEdit"_s, QString());
        empty = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "still entering";
        Click(w, "CancelButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(duplicate, QStringList{u"コードが重複しています"_s});
    EXPECT_EQ(empty, QStringList{u"名前を入力してください"_s});
    // Reads the whole table: one row proves both that 桃子 was not added and that 花子 was not
    // overwritten.
    EXPECT_EQ(Column(u"SELECT \"Code\" || \"Name\" FROM \"Companion\""_s), QStringList{u"1花子"_s});
    EXPECT_EQ(Reloads, 0);
}

// Answer is the caption of the button pressed in the question. Left is the whole table afterwards,
// so an empty list means that the row itself is gone.
struct TDeleteCase {
    const char* Name;
    QString Answer;
    QStringList Left;   // code/DeleteFlag
    int Reloads;
};

// Retiring sets DeleteFlag to 1 and keeps the row, while deleting removes it; both change the
// names on offer and reload once. Cancelling leaves the flag at 0 and reloads nothing.
const TDeleteCase DeleteCases[] = {
    {"YesRetires", u"はい"_s, {u"1/1"_s}, 1},
    {"NoDeletes", u"いいえ"_s, {}, 1},
    {"CancelKeeps", u"キャンセル"_s, {u"1/0"_s}, 0},
};

class DeleteTest : public RegistersTest, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(DeleteTest, AsTheStaffAnswer)
{
    const TDeleteCase& c = GetParam();
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    QStringList question;
    RunCasts([&](QWidget* w) {
        // No row is clicked first: the only cast is already the current one when the register
        // opens.
        question = Answer([&] { Click(w, "DeleteButton"); }, {c.Answer});
        Click(w, "CloseButton");
    });
    // The box shows the line break of the question as its own.
    EXPECT_EQ(question.join(QString()).remove(u'\n').remove(u'\r'),
              u"コンパニオンを削除すると過去の指名情報などが検索できなくなります.無効にするだけにしますか？（いいえで完全に削除されます）"_s);
    EXPECT_EQ(Column(u"SELECT \"Code\" || '/' || \"DeleteFlag\" FROM \"Companion\""_s), c.Left);
    EXPECT_EQ(Reloads, c.Reloads);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest, ::testing::ValuesIn(DeleteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// 指紋登録 samples three times, puts the row in edit with the template and 登録 stores its
// 1048 bytes; the test then compares the finger on the reader with it.
TEST_F(RegistersTest, AnEnrolledFingerIsStoredAndTested)
{
    // Set before the register is built, since its buttons and captions follow the kind of reader.
    LocalPreset.AuthenticationType = atFingerPrint;
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    Finger->SetScript(FingerSampled());
    Finger->SetFinger("hanako");
    QStringList match, mismatch;
    RunCasts([&](QWidget* w) {
        EXPECT_FALSE(Child<QLabel>(w, u"FingerRegistLabel"_s)->isVisible()) << "nothing enrolled yet";
        EXPECT_FALSE(Child<QPushButton>(w, u"FingerTestButton"_s)->isVisible());
        Click(w, "FingerRegistButton");
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "the row is in edit";
        EXPECT_TRUE(Child<QLabel>(w, u"FingerRegistLabel"_s)->isVisible());
        // Enrolling only puts the template in the edit; this click writes it, and the test button
        // then has something to compare.
        Click(w, "ExecButton");
        match = Answer([&] { Click(w, "FingerTestButton"); });
        // Another finger on the reader against the same stored template, with the register still
        // open, so only the finger can explain the different answer.
        Finger->SetFinger("momoko");
        mismatch = Answer([&] { Click(w, "FingerTestButton"); });
        Click(w, "CloseButton");
    });
    EXPECT_TRUE(Finger->Calls().contains(u"StartSampling 3 15"_s));
    // No pay and no password were entered, hence the 0 and the empty part between two slashes;
    // 1048 is the length of the template.
    EXPECT_EQ(CastRow(1), u"花子/0//0/1048"_s);
    // CastRow shows only the length, so the bytes themselves are compared here by passing the
    // expected template as a parameter.
    EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Companion\" WHERE \"FingerPrintData\" = :P1"_s,
                                               {FingerTemplate("hanako")}),
              1);
    EXPECT_EQ(match, QStringList{u"認証成功"_s});
    EXPECT_EQ(mismatch, QStringList{u"認証失敗"_s});
}

// Without the fingerprint library the buttons are off from the start; the enrolment dialog
// itself says why with the library's code in hexadecimal.
TEST_F(RegistersTest, WithoutAReaderTheFingerButtonsAreDisabled)
{
    LocalPreset.AuthenticationType = atFingerPrint;
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    // A module without a library behind it. It is declared ahead of the services and the dialog
    // because both only refer to it.
    TFingerPrintModule none(nullptr);
    TPersonRegisterServices services = Services();
    services.Fingers = &none;
    RunCasts(
        [&](QWidget* w) {
            EXPECT_FALSE(Child<QPushButton>(w, u"FingerRegistButton"_s)->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(w, u"FingerTestButton"_s)->isEnabled());
            Click(w, "CloseButton");
        },
        services);
    // Installed after the register has closed, so that the single prompt counted below is the
    // dialog's own.
    TPromptsInstalled prompts;
    TSREX_INFO info;
    // Opened directly, as the disabled button in the register gives no way to reach it.
    TFingerPrintRegistForm dialog(none, nullptr);
    EXPECT_EQ(dialog.Execute(info), mrCancel);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"指紋認証装置を使用できません\rエラーコード：$63"_s);
}

// With the palm-vein reader the captions are the vein's and the reader's text is stored; the
// fingerprint dialog is not used.
TEST_F(RegistersTest, APalmVeinIsEnrolledAsTheReadersText)
{
    LocalPreset.AuthenticationType = atVeinPattern;
    TVeinSimulator* vein = UseVeinReader();
    vein->SetPalm(u"palm-hanako"_s);
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    QStringList check;
    RunCasts([&](QWidget* w) {
        EXPECT_EQ(Child<QPushButton>(w, u"FingerRegistButton"_s)->text(), u"静紋登録"_s);
        EXPECT_EQ(Child<QPushButton>(w, u"FingerTestButton"_s)->text(), u"静紋認証テスト"_s);
        EXPECT_EQ(Child<QLabel>(w, u"FingerRegistLabel"_s)->text(), u"静紋登録済み"_s);
        Click(w, "FingerRegistButton");
        Click(w, "ExecButton");
        check = Answer([&] { Click(w, "FingerTestButton"); });
        Click(w, "CloseButton");
    });
    // The vein's text goes into the same column as a fingerprint template, as plain bytes.
    EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Companion\" WHERE \"FingerPrintData\" = :P1"_s,
                                               {QByteArray("palm-hanako")}),
              1);
    EXPECT_EQ(check, QStringList{u"認証成功"_s});
    EXPECT_TRUE(Finger->Calls().isEmpty());
}

// StoredBytes is the length of the template in the database once the register has finally closed,
// 0 where it was dropped.
struct TCloseCase {
    const char* Name;
    QString Answer;
    int StoredBytes;
};

const TCloseCase CloseCases[] = {
    {"YesSaves", u"はい"_s, 1048},
    {"NoDrops", u"いいえ"_s, 0},
    // The register stays open with the edit, which 登録 then stores.
    {"CancelStays", u"キャンセル"_s, 1048},
};

class CloseWithTemplateTest : public RegistersTest, public ::testing::WithParamInterface<TCloseCase> {};

// An enrolled template is never dropped unasked when the register closes.
TEST_P(CloseWithTemplateTest, AsksFirst)
{
    const TCloseCase& c = GetParam();
    LocalPreset.AuthenticationType = atFingerPrint;
    Data().Cast({.Code = 1, .Name = u"花子"_s});
    Finger->SetScript(FingerSampled());
    Finger->SetFinger("hanako");
    QStringList question;
    RunCasts([&](QWidget* w) {
        Click(w, "FingerRegistButton");
        question = Answer([&] { Click(w, "CloseButton"); }, {c.Answer});
        // Only this answer leaves the register open; after the other two it is gone and there is
        // nothing more to click. The second close is not wrapped in Answer, since the edit is
        // stored by then and no question is expected.
        if (c.Answer == u"キャンセル"_s) {
            EXPECT_TRUE(w->isVisible()) << "the register stays with the edit";
            Click(w, "ExecButton");
            Click(w, "CloseButton");
        }
    });
    EXPECT_EQ(question, QStringList{u"変更を保存しますか？"_s});
    // Section 4 is the fifth part, counting from 0: 花子/0//0/1048 gives 1048.
    EXPECT_EQ(CastRow(1).section(u'/', 4), QString::number(c.StoredBytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseWithTemplateTest, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The staff register: its own words, no class and no mail, the note beside the hourly pay.
TEST_F(RegistersTest, TheStaffRegisterKeepsStaffWithTheirPasswords)
{
    QStringList question;
    // Built here and not through RunCasts, which opens the cast register.
    TStaffEntryForm form(Db(), Services());
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"スタッフ登録"_s);
                   // findChild returns null for a child that does not exist, which lets the test
                   // assert that the class list and the mail button are absent.
                   EXPECT_EQ(w->findChild<QComboBox*>(u"RankNoList"_s), nullptr);
                   EXPECT_EQ(w->findChild<QPushButton*>(u"SendMailButton"_s), nullptr);
                   EXPECT_EQ(Child<QCheckBox>(w, u"DeleteFlagCheck"_s)->text(), u"このスタッフを無効にする"_s);
                   Click(w, "InsertButton");
                   EXPECT_EQ(Code(w)->num(), 1);
                   Retype(w, u"NameEdit"_s, u"山田"_s);
                   Retype(w, u"PasswordStrEdit"_s, u"77"_s);
                   Click(w, "ExecButton");
                   question = Answer([&] { Click(w, "DeleteButton"); }, {u"キャンセル"_s});
                   Click(w, "CloseButton");
               }});
    // Code 1, the name, password 77 and DeleteFlag 0 run together as 1山田770. The 0 also shows that
    // the cancelled deletion did not retire him.
    EXPECT_EQ(Column(u"SELECT \"Code\" || \"Name\" || \"PasswordStr\" || \"DeleteFlag\" FROM \"Staff\""_s),
              QStringList{u"1山田770"_s});
    EXPECT_EQ(question.join(QString()).remove(u'\n').remove(u'\r'),
              u"スタッフを削除すると過去の情報などが検索できなくなります.無効にするだけにしますか？（いいえで完全に削除されます）"_s);
}

// 個別送信 is offered only where the result mails are registered, and sends the current cast's.
TEST_F(RegistersTest, TheResultMailGoesToTheCurrentCastWhereOffered)
{
    Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃子"_s});
    RunCasts([&](QWidget* w) {
        // Services() sets no SendResultMail, and without it the button is there but disabled.
        EXPECT_FALSE(Child<QPushButton>(w, u"SendMailButton"_s)->isEnabled());
        Click(w, "CloseButton");
    });
    std::vector<int> sent;
    TPersonRegisterServices services = Services();
    // Records the codes instead of sending anything. sent is captured by reference and so has to
    // outlive the run.
    services.SendResultMail = [&sent](QWidget*, int code) { sent.push_back(code); };
    RunCasts(
        [&](QWidget* w) {
            // The second cast is chosen, so that a mail sent to the first row regardless would
            // show up as code 1.
            ClickRow(w, 1, u"桃子"_s);
            Click(w, "SendMailButton");
            EXPECT_TRUE(Child<QPushButton>(w, u"SendMailButton"_s)->isEnabled());
            Click(w, "CloseButton");
        },
        services);
    EXPECT_EQ(sent, std::vector<int>{2});
}

// Script is what the reader reports step by step. An empty FailingCall lets every call succeed;
// otherwise that call fails with FailingCode, which the Warning shows as two hexadecimal digits,
// 0x0A as $0A.
struct TEnrolCase {
    const char* Name;
    std::vector<TFingerPrintStep> Script;
    QString FailingCall;
    quint32 FailingCode = 0;
    int Result;
    QString Warning;
};

// Running out of time cancels without a word, whereas a failing call cancels with a warning that
// names what failed.
const TEnrolCase EnrolCases[] = {
    {"Sampled", FingerSampled(), {}, 0, mrOk, {}},
    {"TimedOut", {{SRexEvent::PlaceFinger}, {SRexEvent::TimeOut}}, {}, 0, mrCancel, {}},
    {"NotStarted", FingerSampled(), u"StartSampling"_s, 0x0A, mrCancel,
     u"指紋登録開始に失敗しました\rエラーコード：$0A"_s},
    {"TemplateNotTaken", FingerSampled(), u"GetFingerInfo"_s, 0x1F, mrCancel,
     u"指紋情報取得に失敗しました\rエラーコード：$1F"_s},
};

// Built on the plain staff fixture, as the dialog runs here without a register around it.
class EnrolDialogTest : public TStaffTest, public ::testing::WithParamInterface<TEnrolCase> {};

// The enrolment dialog follows the reader, gives the template only for a complete sample and
// closes the reader in every case.
TEST_P(EnrolDialogTest, FollowsTheReader)
{
    const TEnrolCase& c = GetParam();
    TPromptsInstalled prompts;
    Finger->SetScript(c.Script);
    Finger->SetFinger("finger 1");
    if (!c.FailingCall.isEmpty()) Finger->FailWith(c.FailingCall, c.FailingCode);
    TSREX_INFO info;
    TFingerPrintRegistForm dialog(*Fingers, nullptr);
    EXPECT_EQ(dialog.Execute(info), c.Result);
    // Checks both directions: a complete sample must give exactly this finger's template, and a
    // cancelled dialog must not have handed it over.
    EXPECT_EQ(info.ToBytes() == FingerTemplate("finger 1"), c.Result == mrOk);
    QStringList warnings;
    for (const TRecordedPrompt& p : prompts->Prompts) warnings << p.Text;
    EXPECT_EQ(warnings, c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
    // CloseDevice has to be the very last call, also when StartSampling failed and no sampling
    // took place.
    EXPECT_EQ(Finger->Calls().last(), u"CloseDevice"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnrolDialogTest, ::testing::ValuesIn(EnrolCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
