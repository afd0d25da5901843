// One more set for every present guest: the rows, their extension charges and automatic orders,
// the proposed length, applying and cancelling as one unit of work each, the forced extension
// of the bulk charge stop.

#include "ExtendFixture.h"

#include "app/MainScreenServices.h"
#include "floor/ExtendEntry.h"
#include "floor/FloorScreens.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

using ExtendEntryTest = TExtendFixture;


// The rows show the present guests only, each with its arrival, its last rank, what one more
// set adds to its charge and the nominations ordered again; the proposal is the longest
// extension time of the guests' last sets: the late guest's rank 3, 60 minutes.
TEST_F(ExtendEntryTest, OpeningShowsPresentGuestsWithChargesAndOrders)
{
    CheckIn({7, -8, 8, 0});
    TLateInEarlyOutList late;
    TLateInEarlyOut* g = late.Get(late.AddItem(In.addSecs(1800), QDateTime(), 0));
    g->SetChargeRankList.AddItem(1, 1, 1, 3, In.addSecs(1800), {});
    {
        TTransactionScope unit(Db());
        Rooms().AddLateIn(0, late);
        unit.Commit();
    }
    Data().Execute(u"UPDATE \"Companion\" SET \"RankNo\" = 2 WHERE \"Code\" = 8"_s);
    TExtendEntry ext(Modules());
    ext.Open(0);
    ASSERT_EQ(ext.RowCount(), 4);
    // Each automatic order takes its cast's rank.
    EXPECT_EQ(ext.Orders().Get(ext.Orders().Find(2, 61, 8))->CompanionRank, 2);
    EXPECT_EQ(ext.Orders().Get(ext.Orders().Find(1, 61, 7))->CompanionRank, Modules().Menu().GetCompanionRank(7));
    EXPECT_EQ(ext.RowCapacity(), TExtendEntry::FirstRows);
    EXPECT_EQ(ext.ExtendMinutes(), 60);
    EXPECT_FALSE(ext.CanCancel());
    const std::vector<std::tuple<int, QString, bool, int, QString, int>> rows{
        {0, u"21:00"_s, false, 2, u"キャスト7"_s, 61},
        {2, u"21:00"_s, false, 2, u"キャスト8"_s, 61},
        {3, u"21:00"_s, false, 2, QString(), 0},
        {4, u">21:30"_s, true, 3, QString(), 0}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto& [index, time, isLate, rank, casts, menu] = rows[size_t(n - 1)];
        EXPECT_EQ(ext.Row(n).IndexNo, index);
        EXPECT_EQ(ext.Row(n).TimeText, time);
        EXPECT_EQ(ext.Row(n).Late, isLate);
        EXPECT_EQ(ext.Row(n).ChargeRank, rank);
        EXPECT_EQ(ext.RowCastText(n), casts);
        EXPECT_EQ(ext.Row(n).MenuCode, menu);
        EXPECT_EQ(ext.Row(n).DefaultMenuCode, menu);
    }
    // Until 22:30 one set; with the extension an hour more at rank 2: two periods of 2000.
    EXPECT_EQ(ext.Row(1).Charge, Currency(4000));
    EXPECT_EQ(ext.Row(2).Charge, Currency(4000));
    EXPECT_EQ(ext.Row(3).Charge, Currency(4000));
    Currency sum;
    for (int n = 1; n <= 4; ++n) sum += ext.RowExtendCharge(n);
    EXPECT_EQ(ext.TotalExtendCharge(), sum);
    EXPECT_EQ(ext.RowExtendCharge(5), Currency());
    // The bill after the extension carries the extra sets and the two automatic orders.
    EXPECT_GT(ext.ExtendedCharge(), ext.CurrentCharge());
    EXPECT_EQ(ext.AdvanceBase(), sum + Currency(4000));
}

