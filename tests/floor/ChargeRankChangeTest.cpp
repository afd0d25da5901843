// Charge rank, arrival time and nominations changed guest by guest: the rows (late guests,
// guests who left), the planned stay following the last sets' ranks, the arrival dating, what
// confirming stores and books, a failed store leaving nothing; the dialog as staff use it.

#include "CheckInFixture.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "floor/ChangeChargeRankForm.h"
#include "floor/ChargeRankChange.h"
#include "floor/ChargeSetCheck.h"
#include "floor/FloorScreens.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class ChargeRankChangeTest : public TCheckInFixture {
protected:
    QDateTime In;

    // Now is 21:30. Table 0 checked in at 19:30 for 120 minutes, three guests: guest 1 with two
    // sets of rank 2 (30-minute extensions) nominating cast 7 in the last, guest 2 late from
    // 20:00 with one set, guest 3 with two sets who left at 21:00. Rank 4 extends by 60 minutes;
    // every extension is charged.
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data().ChargeRank({.RankNo = 4, .BaseTime = 90, .BasePersonCharge = 8000, .ExtendTime = 60,
                           .ExtendPersonCharge = 6000});
        Data().Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1"_s);
        Data().Execute(u"UPDATE \"ChargeRank\" SET \"ExtendPersonCharge\" = 2000 WHERE \"RankNo\" IN (2, 3)"_s);
        ReloadMasters();
        In = QDateTime(TClock::Today(), QTime(19, 30));
        TLateInEarlyOutList list;
        TLateInEarlyOut* first = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
        first->SetChargeRankList.AddItem(1, 1, 1, 2, In, Currency(5000));
        first->SetChargeRankList.AddItem(2, 1, 1, 2, In.addSecs(90 * 60), Currency(0));
        first->SetChargeRankList.Get(1)->NominateItemList.AddItem(60, 7);
        TLateInEarlyOut* late = list.Get(list.AddItem(In.addSecs(30 * 60), QDateTime(), 0));
        late->SetChargeRankList.AddItem(1, 1, 1, 2, In.addSecs(30 * 60), Currency(5000));
        TLateInEarlyOut* gone = list.Get(list.AddItem(QDateTime(), In.addSecs(90 * 60), 0));
        gone->SetChargeRankList.AddItem(1, 1, 1, 2, In, Currency(5000));
        gone->SetChargeRankList.AddItem(2, 1, 1, 2, In.addSecs(90 * 60), Currency(0));
        Rooms().SetRoomCheckIn(0, Visit(In, 3, 120), list);
    }
    std::unique_ptr<TChargeRankChange> Opened()
    {
        auto change = std::make_unique<TChargeRankChange>(Modules());
        change->Open(0);
        return change;
    }
    int StoredPlanned()
    {
        return int(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s));
    }
    // The guest sets as stored, read back into the table's list.
    const TLateInEarlyOutList& StoredGuests()
    {
        Rooms().LoadLateInEarlyOut(0);
        return Rooms().GetLateInEarlyOutList(0);
    }
    static const TSetChargeRank& Last(const TLateInEarlyOutList& guests, int i)
    {
        const TSetChargeRankList& sets = guests.Get(i)->SetChargeRankList;
        return *sets.Get(sets.Count() - 1);
    }
    // The table's nomination orders as "cast:quantity".
    QStringList NominationOrders()
    {
        QStringList orders;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Tanto\", \"Quantity\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 ORDER BY \"Tanto\""_s);
        q.Open();
        while (q.Next()) orders << u"%1:%2"_s.arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger());
        return orders;
    }
};
} // namespace

