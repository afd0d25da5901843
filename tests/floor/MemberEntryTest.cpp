// The member search and the provisional member at the counter: searches by telephone and
// reading with bound parameters, stepping through hits, what each way out returns, and the
// checks of the birth date as it is typed.
#include "FloorScreenFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/MemberSearch.h"
#include "floor/MemberSearchForm.h"
#include "floor/NewMemberEntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Seeds four members whose readings and telephone numbers overlap on purpose: the prefix "ヤマ" fits
// 101, 102 and 104, "ヤマダ" fits 101 and 104, but only 104 has "ヤマダ" as its whole reading. A changed
// row shifts the expected hits of the search tests below.
class MemberEntryTest : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base has to be called here, and
        // before the rows are added.
        TFloorScreenFixture::SetUp();
        Member(101, u"山田太郎"_s, u"ヤマダタロウ"_s, u"0312345678"_s);
        Member(102, u"山本一郎"_s, u"ヤマモトイチロウ"_s, u"0398765432"_s);
        Member(103, u"矢口花子"_s, u"ヤグチハナコ"_s, u"0311112222"_s);
        Member(104, u"佐藤"_s, u"ヤマダ"_s, u"0900000000"_s);
    }
    // Inserts the row with number and name first and fills in reading and telephone by an UPDATE
    // on the same number. The values bind by position: kana to :P1, tel to :P2, number to :P3.
    void Member(int number, const QString& name, const QString& kana, const QString& tel)
    {
        Data().Member({.Number = number, .Name = name});
        Data().Execute(u"UPDATE \"Member\" SET \"Kana\" = :P1, \"HomeTel1\" = :P2 WHERE \"MemberNo\" = :P3"_s,
                       {kana, tel, number});
    }
};

// ---- The search as a rule

struct TSearchCase {
    const char* Name;
    TMemberDataModule::TMemberSearchKind Kind;
    QString Text;
    // Expected member numbers in the order the search steps through them; an empty list also means
    // that Search must return false.
    QList<int> Hits;
};
class MemberSearchRuleTest : public MemberEntryTest, public ::testing::WithParamInterface<TSearchCase> {};

// Checks the answer of Search and the hits together: the return value must agree with whether hits
// are expected, and the walk must give the same numbers in the same order.
TEST_P(MemberSearchRuleTest, FindsByTheBoundText)
{
    const TSearchCase& c = GetParam();
    TMemberSearch search(Members());
    EXPECT_EQ(search.Search(c.Kind, c.Text), !c.Hits.isEmpty());
    QList<int> hits;
    // Bounded by Count, because Next stays on the last hit and so can't end the loop. The Next
    // after the last hit therefore does no harm, and with no hits the body doesn't run.
    for (int i = 0; i < search.Count(); ++i, search.Next()) hits << search.Current().MemberNo;
    EXPECT_EQ(hits, c.Hits);
}

