// The settlement cancel screen driven as staff would, on a terminal with the simulated card
// reader/writer: the settled bill shown; "いいえ" leaves the settlement; "はい" records the
// cancel, prints the slip and then asks for the member's card, which loses the visit's points;
// the registry's entry for the table menu and the keypad panel.

#include "SettlementCardFixture.h"

#include "app/MainScreenServices.h"
#include "floor/settlement/CheckOutCancelForm.h"
#include "floor/settlement/SettlementScreens.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class CheckOutCancelFormTest : public TSettlementCardFixture {
protected:
    // Member 12 at table 1 from 21:30 to 23:00 with two beers and 3000 advanced, settled in
    // cash without the card; five minutes later.
    qint64 Settle()
    {
        CheckInTable(2, 12);
        Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
        Data().Tatekae(0, 1, 3000);
        TClock::Advance(90 * 60 * 1000);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining());
        EXPECT_TRUE(co.Commit());
        TClock::Advance(5 * 60 * 1000);
        return co.ReceiptNumber();
    }
    static QString Text(QWidget* w, const QString& name) { return Child<QLabel>(w, name)->text(); }
    qint64 CancelSlips()
    {
        return Data().ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\" WHERE \"PrintData\" CONTAINING :P1"_s,
                                {u"精算取消"_s});
    }
};

// The settled visit as the screen shows it; "いいえ" to the question closes with 7 and the
// table stays settled.
TEST_F(CheckOutCancelFormTest, ShowsTheSettledBillAndNoLeavesItSettled)
{
    const qint64 receipt = Settle();
    Prompts->Answers.push_back(idNo);
    TCheckOutCancelForm form(Modules());
    const int result = DriveModal([&] { return form.ExecOutCancel(0); }, {[&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), u"精算取消"_s);
        EXPECT_EQ(Text(w, u"RoomNoLabel"_s), u"1"_s);
        EXPECT_EQ(Text(w, u"InTimeLabel"_s), u"21:30"_s);
        EXPECT_EQ(Text(w, u"OutTimeLabel"_s), u"23:00"_s);   // the settlement, not the clock
        EXPECT_EQ(Text(w, u"StayLabel"_s), u" 1:30"_s);
        EXPECT_EQ(Text(w, u"PersonLabel"_s), u"  2名"_s);
        EXPECT_EQ(Text(w, u"MemberNoLabel"_s), u"12"_s);
        EXPECT_EQ(Text(w, u"MemberNameLabel"_s), u"山田"_s);
        EXPECT_EQ(Text(w, u"ClassNameLabel"_s), u"一般"_s);
        EXPECT_TRUE(Child<QLabel>(w, u"SeisanPointLabel"_s)->isEnabled());
        EXPECT_TRUE(Child<QLabel>(w, u"TatekaekinEdit"_s)->isVisible());
        EXPECT_EQ(Text(w, u"TatekaekinEdit"_s), u"¥3,000"_s);
        EXPECT_FALSE(Child<QLabel>(w, u"ChargeStopLabel"_s)->isVisible());
        EXPECT_TRUE(Child<QLabel>(w, u"ChargeRankLabel"_s)->isVisible());
        const auto* orders = Child<QTableWidget>(w, u"DBGrid3"_s);
        ASSERT_EQ(orders->rowCount(), 2);
        EXPECT_EQ(orders->item(0, 4)->text(), u"キャスト7"_s);   // the nomination carries its cast
        EXPECT_EQ(orders->item(1, 1)->text(), u"ビール"_s);
        EXPECT_GE(Child<QTableWidget>(w, u"DBGrid1"_s)->rowCount(), 2);
        GrabIfAsked(w, u"settlement-cancel.png"_s);
        Child<QPushButton>(w, u"BitBtn1"_s)->click();
    }});
    EXPECT_EQ(result, mrNo);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"本当に取り消しますか？"_s);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.PreReceiptNo, receipt);
    EXPECT_EQ(CancelSlips(), 0);
}

