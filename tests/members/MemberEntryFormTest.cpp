// The member register as the staff use it: a new number, the name typed through the input
// method filling the reading, 登録 storing the member with its starting points; the points
// unlocked by Ctrl + click after the password and saved with their audit; number 0 refused;
// the screens registered for the member menu and the operations menu; grabs of the register,
// its categories and its history.

#include "MemberFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "members/MemberEntryForm.h"
#include "members/MemberScreens.h"
#include "reports/ReportScreens.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the real entry form with key strokes, mouse clicks and input method events, then reads
// the tables to see what was stored. The rows are seeded in BeforeModules, SetUp builds the entry
// object and the form over it, and OpenNumber takes the form from the number to the member's
// fields, which a test must do before it edits anything. Results come back through Column,
// PointLogs and Audits, so most checks rest on the database and not only on what the form shows.
class MemberEntryFormTest : public TMemberTest {
protected:
    // The base runs first because member 15 belongs to class 1, which the base creates. Categories
    // 1 and 2 each get a single detail numbered 1, the value the later tests store in Category1
    // and Category2.
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1, .Raiten = 4, .SeisanPoint = 120});
        Data().Row(u"MemberCategory"_s, {{u"Category"_s, 1}, {u"Name"_s, u"職業"_s}}, {u"Category"_s});
        Data().Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 1}, {u"DetailNo"_s, 1}, {u"Name"_s, u"会社員"_s}}, {u"CategoryNo"_s, u"DetailNo"_s});
        Data().Row(u"MemberCategory"_s, {{u"Category"_s, 2}, {u"Name"_s, u"好きなお酒"_s}}, {u"Category"_s});
        Data().Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 2}, {u"DetailNo"_s, 1}, {u"Name"_s, u"焼酎"_s}}, {u"CategoryNo"_s, u"DetailNo"_s});
    }
    void SetUp() override
    {
        TMemberTest::SetUp();
        // The entry is made first because the form is built on a reference to it. No services are
        // passed here; the card test replaces this form with one that has them.
        Entry = std::make_unique<TMemberEntry>(Db(), Modules().Members(), Modules().Points(), Modules().Reigai());
        Form = std::make_unique<TMemberEntryForm>(*Entry, Modules().Authority(), TMemberEntryServices{});
        ShowActive(*Form);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the form goes before the entry it was built on, and both go
        // before the base's own teardown.
        Form.reset();
        Entry.reset();
        TMemberTest::TearDown();
    }
    template <typename T = QWidget> T* Get(const char* name) { return Child<T>(Form.get(), QString::fromLatin1(name)); }
    void OpenNumber(const QString& digits)
    {
        auto* number = Get<TEditNumX>("FNumber");
        number->setFocus();
        QTest::keyClicks(number, digits);
        QTest::keyClick(number, Qt::Key_Return);
    }
    // Sends one input method event. The preedit is the text still being composed, the commit the
    // text that enters the field; with an empty commit no commit string is set and the call only
    // changes the composition.
    static void Compose(QWidget* w, const QString& preedit, const QString& commit = {})
    {
        QInputMethodEvent e(preedit, {});
        if (!commit.isEmpty()) e.setCommitString(commit);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<TMemberEntry> Entry;
    std::unique_ptr<TMemberEntryForm> Form;
};

