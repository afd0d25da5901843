// The attendance boards as the counter uses them: a cast touches her panel and registers,
// touches it again to clock out (the short-stay question), the identity check skipped for the
// person the board was opened for, the bulk clock-in with a deputy, a failed store told with
// the board read again, the staff's first clock-in asking the business-day question, sundry
// items entered and cancelled, the sundry picker's pages, and grabs of the screens.

#include "staff/AttendanceBoard.h"
#include "staff/SelectShojiForm.h"
#include "staff/ShojiEntryForm.h"
#include "staff/ShukkinKakuninForm.h"
#include "staff/ShuttaikinTimeForm.h"
#include "staff/StaffFixture.h"

#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Works the attendance boards through their real widgets, then checks what reached the database,
// the notices and the service callbacks. The fixture seeds three casts, one staff member and two
// sundry items, and replaces the deputy, identity and business-day callbacks with recorders that
// open no window. A test builds a TAttendance, hands it to a board and runs the board inside
// DriveModal, where one step handles each window in the order it comes up. A window opened from
// within a step needs its own nested Touch, Modal or Answer call. The clock is pinned before the
// board opens, because the proposed times come from it.
class AttendanceBoardTest : public TStaffTest {
protected:
    void SetUp() override
    {
        TStaffTest::SetUp();
        Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃子"_s}).Cast({.Code = 3, .Name = u"あかね"_s});
        Data().Staff({.Code = 7, .Name = u"山田"_s});
        // Cleared first so that codes 1 and 2 are free and the combo box holds just these two
        // items. The prices matter: 1000 is taken as a fixed amount, while 0 leaves no valid
        // amount and leads to the refusal.
        Data().Execute(u"DELETE FROM \"ShojiName\""_s);
        Data().Row(u"ShojiName"_s, {{u"Code"_s, 1}, {u"Name"_s, u"送迎１"_s}, {u"Price"_s, 1000}});
        Data().Row(u"ShojiName"_s, {{u"Code"_s, 2}, {u"Name"_s, u"ドレス"_s}, {u"Price"_s, 0}});
        // Stands in for the deputy's authentication: it fills both output parameters with staff
        // member 7, identified by password, and returns true for success. The 7 turns up again as
        // TantoCode in the exception records.
        Services.Deputy = [this](QWidget*, TAuthoriser& by, QString& name) {
            ++DeputyCalls;
            by = {7, atPassword};
            name = u"山田"_s;
            return true;
        };
        // Lets everybody pass but keeps the code, so a test can tell who was asked from who was
        // let through without the check.
        Services.Identify = [this](QWidget*, TAttendanceGroup, int code) {
            Identified << code;
            return true;
        };
        Services.BusinessDayQuestion = [this](QWidget*) { ++BusinessDayQuestions; };
    }
    void TearDown() override
    {
        // LocalPreset is global and outlives the fixture. Without the reset, the authentication
        // type one test sets would carry over into the next.
        LocalPreset = TLocalPreset{};
        TStaffTest::TearDown();
    }
    // Builds the casts' attendance with notices that append to Posts, such as "set 1" for a stored
    // action of cast 1. The lambdas capture the fixture, so the result must not outlive the test.
    TAttendance Casts()
    {
        TAttendanceNotices notices;
        notices.SetKintai = [this](const QDate&, int code) { Posts << u"set %1"_s.arg(code); };
        notices.DelKintai = [this](const QDate&, int code) { Posts << u"del %1"_s.arg(code); };
        return TAttendance(Db(), Modules().Reigai(), TAttendanceGroup::Casts, notices);
    }
    // Runs action, whose modal windows the steps handle in turn.
    static void Modal(const std::function<void()>& action, std::deque<TModalStep> steps)
    {
        // The wrapper gives the void action a result to return, since DriveModal is otherwise used
        // with calls that yield one.
        DriveModal(
            [&] {
                action();
                return 0;
            },
            std::move(steps));
    }
    // The dialog opens inside mouseClick, which returns only when that dialog has closed. The
    // steps must therefore be handed over beforehand, and checks written after Touch already see
    // the updated panel.
    static void Touch(QWidget* board, int code, std::deque<TModalStep> steps)
    {
        auto* panel = Child<QPushButton>(board, u"Panel%1"_s.arg(code));
        Modal([panel] { QTest::mouseClick(panel, Qt::LeftButton); }, std::move(steps));
    }
    // Presses the message box's button captioned caption (its first one when none is).
    static void Press(QWidget* box, const QString& caption)
    {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        QAbstractButton* button = message->buttons().value(0);
        for (QAbstractButton* b : message->buttons())
            if (b->text() == caption) button = b;
        button->click();
    }
    static QString Count(QWidget* board) { return Child<QLabel>(board, u"CountLabel"_s)->text(); }
    // The tick is a check box inside the panel's button. It is set while she is on duty and
    // cleared again by the clock-out, so it does not mean "has been here today".
    static bool Ticked(QWidget* board, int code)
    {
        return Child<QPushButton>(board, u"Panel%1"_s.arg(code))->findChild<QCheckBox*>()->isChecked();
    }
    // Gives "start end" with "-" for a missing time. A row without times reads "- -", whereas a
    // cast with no row at all gives an empty string. The 24 characters just hold a full timestamp
    // such as 2026-12-12 21:05:00.0000.
    QString Times(int code)
    {
        return Column(u"SELECT COALESCE(CAST(\"StartTime\" AS VARCHAR(24)), '-') || ' ' || COALESCE(CAST(\"EndTime\" AS VARCHAR(24)), '-') "
                      "FROM \"Kintai\" WHERE \"CompanionCode\" = %1"_s.arg(code))
            .value(0);
    }
    static void Save(QWidget* w, const QString& name)
    {
        // Pending layout and paint events are handled first, so that the grab shows the finished
        // window. The gallery directory is relative to the working directory of the run.
        QApplication::processEvents();
        QDir().mkpath(u"gallery"_s);
        ASSERT_TRUE(w->grab().save(u"gallery/"_s + name + u".png"_s));
    }

