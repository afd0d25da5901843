// The cast and staff picker and the multi-selection as staff touch them: what each list holds,
// what each way out returns, the co-serving casts of a table and the deputy on duty.
#include "FloorScreenFixture.h"

#include "floor/MultiSelectCompanionForm.h"
#include "floor/SelectCompanionForm.h"
#include "model/RoomInfoDataModule.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int Nomination = 500;   // a nomination item the casts of rank 1 earn on

// Shared ground for the picker cases. Each test fills the database, builds its own picker and runs
// it through DriveModal; the step lambda gets the open dialog, so whatever must be seen on screen
// is copied into locals there and checked after the call returns.
class PickersTest : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        // The base class prepares the fixture first, then the item goes in, so each case starts
        // with it on the menu.
        TFloorScreenFixture::SetUp();
        Data().MenuItem({.Code = Nomination, .Name = u"本指名"_s, .Price = 3000});
    }

    // The texts of the visible name buttons, in order.
    static QStringList Names(QWidget* picker)
    {
        QStringList names;
        // The buttons are named from 1, not 0, and each one up to ButtonCount has to exist,
        // because the pointer is used without a null check.
        for (int n = 1; n <= TSelectCompanionForm::ButtonCount; ++n) {
            auto* b = Child<QToolButton>(picker, u"SpeedButton%1"_s.arg(n));
            // isVisibleTo asks whether the button itself is hidden within the picker. A button
            // merely scrolled out of sight still counts, so long lists are read whole.
            if (b->isVisibleTo(picker)) names << b->text();
        }
        return names;
    }
    static TModalStep Press(const QString& name)
    {
        return [name](QWidget* w) { Click(w, name); };
    }
};

// ---- The ways out of the cast picker

struct TChoiceCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // characters gtest accepts there.
    const char* Name;
    TModalStep Step;
    // What Execute must return, and what it must leave in the caller's code and rank.
    int Result, Code, RankNo;
};
class CastPickerChoiceTest : public PickersTest, public ::testing::WithParamInterface<TChoiceCase> {};