TEST_F(MemberEntryFormTest, ANewMemberTypedThroughTheInputMethodGetsItsReadingAndStartingPoints)
{
    OpenNumber(u"16"_s);
    EXPECT_EQ(Get<QLabel>("StatusLabel")->text(), u"新規登録"_s);
    EXPECT_EQ(Get<QPushButton>("SaveButton")->text(), u"登録(F12)"_s);
    auto* name = Get<QLineEdit>("NameEdit");
    ASSERT_TRUE(name->hasFocus());
    // The kana while typing, the converted name, then the commit.
    Compose(name, u"やまだ"_s);
    Compose(name, u"山田"_s);
    // The empty preedit ends the composition as the name is committed. The reading has to come
    // from the first event, since neither 山田 event holds kana: やまだ becomes ﾔﾏﾀﾞ, four half-width
    // characters because the voicing mark stands alone.
    Compose(name, QString(), u"山田"_s);
    EXPECT_EQ(name->text(), u"山田"_s);
    EXPECT_EQ(Get<QLineEdit>("KanaEdit")->text(), u"ﾔﾏﾀﾞ"_s);
    auto* classes = Get<QComboBox>("ClassCombo");
    classes->setCurrentIndex(classes->findData(1));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it by hand. The starting points of class 1, 100, are expected right after it.
    emit classes->activated(classes->currentIndex());
    EXPECT_EQ(Get<TEditNumX>("PointEdit")->num(), 100);
    // Index 1 is expected to be stored as detail 1, the one choice seeded for category 1.
    Get<QComboBox>("Category1")->setCurrentIndex(1);
    QTest::mouseClick(Get<QPushButton>("SaveButton"), Qt::LeftButton);

    EXPECT_EQ(Column(u"SELECT \"Name\" || '/' || \"Kana\" || '/' || \"MemberClass\" || '/' || \"SeisanPoint\" || '/' || "
                     "\"Category1\" FROM \"Member\" WHERE \"MemberNo\" = 16"_s),
              QStringList{u"山田/ﾔﾏﾀﾞ/1/100/1"_s});
    EXPECT_EQ(PointLogs(16), QStringList{u"100/0"_s});
    EXPECT_EQ(Audits(), QStringList{u"3001 会員番号:16 0->100"_s});
    EXPECT_FALSE(Get<QPushButton>("SaveButton")->isVisible()) << "back at the number";
}