    TAttendanceServices Services;
    int DeputyCalls = 0;
    int BusinessDayQuestions = 0;
    QList<int> Identified;
    QStringList Posts;
};

// 登録 clocks her in at the proposed minute and the panel shows her on duty; forty minutes
// later her touch is a clock-out that asks about the short stay first.
TEST_F(AttendanceBoardTest, ACastClocksInAndOut)
{
    // Held in an optional so that the time can be moved on while the board stays open.
    std::optional<TPinnedClock> clock(std::in_place, QDateTime(AttendanceDay, QTime(21, 5, 30)));
    TAttendance casts = Casts();
    TShukkinEntryForm board(casts, Services);
    QStringList question;
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   EXPECT_EQ(Count(w), u"0"_s);
                   Touch(w, 1, {[](QWidget* dialog) {
                       EXPECT_EQ(Child<QLabel>(dialog, u"NameLabel"_s)->text(), u"花子"_s);
                       // The clock stands at 21:05:30, and the proposal drops the seconds. The
                       // stored start is accordingly 21:05:00.
                       EXPECT_EQ(Child<QLineEdit>(dialog, u"StartTimeEdit"_s)->text(), u"21:05"_s);
                       EXPECT_FALSE(Child<QLineEdit>(dialog, u"EndTimeEdit"_s)->isEnabled());
                       Click(dialog, "ExecButton");
                   }});
                   EXPECT_TRUE(Ticked(w, 1));
                   EXPECT_EQ(Count(w), u"1"_s);
                   // emplace destroys the old pin before it sets the new one, so the two never
                   // overlap. From 21:05 to 21:45 is 40 minutes, under the hour that decides which
                   // question is asked.
                   clock.emplace(QDateTime(AttendanceDay, QTime(21, 45)));
                   Touch(w, 1, {[&](QWidget* dialog) {
                       EXPECT_EQ(Child<QLineEdit>(dialog, u"EndTimeEdit"_s)->text(), u"21:45"_s);
                       question = Answer([&] { Click(dialog, "ExecButton"); }, {u"はい"_s});
                   }});
                   EXPECT_FALSE(Ticked(w, 1));
                   EXPECT_EQ(Count(w), u"0"_s);
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(question, QStringList{u"出勤して１時間未満ですが退勤しますか？"_s});
    EXPECT_EQ(Times(1), u"2026-12-12 21:05:00.0000 2026-12-12 21:45:00.0000"_s);
    // The clock-out posts "set" like the clock-in: the day is still attended, only with an end
    // added.
    EXPECT_EQ(Posts, (QStringList{u"set 1"_s, u"set 1"_s}));
}

