/*
 * Exercises the in-memory lists that hold a table's guests, each guest's sets, the nominations
 * inside a set, and the rows of automatic extension orders. Guests own sets and sets own
 * nominations, so the tests build data by passing the index AddItem returns to Get and then
 * filling the nested list. No database or fixture is involved: each test makes its own lists and
 * shares no state with the others.
 */
#include "model/LateInEarlyOut.h"

#include <gtest/gtest.h>

namespace {

QDateTime TimeAt(int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, 12), QTime(h, m, s)); }

// Keeps the list's order, so a comparison also checks sequence. The pair is reversed against
// AddItem, which takes the menu code first.
std::vector<std::pair<int, int>> Pairs(const TNominateItemList& list)   // (cast, menu)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& item : list)
        pairs.emplace_back(item->CompanionNo, item->MenuCode);
    return pairs;
}

TEST(LateInEarlyOutList, CurrentPersonIgnoresArrivalSecondsAndCountsTheDepartureMinute)
{
    TLateInEarlyOutList guests;
    guests.AddItem(TimeAt(21, 0, 45), TimeAt(22, 0), 0);   // arrived within the minute, left at 22:00
    guests.AddItem(TimeAt(20, 0), QDateTime(), 0);      // still present
    struct { QDateTime At; int Expected; } cases[] = {
        {QDateTime(), 1},        // null: those without a departure
        {TimeAt(21, 0), 2},          // 21:00:45 counts from 21:00:00
        {TimeAt(22, 0), 2},          // the departure instant still counts
        {TimeAt(22, 1), 1},
        {TimeAt(19, 59), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guests.CurrentPerson(c.At), c.Expected) << c.At.toString().toStdString();
}

TEST(LateInEarlyOutList, CopyDataIsDeepAndMaxSetCountSeesTheLongestGuest)
{
    TLateInEarlyOutList source;
    source.Get(source.AddItem(TimeAt(20, 0), QDateTime(), 7))->SetChargeRankList.MakeDummy(1, 2);
    // This reference reaches into the source's second guest, so the later write through it changes
    // the source after the copy was made.
    TSetChargeRankList& sets = source.Get(source.AddItem(TimeAt(20, 30), QDateTime(), 0))->SetChargeRankList;
    sets.MakeDummy(3, 5);
    sets.Get(2)->NominateItemList.AddItem(500, 10);

    TLateInEarlyOutList copy;
    copy.CopyData(source);
    sets.Get(2)->NominateItemList.Get(0)->CompanionNo = 99;   // the copy must not follow

    ASSERT_EQ(copy.Count(), 2);
    // The guests hold 1 and 3 sets; the result is the larger count, not the sum of 4.
    EXPECT_EQ(copy.MaxSetCount(), 3);
    EXPECT_EQ(copy.Get(0)->MemberNo, 7);
    EXPECT_EQ(copy.Get(1)->SetChargeRankList.Get(2)->NominateItemList.Get(0)->CompanionNo, 10);
    EXPECT_TRUE(copy.Get(1)->IsNominate());
    EXPECT_FALSE(copy.Get(0)->IsNominate());
    EXPECT_EQ(TLateInEarlyOutList().MaxSetCount(), 0);
}

TEST(SetChargeRankList, MakeDummyFindSetNoAndResetCharge)
{
    TSetChargeRankList sets;
    // Set number 9 is used so that the failed search for 9 below proves MakeDummy dropped this
    // row.
    sets.AddItem(9, 1, 1, 1, TimeAt(20, 0), Currency(1000));
    sets.MakeDummy(3, 5);   // replaces what was there
    ASSERT_EQ(sets.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TSetChargeRank* set = sets.Get(i);
        EXPECT_EQ(set->SetNo, i + 1);
        EXPECT_EQ(set->ChargeRank, 5);
        EXPECT_EQ(set->ModeNo, 0);
        EXPECT_EQ(set->ZoneNo, 0);
        EXPECT_FALSE(set->StartTime.isValid());
        EXPECT_EQ(set->Charge, Currency());
    }
    // The result is a position, not a set number: set 2 sits at index 1.
    EXPECT_EQ(sets.FindSetNo(2), 1);
    EXPECT_EQ(sets.FindSetNo(9), -1);
    sets.Get(0)->Charge = Currency(500);
    sets.ResetCharge();
    EXPECT_EQ(sets.Get(0)->Charge, Currency());
}

TEST(GuestSetLists, GetOutsideTheListRaisesTheListsOwnMessage)
{
    TLateInEarlyOutList guests;
    TSetChargeRankList sets;
    TNominateItemList items;
    TNominateCastList casts;
    TAutoExtendtOrderList orders;
    // Returns an empty string when nothing is thrown, so a Get that accepts a bad index fails the
    // comparison.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::out_of_range& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message([&] { guests.Get(0); }), QStringLiteral("Indexが範囲を超えています\rTLateInEarlyOutList"));
    // Of the five messages, this one alone carries the requested index.
    EXPECT_EQ(message([&] { sets.Get(4); }), QStringLiteral("Indexが範囲を超えています\rTSetChargeRankList:4"));
    EXPECT_EQ(message([&] { items.Get(-1); }), QStringLiteral("Indexが範囲を超えています\rTNominateItemList"));
    EXPECT_EQ(message([&] { casts.Get(0); }),
              QStringLiteral("Indexが範囲を超えています\rTNominateList[RoomInfoDataUnit]"));
    EXPECT_EQ(message([&] { orders.Get(0); }), QStringLiteral("Indexが範囲を超えています\rTAutoExtendtOrderList"));
}

TEST(NominateItemList, GetDiffernceComparesMultisetsAndLeavesInputsAlone)
{
    TNominateItemList old, now, add, del;
    old.AddItem(101, 5);   // (cast 5, menu 101)
    old.AddItem(100, 3);
    now.AddItem(100, 3);
    now.AddItem(102, 7);
    now.AddItem(102, 7);   // held twice in the new list, never in the old one
    now.AddItem(100, 3);   // twice new, once old: added once
    old.GetDiffernce(now, add, del);
    // One (3, 100) in the new list is matched by the old one and the second is left over; neither
    // (7, 102) has a match.
    EXPECT_EQ(Pairs(add), (std::vector<std::pair<int, int>>{{7, 102}, {7, 102}, {3, 100}}));
    EXPECT_EQ(Pairs(del), (std::vector<std::pair<int, int>>{{5, 101}}));
    EXPECT_EQ(Pairs(old), (std::vector<std::pair<int, int>>{{5, 101}, {3, 100}}));
    EXPECT_EQ(now.Count(), 4);
}

TEST(NominateItemList, SortByCastThenMenuDescending)
{
    TNominateItemList items;
    items.AddItem(100, 3);
    items.AddItem(101, 5);
    items.AddItem(102, 3);
    items.Sort();
    EXPECT_EQ(Pairs(items), (std::vector<std::pair<int, int>>{{5, 101}, {3, 102}, {3, 100}}));
}

// The cast alone is the key: menu 501 is dropped for cast 10 yet accepted for cast 11.
TEST(NominateCastList, AFurtherEntryOfACastKeepsTheFirst)
{
    TNominateCastList casts;
    casts.AddItem(10, 500, 255);
    casts.AddItem(10, 501, 0);
    casts.AddItem(11, 501, 0);
    ASSERT_EQ(casts.Count(), 2);
    EXPECT_EQ(casts.Get(0)->MenuCode, 500);
    EXPECT_EQ(casts.Get(0)->Color, 255);
}

TEST(AutoExtendtOrderList, RowOperations)
{
    TAutoExtendtOrderList orders;
    orders.AddItem(0, 0, 2, 500, 10, 1, QStringLiteral("本指名"), QStringLiteral("ゆき"));
    orders.AddItem(0, 0, 2, 501, 11, 1, QString(), QString());
    orders.AddItem(1, 1, 3, 500, 12, 1, QString(), QString());
    // With the row alone, Find gives the list index of that row's first item; menu and cast narrow
    // the search.
    EXPECT_EQ(orders.Find(1), 2);
    EXPECT_EQ(orders.Find(0, 501, 11), 1);
    EXPECT_EQ(orders.Find(0, 501, 12), -1);
    // The argument is a row, not a list index: the item at index 1 has rank 2, while row 1 has
    // rank 3. An unknown row gives 0.
    EXPECT_EQ(orders.GetRankByIndex(1), 3);
    EXPECT_EQ(orders.GetRankByIndex(5), 0);
    EXPECT_EQ(orders.GetNominateCount(0), 2);
    orders.SetDisable(0, true);
    EXPECT_TRUE(orders.GetDisable(0));
    EXPECT_FALSE(orders.GetDisable(1));
    orders.SetMenuItem(0, 600, -1, QStringLiteral("延長"));   // every item of row 0
    EXPECT_EQ(orders.Get(1)->MenuCode, 600);
    // Both items of row 0 now have menu 600, so cast 11 is what singles out the second; the first
    // keeps rank 2.
    orders.UpdateItem(0, 4, 601, 11, QStringLiteral("x"));
    EXPECT_EQ(orders.Get(1)->ChargeRank, 4);
    EXPECT_EQ(orders.Get(0)->ChargeRank, 2);
}

} // namespace
