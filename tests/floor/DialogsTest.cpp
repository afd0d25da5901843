// The small dialogs of a visit as staff use them: time entry, the start time of hourly-billed
// orders, the table memo, the service rate, the charge-rank picker and the nomination list
// editor.
#include "FloorScreenFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/AddCastRows.h"
#include "floor/HourlyBillingStartTimeForm.h"
#include "floor/HourlyBillingTimeEditForm.h"
#include "floor/RoomMemoForm.h"
#include "floor/SelectAddCastForm.h"
#include "floor/SelectChargeRankForm.h"
#include "floor/SelectServicePatternForm.h"
#include "floor/TimeEntryForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomInfoDataModule.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Base of the dialog tests below; it adds nothing to the floor screen fixture. A test opens its
// form inside DriveModal, and the step lambda receives the open dialog, finds controls by object
// name, works them and copies what it sees into locals. Results, out-parameters and recorded
// prompts are mostly checked after the dialog has returned.
class DialogsTest : public TFloorScreenFixture {};

// Keeps the order in which the prompts were recorded, so one comparison with a QStringList checks
// their number, wording and sequence. Comparing with an empty list proves that nothing was asked.
QStringList PromptTexts(const TPromptsInstalled& prompts)
{
    QStringList texts;
    for (const TRecordedPrompt& p : prompts->Prompts) texts << p.Text;
    return texts;
}

// ---- Time entry

struct TTimeCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits and underscores.
    const char* Name;
    QString Hour, Minute;     // typed into the fields ("" leaves the field as shown)
    bool LeaveHour;           // Tab out of the hour field after typing it
    // What Execute returns; mrOk is possible even after a warning, because a refused field falls
    // back to its old value.
    int Result;
    int Hh, Mm;               // the values afterwards
    QStringList Warnings;
};
class TimeEntryTest : public DialogsTest, public ::testing::WithParamInterface<TTimeCase> {};