// Opened for a cast identified by palm vein, her clock action starts by itself and she is not
// asked again; another cast on the same board is; a completed action closes the board there.
TEST_F(AttendanceBoardTest, ThePersonTheBoardWasOpenedForIsNotAskedAgain)
{
    // With password authentication the board stays open after the clock action that started by
    // itself, which is why the run below has a third step that gets the board again.
    LocalPreset.AuthenticationType = atPassword;
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(21, 0)));
    TAttendance casts = Casts();
    TShukkinEntryForm board(casts, Services);
    DriveModal([&] { return board.Execute(2); },
               {[](QWidget*) {}, [&](QWidget* dialog) { Click(dialog, "ExecButton"); },
                [&](QWidget* w) {
                    Touch(w, 3, {[](QWidget* dialog) { Click(dialog, "ExecButton"); }});
                    Click(w, "CloseButton");
                }});
    // Cast 2 is missing here because the board was opened for her; only the touch on cast 3 went
    // through the check.
    EXPECT_EQ(Identified, QList<int>{3});
    EXPECT_TRUE(Times(2).startsWith(u"2026-12-12 21:00"_s));

    // The second half uses cast 1, as cast 2 is on duty by now and her action would be a clock-out
    // with its question.
    LocalPreset.AuthenticationType = atVeinPattern;
    TShukkinEntryForm veinBoard(casts, Services);
    // No step presses CloseButton: the board has to end by itself once the dialog is confirmed, or
    // the run would not return mrOk.
    const int result = DriveModal([&] { return veinBoard.Execute(1); },
                                  {[](QWidget*) {}, [&](QWidget* dialog) { Click(dialog, "ExecButton"); }});
    EXPECT_EQ(result, mrOk) << "the board closed after her clock-in";
}

// 一括出勤 with the staff member as deputy: the casts without a start are offered by name, the
// ticked ones clocked in at the typed time with one record.
TEST_F(AttendanceBoardTest, BulkClockInWithADeputy)
{
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(21, 10)));
    TAttendance casts = Casts();
    TShukkinEntryForm board(casts, Services);
    QStringList offered;
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   // One click leads through three windows in a fixed order: the confirmation, the
                   // list of casts and the time dialog.
                   Modal([&] { Click(w, "BulkInButton"); },
                         {[](QWidget* box) { Press(box, u"はい"_s); },
                          [&](QWidget* pick) {
                              auto* list = Child<QListWidget>(pick, u"CheckListBox1"_s);
                              for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
                              // Rows are not in code order: row 0 is あかね (code 3) and row 2 is 花子
                              // (code 1). Leaving out row 1 keeps 桃子 without a start, which makes
                              // the count 2.
                              list->item(0)->setCheckState(Qt::Checked);
                              list->item(2)->setCheckState(Qt::Checked);
                              Click(pick, "ConfirmButton");
                          },
                          [](QWidget* time) {
                              // Only the minute is typed; the hour 21 stays as proposed from the
                              // pinned 21:10, giving 21:05.
                              TypeNumber(time, u"MinuteEdit"_s, u"5"_s);
                              Click(time, "ExecButton");
                          }});
                   EXPECT_EQ(Count(w), u"2"_s);
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(offered, (QStringList{u"あかね"_s, u"桃子"_s, u"花子"_s}));
    EXPECT_EQ(Column(u"SELECT \"CompanionCode\" FROM \"Kintai\" WHERE \"StartTime\" = '2026-12-12 21:05' ORDER BY 1"_s),
              (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(Column(u"SELECT \"Memo\" FROM \"KintaiReigai\""_s), QStringList{u"2名を21:05で出勤"_s});
}

// A clock action refused by another terminal's lock is told; the board shows the day as
// stored, and nothing is posted.
TEST_F(AttendanceBoardTest, AFailedClockActionIsToldAndTheBoardReadAgain)
{
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(21, 0)));
    // The day's rows must exist before the other connection updates one, since an update that
    // matches no row would lock nothing.
    Casts().Open(AttendanceDay);
    TAttendance casts = Casts();
    TShukkinEntryForm board(casts, Services);
    QStringList told;
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   // The update stays uncommitted, so cast 1's row is locked while her clock-in
                   // tries to write it. The value written does not matter.
                   auto other = Hold(u"UPDATE \"Kintai\" SET \"OutTime\" = NULL WHERE \"CompanionCode\" = 1"_s);
                   Touch(w, 1, {[](QWidget* dialog) { Click(dialog, "ExecButton"); },
                                [&](QWidget* box) {
                                    told << qobject_cast<QMessageBox*>(box)->text();
                                    Press(box, u"OK"_s);
                                }});
                   other->Rollback();
                   EXPECT_FALSE(Ticked(w, 1));
                   Click(w, "CloseButton");
               }});
    ASSERT_EQ(told.size(), 1);
    // "- -" shows that her row is still there with neither time stored.
    EXPECT_EQ(Times(1), u"- -"_s);
    EXPECT_TRUE(Posts.isEmpty());
}