// Late and departed guests are marked; a departed guest's charge ends at its leaving, the
// others' run on with the clock.
TEST_F(ChargeRankChangeTest, RowsOfPresentLateAndDepartedGuests)
{
    auto change = Opened();
    ASSERT_EQ(change->Count(), 3);
    EXPECT_EQ(change->Row(0).Arrival, u"19:30"_s);
    EXPECT_EQ(change->Row(1).Arrival, u">20:00"_s);
    EXPECT_EQ(change->Row(2).Leave, u"21:00<"_s);
    EXPECT_EQ((std::vector<bool>{change->Row(0).Marked, change->Row(1).Marked, change->Row(2).Marked}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(change->Row(0).CastNames, u"キャスト7"_s);
    EXPECT_EQ(change->Row(1).Rank, 2);
    EXPECT_EQ(change->Total(), change->Row(0).Charge + change->Row(1).Charge + change->Row(2).Charge);
    const TChargeRankRow before0 = change->Row(0), before2 = change->Row(2);

    TClock::Advance(60 * 60 * 1000);
    change = Opened();
    EXPECT_GT(change->Row(0).SetCount, before0.SetCount);
    EXPECT_GT(change->Row(0).Charge, before0.Charge);
    EXPECT_EQ(change->Row(2).Charge, before2.Charge);
    EXPECT_EQ(change->Row(2).SetCount, before2.SetCount);
}

// The planned stay follows the longest extension of the last sets among the guests with the
// most sets (guests 1 and 3); the opening stay holds 30 minutes of rank 2's extension.
TEST_F(ChargeRankChangeTest, PlannedStayAfterRankChanges)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Ranks;   // (guest, rank) in order
        int Stay;
    };
    const Case cases[] = {
        // 120 − 30 + 60.
        {"rank 4 on a guest with the most sets", {{0, 4}}, 150},
        // Guest 2 has one set: its last set is not among the last sets that count.
        {"a guest with fewer sets moves nothing", {{1, 4}}, 120},
        // The longest counts: 60 of rank 4 over 30 of rank 3.
        {"the longest of the last sets", {{0, 4}, {2, 3}}, 150},
        // A departed guest's last set counts too.
        {"a departed guest's rank", {{2, 4}}, 150},
        {"back to the opening ranks", {{0, 4}, {0, 2}}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto change = Opened();
        for (const auto& [guest, rank] : c.Ranks) change->SetRank(guest, rank);
        EXPECT_EQ(change->ReserveTime(), c.Stay);
    }
    auto change = Opened();
    change->SetAllRanks(4);
    EXPECT_EQ(change->ReserveTime(), 150);
    // Nothing reached the table.
    EXPECT_EQ(StoredPlanned(), 120);
    EXPECT_EQ(Last(Rooms().GetLateInEarlyOutList(0), 0).ChargeRank, 2);
}

// A rank charges the guest at once: at 21:30 rank 2 charges 5000 + 2 × 2000, rank 4's
// hour-long extension 5000 + 6000.
TEST_F(ChargeRankChangeTest, RankChangeRecomputesTheGuestsCharge)
{
    auto change = Opened();
    const Currency before = change->Row(0).Charge;
    EXPECT_EQ(before, Currency(9000));
    change->SetRank(0, 4);
    EXPECT_EQ(change->Row(0).Charge, Currency(11000));
    EXPECT_EQ(change->Row(0).SetCount, 2);
    EXPECT_EQ(change->Total(), change->Row(0).Charge + change->Row(1).Charge + change->Row(2).Charge);
}

// With the automatic charge off a present guest is charged up to the planned stay, so a rank
// that lengthens the stay raises the other present guests' charges too; a departed guest's
// stays.
TEST_F(ChargeRankChangeTest, ChargeToThePlannedStayFollowsTheRank)
{
    SystemPreset.DisableAutoCalcCharge = true;
    auto change = Opened();
    const Currency late = change->Row(1).Charge, gone = change->Row(2).Charge;
    change->SetRank(0, 4);
    EXPECT_GT(change->Row(1).Charge, late);
    EXPECT_EQ(change->Row(2).Charge, gone);
}

// A typed arrival is dated today, or the day before when it would lie after now.
TEST(ChargeRankChangeRules, ArrivalDating)
{
    const QDateTime now(QDate(2026, 8, 5), QTime(1, 10));
    EXPECT_EQ(TChargeRankChange::ArrivalAt(QTime(0, 40), now), QDateTime(QDate(2026, 8, 5), QTime(0, 40)));
    EXPECT_EQ(TChargeRankChange::ArrivalAt(QTime(1, 10), now), now);
    EXPECT_EQ(TChargeRankChange::ArrivalAt(QTime(23, 50), now), QDateTime(QDate(2026, 8, 4), QTime(23, 50)));
}

// Confirming stores the rank, the stay, the arrival times and the nominations, and books cast
// 7 out (−1) and cast 8 in (+1); guests whose nominations stayed book nothing.
TEST_F(ChargeRankChangeTest, ConfirmStoresAndBooksTheNominationChange)
{
    auto change = Opened();
    change->SetRank(0, 4);
    change->Nominations(0).Clear();
    change->Nominations(0).AddItem(60, 8);
    change->NominationsEdited(0);
    EXPECT_EQ(change->Row(0).CastNames, u"キャスト8"_s);
    // Guest 2 set back to the table's check-in: a guest from the start.
    change->SetArrival(1, QTime(19, 30));
    EXPECT_EQ(change->Row(1).Arrival, u"19:30"_s);
    change->Save();

    EXPECT_EQ(NominationOrders(), (QStringList{u"7:-1"_s, u"8:1"_s}));
    EXPECT_EQ(StoredPlanned(), 150);
    int h = 0, m = 0;
    EXPECT_EQ(Rooms().GetRoomReserveTime(0, h, m), 150);
    const TLateInEarlyOutList& guests = StoredGuests();
    EXPECT_EQ(Last(guests, 0).ChargeRank, 4);
    ASSERT_EQ(Last(guests, 0).NominateItemList.Count(), 1);
    EXPECT_EQ(Last(guests, 0).NominateItemList.Get(0)->CompanionNo, 8);
    EXPECT_FALSE(guests.Get(1)->CheckInTime.isValid());

    // Nothing changed: nothing booked, the stay stays.
    Opened()->Save();
    EXPECT_EQ(NominationOrders().size(), 2);
    EXPECT_EQ(StoredPlanned(), 150);
}

// A late time after the time of day now is the previous day's.
TEST_F(ChargeRankChangeTest, LateTimeAfterNowIsStoredForThePreviousDay)
{
    auto change = Opened();
    change->SetArrival(1, QTime(22, 0));
    EXPECT_EQ(change->Row(1).Arrival, u">22:00"_s);
    change->Save();
    EXPECT_EQ(StoredGuests().Get(1)->CheckInTime, QDateTime(TClock::Today().addDays(-1), QTime(22, 0)));
}

// The set list saved meanwhile: the working copy is taken again with the typed time and the
// edited nominations kept, and confirming keeps the set list's rank of a middle set.
TEST_F(ChargeRankChangeTest, SetListChangesSurviveTheConfirm)
{
    auto change = Opened();
    change->SetArrival(1, QTime(19, 30));
    change->Nominations(0).Clear();
    change->Nominations(0).AddItem(60, 8);
    change->NominationsEdited(0);
    TChargeSetCheck sets(Db(), Rooms(), Charges());
    sets.Open(0);
    ASSERT_TRUE(sets.ChangeRank({0}, 0, 3));
    sets.Save();

    change->ReloadSets();
    EXPECT_EQ(change->Row(1).Arrival, u"19:30"_s);
    EXPECT_EQ(change->Row(0).CastNames, u"キャスト8"_s);
    change->Save();
    const TLateInEarlyOutList& guests = StoredGuests();
    EXPECT_EQ(guests.Get(0)->SetChargeRankList.Get(0)->ChargeRank, 3);
    EXPECT_EQ(Last(guests, 0).NominateItemList.Get(0)->CompanionNo, 8);
    EXPECT_FALSE(guests.Get(1)->CheckInTime.isValid());
}

// A failure while storing (the table's row refused) leaves no order and no guest-set change.
TEST_F(ChargeRankChangeTest, FailedConfirmLeavesTheTableAsItWas)
{
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestRoomRefuse\" FOR \"RoomInfo\" BEFORE UPDATE AS BEGIN "
                   "EXCEPTION \"TestFailure\"; END"_s);
    auto change = Opened();
    change->SetRank(0, 4);
    change->Nominations(0).Clear();
    change->Nominations(0).AddItem(60, 8);
    EXPECT_THROW(change->Save(), EDatabaseError);
    EXPECT_TRUE(NominationOrders().isEmpty());
    EXPECT_EQ(StoredPlanned(), 120);
    EXPECT_EQ(Last(Rooms().GetLateInEarlyOutList(0), 0).ChargeRank, 2);
    const TLateInEarlyOutList& guests = StoredGuests();
    EXPECT_EQ(Last(guests, 0).ChargeRank, 2);
    EXPECT_EQ(Last(guests, 0).NominateItemList.Get(0)->CompanionNo, 7);
}

