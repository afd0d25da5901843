// Lengthening and shortening a staying table's planned stay: time checks, the next
// reservation's margin and question, the change as other terminals see it; the dialog as the
// settlement screen opens it.

#include "CheckInFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/ExtendTimeForm.h"
#include "floor/FloorScreens.h"
#include "floor/StayTimeChange.h"

using namespace Qt::StringLiterals;

namespace {
class StayTimeChangeTest : public TCheckInFixture {
protected:
    QDateTime In;

    // Table 0 (number 1), two guests, checked in at 21:00 for 90 minutes (end 22:30).
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        In = QDateTime(TClock::Today(), QTime(21, 0));
        TLateInEarlyOutList list;
        for (int g = 0; g < 2; ++g) {
            TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
            guest->SetChargeRankList.AddItem(1, 1, 1, 2, In, Currency(5000));
        }
        Rooms().SetRoomCheckIn(0, Visit(In, 2, 90), list);
    }
    int Planned()
    {
        int h = 0, m = 0;
        return Rooms().GetRoomReserveTime(0, h, m);
    }
    int StoredPlanned()
    {
        return int(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s, {}));
    }
    TStayTimeResult Apply(int minutes, bool reduce)
    {
        return TStayTimeChange(Rooms(), Reserve()).Apply(0, minutes, reduce);
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }
};

const QString BadTime = u"時間の指定に誤りがあります。"_s;
const QString BelowZero = u"予定時間が０以下になります。\r短縮時間を変更してください。"_s;
const QString ExtendHitsReserve = u"予約された時間に影響が出ます。\r延長時間を短縮してください。"_s;
const QString ReduceHitsReserve = u"予約された時間に影響が出ます。\r短縮時間を変更してください。"_s;
} // namespace

// Without a reservation ahead: the entry's limits and what each change leaves, in memory and
// in the table's row.
TEST_F(StayTimeChangeTest, TimeChecksWithoutReservation)
{
    struct Case {
        int minutes;
        bool reduce;
        TStayTimeResult result;
        int planned;
        QString prompt;
    };
    for (const Case& c : {Case{30, false, stChanged, 120, {}}, Case{1439, false, stChanged, 1529, {}},
                          Case{1440, false, stRefused, 90, BadTime}, Case{2000, true, stRefused, 90, BadTime},
                          Case{89, true, stChanged, 1, {}},
                          // Shortening by the whole stay is refused, never turned into the default stay.
                          Case{90, true, stRefused, 90, BelowZero}, Case{91, true, stRefused, 90, BelowZero}}) {
        SCOPED_TRACE(testing::Message() << c.minutes << (c.reduce ? " shorter" : " longer"));
        Rooms().ExtendStayTime(0, 90 - Planned());
        Prompts->Prompts.clear();
        EXPECT_EQ(Apply(c.minutes, c.reduce), c.result);
        EXPECT_EQ(Planned(), c.planned);
        EXPECT_EQ(StoredPlanned(), c.planned);
        EXPECT_EQ(Texts(), c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt});
    }
}

// A reservation must start at least 15 minutes after the changed end (22:30 now): exactly 15
// minutes is accepted, a minute earlier refused; a longer stay is asked about first, and "いい
// え" changes nothing.
TEST_F(StayTimeChangeTest, NextReservationMargin)
{
    struct Case {
        QTime reservation;
        int minutes;
        bool reduce;
        int answer;
        TStayTimeResult result;
        int planned;
        QStringList prompts;
    };
    const QString ask = u"この部屋は 23:15 から予約されています。\rこのまま延長処理を行いますか？"_s;
    for (const Case& c : {Case{QTime(23, 15), 30, false, idYes, stChanged, 120, {ask}},
                          Case{QTime(23, 15), 30, false, idNo, stAbandoned, 90, {ask}},
                          Case{QTime(23, 14), 30, false, idYes, stRefused, 90, {ExtendHitsReserve}},
                          Case{QTime(22, 35), 10, true, idOK, stChanged, 80, {}},
                          Case{QTime(22, 34), 10, true, idOK, stRefused, 90, {ReduceHitsReserve}}}) {
        SCOPED_TRACE(testing::Message() << c.reservation.toString().toStdString() << " " << c.minutes);
        Data().Execute(u"DELETE FROM \"Reserve\""_s);
        Rooms().ExtendStayTime(0, 90 - Planned());
        Reservation(0, QDateTime(TClock::Today(), c.reservation));
        Prompts->Prompts.clear();
        Prompts->Answers = {c.answer};
        EXPECT_EQ(Apply(c.minutes, c.reduce), c.result);
        EXPECT_EQ(Planned(), c.planned);
        EXPECT_EQ(StoredPlanned(), c.planned);
        EXPECT_EQ(Texts(), c.prompts);
    }
}

// As staff use it from the settlement screen: the keypad minus picks "－短縮", a refusal keeps
// the dialog open, Enter applies and closes it; opening sets the check-out time to now.
TEST_F(StayTimeChangeTest, DialogAsRegistered)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().ExtendTime));
    const int result = DriveModal([] { return MainScreenServices().ExtendTime(nullptr, 0); },
                                  {[this](QWidget* w) {
                                      EXPECT_EQ(w->windowTitle(), u"延長処理"_s);
                                      auto* edit = Child<TEditNumX>(w, u"ExtendTimeEdit"_s);
                                      EXPECT_TRUE(Child<QPushButton>(w, u"ExtendButton"_s)->isChecked());
                                      QTest::keyClicks(edit, u"120"_s);
                                      QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
                                      EXPECT_TRUE(Child<QPushButton>(w, u"ReduceButton"_s)->isChecked());
                                      EXPECT_EQ(edit->num(), 120);
                                      Click(w, u"BitBtn1"_s);
                                      EXPECT_TRUE(w->isVisible());
                                      EXPECT_EQ(Texts(), QStringList{BelowZero});
                                      edit->Setnum(30);
                                      GrabIfAsked(w, u"ExtendTimeForm.png"_s);
                                      QTest::keyClick(edit, Qt::Key_Return);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Planned(), 60);
    EXPECT_EQ(StoredPlanned(), 60);
    TRoomInfo info;
    ASSERT_TRUE(Rooms().GetRoomInfo(0, info));
    EXPECT_EQ(info.CheckOutTime, TClock::Now());
}