// The staff board asks the business-day question at the day's first clock-in only.
TEST_F(AttendanceBoardTest, TheFirstStaffClockInAsksTheBusinessDayQuestion)
{
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(19, 0)));
    Data().Staff({.Code = 8, .Name = u"佐藤"_s});
    TAttendance staff(Db(), Modules().Reigai(), TAttendanceGroup::Staff);
    TStaffShukkinEntryForm board(staff, Services);
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"男子スタッフ出勤登録"_s);
                   EXPECT_EQ(w->findChild<QPushButton*>(u"BulkInButton"_s), nullptr);
                   Touch(w, 7, {[](QWidget* dialog) { Click(dialog, "ExecButton"); }});
                   Touch(w, 8, {[](QWidget* dialog) { Click(dialog, "ExecButton"); }});
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(BusinessDayQuestions, 1);
    // Both starts are counted so that the single question cannot be explained by a second clock-in
    // that failed.
    EXPECT_EQ(Column(u"SELECT COUNT(*) FROM \"StaffKintai\" WHERE \"StartTime\" IS NOT NULL"_s), QStringList{u"2"_s});
}

// 諸事入力 from her panel: the item's price fixed, an item of price 0 refused; cancelling it
// later deletes it with the deputy's record and ends the dialog unregistered.
TEST_F(AttendanceBoardTest, SundryItemsAreEnteredAndCancelled)
{
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(22, 0)));
    TAttendance casts = Casts();
    TShukkinEntryForm board(casts, Services);
    QStringList refused, cancelQuestion;
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   auto* panel = Child<QPushButton>(w, u"Panel1"_s);
                   // The action is triggered directly on the panel, without going through a menu.
                   // The dialog opens inside trigger(), so it needs steps just as a click does.
                   Modal([panel] { panel->findChild<QAction*>(u"ShojiAction"_s)->trigger(); },
                         {[&](QWidget* dialog) {
                             Modal([&] { Click(dialog, "ShojiButton"); },
                                   {[&](QWidget* entry) {
                                       EXPECT_EQ(Child<TEditNumX>(entry, u"AmountEdit"_s)->num(), 1000);
                                       EXPECT_TRUE(Child<TEditNumX>(entry, u"AmountEdit"_s)->isReadOnly());
                                       Click(entry, "ExecButton");
                                   }});
                             EXPECT_EQ(Child<QTableWidget>(dialog, u"ShojiGrid"_s)->rowCount(), 1);
                             Modal([&] { Click(dialog, "ShojiButton"); },
                                   {[&](QWidget* entry) {
                                       Choose(entry, u"ShojiComboBox"_s, u"ドレス"_s);
                                       // QComboBox sends activated for a user's choice, not for a
                                       // selection made in code, so the test emits it. Index 1 is
                                       // ドレス, the second of the two items.
                                       emit Child<QComboBox>(entry, u"ShojiComboBox"_s)->activated(1);
                                       refused = Answer([&] { Click(entry, "ExecButton"); });
                                       // The refusal leaves the entry window open, so it has to be
                                       // closed explicitly before the outer dialog can go on.
                                       Click(entry, "CloseButton");
                                   }});
                             auto* grid = Child<QTableWidget>(dialog, u"ShojiGrid"_s);
                             // The cancel action works on the current row; row 0 is the one item
                             // entered, as the refused one added none.
                             grid->setCurrentCell(0, 0);
                             cancelQuestion = Answer([&] { dialog->findChild<QAction*>(u"ShojiCancelAction"_s)->trigger(); },
                                                     {u"はい"_s});
                         }});
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(refused, QStringList{u"金額を入力してください"_s});
    EXPECT_EQ(cancelQuestion, QStringList{u"この諸事を取り消しますか？"_s});
    EXPECT_EQ(Column(u"SELECT COUNT(*) FROM \"Shoji\""_s), QStringList{u"0"_s});
    // The two sevens differ in meaning: the first is the exception code of a cancelled sundry
    // item, the second the deputy's staff code.
    EXPECT_EQ(Column(u"SELECT \"ReigaiCode\" || ' ' || \"TantoCode\" || ' ' || \"Memo\" FROM \"KintaiReigai\""_s),
              QStringList{u"7 7 花子 送迎１:￥1,000"_s});
    EXPECT_EQ(Posts, QStringList{}) << "a sundry item is no clock action";
}