// Each case starts from 21:30, so a 21 or 30 among the expected values shows a field that was put
// back or never taken over.
TEST_P(TimeEntryTest, AcceptsOnlyATime)
{
    const TTimeCase& c = GetParam();
    TPromptsInstalled prompts;
    TTimeEntryForm form;
    int hh = 21, mm = 30;
    const int result = DriveModal([&] { return form.Execute(hh, mm); },
                                  {[&](QWidget* w) {
                                      auto* hour = Child<TEditNumX>(w, u"HourEdit"_s);
                                      auto* minute = Child<TEditNumX>(w, u"MinuteEdit"_s);
                                      // The hour field needs the focus first, because its check
                                      // runs when the field is left.
                                      hour->setFocus();
                                      if (!c.Hour.isEmpty()) QTest::keyClicks(hour, c.Hour);
                                      // Enter is the key that leaves the hour field here. Without
                                      // it a bad hour stays in the field until the button is
                                      // pressed.
                                      if (c.LeaveHour) QTest::keyClick(hour, Qt::Key_Return);
                                      if (!c.Minute.isEmpty()) {
                                          minute->setFocus();
                                          QTest::keyClicks(minute, c.Minute);
                                          hour->setFocus();   // the minute field is left
                                      }
                                      Click(w, u"ExecButton"_s);
                                      // A refused entry leaves the dialog open, and only then is
                                      // it closed here, which gives mrCancel. After an accepted
                                      // entry it is already hidden and this click is skipped.
                                      if (w->isVisible()) Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(hh, c.Hh);
    EXPECT_EQ(mm, c.Mm);
    EXPECT_EQ(PromptTexts(prompts), c.Warnings);
}

// In the minute 60 case the 22 is taken, the 60 draws the warning once the focus goes back to the
// hour field, and the minute handed in returns. The button then accepts 22:30 with mrOk.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeEntryTest,
    ::testing::Values(
        TTimeCase{"LastMinuteOfTheDay", u"23"_s, u"59"_s, true, mrOk, 23, 59, {}},
        TTimeCase{"Midnight", u"0"_s, u"0"_s, true, mrOk, 0, 0, {}},
        // Leaving the hour field with 24 puts back the hour handed in; the minute stands.
        TTimeCase{"Hour24RefusedOnLeaving", u"24"_s, u"15"_s, true, mrOk, 21, 15, {u"時刻(時)が正しくありません。"_s}},
        TTimeCase{"Minute60RefusedOnLeaving", u"22"_s, u"60"_s, true, mrOk, 22, 30, {u"時刻(分)が正しくありません。"_s}},
        // "入力" straight from a field never left: refused as a whole, nothing returned.
        TTimeCase{"Hour25StraightToEnter", u"25"_s, QString(), false, mrCancel, 21, 30, {u"時刻が正しくありません。"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The two fields treat zero differently: for 0:00 the hour field is blank while the minute field
// shows "0".
TEST_F(DialogsTest, TimeEntryShowsAZeroHourAsEmpty)
{
    TTimeEntryForm form;
    int hh = 0, mm = 0;
    QString hour, minute;
    DriveModal([&] { return form.Execute(hh, mm); }, {[&](QWidget* w) {
                   // Read as displayed text and not as a number, since the blank itself is what is
                   // being tested.
                   hour = Child<QLineEdit>(w, u"HourEdit"_s)->text();
                   minute = Child<QLineEdit>(w, u"MinuteEdit"_s)->text();
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_EQ(hour.trimmed(), QString());
    EXPECT_EQ(minute.trimmed(), u"0"_s);
}

TEST_F(DialogsTest, TimeConfirmationIsLeftOnlyByItsButtons)
{
    TTimeEntryForm form;
    // Called before Execute, so the step already finds the confirmation's title and button texts.
    form.SetCaptionToConfirmCancel();
    int hh = 1, mm = 2;
    QString caption, enter, close;
    bool openAfterEscape = false;
    const int result = DriveModal([&] { return form.Execute(hh, mm); },
                                  {[&](QWidget* w) {
                                      caption = w->windowTitle();
                                      enter = Child<QPushButton>(w, u"ExecButton"_s)->text();
                                      close = Child<QPushButton>(w, u"CloseButton"_s)->text();
                                      // Sent to whichever widget has the focus, as a real key
                                      // press would be, so that neither the field nor the dialog
                                      // may close the form on Escape.
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                      openAfterEscape = w->isVisible();
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(caption, u"時刻を指定してください"_s);
    EXPECT_EQ(enter, u"確定"_s);
    EXPECT_EQ(close, u"中止"_s);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, mrCancel);
    // Cancelling hands nothing back: the hour is still the 1 that went in.
    EXPECT_EQ(hh, 1);
}

// ---- Start times of hourly-billed orders

TEST_F(DialogsTest, StartTimeIsTakenHoweverTheDialogIsLeft)
{
    TPromptsInstalled prompts;
    THourlyBillingStartTimeForm form;
    // The 45 seconds are there on purpose: the exact comparison with 02:15 below fails if they
    // survive the edit.
    QTime start(21, 30, 45);
    // Replaces the time shown. Home drops the selection and puts the cursor in front, and the four
    // digits go in without a colon, so "0215" is read as 02:15. The field is returned so that the
    // caller can press Enter in it.
    const auto type = [](QWidget* w, const QString& text) {
        auto* edit = Child<QLineEdit>(w, u"StartTimeEdit"_s);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, text);
        return edit;
    };
    // Enter accepts the field in whole minutes.
    int result = DriveModal([&] { return form.Execute(start); }, {[&](QWidget* w) {
                                QTest::keyClick(type(w, u"0215"_s), Qt::Key_Return);
                            }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(start, QTime(2, 15));

    // No time in the field: a warning and the dialog stays; the close button then still hands
    // the corrected time back.
    THourlyBillingStartTimeForm again;
    // The first dialog changed this variable, so the second one gets a fresh start time.
    start = QTime(21, 30);
    bool stayed = false;
    result = DriveModal([&] { return again.Execute(start); }, {[&](QWidget* w) {
                            // 25:00 is no time of day, so Enter must warn and not accept.
                            QTest::keyClick(type(w, u"2500"_s), Qt::Key_Return);
                            stayed = w->isVisible();
                            type(w, u"0230"_s);
                            Click(w, u"CloseButton"_s);
                        }});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, mrCancel);
    // The result is mrCancel and yet the time has changed from 21:30 to 02:30. A caller must not
    // read mrCancel from this dialog as "unchanged".
    EXPECT_EQ(start, QTime(2, 30));
    // The recorder covers both dialogs, so the single entry also proves that the valid 02:15 drew
    // no warning.
    EXPECT_EQ(PromptTexts(prompts), QStringList({u"開始時刻に誤りがあります"_s}));
}

TEST_F(DialogsTest, HourlyOrderMovedToTheSmallHoursIsDatedTheNightAfter)
{
    // 21:30 on 5 August, the day changing at 6:00: 02:30 is the night after, 6 August.
    Data().Cast({.Code = 10, .Name = u"ゆき"_s, .RankNo = 1})
        .MenuItem({.Code = 600, .Name = u"時間指名"_s, .Price = 2000})
        .MenuTerms(600, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .MenuItem({.Code = 601, .Name = u"ビール"_s, .Price = 800})
        .Order({.Rptr = 0, .MenuCode = 601, .Price = 800, .DateTime = TClock::Now().addSecs(-3600)})
        .Order({.Rptr = 0, .MenuCode = 600, .Price = 2000, .Tanto = 10, .DateTime = TClock::Now().addSecs(-3600)});
    THourlyBillingTimeEditForm form(Uriage());
    QStringList row;
    QString title;
    DriveModal([&] { return form.Execute(0, 1); },
               {[&](QWidget* w) {
                    title = Child<QLabel>(w, u"TitleLabel"_s)->text();
                    auto* grid = Child<QTableWidget>(w, u"OrderGrid"_s);
                    ASSERT_EQ(grid->rowCount(), 1);   // the beer is billed by piece
                    for (int col = 0; col < 3; ++col) row << grid->item(0, col)->text();
                    // The start-time dialog opens over this one.
                    AnswerNextModal([](QWidget* dialog) {
                        auto* edit = Child<QLineEdit>(dialog, u"StartTimeEdit"_s);
                        edit->selectAll();
                        QTest::keyClick(edit, Qt::Key_Home);
                        QTest::keyClicks(edit, u"0230"_s);
                        QTest::keyClick(edit, Qt::Key_Return);
                    });
                    // The answer to the start-time dialog has to be prepared before this click,
                    // because the click returns only after that second dialog has closed.
                    Click(w, u"ChangeButton"_s);
                    // Only the start cell as redrawn after the change is compared, so the first
                    // reading is dropped.
                    row.clear();
                    row << grid->item(0, 0)->text();
                    Click(w, u"CloseButton"_s);
                }});
    EXPECT_EQ(title, u"テーブル１"_s);
    EXPECT_EQ(row, QStringList({u"2:30"_s}));
    // The grid shows just "2:30", which would look the same on either day. Matching the full date
    // and time in the table proves that the order was stored under 6 August.
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiOrder\" WHERE \"MenuCode\" = 600 AND \"DateTime\" = :P1"_s,
                               {QDateTime(QDate(2026, 8, 6), QTime(2, 30))}),
              1);
}

// The order starts at 20:05:15 and the clock stands at 21:30, which is 1:24:45 later. The list
// shows 1:25, the distance from the displayed 20:05, and not the elapsed time cut to 1:24.
TEST_F(DialogsTest, HourlyOrderListShowsStartItemAndTimeRun)
{
    Data().Cast({.Code = 10, .Name = u"ゆき"_s, .RankNo = 1})
        .MenuItem({.Code = 600, .Name = u"時間指名"_s, .Price = 2000})
        .MenuTerms(600, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .Order({.Rptr = 0, .MenuCode = 600, .Price = 2000, .Tanto = 10,
                .DateTime = QDateTime(QDate(2026, 8, 5), QTime(20, 5, 15))});
    THourlyBillingTimeEditForm form(Uriage());
    QStringList row;
    DriveModal([&] { return form.Execute(0, 1); }, {[&](QWidget* w) {
                   auto* grid = Child<QTableWidget>(w, u"OrderGrid"_s);
                   for (int col = 0; col < 3; ++col) row << grid->item(0, col)->text();
                   Click(w, u"CloseButton"_s);
               }});
    // The name in brackets is that of cast 10, to whom the order is assigned through Tanto.
    EXPECT_EQ(row, QStringList({u"20:05"_s, u"時間指名(ゆき)"_s, u"1:25"_s}));
}

// ---- The table memo

TEST_F(DialogsTest, MemoIsReadOnlyOnDisplay)
{
    Rooms().SetRoomMemo(0, u"誕生日"_s);
    TRoomMemoForm form(Rooms(), Presets());
    QString caption, text;
    // Both flags start with the value the test does not expect, so a step that never ran cannot
    // pass.
    bool readOnly = false, save = true;
    DriveModal([&] { return form.Display(0); }, {[&](QWidget* w) {
                   caption = w->windowTitle();
                   auto* memo = Child<QPlainTextEdit>(w, u"Memo"_s);
                   text = memo->toPlainText();
                   readOnly = memo->isReadOnly();
                   save = Child<QPushButton>(w, u"SaveButton"_s)->isVisibleTo(w);
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_EQ(caption, u"1 メモ"_s);
    EXPECT_EQ(text, u"誕生日"_s);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(save);
}

// One way through the memo editor, always starting from the stored memo "誕生日". Answers and
// Questions have the same length in each case, since every question asked takes one answer.
struct TMemoCase {
    const char* Name;
    std::vector<int> Answers;   // to the questions asked, in order
    bool Clear;                 // "クリア" instead of typing
    bool Save;                  // "保存" instead of "閉じる"
    // Tells how the dialog was left, not whether the memo was stored: closing and answering yes
    // stores the text but still returns mrCancel.
    int Result;
    QString Stored;
    QStringList Questions;
};
class MemoEditTest : public DialogsTest, public ::testing::WithParamInterface<TMemoCase> {};

TEST_P(MemoEditTest, StoresOnlyWhatStaffSave)
{
    const TMemoCase& c = GetParam();
    Rooms().SetRoomMemo(0, u"誕生日"_s);
    TPromptsInstalled prompts;
    // Must be filled before the dialog opens, since the questions come up while the step is
    // running.
    prompts->Answers.assign(c.Answers.begin(), c.Answers.end());
    TRoomMemoForm form(Rooms(), Presets());
    bool clearShown = false, saveShownAtFirst = true, stayed = false;
    const int result = DriveModal([&] { return form.Edit(0); },
                                  {[&](QWidget* w) {
                                      clearShown = Child<QPushButton>(w, u"ClearButton"_s)->isVisibleTo(w);
                                      // Read before the memo is touched, because the save button
                                      // is hidden when the editor opens.
                                      saveShownAtFirst = Child<QPushButton>(w, u"SaveButton"_s)->isVisibleTo(w);
                                      auto* memo = Child<QPlainTextEdit>(w, u"Memo"_s);
                                      if (c.Clear) {
                                          Click(w, u"ClearButton"_s);
                                      } else {
                                          // With the cursor at the end the typed text is appended,
                                          // so "誕生日" becomes "誕生日 2名".
                                          memo->moveCursor(QTextCursor::End);
                                          TypeText(memo, u" 2名"_s);
                                      }
                                      Click(w, c.Save ? u"SaveButton"_s : u"CloseButton"_s);
                                      stayed = w->isVisible();
                                      // Reached when the question on closing was answered with
                                      // cancel. Saving from here shows that the typed text was
                                      // kept, and it ends the dialog with mrOk.
                                      if (stayed) Click(w, u"SaveButton"_s);
                                  }});
    EXPECT_TRUE(clearShown);
    EXPECT_FALSE(saveShownAtFirst);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(Rooms().GetRoomMemo(0), c.Stored);
    EXPECT_EQ(PromptTexts(prompts), c.Questions);
}

// In ClearRefused the "no" keeps the text, so nothing has changed and closing asks no second
// question. In ClearAndSave the one question belongs to clearing; saving the empty memo asks
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoEditTest,
    ::testing::Values(
        TMemoCase{"Save", {}, false, true, mrOk, u"誕生日 2名"_s, {}},
        TMemoCase{"CloseAndYes", {idYes}, false, false, mrCancel, u"誕生日 2名"_s, {u"変更した内容を保存しますか？"_s}},
        // "いいえ" leaves the stored memo as it was.
        TMemoCase{"CloseAndNo", {idNo}, false, false, mrCancel, u"誕生日"_s, {u"変更した内容を保存しますか？"_s}},
        // Cancel keeps the dialog open; "保存" then stores.
        TMemoCase{"CloseAndCancel", {idCancel}, false, false, mrOk, u"誕生日 2名"_s, {u"変更した内容を保存しますか？"_s}},
        TMemoCase{"ClearAndSave", {idYes}, true, true, mrOk, QString(), {u"メモ全体をクリアしてよろしいですか？"_s}},
        TMemoCase{"ClearRefused", {idNo}, true, false, mrCancel, u"誕生日"_s, {u"メモ全体をクリアしてよろしいですか？"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Service rate and charge rank

TEST_F(DialogsTest, ServiceRateButtonsShowTheFiveRates)
{
    const int rates[] = {10, 15, 20, 0, 5};
    // The rates are stored under 1 to 5, while the local array counts from 0. All five differ, so
    // a button showing its neighbour's rate would be noticed.
    for (int i = 1; i <= 5; ++i) SystemPreset.ServiceChargeRate[i] = rates[i - 1];
    TSelectServicePatternForm form;
    int pattern = 0;
    QStringList captions;
    const int result = DriveModal([&] { return form.Execute(pattern); }, {[&](QWidget* w) {
                                      for (int n = 1; n <= 5; ++n)
                                          captions << Child<QToolButton>(w, u"SpeedButton%1"_s.arg(n))->text();
                                      Click(w, u"SpeedButton3"_s);
                                  }});
    EXPECT_EQ(captions, QStringList({u"設定１(10%)"_s, u"設定２(15%)"_s, u"設定３(20%)"_s, u"設定４(0%)"_s,
                                     u"設定５(5%)"_s}));
    EXPECT_EQ(result, mrOk);
    // The buttons count from 1 but the pattern handed back counts from 0, so button 3 gives 2.
    EXPECT_EQ(pattern, 2);
}

TEST_F(DialogsTest, ChargeRankPickerTakesTheTouchedRank)
{
    Data().Row(u"ChargeRankName"_s, {{u"RankCode"_s, 5}, {u"RankName"_s, u"VIP"_s}}, {u"RankCode"_s});
    // The name goes into the table first and is loaded afterwards, because the picker takes its
    // captions from the loaded names.
    Charges().LoadChargeRankName();
    TSelectChargeRankForm form(Charges());
    int rank = 2;
    QString caption;
    int result = DriveModal([&] { return form.Execute(rank); }, {[&](QWidget* w) {
                                caption = Child<QToolButton>(w, u"SpeedButton5"_s)->text();
                                Click(w, u"SpeedButton5"_s);
                            }});
    EXPECT_EQ(result, mrOk);
    // Here the button number is the rank itself, unlike the service rate picker, where it is one
    // higher than the value.
    EXPECT_EQ(rank, 5);
    EXPECT_EQ(caption, u"VIP"_s);
    TSelectChargeRankForm again(Charges());
    // The second picker opens with rank 5. Escape closes this dialog, unlike the time
    // confirmation, and must leave the rank alone.
    result = DriveModal([&] { return again.Execute(rank); },
                        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(rank, 5);
}

// ---- The nomination list editor

// Nominations as "menu:cast".
QStringList Pairs(const TNominateItemList& list)
{
    QStringList pairs;
    for (const auto& item : list) pairs << u"%1:%2"_s.arg(item->MenuCode).arg(item->CompanionNo);
    return pairs;
}
// Serves as both name lookups of Load; the row tests compare codes only, so blank names are
// enough.
const auto NoName = [](int) { return QString(); };

// Rows count from 1, and Add returns the row that is current afterwards. The first addition fills
// the empty row 1; the second finds that row full and goes to row 2. Equal pairs are not merged,
// so ordering the same cast twice counts twice.
TEST(AddCastRows, TheSamePairAddedTwiceGivesTwoNominations)
{
    TNominateItemList list;
    TAddCastRows rows;
    rows.Load(list, NoName, NoName);
    ASSERT_EQ(rows.Count(), 1);   // an empty row to fill
    int current = rows.Add(1, 500, u"本指名"_s, 10, u"ゆき"_s);
    EXPECT_EQ(current, 1);
    current = rows.Add(current, 500, u"本指名"_s, 10, u"ゆき"_s);
    EXPECT_EQ(current, 2);
    rows.Store(list);
    EXPECT_EQ(Pairs(list), QStringList({u"500:10"_s, u"500:10"_s}));
}

// There is always a row to edit, so deleting the last one empties it instead of removing it. Store
// then replaces 500:10 with a nomination whose codes are both 0, which readers of the list have to
// expect.
TEST(AddCastRows, DeletingTheOnlyRowLeavesTheEmptyNomination)
{
    TNominateItemList list;
    list.AddItem(500, 10);
    TAddCastRows rows;
    rows.Load(list, NoName, NoName);
    EXPECT_EQ(rows.Delete(1), 1);
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_TRUE(rows.Row(1).Empty());
    rows.Store(list);
    EXPECT_EQ(Pairs(list), QStringList({u"0:0"_s}));
}

// The casts 10, 11, 12 become 10, 12 after the first deletion and 10 alone after the second.
// Delete returns the row to select next: the same number while a row has moved up into it,
// otherwise the one above.
TEST(AddCastRows, DeletingMovesTheRowsBelowUp)
{
    TNominateItemList list;
    for (int cast : {10, 11, 12}) list.AddItem(500, cast);
    TAddCastRows rows;
    rows.Load(list, NoName, NoName);
    EXPECT_EQ(rows.Delete(2), 2);   // 12 moves up into row 2
    EXPECT_EQ(rows.Delete(2), 1);   // the last row gone: the row above is current
    // A full row 1 is never overwritten: the addition goes below.
    EXPECT_EQ(rows.Add(1, 501, u"場内"_s, 13, u"あや"_s), 2);
    rows.Store(list);
    EXPECT_EQ(Pairs(list), QStringList({u"500:10"_s, u"501:13"_s}));
}

// Sets up two kinds of nomination, a beer that is none, and two casts on duty, so that the tests
// can see what the editor's boxes offer and leave out.
class AddCastFormTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the lines below already use its data helpers.
        DialogsTest::SetUp();
        Data().MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000, .CompanionSummaryClass = 1})
            .MenuItem({.Code = 501, .Name = u"場内指名"_s, .Price = 2000, .CompanionSummaryClass = 3})
            .MenuItem({.Code = 700, .Name = u"ビール"_s, .Price = 800})
            .BackPoint(501, 1, Currency(100));
        Data().MenuTerms(500, {.CompanionSumField = 1}).MenuTerms(501, {.CompanionSumField = 1});
        CastsOnDuty(10, 1, 500);
        Data().Cast({.Code = 11, .Name = u"あや"_s, .RankNo = 1});
        // A cast is on duty only once clocked in, so cast 11 needs this besides the master record.
        ClockIn(u"Kintai"_s, u"CompanionCode"_s, 11);
        // Comes last so that the modules pick up the records written above.
        ReloadMasters();
    }
};

// The code passed to Execute preselects the kind, here 501. Adding works on the editor's rows, and
// the caller's list is rebuilt from them on registering.
TEST_F(AddCastFormTest, RegisterRebuildsTheListFromTheRows)
{
    TNominateItemList list;
    list.AddItem(500, 10);
    TSelectAddCastForm form(Menu());
    QStringList kinds, casts, grid;
    const int result = DriveModal([&] { return form.Execute(list, 501); },
                                  {[&](QWidget* w) {
                                      auto* kind = Child<QComboBox>(w, u"MenuComboBox1"_s);
                                      auto* cast = Child<QComboBox>(w, u"CastComboBox1"_s);
                                      for (int i = 0; i < kind->count(); ++i) kinds << kind->itemText(i);
                                      EXPECT_EQ(kind->currentText(), u"場内指名"_s);
                                      for (int i = 0; i < cast->count(); ++i) casts << cast->itemText(i);
                                      cast->setCurrentIndex(cast->findText(u"あや"_s));
                                      // Row 1 already holds 500:10, so the new pair is placed
                                      // below it and not over it.
                                      Click(w, u"AddCastButton"_s);
                                      auto* table = Child<QTableWidget>(w, u"StringGrid1"_s);
                                      for (int r = 0; r < table->rowCount(); ++r)
                                          grid << table->item(r, 0)->text() + u'|' + table->item(r, 1)->text();
                                      // The grid counts from 0, so index 1 is the second row, the
                                      // one just added.
                                      EXPECT_EQ(table->currentRow(), 1);
                                      Click(w, u"RegistButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(kinds, QStringList({u"本指名"_s, u"場内指名"_s}));
    // Both casts on duty earn on the second kind, listed by name.
    EXPECT_EQ(casts, QStringList({u"あや"_s, u"キャスト10"_s}));
    EXPECT_EQ(grid, QStringList({u"本指名|キャスト10"_s, u"場内指名|あや"_s}));
    EXPECT_EQ(Pairs(list), QStringList({u"500:10"_s, u"501:11"_s}));
}

// 700 is the beer, which the kind box does not offer, so the box stays on its first entry.
TEST_F(AddCastFormTest, CancelLeavesTheListAndAnUnknownKindKeepsTheFirst)
{
    TNominateItemList list;
    list.AddItem(500, 10);
    TSelectAddCastForm form(Menu());
    QString kind;
    const int result = DriveModal([&] { return form.Execute(list, 700); }, {[&](QWidget* w) {
                                      kind = Child<QComboBox>(w, u"MenuComboBox1"_s)->currentText();
                                      // Deletes from the editor's rows only. Had it reached the
                                      // caller's list, the last check would find 0:0 and not
                                      // 500:10.
                                      Click(w, u"DeleteCastButton"_s);
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(kind, u"本指名"_s);
    EXPECT_EQ(Pairs(list), QStringList({u"500:10"_s}));
}

} // namespace