// The proposed length: the longest extension time among the guests with the most sets, at
// their last set's rank or at the rank on their row; the shared default when none is positive.
TEST_F(ExtendEntryTest, MaxExtendTimeByRanks)
{
    CheckIn({7, 8});
    SystemPreset.DefaultRemainTime = 45;
    TExtendEntry ext(Modules());
    ext.Open(0);
    EXPECT_EQ(ext.MaxExtendTime(false), 30);
    EXPECT_EQ(ext.MaxExtendTime(true), 30);
    ext.SetRowRank(2, 3);
    EXPECT_EQ(ext.MaxExtendTime(false), 30);
    EXPECT_EQ(ext.MaxExtendTime(true), 60);
    EXPECT_EQ(ext.ExtendMinutes(), 60);
    // The rank change re-derives the row's order for the new rank.
    EXPECT_EQ(ext.Row(2).MenuCode, 62);
    EXPECT_EQ(ext.Orders().Get(ext.Orders().Find(2, 62, 8))->ChargeRank, 3);
    // The hour at rank 3 costs more than the hour at rank 2 (two periods of 2000).
    EXPECT_EQ(ext.Row(1).Charge, Currency(4000));
    EXPECT_GT(ext.Row(2).Charge, ext.Row(1).Charge);
    // The bulk rank sets every row and its orders.
    ext.SetAllRanks(2);
    EXPECT_EQ(ext.ExtendMinutes(), 30);
    EXPECT_EQ(ext.Row(1).MenuCode, 61);
    EXPECT_EQ(ext.Row(2).MenuCode, 61);

    // Without a positive extension time in the presets: the shared default.
    Rank(2, 90, 5000, 0, 0);
    ReloadMasters();
    TExtendEntry none(Modules());
    none.Open(0);
    EXPECT_EQ(none.MaxExtendTime(false), 0);
    EXPECT_EQ(none.ExtendMinutes(), 45);
}

// Applying: a set per present guest with its orders as nominations, the longer stay, the
// orders on the bill; a row switched off by "指定しない" adds a set without nominations and
// books nothing; the guest who left is not extended.
TEST_F(ExtendEntryTest, ApplyAddsSetsStayAndOrders)
{
    CheckIn({7, -8, 8});
    TExtendEntry ext(Modules());
    ext.Open(0);
    ASSERT_EQ(ext.RowCount(), 2);
    ext.SelectRowMenu(2, 0);
    EXPECT_TRUE(ext.RowOrdersOff(2));
    ext.Apply(false, nullptr);
    EXPECT_EQ(Planned(), 120);
    EXPECT_EQ(StoredPlanned(), 120);
    EXPECT_EQ(StoredSets(), (QStringList{u"0.1 2/0[60:7]"_s, u"0.2 2/30[61:7]"_s, u"1.1 2/0[]"_s,
                                          u"2.1 2/0[60:8]"_s, u"2.2 2/30[]"_s}));
    EXPECT_EQ(Orders(), QStringList{u"61x1(7)"_s});
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Count(), 2);

    // Switched on again with another item: every order of the row takes it.
    TExtendEntry again(Modules());
    again.Open(0);
    EXPECT_TRUE(again.CanCancel());
    again.SelectRowMenu(2, 62);
    EXPECT_FALSE(again.RowOrdersOff(2));
    again.Apply(false, nullptr);
    EXPECT_EQ(Orders(), (QStringList{u"61x1(7)"_s, u"61x1(7)"_s, u"62x1(8)"_s}));
}

// A table whose guests all left shows no row; applying adds no set but lengthens the stay.
TEST_F(ExtendEntryTest, AllGuestsLeft)
{
    CheckIn({-1, -1});
    TExtendEntry ext(Modules());
    ext.Open(0);
    EXPECT_EQ(ext.RowCount(), 0);
    EXPECT_EQ(ext.TotalExtendCharge(), Currency());
    ext.Apply(false, nullptr);
    EXPECT_EQ(Planned(), 120);
    EXPECT_EQ(StoredSets(), (QStringList{u"0.1 2/0[]"_s, u"1.1 2/0[]"_s}));
}