struct TQuestionCase {
    const char* Name;
    QTime Start, Now;
    QString Question;
};

const TQuestionCase QuestionCases[] = {
    {"FortyMinutes", QTime(21, 0), QTime(21, 40), u"出勤して１時間未満ですが退勤しますか？"_s},
    {"NinetyMinutes", QTime(21, 0), QTime(22, 30), u"退勤しますか？"_s},
    // Over midnight the negative difference gains a day: 40 minutes.
    {"OverMidnight", QTime(23, 30), QTime(0, 10), u"出勤して１時間未満ですが退勤しますか？"_s},
};

class ClockOutQuestionTest : public AttendanceBoardTest, public ::testing::WithParamInterface<TQuestionCase> {};

// The clock-out asks by the time on duty; "いいえ" keeps the dialog open.
TEST_P(ClockOutQuestionTest, AsksByTheTimeOnDuty)
{
    const TQuestionCase& c = GetParam();
    TAttendance casts = Casts();
    // ClockTime places the start on the business day with 6:00 as the change of day. The starts
    // used here are evening times, so they stay on AttendanceDay itself.
    const TAttendanceRow row{.Code = 1, .Name = u"花子"_s, .StartTime = TAttendance::ClockTime(AttendanceDay, c.Start, QTime(6, 0))};
    TShuttaikinTimeForm dialog(casts, Services, {});
    QStringList asked;
    const TClockEntry entry = DriveModal([&] { return dialog.TaikinExecute(AttendanceDay, row, c.Now); },
                                        {[&](QWidget* w) {
                                            // The first answer refuses and the second accepts, so
                                            // the same question must appear twice in asked, and
                                            // the dialog must survive the first.
                                            asked = Answer([&] { Click(w, "ExecButton"); }, {u"いいえ"_s});
                                            EXPECT_TRUE(w->isVisible());
                                            asked += Answer([&] { Click(w, "ExecButton"); }, {u"はい"_s});
                                        }});
    EXPECT_EQ(asked, (QStringList{c.Question, c.Question}));
    EXPECT_EQ(entry.Result, TClockEntry::Registered);
    EXPECT_TRUE(entry.ClockOut);
    EXPECT_EQ(entry.End, c.Now);
}

// The generator makes Name part of the test's name, so each Name must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClockOutQuestionTest, ::testing::ValuesIn(QuestionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TPageCase {
    const char* Name;
    int Items;
    bool NextOnFirstPage;
    int ButtonsOnSecondPage;
};

// The two cases sit on either side of the page limit: 32 items fill one page, and the 33rd leaves
// 33 − 32 = 1 button on the second.
const TPageCase PageCases[] = {
    {"ThirtyTwoFitOnePage", 32, false, 0},
    {"ThirtyThreeTurnThePage", 33, true, 1},
};

class ShojiPickerTest : public AttendanceBoardTest, public ::testing::WithParamInterface<TPageCase> {};

