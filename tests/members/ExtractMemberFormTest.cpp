// The member search screen as the staff use it: conditions switched on with their toggles and
// values, the members found shown one at a time with the navigator, the list, the CSV file
// behind the third password level, the register by a double click, and the mail button
// following the last search only; grabs of the conditions, the result and the list page.

#include "MemberFixture.h"

#include "app/MainScreenServices.h"
#include "members/ExtractMemberForm.h"
#include "members/MemberEntry.h"
#include "members/MemberListBRForm.h"
#include "members/MemberScreens.h"
#include "reports/ReportScreens.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"
#include "support/PageLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Holds one search form over five members. The members differ in number, reading, sex, birthday
// and mail permission, so that each row of ScreenCases finds a different set. The helpers reach
// controls by object name: Get searches the whole form, Row searches inside one condition's row,
// because names such as "Toggle", "A" and "B" repeat from row to row.
class ExtractMemberFormTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        // number, name, kana, sex, birth, mail allowed
        const struct {
            // 1001 stands before 4 here, so a result in the order of insertion cannot pass for one
            // ordered by number.
            int No;
            const char16_t* Name;
            const char16_t* Kana;
            int Sex;
            // An invalid date stands for a member without a birthday, as in the row of member 4.
            QDate Birth;
            int SendMail;
        } rows[] = {
            {1, u"相田", u"ｱｲﾀﾞ", 1, QDate(1980, 12, 25), 1},
            {2, u"川井", u"ｶﾜｲ", 2, QDate(1990, 1, 5), 0},
            {3, u"佐藤", u"ｻﾄｳ", 1, QDate(1985, 6, 1), 1},
            {1001, u"加藤", u"ｶﾄｳ", 2, QDate(1970, 12, 19), 0},
            {4, u"記号", u"'%_", 0, QDate(), 0},
        };
        for (const auto& r : rows) {
            Data().Member({.Number = r.No, .Name = QString::fromUtf16(r.Name), .Raiten = 2});
            // The builder sets number, name and visits; the remaining columns are filled by this
            // update. Address, telephone, registration and last visit are the same for everyone,
            // so tests can expect them for whichever member is shown. An invalid birth date is
            // bound as an invalid QVariant, not as a date.
            Exec(u"UPDATE \"Member\" SET \"Kana\" = :Kana, \"Sex\" = :Sex, \"Birth\" = :Birth, \"SendMail\" = :Mail, "
                 "\"HomePost\" = '150-0001', \"HomeAddr1\" = '東京都渋谷区神宮前', \"HomeAddr2\" = '１－２－３', "
                 "\"HomeTel1\" = '03-1234-5678', \"Touroku\" = '2025-04-01', \"LastCome\" = '2026-07-20 23:15:00' "
                 "WHERE \"MemberNo\" = :No"_s,
                 {{u"Kana"_s, QString::fromUtf16(r.Kana)}, {u"Sex"_s, r.Sex},
                  {u"Birth"_s, r.Birth.isValid() ? QVariant(r.Birth) : QVariant()}, {u"Mail"_s, r.SendMail},
                  {u"No"_s, r.No}});
        }
    }
    void SetUp() override
    {
        TMemberTest::SetUp();
        // The form keeps working with this entry object, so it has to exist before Open and
        // outlive the form.
        Entry = std::make_unique<TMemberEntry>(Db(), Modules().Members(), Modules().Points(), Modules().Reigai());
        Open({});
    }
    void TearDown() override
    {
        // The form goes before the entry it was built on, and both go before the base class takes
        // down the database and modules they were given.
        Form.reset();
        Entry.reset();
        // MailPreset is shared beyond the fixture; without this, the server and address set by the
        // mail test would still be there in the next test.
        MailPreset = {};
        TMemberTest::TearDown();
    }
    // A test that needs its own services calls this again, which replaces the form SetUp opened
    // and loses its conditions and result.
    void Open(TExtractMemberServices services)
    {
        // Assigning alone would build the new form while the old one still stood, since
        // make_unique runs before the old pointer is released.
        Form.reset();
        Form = std::make_unique<TExtractMemberForm>(Db(), *Entry, Modules().Authority(), std::move(services));
        ShowActive(*Form);
    }
    template <typename T = QWidget> T* Get(const QString& name) { return Child<T>(Form.get(), name); }
    // A control of a condition's row.
    template <typename T = QWidget> T* Row(const QString& row, const QString& control)
    {
        return Child<T>(Get(row), control);
    }
    void Toggle(const QString& row) { QTest::mouseClick(Row<QPushButton>(row, u"Toggle"_s), Qt::LeftButton); }
    void Type(const QString& row, const QString& control, const QString& text)
    {
        // Committed by the input method, as kana come.
        auto* edit = Row<QLineEdit>(row, control);
        edit->setFocus();
        // The commit replaces the selected text. Without the selection, typing 1000 into a field
        // holding 99999999 would add to the old value.
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent delivers at once, so the text is in the field when Type returns.
        QApplication::sendEvent(edit, &commit);
    }
    void Search() { QTest::mouseClick(Get<QPushButton>(u"SearchButton"_s), Qt::LeftButton); }
    // The member numbers the result panel shows, walked with the navigator from the first.
    std::vector<int> Shown()
    {
        std::vector<int> numbers;
        // A test may have moved the panel already, so the walk starts from the first member.
        QTest::mouseClick(Get<QPushButton>(u"Move0"_s), Qt::LeftButton);
        const int count = Get<QLabel>(u"CountLabel"_s)->text().toInt();
        // The number is read before each step, so the click after the last member has no effect on
        // the answer. With a count of 0 nothing is read and the list is empty. Afterwards the
        // panel is no longer at the first member if several were found.
        for (int i = 0; i < count; ++i) {
            numbers.push_back(Get<QLineEdit>(u"PanelMemberNo"_s)->text().toInt());
            QTest::mouseClick(Get<QPushButton>(u"Move2"_s), Qt::LeftButton);
        }
        return numbers;
    }

    std::unique_ptr<TMemberEntry> Entry;
    std::unique_ptr<TExtractMemberForm> Form;
};

