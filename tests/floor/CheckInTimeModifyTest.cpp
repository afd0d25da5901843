// The check-in time change: the typed date and its range, the guests' own times moved along
// in the same unit of work, and the dialog's paths (same minute, refusal, the question).

#include "TableChangeFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/CheckInTimeModify.h"
#include "floor/CheckInTimeModifyForm.h"
#include "floor/FloorScreens.h"

using namespace Qt::StringLiterals;

namespace {
class CheckInTimeModifyTest : public TTableChangeFixture {};

const QString Invalid = u"日時の指定が違います。"_s;
const QString OutOfRange = u"日時の指定が指定可能範囲を超えています。"_s;
} // namespace

// Dates that are none, the start of the business day (06:00) and the minute before, and a
// time after now, which only a table in after-check state accepts.
TEST_F(CheckInTimeModifyTest, RangeOfANewTime)
{
    Party();
    TCheckInTimeModify modify(Modules());
    struct Case {
        QDateTime At;
        QString Staying, AfterCheck;
    };
    const std::vector<Case> cases{
        {EncodeInTime(2026, 2, 30, 20, 0), Invalid, Invalid},
        {EncodeInTime(2026, 8, 5, 24, 0), Invalid, Invalid},
        {At(5, 59), OutOfRange, OutOfRange},
        {At(6, 0), {}, {}},
        {At(21, 30), {}, {}},
        {At(21, 31), OutOfRange, {}},
        {QDateTime(QDate(2026, 8, 6), QTime(5, 0)), OutOfRange, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.At.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(modify.Refusal(0, c.At), c.Staying);
    }
    Rooms().SetRoomAfterCheck(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.At.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(modify.Refusal(0, c.At), c.AfterCheck);
    }
}

// Moving the check-in half an hour back moves the late arrival and the early leave with it
// when asked, and leaves them otherwise; the audit record 2002 is written either way.
TEST_F(CheckInTimeModifyTest, GuestTimesMoveAlongWhenAsked)
{
    for (const bool shift : {true, false}) {
        SCOPED_TRACE(shift);
        const int rptr = shift ? 0 : 1;
        Party(At(21, 10), At(21, 20), rptr);
        TCheckInTimeModify modify(Modules());
        EXPECT_TRUE(modify.HasLateOrEarly(rptr));
        modify.Apply(rptr, At(21, 0), At(20, 30), shift);
        EXPECT_EQ(StoredCheckIn(rptr), u"20:30"_s);
        EXPECT_EQ(CheckInInMemory(rptr), At(20, 30));
        EXPECT_EQ(StoredGuestTimes(rptr),
                  shift ? QStringList({u"-/20:50"_s, u"20:40/-"_s}) : QStringList({u"-/21:20"_s, u"21:10/-"_s}));
        EXPECT_TRUE(Reigai().last().startsWith(u"2002 "_s));
    }
}

// A party without late or early guests is not asked about them.
TEST_F(CheckInTimeModifyTest, NoQuestionWithoutLateOrEarlyGuests)
{
    Party();
    EXPECT_FALSE(TCheckInTimeModify(Modules()).HasLateOrEarly(0));
}

namespace {
// Types the hour into the open dialog and presses "変更".
TModalStep TypeHourAndChange(int hour)
{
    return [hour](QWidget* w) {
        Child<TEditNumX>(w, u"HourEdit"_s)->Setnum(hour);
        Click(w, u"ExecButton"_s);
    };
}
} // namespace

// The dialog: the same minute closes with nothing written; a time after now is refused with
// the fields shown again; a change with a late guest asks and moves the guest on yes.
TEST_F(CheckInTimeModifyTest, Dialog)
{
    Party(At(21, 10));
    const int audits = int(Reigai().size());
    {
        TPromptsInstalled prompts;
        TCheckInTimeModifyForm form(Modules());
        EXPECT_EQ(DriveModal([&] { return form.ExecInTimeModify(0, At(21, 0)); }, {TypeHourAndChange(21)}), 0);
        EXPECT_TRUE(prompts->Prompts.empty());
        EXPECT_EQ(int(Reigai().size()), audits);
    }
    {
        TPromptsInstalled prompts;
        TCheckInTimeModifyForm form(Modules());
        QString hourShown;
        const int result = DriveModal([&] { return form.ExecInTimeModify(0, At(21, 0)); },
                                      {[&](QWidget* w) {
                                           EXPECT_EQ(Child<QLabel>(w, u"TitleLabel"_s)->text(), u"テーブル１"_s);
                                           TypeHourAndChange(22)(w);
                                           hourShown = QString::number(Child<TEditNumX>(w, u"HourEdit"_s)->num());
                                           GrabIfAsked(w, u"checkin-time-modify.png"_s);
                                           w->close();
                                       }});
        EXPECT_NE(result, 1);
        ASSERT_EQ(prompts->Prompts.size(), 1u);
        EXPECT_EQ(prompts->Prompts[0].Text, OutOfRange);
        EXPECT_EQ(hourShown, u"21"_s);
        EXPECT_EQ(StoredCheckIn(0), u"21:00"_s);
    }
    {
        TPromptsInstalled prompts;
        prompts->Answers.push_back(idYes);
        TCheckInTimeModifyForm form(Modules());
        EXPECT_EQ(DriveModal([&] { return form.ExecInTimeModify(0, At(21, 0)); }, {TypeHourAndChange(20)}), 1);
        ASSERT_EQ(prompts->Prompts.size(), 1u);
        EXPECT_EQ(prompts->Prompts[0].Text, u"追加来店または途中退席があります\r来店時刻の変更に合わせて時刻を調整しますか？"_s);
        EXPECT_EQ(StoredCheckIn(0), u"20:00"_s);
        EXPECT_EQ(StoredGuestTimes(), QStringList({u"-/-"_s, u"20:10/-"_s}));
    }
}

// The table menu's "来店時刻変更" opens the dialog through the registry.
TEST_F(CheckInTimeModifyTest, OpenedThroughTheRegistry)
{
    Party();
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().ChangeInTime));
    DriveModal([&] { MainScreenServices().ChangeInTime(nullptr, 0, At(21, 0)); return 0; }, {TypeHourAndChange(20)});
    EXPECT_EQ(StoredCheckIn(0), u"20:00"_s);
}
