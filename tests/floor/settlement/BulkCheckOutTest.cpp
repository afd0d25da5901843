// Stopping every staying table's charge at closing: the typed closing time dated across the
// day change, the extension of tables that run out before it, tables of other states left
// alone, a failing table named and left as it was while the rest go on, "解除", and the dialog
// as registered with the bills printed.

#include "SettlementFixture.h"

#include "app/MainScreenServices.h"
#include "floor/settlement/BulkCheckOut.h"
#include "floor/settlement/BulkCheckOutTimeForm.h"
#include "floor/settlement/SettlementScreens.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
QDateTime On(int day, int h, int m) { return QDateTime(QDate(2026, 8, day), QTime(h, m)); }

// Dated with the day changing at 06:00.
TEST(BulkCheckOutRules, StopTime)
{
    struct Case {
        const char* Name;
        QDateTime Now;
        QString Text;
        QDateTime Stop;
    };
    const Case cases[] = {
        // Before the day change: the night after the business date.
        {"01:00 entered at 23:30", On(5, 23, 30), u"01:00"_s, On(6, 1, 0)},
        {"the masked field's blank", On(5, 23, 30), u" 1:00"_s, On(6, 1, 0)},
        {"later the same evening", On(5, 23, 30), u"23:45"_s, On(5, 23, 45)},
        // After midnight the business date is still the day before.
        {"01:00 entered at 00:30", On(6, 0, 30), u"01:00"_s, On(6, 1, 0)},
        {"a time already past", On(6, 0, 30), u"23:00"_s, On(5, 23, 0)},
        {"no such hour", On(5, 23, 30), u"25:00"_s, QDateTime()},
        {"no minute", On(5, 23, 30), u"01:  "_s, QDateTime()},
        {"empty", On(5, 23, 30), u"  :  "_s, QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TBulkCheckOut::StopTime(c.Text, c.Now), c.Stop);
    }
}

class BulkCheckOutTest : public TSettlementFixture {
protected:
    // At 23:30 (the fixture's day): table 0 (number 1) staying since 22:00 for 120 minutes (30
    // left), table 1 (number 2) in after-check, table 2 (number 3) staying since 23:00 for 180
    // minutes (150 left).
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        TClock::Advance(2 * 60 * 60 * 1000);
        Stay(0, On(5, 22, 0), 120);
        Stay(1, On(5, 22, 0), 120);
        Rooms().SetRoomAfterCheck(1);
        Stay(2, On(5, 23, 0), 180);
    }
    void Stay(int rptr, const QDateTime& in, int minutes)
    {
        TLateInEarlyOutList guests;
        guests.Get(guests.AddItem(QDateTime(), QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 2, in, Currency(5000));
        Rooms().SetRoomCheckIn(rptr, Visit(in, 1, minutes), guests);
    }
    // The extension as the extension screen would apply it: an hour more, in the caller's unit.
    TBulkCheckOut Bulk()
    {
        return TBulkCheckOut(
            Modules(),
            [this](int rptr) {
                Extended.push_back(rptr);
                Rooms().ExtendStayTime(rptr, 60);
                return true;
            },
            [this](int rptr) {
                // Printed only once the table's stop has committed.
                EXPECT_TRUE(Rooms().GetChargeStop(rptr));
                Bills.push_back(rptr);
            });
    }
    QDateTime StopInMemory(int rptr)
    {
        TRoomInfo info;
        Rooms().GetRoomInfo(rptr, info);
        return info.ChargeStop ? info.ChargeStopTime : QDateTime();
    }
    int StoredReserve(int rptr)
    {
        return int(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = :P1"_s, {rptr}));
    }
    int StoredStopFlag(int rptr)
    {
        return int(Data().ScalarInt(u"SELECT \"ChargeStop\" FROM \"RoomInfo\" WHERE \"Rptr\" = :P1"_s, {rptr}));
    }

    std::vector<int> Extended;
    std::vector<int> Bills;
};
} // namespace

// 01:00 at 23:30: 89 minutes to go. Table 1 (30 left) is extended first, table 3 (150 left)
// is not; both stop at 01:00 of the next calendar day and get their bills; the after-check
// table is neither extended, stopped nor printed.
TEST_F(BulkCheckOutTest, StopsEveryStayingTableExtendingThoseThatRunOut)
{
    const QDateTime stop = TBulkCheckOut::StopTime(u"01:00"_s, TClock::Now());
    ASSERT_EQ(stop, On(6, 1, 0));
    const TBulkOutcome outcome = Bulk().Stop(stop);
    EXPECT_TRUE(outcome.Failures.isEmpty()) << outcome.Failures.join(u'\n').toStdString();
    EXPECT_EQ(Extended, (std::vector<int>{0}));
    EXPECT_EQ(outcome.Extended, (std::vector<int>{0}));
    EXPECT_EQ(outcome.Done, (std::vector<int>{0, 2}));
    EXPECT_EQ(Bills, (std::vector<int>{0, 2}));
    EXPECT_EQ(StoredReserve(0), 180);
    EXPECT_EQ(StoredReserve(2), 180);
    EXPECT_EQ(StopInMemory(0), stop);
    EXPECT_EQ(StopInMemory(2), stop);
    EXPECT_EQ(StoredStopFlag(0), 1);
    EXPECT_EQ(StoredStopFlag(1), 0);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcAfterCheck);

    // A second run finds every table stopped already.
    Bills.clear();
    EXPECT_TRUE(Bulk().Stop(stop).Done.empty());
    EXPECT_TRUE(Bills.empty());
}