// The same text "ヤマダ" runs as exact and as prefix search to tell the two apart: 104 alone against
// 101 and 104. "03" begins three of the stored numbers and still must find none, since a telephone
// number has to match whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberSearchRuleTest,
    ::testing::Values(
        TSearchCase{"Telephone", TMemberDataModule::msTel, u"0398765432"_s, {102}},
        TSearchCase{"TelephoneIsNeverAPrefix", TMemberDataModule::msTel, u"03"_s, {}},
        TSearchCase{"KanaExact", TMemberDataModule::msKanaExact, u"ヤマダ"_s, {104}},
        TSearchCase{"KanaPrefix", TMemberDataModule::msKanaPrefix, u"ヤマダ"_s, {101, 104}},
        TSearchCase{"OneCharacterPrefix", TMemberDataModule::msKanaPrefix, u"ヤ"_s, {101, 102, 103, 104}},
        // An empty field finds nobody, not everybody.
        TSearchCase{"EmptyTelephone", TMemberDataModule::msTel, QString(), {}},
        TSearchCase{"EmptyPrefix", TMemberDataModule::msKanaPrefix, QString(), {}},
        // Typed text is a value, never part of the statement.
        TSearchCase{"QuoteIsText", TMemberDataModule::msKanaExact, u"ヤマダ' OR '1'='1"_s, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Walks the three hits of "ヤマ" from 101 to 104, once beyond the end, and back to 102. Had the
// extra Next moved the position past the last hit, Prev would land on 104 instead of 102.
TEST_F(MemberEntryTest, SteppingStopsAtBothEnds)
{
    TMemberSearch search(Members());
    ASSERT_TRUE(search.Search(TMemberDataModule::msKanaPrefix, u"ヤマ"_s));   // 101, 102, 104
    EXPECT_FALSE(search.CanPrev());
    search.Next();
    search.Next();
    EXPECT_EQ(search.Current().MemberNo, 104);
    EXPECT_FALSE(search.CanNext());
    search.Next();   // past the last: the last stays
    EXPECT_EQ(search.Current().MemberNo, 104);
    search.Prev();
    EXPECT_EQ(search.Current().MemberNo, 102);
    EXPECT_TRUE(search.CanPrev());
    // A search without hits drops the earlier ones: Current then gives a placeholder with number 0
    // and a name to display, not the member shown before.
    EXPECT_FALSE(search.Search(TMemberDataModule::msTel, u"000"_s));
    EXPECT_EQ(search.Current().MemberNo, 0);
    EXPECT_EQ(search.Current().Name, u"該当者なし"_s);
}

// ---- The search dialog

struct TSearchView {
    // Starts at -1 so that a view never filled differs from one showing 0, the number displayed
    // when nobody is found.
    int Number = -1;
    QString Name, Tel;
    bool PrevShown = false, NextShown = false, PrevOn = false, NextOn = false;
};
// Copies what the dialog shows at this moment into plain values, so that states from several steps
// can be compared after the dialog has closed.
TSearchView View(QWidget* w)
{
    TSearchView v;
    v.Number = int(Child<TEditNumX>(w, u"MemberNumber"_s)->num());
    v.Name = Child<QLineEdit>(w, u"MemberName"_s)->text();
    v.Tel = Child<QLineEdit>(w, u"TelNoEdit"_s)->text();
    auto* prev = Child<QPushButton>(w, u"PrevButton"_s);
    auto* next = Child<QPushButton>(w, u"NextButton"_s);
    // isVisibleTo asks whether the button is hidden within the dialog itself, whatever the state
    // of the window on the screen. Shown and enabled are kept apart: at the first hit of several,
    // the previous button is shown but disabled.
    v.PrevShown = prev->isVisibleTo(w);
    v.NextShown = next->isVisibleTo(w);
    v.PrevOn = prev->isEnabled();
    v.NextOn = next->isEnabled();
    return v;
}
// Replaces the field's content: without the clear, a second search in the same field would add its
// text to what is already there.
void TypeInto(QWidget* w, const QString& edit, const QString& text)
{
    auto* e = Child<QLineEdit>(w, edit);
    e->clear();
    e->setFocus();
    TypeText(e, text);
}

// One run through the dialog: "ヤマ" gives 101, two steps lead to 104, the telephone search leaves
// 103 alone, and the repeated "ヤマ" starts at 101 again. One more step makes 102 the member handed
// back, so the result follows the stepping and not the first hit.
TEST_F(MemberEntryTest, SearchDialogStepsThroughHitsAndResetsOnANewSearch)
{
    TMemberSearchForm form(Members());
    // A value no member here has, so the final 102 can only come from the dialog.
    int mno = 7;
    std::vector<TSearchView> views;
    const int result = DriveModal([&] { return form.ExecuteMemberSearch(mno); },
                                  {[&](QWidget* w) {
                                      TypeInto(w, u"KanaEdit"_s, u"ヤマ"_s);
                                      QTest::keyClick(Child<QLineEdit>(w, u"KanaEdit"_s), Qt::Key_Return);
                                      views.push_back(View(w));   // 0: first of three
                                      Click(w, u"NextButton"_s);
                                      Click(w, u"NextButton"_s);
                                      views.push_back(View(w));   // 1: at the end
                                      // A single hit hides the stepping.
                                      TypeInto(w, u"TelNoEdit"_s, u"0311112222"_s);
                                      // F1 searches by telephone although the reading field was
                                      // used before; F2 below searches by reading. Both keys go to
                                      // the dialog, not to an edit field.
                                      QTest::keyClick(w, Qt::Key_F1);
                                      views.push_back(View(w));   // 2
                                      // Several hits again: stepping is back from the first.
                                      TypeInto(w, u"KanaEdit"_s, u"ヤマ"_s);
                                      QTest::keyClick(w, Qt::Key_F2);
                                      views.push_back(View(w));   // 3
                                      Click(w, u"NextButton"_s);
                                      Click(w, u"EntryButton"_s);
                                  }});
    // Stops the test if a step was not reached; the indexes below would otherwise run past the end
    // of the vector.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].Number, 101);
    EXPECT_EQ(views[0].Name, u"山田太郎"_s);
    EXPECT_EQ(views[0].Tel, u"0312345678"_s);
    EXPECT_TRUE(views[0].PrevShown && views[0].NextShown);
    EXPECT_FALSE(views[0].PrevOn);
    EXPECT_TRUE(views[0].NextOn);
    EXPECT_EQ(views[1].Number, 104);
    EXPECT_TRUE(views[1].PrevOn);
    EXPECT_FALSE(views[1].NextOn);
    EXPECT_EQ(views[2].Number, 103);
    EXPECT_FALSE(views[2].PrevShown || views[2].NextShown);
    EXPECT_EQ(views[3].Number, 101);
    EXPECT_TRUE(views[3].NextOn);
    EXPECT_FALSE(views[3].PrevOn);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(mno, 102);
}

// The caller has to tell three outcomes apart: a member's number, 0 with mrOk when the entry
// button is pressed without a hit, and -1 with mrCancel.
TEST_F(MemberEntryTest, SearchDialogReturnsZeroWithoutHitAndMinusOneOnCancel)
{
    TMemberSearchForm form(Members());
    int mno = 7;
    TSearchView view;
    int result = DriveModal([&] { return form.ExecuteMemberSearch(mno); },
                            {[&](QWidget* w) {
                                TypeInto(w, u"KanaEdit"_s, u"ヤマダ"_s);
                                // Checked, the box makes the search compare the whole reading.
                                // That is why "ヤマ", which has three hits as a prefix, finds nobody
                                // further down.
                                Child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(true);
                                Click(w, u"KanaSearchButton"_s);
                                EXPECT_EQ(View(w).Number, 104);   // exactly "ヤマダ" only
                                TypeInto(w, u"KanaEdit"_s, u"ヤマ"_s);
                                Click(w, u"KanaSearchButton"_s);
                                view = View(w);
                                Click(w, u"EntryButton"_s);
                            }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(view.Number, 0);
    EXPECT_EQ(view.Name, u"該当者なし"_s);
    EXPECT_FALSE(view.PrevShown || view.NextShown);
    EXPECT_EQ(mno, 0);

    // Here mno comes in as 0 and the search has found 101 before the cancel, so -1 shows that
    // cancelling overrides both.
    TMemberSearchForm again(Members());
    result = DriveModal([&] { return again.ExecuteMemberSearch(mno); }, {[&](QWidget* w) {
                            TypeInto(w, u"TelNoEdit"_s, u"0312345678"_s);
                            Click(w, u"TelSearchButton"_s);
                            Click(w, u"CancelButton"_s);
                        }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(mno, -1);
}

// ---- The provisional member

struct TBirthCase {
    const char* Name;
    int Year, Month, Day;
    // The verdict for each part by itself: a refused year or month does not by itself make the day
    // refused.
    bool YearOk, MonthOk, DayOk;
};
class BirthRuleTest : public ::testing::TestWithParam<TBirthCase> {};

// The year and month rules see only their own value, while the day rule also takes year and month,
// because the length of the month depends on them.
TEST_P(BirthRuleTest, AcceptsWhatCanBeABirthDate)
{
    const TBirthCase& c = GetParam();
    EXPECT_EQ(TNewMemberEntryForm::BirthYearAccepted(c.Year), c.YearOk);
    EXPECT_EQ(TNewMemberEntryForm::BirthMonthAccepted(c.Month), c.MonthOk);
    EXPECT_EQ(TNewMemberEntryForm::BirthDayAccepted(c.Year, c.Month, c.Day), c.DayOk);
}

// February 2024 has 29 days, so the 29th passes and the 30th fails. Month 0 is accepted like year
// 0, and day 32 fails even then, as no month is that long. With month 13 the month alone is
// refused; day 1 still passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthRuleTest,
    ::testing::Values(
        TBirthCase{"Year1879", 1879, 1, 1, false, true, true},
        TBirthCase{"Year1880", 1880, 1, 1, true, true, true},
        // Year 0 means "unknown" and is accepted; the day then counts against 31.
        TBirthCase{"YearZero", 0, 2, 31, true, true, true},
        TBirthCase{"Month13", 1990, 13, 1, true, false, true},
        TBirthCase{"LeapDay", 2024, 2, 29, true, true, true},
        TBirthCase{"Feb30InALeapYear", 2024, 2, 30, true, true, false},
        TBirthCase{"Day32WithoutAMonth", 1990, 0, 32, true, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

class NewMemberTest : public MemberEntryTest {
protected:
    // Types text into field and presses Enter; the name of the field focused afterwards.
    static QString Enter(QWidget* w, const QString& field, const QString& text)
    {
        // Looked up as a plain QWidget, so the helper works for any kind of field.
        auto* edit = Child<QWidget>(w, field);
        edit->setFocus();
        // Nothing is cleared first, unlike in TypeInto. A second entry in the same field relies on
        // the form having emptied it after refusing the first, as with 1879 and then 2024.
        TypeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

// Records the focus after each Enter: a refused value keeps it in the same field, an accepted one
// moves it on. The refused day 30 is judged against the 2024 and 2 entered just before, so the
// order of the entries matters.
TEST_F(NewMemberTest, DateFieldsMoveOnOnlyWithAnAcceptableValue)
{
    TNewMemberEntryForm form(Members());
    QString name;
    QDate birth;
    int sex = -1, memberClass = -1;
    QStringList focus;
    qint64 year = -1, day = -1;
    QStringList shownAtOpen;
    QString clearedDay;
    const int result = DriveModal([&] { return form.ExecNewMemberEntry(12000005, name, birth, sex, memberClass); },
                                  {[&](QWidget* w) {
                                      // Read before anything is typed, as the check is about the
                                      // fields as they open.
                                      for (const QString& part : {u"YearEdit"_s, u"MonthEdit"_s, u"DayEdit"_s})
                                          shownAtOpen << Child<QLineEdit>(w, part)->text();
                                      focus << Enter(w, u"NameEdit"_s, u"鈴木"_s);
                                      focus << Enter(w, u"YearEdit"_s, u"1879"_s);   // cleared, stays
                                      year = Child<TEditNumX>(w, u"YearEdit"_s)->num();
                                      focus << Enter(w, u"YearEdit"_s, u"2024"_s);
                                      focus << Enter(w, u"MonthEdit"_s, u"2"_s);
                                      focus << Enter(w, u"DayEdit"_s, u"30"_s);      // cleared, stays
                                      day = Child<TEditNumX>(w, u"DayEdit"_s)->num();
                                      clearedDay = Child<QLineEdit>(w, u"DayEdit"_s)->text();
                                      focus << Enter(w, u"DayEdit"_s, u"29"_s);
                                      // The keys go to whichever widget has the focus, since the
                                      // arrows move it among the radio buttons. From the first
                                      // button, two to the right and one to the left end on the
                                      // second, which comes back as sex 1, counted from zero.
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                      focus << QApplication::focusWidget()->objectName();
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                  }});
    EXPECT_EQ(focus, QStringList({u"YearEdit"_s, u"YearEdit"_s, u"MonthEdit"_s, u"DayEdit"_s, u"DayEdit"_s,
                                  u"RadioButton1"_s, u"ComboBox1"_s}));
    EXPECT_EQ(year, 0);
    EXPECT_EQ(day, 0);
    // A birth date not typed yet, or cleared, shows empty fields rather than "0".
    EXPECT_EQ(shownAtOpen, QStringList({QString(), QString(), QString()}));
    EXPECT_EQ(clearedDay.trimmed(), QString());
    // Esc: the entered values come back all the same, and the result says "do not register".
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(name, u"鈴木"_s);
    EXPECT_EQ(birth, QDate(2024, 2, 29));
    EXPECT_EQ(sex, 1);
    // The class list was not touched, so its initial choice comes back as code 0 and not as the -1
    // passed in.
    EXPECT_EQ(memberClass, 0);
}

// Picks the second entry of a class list with gaps, where position 1 and code 5 differ; with
// unbroken codes from 0 a mix-up of the two would go unnoticed.
TEST_F(NewMemberTest, RegisterReturnsTheClassCodeNotItsPosition)
{
    // Only classes 0, 5 and 7 exist: the second in the list is class 5, not 1.
    Data().Execute(u"DELETE FROM \"MemberClass\" WHERE \"ClassCode\" NOT IN (0, 5, 7)"_s);
    TNewMemberEntryForm form(Members());
    QString name;
    // Starts as a valid date, so the check at the end proves that the form overwrites it with an
    // invalid one when no year was typed.
    QDate birth(2000, 1, 1);
    int sex = -1, memberClass = -1;
    QString shown;
    const int result = DriveModal([&] { return form.ExecNewMemberEntry(12000005, name, birth, sex, memberClass); },
                                  {[&](QWidget* w) {
                                      shown = Child<QLineEdit>(w, u"MemberNoEdit"_s)->text().trimmed();
                                      Enter(w, u"NameEdit"_s, u"鈴木"_s);
                                      Child<QRadioButton>(w, u"RadioButton3"_s)->setChecked(true);
                                      Child<QComboBox>(w, u"ComboBox1"_s)->setCurrentIndex(1);
                                      Click(w, u"BitBtn1"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shown, u"12000005"_s);
    EXPECT_EQ(memberClass, 5);
    EXPECT_EQ(sex, 2);
    // No year typed: no birth date.
    EXPECT_FALSE(birth.isValid());
}

} // namespace