// Cancelling takes back the last set of each guest holding more than one, books a −1 line for
// each of its nominations, writes audit 2010 and shortens the stay by what that extension
// added, even when the dialog now shows another length.
TEST_F(ExtendEntryTest, CancelTakesBackWhatTheExtensionAdded)
{
    CheckIn({7, 8});
    {
        TExtendEntry ext(Modules());
        ext.Open(0);
        ext.Apply(false, nullptr);
    }
    ASSERT_EQ(Planned(), 120);
    TExtendEntry ext(Modules());
    ext.Open(0);
    ASSERT_TRUE(ext.CanCancel());
    ext.SetRowRank(1, 3);
    ASSERT_EQ(ext.ExtendMinutes(), 60);
    ext.CancelLast();
    EXPECT_EQ(Planned(), 90);
    EXPECT_EQ(StoredPlanned(), 90);
    EXPECT_EQ(StoredSets(), (QStringList{u"0.1 2/0[60:7]"_s, u"1.1 2/0[60:8]"_s}));
    EXPECT_EQ(Orders(), (QStringList{u"61x1(7)"_s, u"61x1(8)"_s, u"61x-1(7)"_s, u"61x-1(8)"_s}));
    EXPECT_EQ(Reigai().last(), u"2010 テーブル番号:1"_s);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).MaxSetCount(), 1);
}

// Sets no extension appended carry no length: the length shown is taken back, never more than
// leaves a minute of planned stay (logged).
TEST_F(ExtendEntryTest, CancelOfSetsWithoutLength)
{
    TLateInEarlyOutList list;
    TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
    guest->SetChargeRankList.AddItem(1, 1, 1, 2, In, {});
    guest->SetChargeRankList.AddItem(2, 1, 1, 2, In, {});
    Rooms().SetRoomCheckIn(0, Visit(In, 1, 20), list);
    TExtendEntry ext(Modules());
    ext.Open(0);
    ASSERT_EQ(ext.ExtendMinutes(), 30);
    ext.CancelLast();
    EXPECT_EQ(Planned(), 1);
    EXPECT_EQ(LogLines(u"延長取消"_s), QStringList{u"延長取消 テーブル番号:1 短縮30分を19分に制限 (予定時間 20分)"_s});
}

// The planned stay stays below a day: the length is cut to what is left and logged; the
// cancel takes back only that.
TEST_F(ExtendEntryTest, StayOfADayIsClamped)
{
    CheckIn({7}, 1420);
    TExtendEntry ext(Modules());
    ext.Open(0);
    EXPECT_EQ(ext.ExtendMinutes(), 19);
    EXPECT_EQ(LogLines(u"延長時間"_s), QStringList{u"延長時間 テーブル番号:1 30分を19分に制限 (予定時間 1420分)"_s});
    ext.SetExtendMinutes(5000);
    EXPECT_EQ(ext.ExtendMinutes(), 19);
    ext.Apply(false, nullptr);
    EXPECT_EQ(Planned(), TExtendEntry::MaxStayMinutes);
    TExtendEntry back(Modules());
    back.Open(0);
    EXPECT_EQ(back.ExtendMinutes(), 0);
    back.CancelLast();
    EXPECT_EQ(Planned(), 1420);
}

// More than twelve nominations of one guest: every one is an order of the row, each reachable
// by its position, and all are booked.
TEST_F(ExtendEntryTest, ManyOrdersOfOneGuest)
{
    for (int c = 20; c < 34; ++c) Data().Cast({.Code = c, .Name = u"キャスト%1"_s.arg(c), .RankNo = 1});
    ReloadMasters();
    TLateInEarlyOutList list;
    TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
    TSetChargeRank* set = guest->SetChargeRankList.Get(guest->SetChargeRankList.AddItem(1, 1, 1, 2, In, {}));
    for (int c = 20; c < 34; ++c) set->NominateItemList.AddItem(60, c);
    Rooms().SetRoomCheckIn(0, Visit(In, 1, 90), list);
    TExtendEntry ext(Modules());
    ext.Open(0);
    ASSERT_EQ(ext.RowOrderCount(1), 14);
    ext.Orders().Get(13)->MenuCode = 62;
    ext.Apply(false, nullptr);
    const QStringList orders = Orders();
    ASSERT_EQ(orders.size(), 14);
    EXPECT_EQ(orders.last(), u"62x1(33)"_s);
}