// A closing time already past extends nothing, not even a table that has overrun, and stops
// every staying table at that time.
TEST_F(BulkCheckOutTest, PastTimeExtendsNothing)
{
    TClock::Advance(60 * 60 * 1000);   // 00:30: table 1 is 30 minutes over
    ASSERT_LT(Rooms().GetRemainTime(0), 0);
    const QDateTime stop = TBulkCheckOut::StopTime(u"23:00"_s, TClock::Now());
    ASSERT_EQ(stop, On(5, 23, 0));
    const TBulkOutcome outcome = Bulk().Stop(stop);
    EXPECT_TRUE(Extended.empty());
    EXPECT_EQ(outcome.Done, (std::vector<int>{0, 2}));
    EXPECT_EQ(StopInMemory(0), stop);
    EXPECT_EQ(StoredReserve(0), 120);
}

// A table whose row is refused is named and keeps running, its extension undone with it; the
// tables after it are still stopped and printed.
TEST_F(BulkCheckOutTest, FailingTableIsNamedAndLeftAsItWas)
{
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestStopRefuse\" FOR \"RoomInfo\" BEFORE UPDATE AS BEGIN "
                   "IF (NEW.\"Rptr\" = 0) THEN EXCEPTION \"TestFailure\"; END"_s);
    const TBulkOutcome outcome = Bulk().Stop(On(6, 1, 0));
    ASSERT_EQ(outcome.Failures.size(), 1);
    EXPECT_TRUE(outcome.Failures[0].startsWith(u"テーブル1: "_s)) << outcome.Failures[0].toStdString();
    EXPECT_EQ(outcome.Done, (std::vector<int>{2}));
    EXPECT_EQ(Bills, (std::vector<int>{2}));
    EXPECT_EQ(StoredStopFlag(0), 0);
    EXPECT_FALSE(Rooms().GetChargeStop(0));
    EXPECT_EQ(StoredReserve(0), 120);
    EXPECT_EQ(StoredStopFlag(2), 1);
}

// "解除" releases every stopped staying table, and with none stopped changes nothing.
TEST_F(BulkCheckOutTest, ReleaseTakesEveryStopBack)
{
    EXPECT_TRUE(Bulk().Release().Done.empty());
    Bulk().Stop(On(6, 1, 0));
    const TBulkOutcome outcome = Bulk().Release();
    EXPECT_EQ(outcome.Done, (std::vector<int>{0, 2}));
    EXPECT_FALSE(Rooms().GetChargeStop(0));
    EXPECT_FALSE(Rooms().GetChargeStop(2));
    EXPECT_EQ(StoredStopFlag(2), 0);
}

// As registered, without a forced extension registered: a wrong time is refused with the
// dialog left open; 01:00 confirmed stops both tables unextended and prints their bills; "解除"
// with "はい" closes with 1.
TEST_F(BulkCheckOutTest, DialogAsRegistered)
{
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().BulkCheckTime));
    Prompts->Answers = {idOK, idYes};
    int result = DriveModal([] { return MainScreenServices().BulkCheckTime(nullptr); },
                            {[](QWidget* w) {
                                EXPECT_EQ(w->windowTitle(), u"全テーブル一斉精算"_s);
                                auto* time = Child<QLineEdit>(w, u"CloseTimeEdit"_s);
                                time->setText(u"25:00"_s);
                                Click(w, u"ExecButton"_s);
                                EXPECT_TRUE(w->isVisible());
                                time->setText(u"01:00"_s);
                                GrabIfAsked(w, u"BulkCheckOutTimeForm.png"_s);
                                Click(w, u"ExecButton"_s);
                            }});
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"時刻の指定に誤りがあります"_s);
    EXPECT_EQ(Prompts->Prompts[1].Text, u"滞在中のテーブルを一斉課金停止しますか？"_s);
    EXPECT_EQ(StopInMemory(0), On(6, 1, 0));
    EXPECT_EQ(StopInMemory(2), On(6, 1, 0));
    EXPECT_EQ(StoredReserve(0), 120);
    EXPECT_EQ(Printed(2).filter(u"会計伝票"_s).size(), 2);

    Prompts->Answers = {idYes};
    result = DriveModal([] { return MainScreenServices().BulkCheckTime(nullptr); },
                        {[](QWidget* w) { Click(w, u"ReleaseButton"_s); }});
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(Rooms().GetChargeStop(0));
}