// Runs the same picker once per way out and checks the return value together with both output
// arguments.
TEST_P(CastPickerChoiceTest, ReturnsTheChosenCastOrNone)
{
    const TChoiceCase& c = GetParam();
    CastsOnDuty(10, 3, Nomination);
    // Cast 11 moves to rank 3 so that the rank returned for her differs from the others' rank 1.
    // The back point for rank 3 goes in as well, since the list holds only casts who earn on the
    // item and she would otherwise drop out.
    Data().BackPoint(Nomination, 3, Currency(100)).Execute(u"UPDATE \"Companion\" SET \"RankNo\" = 3 WHERE \"Code\" = 11"_s);
    TSelectCompanionForm picker(Menu(), Rooms());
    // Neither 99 is an expected value, so a way out that leaves the arguments untouched fails,
    // Cancel included: it has to write 0 and 0.
    int code = 99, rank = 99;   // whatever the caller held before
    EXPECT_EQ(DriveModal([&] { return picker.Execute(Nomination, code, rank, TodayBusinessDate()); }, {c.Step}),
              c.Result);
    EXPECT_EQ(code, c.Code);
    EXPECT_EQ(rank, c.RankNo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CastPickerChoiceTest,
    ::testing::Values(
        TChoiceCase{"NameButton", [](QWidget* w) { Click(w, u"SpeedButton2"_s); }, mrOk, 11, 3},
        // "未指定" is a choice too: OK, with nobody.
        TChoiceCase{"Unspecified", [](QWidget* w) { Click(w, u"BitBtn1"_s); }, mrOk, 0, 0},
        // Closing chooses nobody either, and says so by Cancel.
        TChoiceCase{"CloseButton", [](QWidget* w) { Click(w, u"CloseButton"_s); }, mrCancel, 0, 0},
        TChoiceCase{"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, mrCancel, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PickersTest, AtMost115CastsGetAButton)
{
    // The codes run from 100 to 219. The button numbered 115 therefore belongs to 100 + 115 - 1 =
    // 214.
    CastsOnDuty(100, 120, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0, rank = 0;
    QStringList shown;
    DriveModal([&] { return picker.Execute(Nomination, code, rank, TodayBusinessDate()); },
               {[&](QWidget* w) {
                   shown = Names(w);
                   Click(w, u"SpeedButton115"_s);
               }});
    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(shown.size(), 115);
    EXPECT_EQ(shown.front(), u"キャスト100"_s);
    EXPECT_EQ(shown.back(), u"キャスト214"_s);   // the 115th in list order; the last five have none
    EXPECT_EQ(code, 214);
    // The limit is on the buttons alone: the list behind them keeps the five casts without one.
    EXPECT_EQ(picker.GetCompanionList().Count(), 120);
}

TEST_F(PickersTest, EachListHoldsItsCasts)
{
    // 10 on duty and earning, 11 on duty not earning (rank 2), 12 earning but off duty,
    // 13 deleted and earning.
    Data().BackPoint(Nomination, 1, Currency(100));
    // The back point above is for rank 1, so rank 2 is what keeps cast 11 from earning on the
    // item.
    for (int c : {10, 11, 12, 13})
        Data().Cast({.Code = c, .Name = u"キャスト%1"_s.arg(c), .RankNo = c == 11 ? 2 : 1});
    Data().Execute(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 13"_s);
    ClockIn(u"Kintai"_s, u"CompanionCode"_s, 10);
    ClockIn(u"Kintai"_s, u"CompanionCode"_s, 11);

    // Opens a fresh picker for each overload of Execute, notes the names and closes it. Nothing
    // carries over from one list to the next, and the caller only chooses the arguments.
    const auto listed = [&](const std::function<int(TSelectCompanionForm&, int&, int&)>& execute) {
        TSelectCompanionForm picker(Menu(), Rooms());
        int code = 0, rank = 0;
        QStringList names;
        DriveModal([&] { return execute(picker, code, rank); }, {[&](QWidget* w) {
                       names = Names(w);
                       Click(w, u"CloseButton"_s);
                   }});
        return names;
    };
    // Both conditions apply here: 11 is on duty but does not earn, 12 and 13 earn but are not
    // clocked in, which leaves 10.
    EXPECT_EQ(listed([&](auto& p, int& c, int& r) { return p.Execute(Nomination, c, r, TodayBusinessDate()); }),
              QStringList({u"キャスト10"_s}));
    // Earning on the item, on duty or not.
    EXPECT_EQ(listed([&](auto& p, int& c, int& r) { return p.Execute(Nomination, c, r); }),
              QStringList({u"キャスト10"_s, u"キャスト12"_s, u"キャスト13"_s}));
    // Every cast still on the books.
    EXPECT_EQ(listed([&](auto& p, int& c, int& r) { return p.Execute(c, r); }),
              QStringList({u"キャスト10"_s, u"キャスト11"_s, u"キャスト12"_s}));
}

TEST_F(PickersTest, TheWheelScrollsOneRowPerNotch)
{
    // A hundred casts give the scroll box several rows beyond its height. With too few, the bar
    // would stop short of the three rows scrolled below.
    CastsOnDuty(100, 100, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0, rank = 0;
    std::vector<int> values;
    DriveModal([&] { return picker.Execute(Nomination, code, rank, TodayBusinessDate()); },
               {[&](QWidget* w) {
                   auto* box = Child<QScrollArea>(w, u"ScrollBox1"_s);
                   QScrollBar* bar = box->verticalScrollBar();
                   QWidget* target = Child<QToolButton>(w, u"SpeedButton1"_s);
                   // One row is measured as the distance from button 1 to button 6 on the next
                   // row, gap included, so the test holds no pixel count of its own.
                   const int row = Child<QToolButton>(w, u"SpeedButton6"_s)->y() - target->y();
                   const auto wheel = [&](int delta) {
                       // The pixel delta stays empty and the angle delta carries the movement; Qt
                       // counts 120 for one notch of an ordinary wheel, negative when scrolling
                       // down.
                       QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta),
                                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                       // The event goes to a name button, as it would with the pointer over the
                       // names, and must still move the box. sendEvent returns after delivery, so
                       // the bar can be read at once.
                       QApplication::sendEvent(target, &e);
                       values.push_back(bar->value());
                   };
                   // The row height goes in first, which makes values[0] the unit for the four
                   // positions after it.
                   values.push_back(row);
                   wheel(-120);       // down one row
                   wheel(-240);       // two notches at once
                   wheel(120);        // up again
                   wheel(120 * 10);   // up past the top: clamped
                   Click(w, u"CloseButton"_s);
               }});
    ASSERT_EQ(values.size(), 5u);
    // In rows the bar goes 0, 1, 3, 2. Ten notches up from 2 would give -8, and the bar stops at
    // 0.
    const int row = values[0];
    EXPECT_EQ(values[1], row);
    EXPECT_EQ(values[2], 3 * row);
    EXPECT_EQ(values[3], 2 * row);
    EXPECT_EQ(values[4], 0);
}

// ---- Several casts for an item ordered in quantity

// Clicks row i of the multi-selection's list (a touch anywhere on the row).
void TouchRow(QWidget* w, int i)
{
    auto* list = Child<QListWidget>(w, u"CheckListBox1"_s);
    // visualItemRect answers in the viewport's coordinates, which is why the click below goes to
    // the viewport and not to the list. Nothing scrolls here, so the row has to be in view
    // already.
    const QRect r = list->visualItemRect(list->item(i));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

TEST_F(PickersTest, MultiSelectionReturnsTheTickedCasts)
{
    // Casts 10 to 13 fill rows 0 to 3 of the multi-selection in that order.
    CastsOnDuty(10, 4, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    // Starting from 5 shows that the multi-selection clears the single choice rather than leaving
    // the caller's old values.
    int code = 5, rank = 5;
    QString item, quantity;
    const int result = DriveModal(
        [&] { return picker.Execute(Nomination, 3, u"本指名"_s, code, rank, TodayBusinessDate()); },
        {[&](QWidget* w) {
            // The answer is prepared before the button is clicked, because that click opens the
            // second dialog and the step only goes on once it has closed.
            AnswerNextModal([&](QWidget* multi) {
                item = Child<QLabel>(multi, u"MenuItemNameLabel"_s)->text();
                quantity = Child<QLabel>(multi, u"QuantityLabel"_s)->text();
                TouchRow(multi, 0);
                TouchRow(multi, 2);
                TouchRow(multi, 3);
                TouchRow(multi, 3);   // touched twice: off again
                // Rows 0 and 2 are ticked at this point, two casts for an ordered quantity of
                // three. Confirming accepts that: the quantity is shown but does not have to be
                // matched.
                Click(multi, u"ConfirmButton"_s);
            });
            Click(w, u"MultiSelectButton"_s);
        }});
    // A result of its own, apart from mrOk, tells the caller to read the ticks in GetCompanionList
    // and not the code and rank.
    EXPECT_EQ(result, TSelectCompanionForm::mrMultiSelect);
    EXPECT_EQ(item, u"本指名"_s);
    EXPECT_EQ(quantity, u"3"_s);
    QList<int> ticked;
    // The list belongs to the picker and is still filled after Execute, so the picker has to
    // outlive the reading of the ticks.
    for (const auto& cast : picker.GetCompanionList())
        if (cast->Selected) ticked << cast->Code;
    EXPECT_EQ(ticked, QList<int>({10, 12}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rank, 0);
}

TEST_F(PickersTest, CancellingTheMultiSelectionKeepsThePickerOpen)
{
    CastsOnDuty(10, 2, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0, rank = 0;
    const int result = DriveModal(
        [&] { return picker.Execute(Nomination, 2, u"本指名"_s, code, rank, TodayBusinessDate()); },
        {[](QWidget* w) {
            // The multi-selection's Cancel keeps the picker open; the second one confirms with
            // nothing ticked.
            AnswerNextModal([](QWidget* multi) { Click(multi, u"CloseButton"_s); });
            Click(w, u"MultiSelectButton"_s);
            // Control is back in the picker's step after the cancelled dialog, and the picker must
            // still be open for the second try.
            EXPECT_TRUE(w->isVisible());
            AnswerNextModal([](QWidget* multi) { Click(multi, u"ConfirmButton"_s); });
            Click(w, u"MultiSelectButton"_s);
        }});
    EXPECT_EQ(result, TSelectCompanionForm::mrMultiSelect);
    // Confirming with no tick returns mrMultiSelect all the same, so a caller has to cope with a
    // selection that is empty.
    for (const auto& cast : picker.GetCompanionList()) EXPECT_FALSE(cast->Selected);
}

TEST_F(PickersTest, TheSingleChoiceOffersNoMultiSelection)
{
    CastsOnDuty(10, 1, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0, rank = 0;
    // Starts at the value the test rejects, so it also fails if the step does not run.
    bool offered = true;
    DriveModal([&] { return picker.Execute(Nomination, code, rank, TodayBusinessDate()); },
               {[&](QWidget* w) {
                   // The button is found in this mode too; only its visibility tells the single
                   // choice from the one with a quantity.
                   offered = Child<QPushButton>(w, u"MultiSelectButton"_s)->isVisibleTo(w);
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_FALSE(offered);
}

TEST_F(PickersTest, BulkClockInListsTheCastsAlone)
{
    TCompanionList casts;
    casts.AddItem(10, 1, u"ゆき"_s);
    casts.AddItem(11, 1, u"あや"_s);
    casts.Get(0)->Selected = true;   // from an earlier use: starts unticked
    // The form is used directly here, without a picker around it, and puts the ticks into the
    // caller's own list.
    TMultiSelectCompanionForm form;
    bool labels = true;
    const int result = DriveModal([&] { return form.AttendWorkExecute(casts); },
                                  {[&](QWidget* w) {
                                      labels = Child<QLabel>(w, u"MenuItemNameLabel"_s)->isVisibleTo(w);
                                      TouchRow(w, 1);
                                      Click(w, u"ConfirmButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(labels);
    EXPECT_FALSE(casts.Get(0)->Selected);
    EXPECT_TRUE(casts.Get(1)->Selected);
    // Two casts make 2 the first index outside the list. Get checks its range and throws instead
    // of reading past the end.
    EXPECT_THROW(casts.Get(2), std::out_of_range);
}

// ---- Co-serving casts

class AibanTest : public PickersTest {
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        // Cast 12 exists in the cast table, so her missing button later comes from the orders and
        // not from an unknown code.
        for (int c : {10, 11, 12}) Data().Cast({.Code = c, .Name = u"キャスト%1"_s.arg(c), .RankNo = 1});
        // Casts 10 and 11 serve the table's orders; 12 was shared earlier but has no order any more.
        Data().Order({.Rptr = 0, .MenuCode = Nomination, .Price = 3000, .Tanto = 10})
            .Order({.Rptr = 0, .MenuCode = Nomination, .Price = 3000, .Tanto = 11})
            .Order({.Rptr = 0, .MenuCode = Nomination, .Price = 3000, .Tanto = 11})
            .Aiban(0, 10)
            .Aiban(0, 12);
        // Loaded only after the rows are written: Shared() asks Rooms(), which has to have read
        // the orders and the shared casts first.
        Rooms().LoadRoomInfo(-1);
    }
    // Reads the shared casts of table 0 back through the room module, in its order, for comparison
    // before and after the picker.
    std::vector<int> Shared()
    {
        std::vector<int> codes;
        for (int i = 0; i < Rooms().GetAibanCount(0); ++i) codes.push_back(Rooms().GetAibanCompanionCode(0, i));
        return codes;
    }
};

TEST_F(AibanTest, RegisterStoresTheTickedCastsOfTheOrders)
{
    // Pins the starting state, so that the change checked at the end is known to come from the
    // picker.
    ASSERT_EQ(Shared(), std::vector<int>({10, 12}));
    TSelectCompanionForm picker(Menu(), Rooms());
    QStringList names;
    // Both start opposite to what is expected, so neither check can pass unless the step has run.
    bool tenTicked = false, elevenTicked = true;
    const int result = DriveModal([&] { return picker.AibanExecute(0); },
                                  {[&](QWidget* w) {
                                      names = Names(w);
                                      auto* ten = Child<QToolButton>(w, u"SpeedButton1"_s);
                                      auto* eleven = Child<QToolButton>(w, u"SpeedButton2"_s);
                                      tenTicked = ten->isChecked();
                                      elevenTicked = eleven->isChecked();
                                      eleven->click();   // a touch only ticks
                                      // The ticks take effect with this button. Cast 10 stays
                                      // ticked from the stored state and 11 was added by the
                                      // touch.
                                      Click(w, u"BitBtn2"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    // Cast 11 has two orders but one button, and 12 has no button because no order names her.
    EXPECT_EQ(names, QStringList({u"キャスト10"_s, u"キャスト11"_s}));
    EXPECT_TRUE(tenTicked);
    EXPECT_FALSE(elevenTicked);
    // 12, no longer on the orders, is dropped.
    EXPECT_EQ(Shared(), std::vector<int>({10, 11}));
    EXPECT_TRUE(Signals().contains(u"notice 0"_s));
}

TEST_F(AibanTest, ClosingChangesNothing)
{
    TSelectCompanionForm picker(Menu(), Rooms());
    const int result = DriveModal([&] { return picker.AibanExecute(0); }, {[&](QWidget* w) {
                                      // Ticks cast 11 before closing, so there is a pending change
                                      // for the close to throw away.
                                      Click(w, u"SpeedButton2"_s);
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Shared(), std::vector<int>({10, 12}));
}

// ---- Staff and deputies

TEST_F(PickersTest, StaffPickerListsTheStaffOnTheBooks)
{
    Data().Staff({.Code = 3, .Name = u"田中"_s}).Staff({.Code = 4, .Name = u"佐藤"_s}).Staff({.Code = 5, .Name = u"鈴木"_s});
    // Staff 5 is flagged as deleted and must get no button, though the row is still in the table.
    Data().Execute(u"UPDATE \"Staff\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 5"_s);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0;
    QString name;
    QStringList names;
    QString caption;
    bool unspecified = true;
    const int result = DriveModal([&] { return picker.StaffExecute(code, name); },
                                  {[&](QWidget* w) {
                                      names = Names(w);
                                      caption = w->windowTitle();
                                      // For staff there is no choice of nobody, unlike in the cast
                                      // picker, so the button for it has to be hidden.
                                      unspecified = Child<QPushButton>(w, u"BitBtn1"_s)->isVisibleTo(w);
                                      Click(w, u"SpeedButton2"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(names, QStringList({u"田中"_s, u"佐藤"_s}));
    EXPECT_EQ(caption, u"男子スタッフ選択"_s);
    EXPECT_FALSE(unspecified);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(name, u"佐藤"_s);
}

// One situation at the start of DeputyExecute and what must come of it. The fields down to Checks
// set the scene, the rest is expected.
struct TDeputyCase {
    const char* Name;
    bool OnDuty;                          // staff 4 on duty from the start
    // Also fixes how many questions may appear: the test compares the number of prompts with the
    // number of answers.
    std::vector<int> Answers;             // to "スタッフが出勤していません…"
    bool ClockInScreen;                   // a clock-in screen is registered (it clocks 4 in)
    TAuthenticationType AuthType;         // this terminal's staff identity check
    std::vector<int> Checks;              // results of the registered check, in order; none: not registered
    int Result;
    int Code;
    // The kind of check written to the caller. It is compared only when the result is mrOk, so its
    // value in the cancelled cases has no effect.
    TAuthenticationType Recorded;
    // How often the clock-in screen was opened, not how many staff are on duty.
    int ClockIns;
};
class DeputyTest : public PickersTest, public ::testing::WithParamInterface<TDeputyCase> {};

TEST_P(DeputyTest, PicksAStaffMemberOnDuty)
{
    const TDeputyCase& c = GetParam();
    Data().Staff({.Code = 3, .Name = u"田中"_s}).Staff({.Code = 4, .Name = u"佐藤"_s});
    // Only staff 4 is clocked in, never 3. The first button therefore has to be 4, which shows
    // that those off duty are left out.
    if (c.OnDuty) ClockIn(u"StaffKintai"_s, u"StaffCode"_s, 4);
    int clockIns = 0;
    if (c.ClockInScreen)
        MainScreenServices().StaffClockIn = [&](QWidget*) {
            ++clockIns;
            // Writes the attendance while the screen is notionally open, so DeputyExecute finds
            // someone on duty once the call returns.
            ClockIn(u"StaffKintai"_s, u"StaffCode"_s, 4);
        };
    std::deque<int> checks(c.Checks.begin(), c.Checks.end());
    // With no results listed the check stays unregistered, which is how a case shows a terminal
    // asking for one that cannot be made.
    if (!c.Checks.empty())
        MainScreenServices().DeputyIdentityCheck = [&](QWidget*, int staffCode) {
            EXPECT_EQ(staffCode, 4);
            // Each call uses up one result. The step below touches exactly as often as there are
            // results, so the queue is not read when empty.
            const int r = checks.front();
            checks.pop_front();
            return TIdentityCheckResult{c.AuthType, r == mrOk};
        };
    LocalPreset.StaffAuthenticationType = c.AuthType;
    TPromptsInstalled prompts;
    prompts->Answers.assign(c.Answers.begin(), c.Answers.end());

    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0;
    // No case expects a fingerprint, so a value that was not written would be noticed.
    TAuthenticationType auth = atFingerPrint;
    QString name;
    std::deque<TModalStep> steps;
    // In the cancelled cases the picker must not open at all, so no step is supplied for it.
    if (c.Result == mrOk)   // touched once per check, the last one passing
        steps.push_back([n = std::max<size_t>(1, c.Checks.size())](QWidget* w) {
            for (size_t i = 0; i < n; ++i) Click(w, u"SpeedButton1"_s);
        });
    const int result = DriveModal([&] { return picker.DeputyExecute(code, auth, name, true); }, std::move(steps));
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(code, c.Code);
    if (c.Result == mrOk) {
        EXPECT_EQ(auth, c.Recorded);
        EXPECT_EQ(name, u"佐藤"_s);
    }
    EXPECT_EQ(clockIns, c.ClockIns);
    // A question too many fails here, for example if the missing clock-in screen led to the same
    // question being asked again.
    EXPECT_EQ(prompts->Prompts.size(), c.Answers.size());
    for (const TRecordedPrompt& p : prompts->Prompts)
        EXPECT_EQ(p.Text, u"スタッフが出勤していません\r\nすぐに出勤処理しますか？"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeputyTest,
    ::testing::Values(
        TDeputyCase{"OnDuty", true, {}, false, atNone, {}, mrOk, 4, atNone, 0},
        // Nobody on duty and No: the picker is never shown.
        TDeputyCase{"NobodyNo", false, {idNo}, true, atNone, {}, mrCancel, 0, atNone, 0},
        // Yes without a clock-in screen cannot bring anyone on duty: it ends as No.
        TDeputyCase{"NobodyYesWithoutClockIn", false, {idYes}, false, atNone, {}, mrCancel, 0, atNone, 0},
        TDeputyCase{"NobodyYesClockedIn", false, {idYes}, true, atNone, {}, mrOk, 4, atNone, 1},
        // A failed identity check leaves the picker open; the next touch passes.
        TDeputyCase{"CheckFailsThenPasses", true, {}, false, atPassword, {mrCancel, mrOk}, mrOk, 4, atPassword, 0},
        // The terminal asks for a check the program cannot make yet: taken, recorded unchecked.
        TDeputyCase{"CheckNotAvailable", true, {}, false, atVeinPattern, {}, mrOk, 4, atNone, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- A look at the picker (ORVAN_GRAB_DIR: the folder to save it in)

TEST_F(PickersTest, PickerWithThirtyCasts)
{
    CastsOnDuty(100, 30, Nomination);
    TSelectCompanionForm picker(Menu(), Rooms());
    int code = 0, rank = 0;
    // The overload with a quantity is used so that the picture includes the button for the
    // multi-selection.
    DriveModal([&] { return picker.Execute(Nomination, 2, u"本指名"_s, code, rank, TodayBusinessDate()); },
               {[&](QWidget* w) {
                   EXPECT_EQ(Names(w).size(), 30);
                   GrabIfAsked(w, u"cast-picker.png"_s);
                   Click(w, u"CloseButton"_s);
               }});
}

} // namespace
