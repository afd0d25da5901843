// The date controls typed and clicked as staff do, with the era list up to 令和.
#include "app/controls/DateEditEx.h"
#include "app/controls/DBDateEditJP.h"
#include "app/controls/DateEditJP.h"
#include "platform/Clock.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Name becomes the end of the test's name, where GoogleTest accepts letters, digits and
// underscores but no spaces or Japanese text.
struct TEraCase {
    const char* Name;
    QDate Date;
    const char16_t* Era;
    int EraYear;
};

class EraOfDate : public ::testing::TestWithParam<TEraCase> {};

TEST_P(EraOfDate, NameAndYearWithinTheEra)
{
    const TEraCase& c = GetParam();
    const TGengoList list(TGengoList::DateEditJPDefaults());
    const int era = list.IndexOf(c.Date);
    // Must stop the test: IndexOf gives -1 for a date before the first era, and the next line uses
    // the result as an index.
    ASSERT_GE(era, 0);
    EXPECT_EQ(list.Eras()[era].Name, QString::fromUtf16(c.Era));
    // Era years follow the calendar year and start at 1, whatever day the era began: 2019 - 1989 +
    // 1 = 31 for 平成, 2024 - 2019 + 1 = 6 for 令和.
    EXPECT_EQ(list.EraYear(era, c.Date), c.EraYear);
}