// Cast 7's nomination order has an order-back share: the row's nominations ask first, and
// "キャンセル" (preselected) leaves them without opening the editor; guest 2 has no such cast.
TEST_F(ChargeRankChangeTest, SharedNominationAsksBeforeEditing)
{
    Data().Order({.Rptr = 0, .MenuCode = 60, .Price = 3000, .Tanto = 7});
    const qint64 key = Data().ScalarInt(u"SELECT MAX(\"KeyNo\") FROM \"MeisaiOrder\""_s);
    Data().Row(u"MeisaiOrderBack"_s, {{u"KeyNo"_s, key}, {u"CompanionCode"_s, 7}, {u"BackPoint"_s, 1.0}});
    auto change = Opened();
    EXPECT_TRUE(change->NominationShared(0));
    EXPECT_FALSE(change->NominationShared(1));

    Prompts->Answers = {idCancel};
    TChangeChargeRankForm form(Modules());
    DriveModal([&] { return form.Execute(0); },
               {[](QWidget* w) {
                   // Later, so that an editor opened by mistake is answered by the driver.
                   QTimer::singleShot(0, w, [w] {
                       Click(w, u"CastButton1"_s);
                       Click(w, u"CloseButton"_s);
                   });
               }});
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"この指名は分割オーダーバックの対象になっています."_s));
    EXPECT_EQ(Prompts->Prompts[0].Flags, mbOKCancel | mbDefButton2);
}