TEST_P(ShojiPickerTest, PagesOf32)
{
    const TPageCase& c = GetParam();
    // Removes the two items from SetUp, whose codes would clash with the ones inserted here and
    // upset the page count.
    Data().Execute(u"DELETE FROM \"ShojiName\""_s);
    for (int code = 1; code <= c.Items; ++code)
        Data().Row(u"ShojiName"_s, {{u"Code"_s, code}, {u"Name"_s, u"諸事%1"_s.arg(code)}});
    TSelectShojiForm picker(Db());
    int code = 0;
    DriveModal([&] { return picker.Execute(code); },
               {[&](QWidget* w) {
                   EXPECT_FALSE(Child<QPushButton>(w, u"PrevButton"_s)->isEnabled());
                   EXPECT_EQ(Child<QPushButton>(w, u"NextButton"_s)->isEnabled(), c.NextOnFirstPage);
                   if (c.NextOnFirstPage) {
                       Click(w, "NextButton");
                       int visible = 0;
                       // A page keeps all its button slots and hides the empty ones, so visibility
                       // is counted, not existence.
                       for (int i = 0; i < TSelectShojiForm::PageSize; ++i)
                           visible += Child<QPushButton>(w, u"ItemButton%1"_s.arg(i))->isVisible();
                       EXPECT_EQ(visible, c.ButtonsOnSecondPage);
                       EXPECT_TRUE(Child<QPushButton>(w, u"PrevButton"_s)->isEnabled());
                   }
                   Click(w, "ItemButton0");
               }});
    // The same slot 0 gives code 1 on the first page and code 33 on the second, which proves that
    // the page offset enters the choice.
    EXPECT_EQ(code, c.NextOnFirstPage ? 33 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShojiPickerTest, ::testing::ValuesIn(PageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Grabs: the board with casts in all three states, the clock-out dialog with her sundry items,
// and the confirmation list.
TEST_F(AttendanceBoardTest, Gallery)
{
    TPinnedClock clock(QDateTime(AttendanceDay, QTime(23, 40)));
    for (int code = 4; code <= 40; ++code) Data().Cast({.Code = code, .Name = u"キャスト%1"_s.arg(code)});
    TAttendance casts = Casts();
    // Opening creates the rows that the two direct updates below change; run earlier, they would
    // find nothing.
    casts.Open(AttendanceDay);
    // The remainder of the code by 3 sets the state: 0 has no start, 1 is on duty and 2 has left.
    // Cast 1 is therefore on duty, and touching her opens the clock-out dialog.
    Data().Execute(u"UPDATE \"Kintai\" SET \"StartTime\" = '2026-12-12 20:00' WHERE MOD(\"CompanionCode\", 3) <> 0"_s);
    Data().Execute(u"UPDATE \"Kintai\" SET \"EndTime\" = '2026-12-12 23:30' WHERE MOD(\"CompanionCode\", 3) = 2"_s);
    casts.AddSundry(AttendanceDay, 1, 1, 1000);
    casts.AddSundry(AttendanceDay, 1, 1, 1000);
    Data().Row(u"Hibarai"_s, {{u"DataDate"_s, AttendanceDay}, {u"CompanionCode"_s, 1}, {u"Amount"_s, 5000}});
    TShukkinEntryForm board(casts, Services);
    DriveModal([&] { return board.Execute(0); },
               {[&](QWidget* w) {
                   Save(w, u"ShukkinEntryForm"_s);
                   Touch(w, 1, {[&](QWidget* dialog) {
                       Save(dialog, u"ShuttaikinTimeForm"_s);
                       Click(dialog, "CloseButton");
                   }});
                   Modal([&] { Click(w, "KakuninButton"); },
                         {[&](QWidget* list) {
                             // Of the 40 casts, 13 have a code divisible by 3 and no time, so 27
                             // remain for the list, clearly above 20.
                             EXPECT_GT(Child<TReportGrid>(list, u"DBGrid1"_s)->Table().Rows.size(), 20u);
                             Save(list, u"ShukkinKakuninForm"_s);
                             Click(list, "CloseButton");
                         }});
                   Click(w, "CloseButton");
               }});
}

} // namespace