TEST_F(MemberEntryFormTest, PointsUnlockedByThePasswordAreSavedWithTheirAudit)
{
    // The field is protected under 3 and the password is set for the same 3, so "123" is the one
    // that opens it.
    Protect(u"PointEdit"_s, 3);
    SetPassword(3, u"123"_s);
    OpenNumber(u"15"_s);
    EXPECT_EQ(Get<QLabel>("StatusLabel")->text(), u"更新"_s);
    auto* points = Get<TEditNumX>("PointEdit");
    EXPECT_TRUE(points->isReadOnly());
    // The answer is prepared before the click, because the click opens a modal prompt and does not
    // return until that is answered.
    AnswerNextModal(AnswerPassword(u"123"_s));
    QTest::mouseClick(points, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_FALSE(points->isReadOnly());
    // The typed digits replace the 120 in the field instead of being added to it. The save then
    // logs the difference, 150 - 120 = 30, while the audit keeps both values.
    QTest::keyClicks(points, u"150"_s);
    EXPECT_EQ(points->num(), 150);
    QTest::mouseClick(Get<QPushButton>("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(Audits(), QStringList{u"3001 会員番号:15 120->150"_s});
    EXPECT_EQ(PointLogs(15), QStringList{u"30/0"_s});
}

TEST_F(MemberEntryFormTest, IssuingACardSavesAnUnlockedChangeFirst)
{
    Protect(u"ComeCountEdit"_s, 3);
    SetPassword(3, u"123"_s);
    QStringList auditsAtIssue;
    int issuedTo = 0;
    TMemberEntryServices services;
    // Reads the audits at the moment the card is issued; a read after the key press could not tell
    // whether the save came before or after. It captures locals by reference, so it may be called
    // only while this test runs.
    services.IssueCard = [&](QWidget*, int number) {
        issuedTo = number;
        auditsAtIssue = Audits();
    };
    // The new form is built before the assignment destroys the one from SetUp, so for a moment
    // both stand on the same entry.
    Form = std::make_unique<TMemberEntryForm>(*Entry, Modules().Authority(), services);
    ShowActive(*Form);
    OpenNumber(u"15"_s);
    auto* visits = Get<TEditNumX>("RaitenEdit");
    AnswerNextModal(AnswerPassword(u"123"_s));
    QTest::mouseClick(visits, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_FALSE(visits->isReadOnly());
    QTest::keyClicks(visits, u"6"_s);
    // The 6 visits are only typed when F9 arrives, and nothing has pressed the save button.
    // Finding 4->6 inside the service shows that F9 saved first.
    QTest::keyClick(Form.get(), Qt::Key_F9);
    EXPECT_EQ(issuedTo, 15);
    EXPECT_EQ(auditsAtIssue, QStringList{u"3006 会員番号:15 4->6"_s});
}

TEST_F(MemberEntryFormTest, EscGivesUpTheMemberAndThenClosesTheScreen)
{
    OpenNumber(u"15"_s);
    Get<QLineEdit>("NameEdit")->setText(u"変更"_s);
    // The first Esc drops the typed name and goes back to the number with the form still open; the
    // table keeps 山田. Only the second Esc, at the number field, closes the form.
    QTest::keyClick(Get<QLineEdit>("NameEdit"), Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Get<QPushButton>("SaveButton")->isVisible());
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s), QStringList{u"山田"_s});
    QTest::keyClick(Get<TEditNumX>("FNumber"), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(MemberEntryFormTest, NumberZeroIsRefused)
{
    // The number is typed inside the callback so that the message box it raises is caught and its
    // text returned.
    QStringList texts = CatchMessageBoxes([&] { OpenNumber(u"0"_s); });
    EXPECT_EQ(texts, QStringList{u"会員番号に０は使えません。"_s});
    EXPECT_FALSE(Get<QPushButton>("SaveButton")->isVisible());
}

TEST_F(MemberEntryFormTest, Grabs)
{
    Data()
        .Member({.Number = 16, .Name = u"佐藤"_s})
        .Uriage({.ReceiptNo = 501, .CheckOutTime = QDateTime(QDate(2026, 7, 1), QTime(23, 0)), .Person = 3, .MemberNo = 16})
        .UriageCharge(501, 1, 1, Currency(15000));
    // Gives member 15 a visit of its own; receipt 501 of member 16 is added below as an
    // accompanying one. Together they make the two rows expected in the history grid.
    Modules().Members().AddCareer(15, 2, Currency(32000), QDateTime(QDate(2026, 7, 20), QTime(20, 0)),
                                  QDateTime(QDate(2026, 7, 20), QTime(22, 30)));
    TMemberVisitFigures figures;
    Entry->AddAccompany(15, 501, figures);
    Entry->AddFriend(15, 16);
    Exec(u"UPDATE \"Member\" SET \"Kana\" = 'ﾔﾏﾀﾞ', \"Birth\" = '1980-04-01', \"HomeTel1\" = '090-1234-5678', "
         "\"HomePost\" = '100-0005', \"HomeAddr1\" = '千代田区丸の内', \"HomeAddr2\" = '１－１', \"Sex\" = 1, "
         "\"MailAddress\" = 'taro@docomo.ne.jp', \"SendMail\" = 1, \"Category1\" = 1, \"Category2\" = 1 "
         "WHERE \"MemberNo\" = 15"_s);
    OpenNumber(u"15"_s);
    auto* tabs = Get<QTabWidget>("Tabs");
    Grab(Form.get(), u"MemberEntryForm"_s);
    // The birth date's era box stands whole beside its year, its arrow to be seen: no part of
    // the date lies over another or beyond the control.
    auto* birth = Child<QWidget>(Form.get(), u"BirthJP"_s);
    auto* era = birth->findChild<QComboBox*>();
    ASSERT_NE(era, nullptr);
    // Only direct children are taken, because geometry() is relative to the parent: their
    // rectangles can be compared with each other and with the width of the control, those of
    // deeper children could not.
    for (QWidget* part : birth->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!part->isVisible()) continue;
        EXPECT_LE(part->geometry().right(), birth->width()) << part->metaObject()->className();
        if (part != era) {
            EXPECT_FALSE(part->geometry().intersects(era->geometry())) << part->metaObject()->className();
        }
    }
    // Tabs are chosen by position, so reordering them changes what the pictures named Categories
    // and History show.
    tabs->setCurrentIndex(1);
    Grab(Form.get(), u"MemberEntryForm_Categories"_s);
    tabs->setCurrentIndex(3);
    Grab(Form.get(), u"MemberEntryForm_History"_s);
    EXPECT_EQ(Child<QTableWidget>(Form.get(), u"CareerGrid"_s)->rowCount(), 2);
}

TEST_F(MemberEntryFormTest, TheScreensAreRegistered)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterMemberScreens(screens, reports, Modules());
    EXPECT_TRUE(reports.Find(rsMemberEntry));
    EXPECT_TRUE(screens.OperationScreens[omVisitPoint]);
}

} // namespace