// As registered: a rank from the row's list, a time through the time entry, "変更確定".
TEST_F(ChargeRankChangeTest, DialogAsRegistered)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().ChangeChargeRank));
    int result = 0;
    DriveModal(
        [&] {
            TChangeChargeRankForm form(Modules());
            result = form.Execute(0);
        },
        {[](QWidget* w) {
             EXPECT_EQ(w->windowTitle(), u"変更・確認"_s);
             EXPECT_EQ(Child<QLabel>(w, u"RoomNumberLabel"_s)->text(), u"テーブル１"_s);
             EXPECT_EQ(Child<QLineEdit>(w, u"ReserveTimeEdit"_s)->text(), u"120"_s);
             auto* rank = Child<QComboBox>(w, u"ChargeRankComboBox1"_s);
             rank->setCurrentIndex(rank->findData(4));
             emit rank->activated(rank->currentIndex());
             EXPECT_EQ(Child<QLineEdit>(w, u"ReserveTimeEdit"_s)->text(), u"150"_s);
             EXPECT_FALSE(Child<QWidget>(w, u"CastButton2"_s)->isHidden());
             GrabIfAsked(w, u"ChangeChargeRankForm.png"_s);
             auto* time = Child<QPushButton>(w, u"SpeedButton2"_s);
             // The time entry runs its own loop: opened after this step returns.
             QTimer::singleShot(0, time, [time] { time->click(); });
         },
         [](QWidget* entry) {
             Child<TEditNumX>(entry, u"HourEdit"_s)->Setnum(19);
             Child<TEditNumX>(entry, u"MinuteEdit"_s)->Setnum(30);
             Click(entry, u"ExecButton"_s);
         },
         [](QWidget* w) {
             EXPECT_EQ(Child<QTableWidget>(w, u"RowList"_s)->item(1, 0)->text(), u"19:30"_s);
             Click(w, u"ExecButton"_s);
         }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(StoredPlanned(), 150);
    const TLateInEarlyOutList& guests = StoredGuests();
    EXPECT_EQ(Last(guests, 0).ChargeRank, 4);
    EXPECT_FALSE(guests.Get(1)->CheckInTime.isValid());

    // "変更せずに戻る" leaves everything.
    DriveModal([] { MainScreenServices().ChangeChargeRank(nullptr, 0); },
               {[](QWidget* w) {
                   auto* rank = Child<QComboBox>(w, u"ChargeRankComboBox0"_s);
                   rank->setCurrentIndex(rank->findData(3));
                   emit rank->activated(rank->currentIndex());
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_EQ(Last(StoredGuests(), 0).ChargeRank, 4);
}
