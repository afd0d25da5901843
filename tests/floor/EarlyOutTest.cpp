// The per-guest operations without a window: what each mode shows and refuses, partial leave
// (also under a charge stop), an arrival cancelled with its nominations reversed, a returning
// guest's sets completed, and the nomination's guest of order entry.

#include "CheckInFixture.h"

#include "floor/EarlyOut.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
class EarlyOutTest : public TCheckInFixture {
protected:
    QDateTime In;

    void SetUp() override
    {
        TCheckInFixture::SetUp();
        In = TClock::Now().addSecs(-30 * 60);
    }

    // Table 0 (number 1) checked in half an hour ago for 90 minutes at rank 2, one guest per
    // entry, each entry the (menu, cast) nominations of each of its sets.
    void Party(const std::vector<std::vector<std::vector<std::pair<int, int>>>>& guests)
    {
        TLateInEarlyOutList list;
        for (const auto& sets : guests) {
            TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
            for (size_t s = 0; s < sets.size(); ++s) {
                TSetChargeRank* set = guest->SetChargeRankList.Get(guest->SetChargeRankList.AddItem(
                    int(s) + 1, 1, 1, 2, In.addSecs(qint64(s) * 90 * 60), Currency(5000)));
                for (const auto& [menu, cast] : sets[s]) set->NominateItemList.AddItem(menu, cast);
            }
        }
        Rooms().SetRoomCheckIn(0, Visit(In, int(guests.size()), 90), list);
    }
    TLateInEarlyOutList& Guests() { return Rooms().GetLateInEarlyOutList(0); }
    // The stored guests of table 0 as "out time or -" per guest.
    QStringList StoredOut()
    {
        QStringList rows;
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(), u"SELECT \"OutTime\" FROM \"LateInEarlyOut\" WHERE \"Rptr\" = 0 ORDER BY \"IndexNo\""_s);
        q.Open();
        while (q.Next()) {
            const QDateTime out = DateTimeField(q.Field(0));
            rows << (out.isValid() ? out.toString(u"hh:mm"_s) : u"-"_s);
        }
        scope.Commit();
        return rows;
    }
    TEarlyOut Early() { return TEarlyOut(Modules()); }
};
} // namespace

// What each mode is called, and which selections confirming refuses.
TEST(EarlyOutRules, TextsAndSelections)
{
    EXPECT_EQ(EarlyOutTexts(eoLeave).Caption, u"途中退席"_s);
    EXPECT_EQ(EarlyOutTexts(eoCancelArrival).ExecCaption, u"来店取消"_s);
    EXPECT_EQ(EarlyOutTexts(eoCancelLeave).Instruction, u"退席を取り消す顧客にチェックを入れてください"_s);
    EXPECT_EQ(EarlyOutTexts(eoAssign).ExecCaption, u"割付確定"_s);
    struct Case {
        int mode, shown, ticked;
        QString problem;
    };
    const QString none = u"１つもチェックされていません"_s, all = u"全てをチェックする事はできません"_s;
    for (const Case& c : {Case{eoLeave, 3, 0, none}, Case{eoLeave, 3, 3, all}, Case{eoLeave, 3, 2, {}},
                          Case{eoCancelArrival, 2, 2, all}, Case{eoCancelArrival, 2, 1, {}},
                          // Every guest who left may come back, and the one guest may be chosen.
                          Case{eoCancelLeave, 2, 2, {}}, Case{eoAssign, 1, 1, {}}, Case{eoAssign, 2, 0, none}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.shown << " " << c.ticked);
        EXPECT_EQ(SelectionProblem(c.mode, c.shown, c.ticked), c.problem);
    }
}

// A party of two lets one guest leave now; a second leave is refused, and the guest who left
// is listed for the leave cancel, marked. Each guest's row names the casts of their own set.
TEST_F(EarlyOutTest, PartialLeaveOfAPartyOfTwo)
{
    Party({{{{60, 7}, {60, 8}}}, {{{60, 8}}}});
    EXPECT_TRUE(Early().Refusal(0, eoLeave).isEmpty());
    EXPECT_TRUE(Early().Rows(0, eoCancelLeave).empty());
    const std::vector<TEarlyOutRow> rows = Early().Rows(0, eoLeave);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Arrival, In.toString(u"hh:mm"_s));
    EXPECT_EQ(rows[0].CastNames, u"キャスト7,キャスト8"_s);
    EXPECT_EQ(rows[1].CastNames, u"キャスト8"_s);
    EXPECT_FALSE(rows[0].Marked);
    EXPECT_EQ(rows[0].Charge, Currency(5000));
    Signals().clear();
    Early().Carry(0, eoLeave, {1});
    EXPECT_EQ(Guests().Get(1)->CheckOutTime, TClock::Now());
    EXPECT_EQ(StoredOut(), (QStringList{u"-"_s, TClock::Now().toString(u"hh:mm"_s)}));
    EXPECT_TRUE(Signals().contains(u"room 0"_s));
    EXPECT_TRUE(Signals().contains(u"casts 0"_s));
    EXPECT_EQ(Early().Refusal(0, eoLeave), u"これ以上退席できません"_s);
    const std::vector<TEarlyOutRow> gone = Early().Rows(0, eoCancelLeave);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].IndexNo, 1);
    EXPECT_TRUE(gone[0].Marked);
}