// One search: Set works the controls of a freshly opened form, and Found lists the member numbers
// in the order the navigator must show them.
struct TScreenCase {
    const char* Why;
    // Takes the base fixture because the parameterized class below needs this struct complete and
    // so cannot be named yet.
    std::function<void(ExtractMemberFormTest&)> Set;
    std::vector<int> Found;
};

// Makes the fixture's protected helpers public, since the lambdas in ScreenCases are not members
// and could not call them otherwise.
class ExtractMemberScreenCases : public ExtractMemberFormTest, public ::testing::WithParamInterface<TScreenCase> {
public:
    using ExtractMemberFormTest::Row;
    using ExtractMemberFormTest::Toggle;
    using ExtractMemberFormTest::Type;
    using ExtractMemberFormTest::Get;
};

TEST_P(ExtractMemberScreenCases, TheControlsMakeTheSearch)
{
    // The number condition is already down with 1 to 99999999 at this point, so a case adds to it
    // unless it toggles it off.
    GetParam().Set(*this);
    Search();
    EXPECT_EQ(Get<QTabWidget>(u"Pages"_s)->currentIndex(), 1) << "the result page after the search";
    // The vectors are compared element by element, so a wrong order fails just as a wrong member
    // does.
    EXPECT_EQ(Shown(), GetParam().Found) << GetParam().Why;
}