// The registry's forced extension applies the proposal without dialog; with the shared advance
// option the advance collected first is written with it.
TEST_F(ExtendEntryTest, ForcedExtensionWithAdvance)
{
    CheckIn({7, 8});
    RegisterFloorScreens(MainScreenServices(), Modules());
    SystemPreset.OptionFlag[size_t(spMaeukekin - spDoubleReceipt)] = true;
    Currency base;
    MainScreenServices().CheckInAdvance = [&base](QWidget*, int, int, Currency& total, Currency& fee, int& cls) {
        base = total;
        total = Currency(10000);
        fee = Currency();
        cls = 800;
        return mrOk;
    };
    ASSERT_TRUE(MainScreenServices().ForceExtend);
    EXPECT_TRUE(MainScreenServices().ForceExtend(0));
    EXPECT_EQ(base, Currency(8000));
    EXPECT_EQ(Planned(), 120);
    EXPECT_EQ(Orders(), (QStringList{u"61x1(7)"_s, u"61x1(8)"_s}));
    EXPECT_EQ(Data().ScalarInt(u"SELECT SUM(\"Price\" * \"Quantity\") FROM \"MeisaiSeisan\" WHERE \"Rptr\" = 0 "
                               "AND \"SeisanCode\" = 800"_s),
              10000);

    // The advance closed: the extension goes through without it.
    MainScreenServices().CheckInAdvance = [](QWidget*, int, int, Currency&, Currency&, int&) { return mrCancel; };
    EXPECT_TRUE(MainScreenServices().ForceExtend(0));
    EXPECT_EQ(Planned(), 150);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiSeisan\" WHERE \"Rptr\" = 0"_s), 1);
}

// Applying is one unit of work: a failure at its last write (the advance line held by another
// terminal's unit) leaves sets, stay and orders as they were.
TEST_F(ExtendEntryTest, FailedApplyWritesNothing)
{
    CheckIn({7, 8});
    Data().Seisan(0, 800, 1, Currency(1000));
    TExtendEntry ext(Modules());
    ext.Open(0);
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction hold(other);
    TQuery q(hold, u"UPDATE \"MeisaiSeisan\" SET \"Price\" = \"Price\" WHERE \"Rptr\" = 0"_s);
    q.Execute();
    const TExtendAdvance advance{800, Currency(5000), Currency()};
    EXPECT_ANY_THROW(ext.Apply(false, &advance));
    hold.Rollback();
    other.Detach();
    EXPECT_EQ(Planned(), 90);
    EXPECT_EQ(StoredPlanned(), 90);
    EXPECT_EQ(StoredSets(), (QStringList{u"0.1 2/0[60:7]"_s, u"1.1 2/0[60:8]"_s}));
    EXPECT_TRUE(Orders().isEmpty());
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).MaxSetCount(), 1);
}

// A dialog left open while the visit ended (its check-in cancelled) writes nothing.
TEST_F(ExtendEntryTest, VisitGoneMeanwhile)
{
    CheckIn({7, 8});
    TExtendEntry ext(Modules());
    ext.Open(0);
    Rooms().SetRoomCheckInCancel(0);
    const int sets = Data().CountRows(u"SetChargeRank"_s, 0);
    EXPECT_THROW(ext.Apply(false, nullptr), ERoomStateChanged);
    EXPECT_THROW(ext.CancelLast(), ERoomStateChanged);
    EXPECT_EQ(Data().CountRows(u"SetChargeRank"_s, 0), sets);
    EXPECT_TRUE(Orders().isEmpty());
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
}