// Under a charge stop the guest leaves at the stop time.
TEST_F(EarlyOutTest, LeaveWhileTheChargeIsStopped)
{
    Party({{{}}, {{}}, {{}}});
    const QDateTime stop = TClock::Now().addSecs(-600);
    Rooms().SetRoomChargeStop(0, true, stop);
    Early().Carry(0, eoLeave, {0, 2});
    EXPECT_EQ(StoredOut(), (QStringList{stop.toString(u"hh:mm"_s), u"-"_s, stop.toString(u"hh:mm"_s)}));
}

// Cancelling the arrival of a guest who nominated two casts in each of two sets books four
// returns, lowers the persons by one and writes one audit record for one guest.
TEST_F(EarlyOutTest, ArrivalCancelReversesTheNominations)
{
    Party({{{{60, 7}}}, {{{60, 7}, {60, 8}}, {{60, 7}, {60, 8}}}, {{}}});
    Early().Carry(0, eoCancelArrival, {1});
    QStringList returns;
    for (const TBillOrder& o : Uriage().LoadBill(0).Orders)
        returns << u"%1x%2 cast %3"_s.arg(o.MenuCode).arg(o.Quantity).arg(o.Tanto);
    EXPECT_EQ(returns.count(u"60x-1 cast 7"_s), 2);
    EXPECT_EQ(returns.count(u"60x-1 cast 8"_s), 2);
    EXPECT_EQ(returns.size(), 4);
    EXPECT_EQ(Rooms().GetRoomPersons(0), 2);
    ASSERT_EQ(Guests().Count(), 2);
    EXPECT_EQ(Guests().Get(1)->SetChargeRankList.Get(0)->NominateItemList.Count(), 0);
    EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 2);
    EXPECT_EQ(Reigai().count(u"1001 テーブル:1 個別来店取消:1名"_s), 1);
}

// A guest from the start who left after the first set and comes back after two extensions
// gets the sets charged since check-in, without nominations; its own set stays as it was.
TEST_F(EarlyOutTest, ReturningGuestGetsTheSetsChargedSince)
{
    Party({{{{60, 7}}, {{60, 7}}, {{60, 7}}}, {{{60, 8}}}});
    TLateInEarlyOutList left;
    left.CopyData(Guests());
    left.Get(1)->CheckOutTime = In.addSecs(80 * 60);
    Rooms().SaveLateInEarlyOut(0, left);
    // 140 minutes after check-in: the base 90 minutes and two extensions of 30.
    TClock::Pin(In.addSecs(140 * 60));
    Early().Carry(0, eoCancelLeave, {1});
    const TLateInEarlyOut& back = *Guests().Get(1);
    EXPECT_FALSE(back.CheckOutTime.isValid());
    ASSERT_EQ(back.SetChargeRankList.Count(), 3);
    EXPECT_EQ(back.SetChargeRankList.Get(0)->NominateItemList.Count(), 1);
    for (int s = 1; s < 3; ++s) {
        EXPECT_EQ(back.SetChargeRankList.Get(s)->NominateItemList.Count(), 0);
        EXPECT_EQ(back.SetChargeRankList.Get(s)->ChargeRank, 2);
    }
    EXPECT_EQ(StoredOut(), (QStringList{u"-"_s, u"-"_s}));

    // A late guest keeps its own sets.
    TLateInEarlyOutList late;
    late.CopyData(Guests());
    late.Get(1)->CheckInTime = In.addSecs(60 * 60);
    while (late.Get(1)->SetChargeRankList.Count() > 1) late.Get(1)->SetChargeRankList.Delete(1);
    Early().CompleteGuestSets(0, late, 1);
    EXPECT_EQ(late.Get(1)->SetChargeRankList.Count(), 1);
}

// Order entry's choice of the nomination's guest: the casts assigned so far show on their
// guests' rows, and the guest chosen is added with the marker.
TEST_F(EarlyOutTest, NominationAssignment)
{
    Party({{{{60, 7}}}, {{}}});
    Data().Row(u"OrderTemp"_s, {{u"ClientNo"_s, Settings().GetClientNo()}, {u"SerialNo"_s, 5}, {u"Code"_s, 60},
                                {u"Quantity"_s, 1}, {u"DateTime"_s, TClock::Now()}, {u"TantoCode"_s, 8},
                                {u"TantoRank"_s, 1}});
    TSetIndexList assigned = {{u"5"_s, 1}, {SetIndexMarker, 0}};
    const std::vector<TEarlyOutRow> rows = Early().Rows(0, eoAssign, &assigned);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CastNames, u"キャスト7"_s);
    EXPECT_EQ(rows[1].CastNames, u"キャスト8"_s);
    Early().Carry(0, eoAssign, {1}, &assigned);
    ASSERT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned[2].Serial, SetIndexMarker);
    EXPECT_EQ(assigned[2].GuestIndex, 1);
    EXPECT_EQ(Guests().Count(), 2);
}