const TScreenCase ScreenCases[] = {
    {"as the screen opens: numbers 1 to 99999999 by number", [](ExtractMemberFormTest&) {}, {1, 2, 3, 4, 1001}},
    {"birthdays 12/20 to 1/10 over the new year", [](ExtractMemberFormTest& t) {
         // The cast holds because TEST_P passes its own object, which is an
         // ExtractMemberScreenCases.
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         s.Toggle(u"Birthday"_s);
         // The range wraps past December: 12/25 (member 1) and 1/5 (member 2) lie inside, 12/19
         // (member 1001) is one day too early, 6/1 is outside, and member 4 has no birthday to
         // compare.
         s.Row(u"Birthday"_s, u"A"_s)->findChild<QSpinBox*>(u"Month"_s)->setValue(12);
         s.Row(u"Birthday"_s, u"A"_s)->findChild<QSpinBox*>(u"Day"_s)->setValue(20);
         s.Row(u"Birthday"_s, u"B"_s)->findChild<QSpinBox*>(u"Month"_s)->setValue(1);
         s.Row(u"Birthday"_s, u"B"_s)->findChild<QSpinBox*>(u"Day"_s)->setValue(10);
     }, {1, 2}},
    {"reading ｱ to ｶ also finds what begins with ｶ", [](ExtractMemberFormTest& t) {
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         s.Toggle(u"Kana"_s);
         // A plain comparison up to ｶ would lose ｶﾜｲ and ｶﾄｳ, which sort after the bare ｶ. They
         // must be found, while ｻﾄｳ stays out.
         s.Type(u"Kana"_s, u"A"_s, u"ｱ"_s);
         s.Type(u"Kana"_s, u"B"_s, u"ｶ"_s);
     }, {1, 2, 1001}},
    {"none of all with 男性: every sex but 1", [](ExtractMemberFormTest& t) {
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         // The number condition is raised first: under "none of all" it would rule out everybody,
         // since every number lies in 1 to 99999999.
         s.Toggle(u"MemberNo"_s);
         s.Toggle(u"Sex"_s);
         s.Row<QComboBox>(u"Sex"_s, u"Choice"_s)->setCurrentIndex(1);
         // The click lands near the left edge, on the indicator, because a radio button ignores
         // clicks beyond its own text when the widget is wider than that. Member 4 has sex 0 and
         // so counts as not 男性.
         QTest::mouseClick(s.Get<QRadioButton>(u"Match1"_s), Qt::LeftButton, {}, QPoint(5, 10));
     }, {2, 4, 1001}},
    {"none but the number: 1 to 1000 that may not be mailed", [](ExtractMemberFormTest& t) {
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         // Here the number still has to match while the other condition is turned round. 1 to 1000
         // leaves 1, 2, 3 and 4; of these 2 and 4 have SendMail 0. Member 1001 has 0 as well but
         // is out of the range.
         s.Type(u"MemberNo"_s, u"B"_s, u"1000"_s);
         s.Toggle(u"SendMail"_s);
         QTest::mouseClick(s.Get<QRadioButton>(u"Match2"_s), Qt::LeftButton, {}, QPoint(5, 10));
     }, {2, 4}},
    {"typed wildcards and quotes find themselves only", [](ExtractMemberFormTest& t) {
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         s.Toggle(u"Kana"_s);
         s.Row<QComboBox>(u"Kana"_s, u"Mode"_s)->setCurrentIndex(1);
         // The text is the reading of member 4 itself. If % or _ worked as wildcards or the quote
         // ended the SQL text, the search would find others or fail.
         s.Type(u"Kana"_s, u"A"_s, u"'%_"_s);
     }, {4}},
    {"を含む finds the text anywhere, ordered by reading", [](ExtractMemberFormTest& t) {
         auto& s = static_cast<ExtractMemberScreenCases&>(t);
         s.Toggle(u"Kana"_s);
         s.Row<QComboBox>(u"Kana"_s, u"Mode"_s)->setCurrentIndex(2);
         // ﾄｳ stands at the end of both ｻﾄｳ and ｶﾄｳ. By reading ｶﾄｳ comes first, so 1001 precedes
         // 3, the reverse of the order by number.
         s.Type(u"Kana"_s, u"A"_s, u"ﾄｳ"_s);
         QTest::mouseClick(s.Get<QRadioButton>(u"Order1"_s), Qt::LeftButton, {}, QPoint(5, 10));
     }, {1001, 3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ExtractMemberScreenCases, ::testing::ValuesIn(ScreenCases),
                         [](const auto& info) { return std::to_string(info.index); });

// A condition's values show only while its toggle is down; the second value and "まで" only
// in the mode "から".
TEST_F(ExtractMemberFormTest, AConditionShowsItsValuesOnlyWhileItIsDown)
{
    EXPECT_TRUE(Row(u"MemberNo"_s, u"A"_s)->isVisible()) << "the number is down as the screen opens";
    EXPECT_TRUE(Row(u"MemberNo"_s, u"A"_s)->hasFocus());
    EXPECT_FALSE(Row(u"Touroku"_s, u"Mode"_s)->isVisible());
    EXPECT_FALSE(Row(u"Touroku"_s, u"A"_s)->isVisible());
    Toggle(u"Touroku"_s);
    EXPECT_TRUE(Row(u"Touroku"_s, u"A"_s)->isVisible());
    EXPECT_TRUE(Row(u"Touroku"_s, u"B"_s)->isVisible());
    // Index 1 is "以降", an open-ended range, so the second value has nothing to say and must
    // disappear while the first stays.
    Row<QComboBox>(u"Touroku"_s, u"Mode"_s)->setCurrentIndex(1);
    EXPECT_EQ(Row<QComboBox>(u"Touroku"_s, u"Mode"_s)->currentText(), u"以降"_s);
    EXPECT_FALSE(Row(u"Touroku"_s, u"B"_s)->isVisible());
    Toggle(u"Touroku"_s);
    EXPECT_FALSE(Row(u"Touroku"_s, u"A"_s)->isVisible());
    // The interval of visits runs "から" or "以降" only.
    EXPECT_EQ(Row<QComboBox>(u"PeriodGap"_s, u"Mode"_s)->count(), 2);
    // Conditions() is read after Touroku has been switched on and off again, so its On must be
    // false here.
    const TMemberConditions c = Form->Conditions();
    EXPECT_TRUE(c.MemberNo.On);
    EXPECT_EQ(c.MemberNo.B, 99999999);
    EXPECT_FALSE(c.Touroku.On);
    // The expected dates belong to a test clock standing at 2026/08/05, the day the list test also
    // expects as its printing date: the first of that month, and six months back from that day.
    EXPECT_EQ(c.PeriodCount.A, QDate(2026, 8, 1)) << "the periods start on the first of this month";
    EXPECT_EQ(c.PeriodGap.A, QDate(2026, 2, 5)) << "the interval looks six months back";

    // Every condition down, page by page, to look at.
    auto* tabs = Get<QTabWidget>(u"ConditionTabs"_s);
    // Each page is brought to the front before its toggles are clicked, so that the grab shows
    // that page with its values open.
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Conditions that are already down, such as the member number, are skipped, because a
        // click would raise them and hide their values.
        for (QPushButton* toggle : tabs->widget(page)->findChildren<QPushButton*>(u"Toggle"_s))
            if (!toggle->isChecked()) QTest::mouseClick(toggle, Qt::LeftButton);
        Grab(Form.get(), u"ExtractMemberForm_Conditions%1"_s.arg(page + 1));
    }
}

// The panel shows the member found with its names and dates; a double click opens the
// register for that member.
TEST_F(ExtractMemberFormTest, ThePanelShowsTheMemberAndADoubleClickOpensTheRegister)
{
    std::vector<std::pair<qint64, qint64>> opened;
    TExtractMemberServices services;
    // The callback writes to a local of this test, while the form lives on until TearDown; it may
    // therefore run only during the test body.
    services.OpenMember = [&](QWidget*, qint64 store, qint64 number) { opened.emplace_back(store, number); };
    Open(services);
    Search();
    EXPECT_EQ(Get<QLabel>(u"CountLabel"_s)->text(), u"5"_s);
    // Move3 jumps to the last member and Move1 goes one back: from 1001 at 5 / 5 to number 4.
    // Move0 then returns to member 1, whose data the panel is checked against below.
    QTest::mouseClick(Get<QPushButton>(u"Move3"_s), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(u"PanelMemberNo"_s)->text(), u"1001"_s);
    EXPECT_EQ(Get<QLabel>(u"PositionLabel"_s)->text(), u"5 / 5"_s);
    QTest::mouseClick(Get<QPushButton>(u"Move1"_s), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(u"PanelMemberNo"_s)->text(), u"4"_s);
    QTest::mouseClick(Get<QPushButton>(u"Move0"_s), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(u"PanelName"_s)->text(), u"相田"_s);
    EXPECT_EQ(Get<QLineEdit>(u"PanelSexName"_s)->text(), u"男性"_s);
    EXPECT_EQ(Get<QLineEdit>(u"PanelClassName"_s)->text(), u"一般"_s);
    EXPECT_EQ(Get<QLineEdit>(u"PanelBirth"_s)->text(), u"1980/12/25"_s);
    EXPECT_EQ(Get<QLineEdit>(u"PanelLastCome"_s)->text(), u"2026/07/20 23:15"_s);
    // The two address columns are joined with a space into one field.
    EXPECT_EQ(Get<QLineEdit>(u"PanelAddr"_s)->text(), u"東京都渋谷区神宮前 １－２－３"_s);
    Grab(Form.get(), u"ExtractMemberForm_Result"_s);
    QTest::mouseDClick(Get<QLineEdit>(u"PanelName"_s), Qt::LeftButton);
    // One entry with store 0 and number 1 shows that the double click opened the member on the
    // panel, and did so once.
    EXPECT_EQ(opened, (std::vector<std::pair<qint64, qint64>>{{0, 1}}));
    // "再検索" goes back to the conditions.
    QTest::mouseClick(Get<QPushButton>(u"AgainButton"_s), Qt::LeftButton);
    EXPECT_EQ(Get<QTabWidget>(u"Pages"_s)->currentIndex(), 0);
    Grab(Form.get(), u"ExtractMemberForm_Conditions"_s);
}

// "eMail送信" goes by the last search: a later search without "e-mail送信可" switches it off
// again, so the mail never goes to members found without that condition.
TEST_F(ExtractMemberFormTest, TheMailButtonFollowsTheLastSearchOnly)
{
    std::vector<int> mailedTo;
    TExtractMemberServices services;
    // Records the numbers handed to the mail service, so the test can tell both who would get mail
    // and that nobody did after a refused click.
    services.SendMail = [&](QWidget*, const TQueryRows& rows) {
        for (int r = 0; r < rows.Count(); ++r) mailedTo.push_back(int(rows.Field(r, u"MemberNo"_s).AsInteger()));
    };
    Open(services);
    auto* mail = Get<QPushButton>(u"MailButton"_s);
    EXPECT_FALSE(mail->isEnabled());
    Toggle(u"SendMail"_s);
    Search();
    ASSERT_TRUE(mail->isEnabled());

    // The account is checked first, in the system's words.
    MailPreset.SMTPServer = u"  "_s;
    QTest::mouseClick(mail, Qt::LeftButton);
    MailPreset.SMTPServer = u"smtp.example.jp"_s;
    QTest::mouseClick(mail, Qt::LeftButton);
    MailPreset.MailAddress = u"club@examplejp"_s;
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(Said(TPromptKind::Error), (QStringList{u"SMTPサーバーの設定がされていません"_s,
                                                     u"送信元アドレスが設定されていません"_s,
                                                     u"送信元アドレスが正しくありません"_s}));
    EXPECT_TRUE(mailedTo.empty());
    MailPreset.MailAddress = u"club@example.jp"_s;
    QTest::mouseClick(mail, Qt::LeftButton);
    // Of the five members, 1 and 3 have SendMail set.
    EXPECT_EQ(mailedTo, (std::vector<int>{1, 3}));

    QTest::mouseClick(Get<QPushButton>(u"AgainButton"_s), Qt::LeftButton);
    // This second click raises the toggle, so the next search runs without the mail condition and
    // finds members who may not be mailed.
    Toggle(u"SendMail"_s);
    Search();
    EXPECT_FALSE(mail->isEnabled()) << "a search without the mail condition switches the mail off";
}

// "CSV出力" shows only after the third password level; it saves the members found through the
// save dialog, and a cancelled dialog writes nothing.
TEST_F(ExtractMemberFormTest, TheCsvFileIsSavedAfterThePassword)
{
    // The password has to be set before the unlock button asks for it; 3 is the level that guards
    // the CSV button.
    SetPassword(3, u"123"_s);
    Search();
    auto* csv = Get<QPushButton>(u"CsvButton"_s);
    EXPECT_FALSE(csv->isVisible());
    // The answer is arranged before the click, because the click does not return until the modal
    // password dialog has closed.
    AnswerNextModal(AnswerPassword(u"999"_s));
    // The wrong password also raises a message box, which would hold up the test if it were not
    // caught.
    CatchMessageBoxes([&] { QTest::mouseClick(Get<QPushButton>(u"UnlockButton"_s), Qt::LeftButton); });
    EXPECT_FALSE(csv->isVisible()) << "a wrong password keeps it hidden";
    AnswerNextModal(AnswerPassword(u"123"_s));
    QTest::mouseClick(Get<QPushButton>(u"UnlockButton"_s), Qt::LeftButton);
    ASSERT_TRUE(csv->isVisible());

    // The path has no extension, so the file found under .csv below proves that the dialog added
    // it.
    const QString path = TempFolder() + u"/members"_s;
    // The same path is checked after the cancelled dialog and after the accepted one, so a file
    // there can have come only from the second.
    DriveModal([&] { QTest::mouseClick(csv, Qt::LeftButton); }, {[](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); }});
    EXPECT_FALSE(QFile::exists(path + u".csv"_s));
    DriveModal([&] { QTest::mouseClick(csv, Qt::LeftButton); }, {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"CSV出力"_s);
                   EXPECT_EQ(qobject_cast<QFileDialog*>(w)->nameFilters(), QStringList{u"CSVファイル (*.csv)"_s});
                   // The name typed into the dialog, then Enter.
                   auto* name = Child<QLineEdit>(w, u"fileNameEdit"_s);
                   name->setText(path);
                   QTest::keyClick(name, Qt::Key_Return);
               }});
    QFile file(path + u".csv"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the default extension is csv";
    const QStringList lines = FromShiftJis(file.readAll()).split(u"\r\n"_s);
    // Splitting at the line ends leaves an empty last piece when the final line is closed too: 1
    // header + 5 members + 1 empty piece = 7.
    ASSERT_EQ(lines.size(), 7) << "the header, five members, the last line end";
    EXPECT_TRUE(lines[0].startsWith(u"\"会員番号\",\"会員名\""_s));
    // Numbers are padded to eight digits, and numbers and dates stand without quotes while texts
    // are quoted.
    EXPECT_TRUE(lines[1].startsWith(u"00000001,\"相田\",\"ｱｲﾀﾞ\",\"一般\",\"なし\",\"男性\",1980/12/25,"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[5].startsWith(u"00001001,"_s));
    // The position counts from 0. Writing the file covers all five members, yet the panel must
    // still be at the first.
    EXPECT_EQ(Form->Current(), 0) << "the member shown stays the same";
}

// "リスト印刷" asks first; the list holds each member in two lines under the two heading lines,
// every address whole: one of fourteen characters at the list's size, the longest a column holds
// smaller.
TEST_F(ExtractMemberFormTest, TheListOfTheMembersFound)
{
    const QString shiba = u"東京都港区芝公園４丁目２－８"_s, longest = u"北海道札幌市中央区北一条西二丁目一番地札幌市役所本庁舎十八階"_s;
    // Member 3 is changed after the form has opened but before the search, so the rows found carry
    // the new addresses.
    Exec(u"UPDATE \"Member\" SET \"HomeAddr1\" = :Shiba, \"HomeAddr3\" = :Longest WHERE \"MemberNo\" = 3"_s,
         {{u"Shiba"_s, shiba}, {u"Longest"_s, longest}});
    Toggle(u"SendMail"_s);
    Search();
    // Answering no ends the click after the question, without a print. The list itself is then
    // built directly from the same result and drawn on the test printer.
    Prompts->Answers.push_back(idNo);
    QTest::mouseClick(Get<QPushButton>(u"ListButton"_s), Qt::LeftButton);
    EXPECT_EQ(Said(TPromptKind::Confirm), QStringList{u"会員リストを印刷しますか？"_s});

    TMemberListBRForm list(Form->Found());
    TTestPrinterDevice device;
    list.BandReport1.SetPrinterDevice(&device);
    list.BandReport1.SetShowProgress(false);
    // Has to be in place before Prepare, because texts are cut, if at all, while the pages are
    // laid out.
    TCutTexts cut;
    list.BandReport1.Prepare();
    EXPECT_EQ(cut.Lines(), QStringList());
    ASSERT_EQ(list.BandReport1.BRPrinter()->PageCount(), 1);
    const TMetafile page = *list.BandReport1.BRPrinter()->GetPage(1);
    // The texts in the order they are drawn: number to sex on the first line, reading to last
    // visit on the second. The third address is empty and leaves no text, so "1" for the sex
    // follows the second address directly.
    const QStringList member1{u"1"_s, u"相田"_s, u"150-0001"_s, u"東京都渋谷区神宮前"_s, u"１－２－３"_s, u"1"_s,
                              u"ｱｲﾀﾞ"_s, u"03-1234-5678"_s, u"1980/12/25"_s, u"2025/04/01"_s, u"2"_s, u"0"_s, u"0"_s,
                              u"2026/07/20 23:15"_s};
    QStringList expected{u"会員抽出結果リスト"_s, u"印刷日時"_s, u"2026/08/05 21:30"_s, u"会員番号"_s, u"氏名"_s,
                         u"郵便番号"_s, u"住所１"_s, u"住所２"_s, u"住所３"_s, u"性別"_s, u"フリガナ"_s, u"電話番号"_s,
                         u"生年月日"_s, u"登録年月日"_s, u"来店回数"_s, u"精算Ｐ"_s, u"来店Ｐ"_s, u"最終来店日"_s};
    expected << member1;
    const QStringList texts = PageTexts(page);
    // Just the headings and the first member are compared in full, as the page goes on with member
    // 3. The size is checked first so that a short page fails here with its count.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(texts.mid(0, expected.size()), expected);
    EXPECT_TRUE(texts.contains(u"佐藤"_s));
    // Each address must appear as one unbroken text; a wrapped or shortened one would not equal
    // any entry in the list.
    EXPECT_TRUE(texts.contains(shiba)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(longest)) << texts.join(u'|').toStdString();
    EXPECT_EQ(PageFaults(page), QStringList());
    QDir().mkpath(u"gallery"_s);
    TMetafilePlayer::Render(page, page.Size()).save(u"gallery/MemberListBRForm.png"_s);
}

TEST_F(ExtractMemberFormTest, TheMemberMenuOpensTheSearch)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterMemberScreens(screens, reports, Modules());
    // The handler is called through this pointer below, so a missing registration has to stop the
    // test here.
    ASSERT_NE(reports.Find(rsExtractMember), nullptr);
    // The search opens as a modal window, so the call returns only after the callback has closed
    // it.
    DriveModal([&] { (*reports.Find(rsExtractMember))(Form.get()); }, {[](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"会員検索"_s);
                   w->close();
               }});
}

} // namespace
