// The move of a party: which typed numbers are refused and how, the question, and the move
// with its bill and guests through the dialog.

#include "TableChangeFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/RoomChange.h"
#include "floor/RoomChangeForm.h"

using namespace Qt::StringLiterals;

namespace {
class RoomChangeTest : public TTableChangeFixture {};

const QString NotVacant = u"そのテーブルは空席ではありません。"_s;

// Types number into the open dialog's field and presses Enter.
TModalStep EnterNumber(int number, std::function<void(QWidget*)> then = {})
{
    return [number, then](QWidget* w) {
        auto* field = Child<TEditNumX>(w, u"NumberEdit"_s);
        field->Setnum(number);
        QTest::keyClick(field, Qt::Key_Return);
        if (then) then(w);
    };
}
} // namespace

// The party's own table and an occupied one are refused as not vacant, a number of no table
// names none, a vacant table is taken; the question names both tables in full-width digits.
TEST_F(RoomChangeTest, Targets)
{
    Party();
    Rooms().SetRoomAfterCheck(2);
    TRoomChange move(Modules());
    struct Case {
        int Number, Rptr;
        QString Refusal;
    };
    for (const Case& c : {Case{1, 0, NotVacant}, Case{3, 2, NotVacant}, Case{2, 1, {}}, Case{99, -1, {}}}) {
        SCOPED_TRACE(c.Number);
        const TRoomChangeTarget t = move.Target(c.Number);
        EXPECT_EQ(t.Rptr, c.Rptr);
        EXPECT_EQ(t.Refusal, c.Refusal);
    }
    EXPECT_EQ(move.Question(0, 1), u"１を２へ移動しますか？"_s);
}

// Through the dialog: an unknown number clears the field without a word, an occupied table is
// warned about, "no" closes with nothing moved, "yes" moves the party with its guests and
// writes the audit record 1003.
TEST_F(RoomChangeTest, Dialog)
{
    Party(At(21, 10));
    {
        TPromptsInstalled prompts;
        prompts->Answers = {idOK, idNo};
        TRoomChangeForm form(Modules());
        qint64 afterUnknown = -1, afterOccupied = -1;
        const int result = DriveModal(
            [&] { return form.ExecRoomChange(0); },
            {[&](QWidget* w) {
                EXPECT_EQ(Child<QLabel>(w, u"TitleLabel"_s)->text(), u"テーブル１から移動"_s);
                EnterNumber(99)(w);
                afterUnknown = Child<TEditNumX>(w, u"NumberEdit"_s)->num();
                EXPECT_TRUE(prompts->Prompts.empty());
                EnterNumber(1)(w);
                afterOccupied = Child<TEditNumX>(w, u"NumberEdit"_s)->num();
                GrabIfAsked(w, u"room-change.png"_s);
                EnterNumber(2)(w);
            }});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(afterUnknown, 0);
        EXPECT_EQ(afterOccupied, 0);
        ASSERT_EQ(prompts->Prompts.size(), 2u);
        EXPECT_EQ(prompts->Prompts[0].Text, NotVacant);
        EXPECT_EQ(prompts->Prompts[1].Text, u"１を２へ移動しますか？"_s);
        EXPECT_EQ(StoredCondition(1), int(rcVacant));
    }
    {
        TPromptsInstalled prompts;
        prompts->Answers = {idYes};
        TRoomChangeForm form(Modules());
        EXPECT_EQ(DriveModal([&] { return form.ExecRoomChange(0); }, {EnterNumber(2)}), 1);
        EXPECT_EQ(StoredCondition(0), int(rcVacant));
        EXPECT_EQ(StoredCondition(1), int(rcStaying));
        EXPECT_EQ(StoredCheckIn(1), u"21:00"_s);
        EXPECT_EQ(StoredGuestTimes(1), QStringList({u"-/-"_s, u"21:10/-"_s}));
        EXPECT_TRUE(Reigai().last().startsWith(u"1003 "_s));
    }
}

// Enter on 0 closes the dialog.
TEST_F(RoomChangeTest, ZeroCloses)
{
    Party();
    TPromptsInstalled prompts;
    TRoomChangeForm form(Modules());
    EXPECT_EQ(DriveModal([&] { return form.ExecRoomChange(0); }, {EnterNumber(0)}), 0);
    EXPECT_TRUE(prompts->Prompts.empty());
}