INSTANTIATE_TEST_SUITE_P(Cases, EraOfDate, ::testing::Values(
    // 平成 began on 8 January 1989; the 7th is still 昭和 64.
    TEraCase{"LastDayOfShowa", {1989, 1, 7}, u"昭和", 64},
    TEraCase{"FirstDayOfHeisei", {1989, 1, 8}, u"平成", 1},
    // 令和 began on 1 May 2019: the day before is 平成 31, the day itself 令和 1.
    TEraCase{"LastDayOfHeisei", {2019, 4, 30}, u"平成", 31},
    TEraCase{"FirstDayOfReiwa", {2019, 5, 1}, u"令和", 1},
    TEraCase{"Reiwa6", {2024, 2, 29}, u"令和", 6}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GengoList, SkipsMalformedLines)
{
    // "X" has neither name nor date, and 30 February does not exist, so the 平成 line alone is kept.
    const TGengoList list({QStringLiteral("X"), QStringLiteral("H[平成]=1989/01/08"), QStringLiteral("Z[零]=2019/02/30")});
    ASSERT_EQ(list.Eras().size(), 1u);
    EXPECT_EQ(list.Eras()[0].Letter, QLatin1Char('H'));
    EXPECT_EQ(list.IndexOf({1980, 1, 1}), -1);
}

// Form owns the controls; the plain pointers are valid from SetUp until TearDown resets the form.
class DateEditTest : public TScreenTest {
protected:
    void SetUp() override
    {
        TScreenTest::SetUp();
        Form = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(Form.get());
        Ex = new TDateEditEx(Form.get());
        JP = new TDateEditJP(Form.get());
        Next = new QLineEdit(Form.get());
        column->addWidget(Ex);
        column->addWidget(JP);
        column->addWidget(Next);
        // Shown after the controls are in place, because the clicks and focus checks need a
        // visible, active window.
        ShowActive(*Form);
    }
    void TearDown() override
    {
        Form.reset();
        TScreenTest::TearDown();
    }
    // Replaces the text of the masked edit as typed and leaves it with Tab.
    void TypeEx(const QString& text)
    {
        QTest::mouseClick(Ex, Qt::LeftButton);
        Ex->selectAll();
        QTest::keyClick(Ex, Qt::Key_Delete);
        // The cursor must be at the start, as a masked edit puts typed characters in from the
        // cursor on; the digits then fill the places from the left and pass over the separators.
        Ex->home(false);
        QTest::keyClicks(Ex, text);
        QTest::keyClick(Ex, Qt::Key_Tab);
    }
    // Digits typed after the click replace what the field held. The field is not left here, so the
    // caller decides how and when the date is read.
    void TypeField(TDateEditNum* field, const QString& digits)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, digits);
    }
    // Picks an era from the dropped-down list with the keyboard.
    void ChooseEra(const QString& name)
    {
        QComboBox* combo = JP->GengoComboBox();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // Goes through the list and Return as a user does; setting the combo's index in code would
        // not send QComboBox's activated signal. The name must be in the list, otherwise findText
        // gives -1 and no row is chosen.
        view->setCurrentIndex(view->model()->index(combo->findText(name), 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
    // The separators are added even when the parts are empty, so a cleared control gives " //".
    QString Shown() const
    {
        return JP->GengoComboBox()->currentText() + QLatin1Char(' ') + JP->YearEdit()->text() + QLatin1Char('/')
             + JP->MonthEdit()->text() + QLatin1Char('/') + JP->DayEdit()->text();
    }

    // Fixes today as 15 June 2024 for the tests in which the control falls back to the current
    // date.
    TPinnedClock Clock{QDateTime({2024, 6, 15}, {12, 0})};
    std::unique_ptr<QWidget> Form;
    TDateEditEx* Ex = nullptr;
    TDateEditJP* JP = nullptr;
    QLineEdit* Next = nullptr;
};

TEST_F(DateEditTest, PageUpFromJanuary31LandsOnTheLastDayOfFebruary)
{
    Ex->SetD_Date({2024, 1, 31});
    QTest::mouseClick(Ex, Qt::LeftButton);
    QTest::keyClick(Ex, Qt::Key_PageUp);
    // One month on from the 31st would be 31 February, so the day drops to the month's last: 29 in
    // the leap year 2024, 28 in 2023.
    EXPECT_EQ(Ex->D_Date(), QDate(2024, 2, 29));
    Ex->SetD_Date({2023, 1, 31});
    QTest::keyClick(Ex, Qt::Key_PageUp);
    EXPECT_EQ(Ex->D_Date(), QDate(2023, 2, 28));
    EXPECT_EQ(Ex->displayText(), QStringLiteral("2023/02/28"));
}

TEST_F(DateEditTest, WesternTextIsReadOnLeaving)
{
    TypeEx(QStringLiteral("20240229"));
    EXPECT_EQ(Ex->D_Date(), QDate(2024, 2, 29));
    EXPECT_FALSE(Ex->hasFocus());
    // 31 February is lowered to the month's last day.
    TypeEx(QStringLiteral("20230231"));
    EXPECT_EQ(Ex->D_Date(), QDate(2023, 2, 28));
    // A year before 1868 blanks the field and takes today.
    TypeEx(QStringLiteral("18670101"));
    EXPECT_EQ(Ex->displayText(), QStringLiteral("    /  /  "));
    // What is shown and what is held differ here: the field is blank while D_Date gives the pinned
    // clock's day.
    EXPECT_EQ(Ex->D_Date(), QDate(2024, 6, 15));
}

TEST_F(DateEditTest, EraTextShowsAndReadsReiwa)
{
    Ex->SetD_Gengo(true);
    Ex->SetD_Date({2024, 2, 29});
    EXPECT_EQ(Ex->displayText(), QStringLiteral("R.06/02/29"));
    // A small era letter is accepted too. The digits are read in pairs as year, month and day: 01,
    // 05, 01 in 令和 is 1 May 2019.
    TypeEx(QStringLiteral("r010501"));
    EXPECT_EQ(Ex->D_Date(), QDate(2019, 5, 1));
    TypeEx(QStringLiteral("H310430"));
    EXPECT_EQ(Ex->D_Date(), QDate(2019, 4, 30));
    EXPECT_EQ(Ex->displayText(), QStringLiteral("H.31/04/30"));
    // Changes the display alone; the date held stays 30 April 2019.
    Ex->SetD_Kanji(true);
    EXPECT_EQ(Ex->displayText(), QStringLiteral("平成  31年04月30日"));
}

TEST_F(DateEditTest, UnknownEraLetterIsReportedAndTheDateKept)
{
    TPromptsInstalled prompts;
    Ex->SetD_Gengo(true);
    Ex->SetD_Date({2024, 2, 29});
    TypeEx(QStringLiteral("X010101"));
    EXPECT_EQ(Ex->D_Date(), QDate(2024, 2, 29));
    // Must stop the test when nothing was reported, since the next line reads the first prompt.
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, QStringLiteral("｢X｣は元号として登録されていません。"));
}

TEST_F(DateEditTest, YearStepsStopOnTheEraChange)
{
    Ex->SetD_Gengo(true);
    Ex->SetD_DateType(dtY);
    Ex->SetD_Date({2018, 6, 1});
    QTest::mouseClick(Ex, Qt::LeftButton);
    // A full year from 1 June 2018 would jump over the era change, so the first step stops on the
    // last day of 平成. The second moves one day, to the first day of 令和, and the third is a whole
    // year again.
    const QDate up[] = {{2019, 4, 30}, {2019, 5, 1}, {2020, 5, 1}};
    for (const QDate& d : up) {
        QTest::keyClick(Ex, Qt::Key_Up);
        EXPECT_EQ(Ex->D_Date(), d);
    }
    // The same stops on the way back: 1 May 2019 less a year would cross the change, so that step
    // goes back just one day.
    const QDate down[] = {{2019, 5, 1}, {2019, 4, 30}, {2018, 4, 30}};
    for (const QDate& d : down) {
        QTest::keyClick(Ex, Qt::Key_Down);
        EXPECT_EQ(Ex->D_Date(), d);
    }
}

TEST_F(DateEditTest, OutOfRangeDateIsHeldAsTheLastDayOf1867)
{
    Ex->SetD_Date({1800, 5, 5});
    EXPECT_EQ(Ex->D_Date(), TDateEditEx::OutOfRange());
    EXPECT_EQ(Ex->displayText(), QStringLiteral("    /  /  "));   // the blank template
}

TEST_F(DateEditTest, ChoosingAnEraBuildsTheDateFromItsStart)
{
    JP->Clear();
    EXPECT_TRUE(JP->IsNull());
    EXPECT_EQ(Shown(), QStringLiteral(" //"));
    TypeField(JP->YearEdit(), QStringLiteral("1"));
    ChooseEra(QStringLiteral("平成"));
    // Only the year was typed. Month and day come from the day the era began, 8 January, and the
    // fields are filled in to match.
    EXPECT_EQ(JP->D_Date(), QDate(1989, 1, 8));
    EXPECT_EQ(Shown(), QStringLiteral("平成 01/01/08"));
}

TEST_F(DateEditTest, ChoosingAnEraStopsBeforeTheNextOneButLeavingAFieldDoesNot)
{
    JP->Clear();
    TypeField(JP->YearEdit(), QStringLiteral("64"));
    TypeField(JP->MonthEdit(), QStringLiteral("1"));
    TypeField(JP->DayEdit(), QStringLiteral("10"));
    // 昭和 64 is 1989, so the fields mean 10 January 1989, which already lies in 平成. Choosing the
    // era holds the date inside it, on 7 January.
    ChooseEra(QStringLiteral("昭和"));
    EXPECT_EQ(JP->D_Date(), QDate(1989, 1, 7));   // the day before 平成
    TypeField(JP->DayEdit(), QStringLiteral("10"));
    QTest::keyClick(JP->DayEdit(), Qt::Key_Return);   // Enter leaves for the next control
    EXPECT_TRUE(Next->hasFocus());
    // Leaving the field applies no such limit: the same 10 January is kept, and the era and year
    // shown change to 平成 1 instead.
    EXPECT_EQ(JP->D_Date(), QDate(1989, 1, 10));
    EXPECT_EQ(Shown(), QStringLiteral("平成 01/01/10"));
}

TEST_F(DateEditTest, DayBeyondTheMonthIsClampedAndReiwaYearsRead)
{
    JP->SetD_Date({2024, 4, 1});
    EXPECT_EQ(Shown(), QStringLiteral("令和 06/04/01"));
    TypeField(JP->DayEdit(), QStringLiteral("31"));
    QTest::mouseClick(Next, Qt::LeftButton);
    // April has 30 days, so the typed 31 becomes 30.
    EXPECT_EQ(JP->D_Date(), QDate(2024, 4, 30));
    // The three parts count together: year 1 with the month and day still shown would be 30 April
    // 2019, a 平成 day. With month 5 and day 1 typed as well it is the first day of 令和.
    TypeField(JP->YearEdit(), QStringLiteral("1"));
    TypeField(JP->MonthEdit(), QStringLiteral("5"));
    TypeField(JP->DayEdit(), QStringLiteral("1"));
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(JP->D_Date(), QDate(2019, 5, 1));
}

TEST_F(DateEditTest, FullWidthFieldsAndLettersIgnored)
{
    JP->SetD_Zenkaku(true);
    JP->SetD_Date({2023, 5, 5});
    EXPECT_EQ(JP->DayEdit()->text(), QStringLiteral("０５"));
    TypeField(JP->MonthEdit(), QStringLiteral("a"));
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(JP->D_Date(), QDate(2023, 5, 5)) << "a letter is swallowed";
    // The C++ text stands for six characters: double quote, apostrophe, backslash, tilde, space
    // and 1. Each has its own full-width form, the backslash becoming ￥.
    EXPECT_EQ(DateEditZenkaku(QStringLiteral("\"'\\~ 1")), QStringLiteral("”’￥￣\u3000１"));
}

// One record with a date field, as a screen's dataset holds it: its stored value, whether it
// may be modified at all, its edit mode.
struct TDateRecord {
    QVariant Stored;             // null: no date
    bool Modifiable = true;
    bool Editing = false;
    bool Refuse = false;         // the record refuses what is written
    // The functions are, in order: read, write, may be modified, is being edited, start the edit.
    // They hold a pointer to this record, so it must neither move nor go away while a control is
    // linked; TearDown deletes the control before the fixture's Record is destroyed.
    TDBFieldLink Link()
    {
        return {[this] { return Stored; },
                [this](const QVariant& value) {
                    if (!Editing) throw std::logic_error("written without edit mode");
                    // Thrown before the assignment, so a refused date leaves Stored as it was.
                    if (Refuse) throw std::runtime_error("生年月日が正しくありません");
                    Stored = value;
                },
                [this] { return Modifiable; }, [this] { return Editing; },
                [this] {
                    // A record that may not be modified stays out of edit mode and answers false.
                    // Nothing here ends the edit, so Editing stays true after a write.
                    Editing = Modifiable;
                    return Editing;
                }};
    }
};

class DBDateEditTest : public DateEditTest {
protected:
    void SetUp() override
    {
        // Has to come first, as it creates the form and the layout that the control is added to.
        DateEditTest::SetUp();
        DB = new TDBDateEditJP(Form.get());
        Form->layout()->addWidget(DB);
    }
    QString ShownDB() const
    {
        return DB->GengoComboBox()->currentText() + QLatin1Char(' ') + DB->YearEdit()->text() + QLatin1Char('/')
             + DB->MonthEdit()->text() + QLatin1Char('/') + DB->DayEdit()->text();
    }
    TDBDateEditJP* DB = nullptr;
    TDateRecord Record;
};

TEST_F(DBDateEditTest, TypingStartsTheEditAndLeavingWritesTheField)
{
    DB->SetDataLink({});
    EXPECT_TRUE(DB->ReadOnly()) << "no field: nothing to edit";
    Record.Stored = QDate(1989, 1, 10);
    DB->SetDataLink(Record.Link());
    EXPECT_EQ(ShownDB(), QStringLiteral("平成 01/01/10"));
    EXPECT_FALSE(DB->Modified());
    TypeField(DB->DayEdit(), QStringLiteral("20"));
    EXPECT_TRUE(Record.Editing) << "the first digit puts the record into edit mode";
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(Record.Stored.toDate(), QDate(1989, 1, 20));
    EXPECT_FALSE(DB->Modified());

    // Esc after typing shows the stored value again; nothing is written.
    TypeField(DB->DayEdit(), QStringLiteral("25"));
    // The record is still in edit mode from the first typing, so a write would be accepted; the
    // unchanged value below shows that the control sent none.
    QTest::keyClick(DB->DayEdit(), Qt::Key_Escape);
    EXPECT_EQ(ShownDB(), QStringLiteral("平成 01/01/20"));
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(Record.Stored.toDate(), QDate(1989, 1, 20));
}

TEST_F(DBDateEditTest, NullFieldIsBlankAndAnEraChosenStartsTheEdit)
{
    DB->SetDataLink(Record.Link());
    EXPECT_TRUE(DB->IsNull());
    EXPECT_EQ(ShownDB(), QStringLiteral(" //"));
    QTest::mouseClick(DB->YearEdit(), Qt::LeftButton);
    // Passing through an empty field must not store a date, neither today's nor an era's first
    // day.
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_TRUE(Record.Stored.isNull()) << "left unchanged: still no date";

    // ChooseEra works on JP, so the same steps are repeated here for DB.
    DB->GengoComboBox()->setFocus();
    DB->GengoComboBox()->showPopup();
    QAbstractItemView* view = DB->GengoComboBox()->view();
    view->setCurrentIndex(view->model()->index(DB->GengoComboBox()->findText(QStringLiteral("令和")), 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(Record.Editing);
    EXPECT_EQ(DB->D_Date(), QDate(2019, 5, 1));
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(Record.Stored.toDate(), QDate(2019, 5, 1));
}

TEST_F(DBDateEditTest, ARecordThatCannotBeEditedOrRefusesTheDateKeepsItsValue)
{
    Record.Stored = QDate(2001, 2, 3);
    Record.Modifiable = false;
    DB->SetDataLink(Record.Link());
    EXPECT_TRUE(DB->ReadOnly());
    TypeField(DB->DayEdit(), QStringLiteral("9"));
    QTest::mouseClick(Next, Qt::LeftButton);
    EXPECT_EQ(Record.Stored.toDate(), QDate(2001, 2, 3));
    // The digit 9 was not taken: the day still reads 03, and 2001 is 平成 13 (2001 - 1989 + 1).
    EXPECT_EQ(ShownDB(), QStringLiteral("平成 13/02/03"));

    // A date the record refuses: the error is shown and the focus comes back.
    TPromptsInstalled prompts;
    Record.Modifiable = true;
    Record.Refuse = true;
    // The link has no function that reports changes, so the control is told here that the record's
    // state is different.
    DB->DataChange();
    TypeField(DB->DayEdit(), QStringLiteral("4"));
    QTest::mouseClick(Next, Qt::LeftButton);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, QStringLiteral("生年月日が正しくありません"));
    EXPECT_TRUE(DB->DayEdit()->hasFocus());
    EXPECT_EQ(Record.Stored.toDate(), QDate(2001, 2, 3));
    // The typed day is still waiting to be written, although the record kept its old value.
    EXPECT_TRUE(DB->Modified());
}

} // namespace