// "はい": the cancel is recorded and its slip queued before the update dialog asks for the
// member's card; the card then carries the member's figures without the visit, and the screen
// closes with 1.
TEST_F(CheckOutCancelFormTest, YesCancelsThenTheCardLosesTheVisitsPoints)
{
    Settle();
    TMemberRecord settled;
    Modules().Members().GetMemberRecord(12, settled);
    ASSERT_GT(settled.SeisanPoint, 0);
    Prompts->Answers.push_back(idYes);
    TCheckOutCancelForm form(Modules());
    const int result = DriveModal([&] { return form.ExecOutCancel(0); },
                                  {[&](QWidget* w) {
                                       // The cancel opens the update dialog: pressed once this step has returned.
                                       QPushButton* cancel = Child<QPushButton>(w, u"BitBtn1"_s);
                                       QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
                                   },
                                   [&](QWidget* dialog) {
                                       EXPECT_EQ(QString::fromLatin1(dialog->metaObject()->className()), u"TCardUpdateForm"_s);
                                       EXPECT_EQ(Count(u"Uriage"_s), 0);
                                       EXPECT_EQ(CancelSlips(), 1);
                                       EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
                                       ASSERT_TRUE(Armed());
                                       Hand().InsertCard(MemberCard(12, settled.SeisanPoint, settled.RaitenPoint));
                                       // Written, taken and closed before the screen goes on.
                                       ASSERT_TRUE(CardOut());
                                       ASSERT_TRUE(WaitUntil([dialog] { return dialog->isHidden(); }));
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Hand().Track(), Written());
    EXPECT_EQ(Written().mid(8, 12), QByteArray("000000000000"));   // no points left
    QStringList face;
    for (const QString& line : Hand().Face()) face << line.simplified();
    EXPECT_TRUE(face.contains(u"今回 0"_s)) << face.join(u'|').toStdString();
    EXPECT_TRUE(Printed(2).contains(u"来店 21:30  精算 23:00  滞在 1:30"_s));
}

// A stopped charge shows "精算待ち" with its time; the front sale shows its number without a
// table name or charge rank, and "来店" for the check-in.
TEST_F(CheckOutCancelFormTest, StoppedChargeAndFrontSale)
{
    CheckInTable(2);
    Rooms().SetRoomChargeStop(0, true, TClock::Now().addSecs(60 * 60));
    TClock::Advance(90 * 60 * 1000);
    TCheckOut table(Modules());
    table.Open(0);
    table.SetCash(table.Figures().Remaining());
    ASSERT_TRUE(table.Commit());
    Rooms().SetRoomCheckIn(FrontPointer, Visit(TClock::Now(), 1), TLateInEarlyOutList());
    Uriage().AddMeisaiOrder(FrontPointer, 100, 1, 0, QString());
    TCheckOut front(Modules());
    front.Open(FrontPointer);
    front.SetCash(front.Figures().Remaining());
    ASSERT_TRUE(front.Commit());

    Prompts->DefaultAnswer = idNo;
    TCheckOutCancelForm stopped(Modules());
    DriveModal([&] { return stopped.ExecOutCancel(0); }, {[&](QWidget* w) {
        EXPECT_TRUE(Child<QLabel>(w, u"ChargeStopCaption"_s)->isVisible());
        EXPECT_EQ(Text(w, u"ChargeStopLabel"_s), u"22:30"_s);
        EXPECT_TRUE(Text(w, u"MemberNoLabel"_s).isEmpty());
        EXPECT_FALSE(Child<QLabel>(w, u"SeisanPointLabel"_s)->isEnabled());
        w->close();
    }});
    TCheckOutCancelForm frontSale(Modules());
    DriveModal([&] { return frontSale.ExecOutCancel(FrontPointer); }, {[&](QWidget* w) {
        EXPECT_EQ(Text(w, u"RoomNoLabel"_s), u"129"_s);
        EXPECT_FALSE(Child<QLabel>(w, u"RoomNameLabel"_s)->isVisible());
        EXPECT_FALSE(Child<QLabel>(w, u"ChargeRankLabel"_s)->isVisible());
        const auto labels = w->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == u"来店"_s; }));
        w->close();
    }});
}

// The table menu and the keypad panel reach the screen through the registry; a table with no
// settlement is refused before the screen shows.
TEST_F(CheckOutCancelFormTest, RegisteredForTheFloor)
{
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().CheckOutCancel));
    CheckInTable(2);
    QWidget owner;
    EXPECT_EQ(MainScreenServices().CheckOutCancel(&owner, 0), mrCancel);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"このテーブルは精算取消できません。"_s);
}

} // namespace
