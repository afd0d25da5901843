// The seat-charge rules on presets built in memory: no database, the calendar and the table
// state are lambdas over the fixture's own data.
#include "model/RoomChargeCalc.h"

#include "app/SystemPreset.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <map>

namespace {

QDateTime At(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }
int Minutes(int h, int m) { return h * 60 + m; }

// Business date 2025-03-07 (a Friday); the times after midnight fall on the 8th.
QDateTime Evening(int h, int m) { return At(2025, 3, 7, h, m); }
QDateTime Night(int h, int m) { return At(2025, 3, 8, h, m); }

class RoomChargeCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.DisableAutoCalcCharge = false;
        for (int mode = 1; mode <= ChargeModeCount; ++mode) {
            TChargePreset& p = Presets[mode];
            p.Zone[1].StartTime = Minutes(20, 0);
            for (int z = 2; z <= ChargeZoneCount; ++z)
                p.Zone[z].StartTime = 9999;
            CalcZoneRelativeStart(p);
        }
        Room.Rptr = 0;
        Room.Condition = rcStaying;
        Room.ChargeRank = 1;
    }

    // A per-person rank (method 1) unless a method is given.
    TChargeRankPreset& Rank(int mode, int zone, int rank = 1) { return Presets[mode].Zone[zone].Rank[rank]; }
    void PerPerson(int mode, int zone, int baseTime, int baseCharge, int extendTime, int extendCharge,
                   uint8_t border = bmStartZone)
    {
        TChargeRankPreset& r = Rank(mode, zone);
        r.BorderMethod = border;
        r.Base.CalcMethod = ccmPerson;
        r.Base.Time = baseTime;
        r.Base.PersonCharge = Currency(baseCharge);
        r.Extend.CalcMethod = ccmPerson;
        r.Extend.Time = extendTime;
        r.Extend.PersonCharge = Currency(extendCharge);
    }
    void SetZones(int mode, std::initializer_list<int> starts)
    {
        int z = 1;
        for (int start : starts)
            Presets[mode].Zone[z++].StartTime = start;
        CalcZoneRelativeStart(Presets[mode]);
    }

    TRoomChargeCalc Calc()
    {
        TRoomChargeContext context;
        context.ChargeMode = [this](const QDateTime& t) {
            const QDate d = t.time() < SystemPreset.UpdateTime ? t.date().addDays(-1) : t.date();
            const auto it = DayMode.find(d);
            return it == DayMode.end() ? 1 : it->second;
        };
        context.DefaultChargeRank = [this](int, bool member) { return member ? MemberRank : DefaultRank; };
        context.GuestList = [this](int) { return &Guests; };
        context.RoomCondition = [this](int) { return Room.Condition; };
        context.DisableAutoCalcCharge = [] { return SystemPreset.DisableAutoCalcCharge; };
        return TRoomChargeCalc(Presets, context);
    }

    // One guest entry with one set of the rank, arriving at the table's check-in.
    void OneGuest(const QDateTime& checkIn, int rank = 1)
    {
        Room.CheckInTime = checkIn;
        Room.Person = 1;
        Guests.Clear();
        Guests.AddItem(QDateTime(), QDateTime(), 0);
        Guests.Get(0)->SetChargeRankList.AddItem(1, 0, 0, rank, QDateTime(), Currency());
    }
    TRoomChargeTotal Charge(const QDateTime& out) { return Calc().CalcTotalRoomCharge(Room, out, nullptr, false); }

    TChargePresetTable Presets;
    std::map<QDate, int> DayMode;
    int DefaultRank = 1;
    int MemberRank = 1;
    TRoomInfo Room;
    TLateInEarlyOutList Guests;
};

// The worked example: zone 1 from 20:00, zone 2 from 01:00, start-zone border rule.
class WorkedExampleTest : public RoomChargeCalcTest {
protected:
    void SetUp() override
    {
        RoomChargeCalcTest::SetUp();
        Presets[1].ExtendDelay = 5;
        SetZones(1, {Minutes(20, 0), Minutes(1, 0)});
        PerPerson(1, 1, 60, 5000, 30, 3000);
        PerPerson(1, 2, 60, 6000, 30, 4000, bmStartZone);
        OneGuest(Night(0, 20));
    }
};

TEST_F(WorkedExampleTest, ChargedAt0125GivesTwoSets)
{
    // Base 00:20-01:20 crosses 01:00 and takes zone 1's 5000; the 5 minutes left reach the
    // extension delay and are charged zone 2's extension 4000.
    const TRoomChargeTotal total = Charge(Night(1, 25));
    EXPECT_EQ(total.Charge, Currency(9000));
    EXPECT_EQ(total.RoomChargeCount, 2);
    EXPECT_EQ(total.MaxSetCount, 2);
    const TSetChargeRank* first = Guests.Get(0)->SetChargeRankList.Get(0);
    EXPECT_EQ(first->ZoneNo, 1);
    EXPECT_EQ(first->ModeNo, 1);
    EXPECT_EQ(first->Charge, Currency(5000));
    EXPECT_EQ(first->StartTime, Night(0, 20));
    // The appended second set is not kept in the table's list.
    EXPECT_EQ(Guests.Get(0)->SetChargeRankList.Count(), 1);
}

TEST_F(WorkedExampleTest, ChargedAt0124GivesOneSet)
{
    // 4 minutes left are below the extension delay of 5.
    const TRoomChargeTotal total = Charge(Night(1, 24));
    EXPECT_EQ(total.Charge, Currency(5000));
    EXPECT_EQ(total.RoomChargeCount, 1);
}

TEST_F(WorkedExampleTest, EditingListKeepsAppendedSet)
{
    TSetChargeRankList sets;
    sets.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    const TGuestRoomCharge r = Calc().CalcRoomCharge(0, 1, 1, 0, 0, sets, Night(0, 20), Night(1, 25), true, true);
    EXPECT_EQ(r.Charge, Currency(9000));
    EXPECT_EQ(r.ModeA, 1);
    EXPECT_EQ(r.ModeB, 1);
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets.Get(1)->SetNo, 2);
    EXPECT_EQ(sets.Get(1)->ZoneNo, 2);
    EXPECT_EQ(sets.Get(1)->Charge, Currency(4000));
    EXPECT_EQ(sets.Get(1)->StartTime, Night(1, 20));
}

// Stay lengths against the grace times: base 60, extension 30, one zone all night.
struct TStayCase {
    const char* Name;
    int CheckInDelay;
    int ExtendDelay;
    int Stay;            // minutes from 21:00
    int Sets;
    int Charge;
};

class StayLengthTest : public RoomChargeCalcTest, public ::testing::WithParamInterface<TStayCase> {};

TEST_P(StayLengthTest, ChargesSetsByStay)
{
    const TStayCase& c = GetParam();
    Presets[1].CheckInDelay = c.CheckInDelay;
    Presets[1].ExtendDelay = c.ExtendDelay;
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(Evening(21, 0));
    const TRoomChargeTotal total = Charge(Evening(21, 0).addSecs(c.Stay * 60));
    EXPECT_EQ(total.RoomChargeCount, c.Sets);
    EXPECT_EQ(total.Charge, Currency(c.Charge));
}

INSTANTIATE_TEST_SUITE_P(Grace, StayLengthTest, ::testing::Values(
    // Shorter than the check-in delay: nothing at all.
    TStayCase{"Stay9Delay10", 10, 5, 9, 0, 0},
    // At the delay the base period is charged in full.
    TStayCase{"Stay10Delay10", 10, 5, 10, 1, 5000},
    // 4 minutes past the base are below the extension delay.
    TStayCase{"Stay64", 0, 5, 64, 1, 5000},
    TStayCase{"Stay65", 0, 5, 65, 2, 8000},
    // 60 + 30 + 6: the third period starts at 90 with 6 minutes left.
    TStayCase{"Stay96", 0, 5, 96, 3, 11000},
    // Delay 0: exactly at the end of the base, 0 remaining minutes are not below the delay.
    TStayCase{"Stay60Delay0", 0, 0, 60, 2, 8000},
    TStayCase{"Stay60Delay1", 0, 1, 60, 1, 5000},
    // The bill estimate ends one minute before the period's end: no further set even at delay 0.
    TStayCase{"Stay59Delay0", 0, 0, 59, 1, 5000}),
    [](const auto& info) { return std::string(info.param.Name); });

// Border rules of a period crossing from zone 1 (5000) into zone 2 (7000) at 23:00.
struct TBorderCase {
    const char* Name;
    uint8_t Border;
    int BaseTime;
    int MinutesBeforeBorder;
    int Charge;
    int Zone;            // zone recorded for the set
};

class BorderMethodTest : public RoomChargeCalcTest, public ::testing::WithParamInterface<TBorderCase> {};

TEST_P(BorderMethodTest, PricesTheCrossingPeriod)
{
    const TBorderCase& c = GetParam();
    SetZones(1, {Minutes(20, 0), Minutes(23, 0)});
    PerPerson(1, 1, c.BaseTime, 5000, 30, 1000);
    PerPerson(1, 2, c.BaseTime, 7000, 30, 2000, c.Border);
    Presets[1].ExtendDelay = 5;
    const QDateTime in = Evening(23, 0).addSecs(-c.MinutesBeforeBorder * 60);
    OneGuest(in);
    // Charged at the end of the base period: one set only (delay 5 not reached).
    const TRoomChargeTotal total = Charge(in.addSecs(c.BaseTime * 60));
    EXPECT_EQ(total.RoomChargeCount, 1);
    EXPECT_EQ(total.Charge, Currency(c.Charge));
    EXPECT_EQ(Guests.Get(0)->SetChargeRankList.Get(0)->ZoneNo, c.Zone);
}

INSTANTIATE_TEST_SUITE_P(Border, BorderMethodTest, ::testing::Values(
    TBorderCase{"CheaperTakesZone1", bmCheaper, 60, 30, 5000, 1},
    TBorderCase{"StartZone", bmStartZone, 60, 30, 5000, 1},
    TBorderCase{"EndZone", bmEndZone, 60, 30, 7000, 2},
    // 30 before and 30 after: a tie stays in the current zone.
    TBorderCase{"LargerPartTie", bmLargerPart, 60, 30, 5000, 1},
    // 29 before, 31 after: the next zone holds the larger part.
    TBorderCase{"LargerPartNext", bmLargerPart, 60, 29, 7000, 2},
    // Base 90, unit 30, 40 before: 1 unit of zone 1 (1000) + 50 div 30 = 1 unit of zone 2
    // (2000), remainder 10 < 15 adds a zone-2 unit (2000): 5000, recorded in zone 1.
    TBorderCase{"SplitUnits", bmSplitUnits, 90, 40, 5000, 1},
    // Remainder 20 of 50 before the border is not below 15: the extra unit is zone 1's.
    // 50 div 30 = 1 unit zone 1, 40 div 30 = 1 unit zone 2, + 1000 = 4000.
    TBorderCase{"SplitUnitsCurrentRemainder", bmSplitUnits, 90, 50, 4000, 1},
    TBorderCase{"UnknownMethodIsFree", 9, 60, 30, 0, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoomChargeCalcTest, ExtensionUsesLargerPartForSplitUnits)
{
    // In an extension period method 4 acts as method 3: the extension 22:50-23:20 has 10
    // minutes before the border and 20 after, so zone 2's 2000 applies.
    SetZones(1, {Minutes(20, 0), Minutes(23, 0)});
    PerPerson(1, 1, 60, 5000, 30, 1000);
    PerPerson(1, 2, 60, 7000, 30, 2000, bmSplitUnits);
    Presets[1].ExtendDelay = 5;
    OneGuest(Evening(21, 50));
    const TRoomChargeTotal total = Charge(Evening(23, 20));
    EXPECT_EQ(total.Charge, Currency(7000));
    EXPECT_EQ(total.RoomChargeCount, 2);
}

TEST_F(RoomChargeCalcTest, ZoneBorderMatchesHandCalculation)
{
    // Zone 1 from 20:00 (base 90 at 6000, extension 30 at 3000), zone 2 from 23:00 (base 90
    // at 8000, extension 30 at 4000, cheaper-zone rule). In 22:00, out 00:10, delay 5:
    //   base 22:00-23:30 crosses 23:00: cheaper of 6000 and 8000 = 6000 (zone 1)
    //   23:30-00:00 in zone 2: 4000;  00:00-00:10 (10 >= 5): 4000 charged in full
    //   total 14000 in three sets.
    SetZones(1, {Minutes(20, 0), Minutes(23, 0)});
    PerPerson(1, 1, 90, 6000, 30, 3000);
    PerPerson(1, 2, 90, 8000, 30, 4000, bmCheaper);
    Presets[1].ExtendDelay = 5;
    OneGuest(Evening(22, 0));
    const TRoomChargeTotal total = Charge(Night(0, 10));
    EXPECT_EQ(total.Charge, Currency(14000));
    EXPECT_EQ(total.RoomChargeCount, 3);
}

TEST_F(RoomChargeCalcTest, StayAcrossBusinessDayChangeUsesNextDayMode)
{
    // Day change 06:00. Business day 2025-03-07 uses mode 1 (one zone from 18:00: base 60 at
    // 5000, extension 30 at 3000); 2025-03-08 uses mode 2 (zone 1 from 06:00: base 60 at 1000,
    // extension 30 at 500, end-zone rule). In 04:50 (minute 1730), out 06:40 (minute 1840):
    //   base 04:50-05:50 stays before 06:00 (Rem 70): 5000, mode 1
    //   05:50-06:20 crosses 06:00 into mode 2 zone 1, end-zone rule: 500, mode 2
    //   06:20-06:40 (20 >= 5, charged in full): 500
    //   total 6000 in three sets.
    DayMode[QDate(2025, 3, 8)] = 2;
    SetZones(1, {Minutes(18, 0)});
    SetZones(2, {Minutes(6, 0)});
    PerPerson(1, 1, 60, 5000, 30, 3000);
    PerPerson(2, 1, 60, 1000, 30, 500, bmEndZone);
    Presets[1].ExtendDelay = 5;
    Presets[2].ExtendDelay = 5;
    OneGuest(Night(4, 50));
    const TRoomChargeTotal total = Charge(Night(6, 40));
    EXPECT_EQ(total.Charge, Currency(6000));
    EXPECT_EQ(total.RoomChargeCount, 3);
    TSetChargeRankList sets;
    sets.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    const TGuestRoomCharge r = Calc().CalcRoomCharge(0, 1, 1, 0, 0, sets, Night(4, 50), Night(6, 40), true, true);
    EXPECT_EQ(r.ModeA, 1);
    EXPECT_EQ(r.ModeB, 2);
    ASSERT_EQ(sets.Count(), 3);
    EXPECT_EQ(sets.Get(1)->ModeNo, 2);
    EXPECT_EQ(sets.Get(2)->StartTime, Night(6, 20));
}

TEST_F(RoomChargeCalcTest, ExtensionUntilNextDayZoneEndsAtTheBorder)
{
    // Zone 1 from 05:00, zone 2 from 20:00 whose extension lasts until the next zone (time 0).
    // The next zone is zone 1 of the next day at 05:00: an extension from 20:00 must run the
    // 540 minutes up to that border, not 300 minutes (the zone's start minute), so a stay
    // until 03:00 is one extension, not two.
    SetZones(1, {Minutes(5, 0), Minutes(20, 0)});
    PerPerson(1, 1, 30, 1000, 30, 1500);
    PerPerson(1, 2, 30, 1000, 0, 2000);
    Presets[1].ExtendDelay = 5;
    OneGuest(Evening(19, 30));
    // base 19:30-20:00 (1000, reaches the border, zone 2 next), extension 20:00-05:00 (2000)
    const TRoomChargeTotal total = Charge(Night(3, 0));
    EXPECT_EQ(total.Charge, Currency(3000));
    EXPECT_EQ(total.RoomChargeCount, 2);
}

TEST_F(RoomChargeCalcTest, ExtensionUntilMidnightZoneTerminates)
{
    // Zone 1 starts at midnight (minute 0): the extension of zone 2 with time 0 runs to
    // midnight. Taken as "as long as the zone's start minute" it would last 0 minutes and
    // the walk would never end.
    SetZones(1, {Minutes(0, 0), Minutes(20, 0)});
    PerPerson(1, 1, 30, 1000, 30, 1500);
    PerPerson(1, 2, 30, 1000, 0, 2000);
    Presets[1].ExtendDelay = 5;
    OneGuest(Evening(19, 0));
    //   base 19:00-19:30: 1000; 19:30-20:00 in zone 1: 1500 (ends on the border)
    //   20:00-00:00 in zone 2 until zone 1: 2000; 00:00-00:30 zone 1 extension: 1500
    const TRoomChargeTotal total = Charge(Night(0, 30));
    EXPECT_EQ(total.Charge, Currency(6000));
    EXPECT_EQ(total.RoomChargeCount, 4);
}

TEST_F(RoomChargeCalcTest, ComparedModesTakeTheCheaper)
{
    // Modes 1 and 2 name each other: the chain stops after four walks and mode 2 wins.
    PerPerson(1, 1, 60, 5000, 30, 3000);
    PerPerson(2, 1, 60, 4000, 30, 3000);
    Presets[1].CompareMode = 2;
    Presets[2].CompareMode = 1;
    TSetChargeRankList sets;
    sets.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    const TGuestRoomCharge r = Calc().CalcRoomCharge(0, 1, 1, 0, 0, sets, Evening(21, 0), Evening(21, 50), false, true);
    EXPECT_EQ(r.Charge, Currency(4000));
    EXPECT_EQ(r.ModeA, 2);
    EXPECT_EQ(sets.Get(0)->ModeNo, 2);
}

TEST_F(RoomChargeCalcTest, SelfComparingModeKeepsFirstResult)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    Presets[1].CompareMode = 1;
    TSetChargeRankList sets;
    sets.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    const TGuestRoomCharge r = Calc().CalcRoomCharge(0, 1, 1, 0, 0, sets, Evening(21, 0), Evening(21, 50), false, true);
    EXPECT_EQ(r.Charge, Currency(5000));
    EXPECT_EQ(r.ModeA, 1);
}

TEST_F(RoomChargeCalcTest, ExtraPersonsChargedOnDummySets)
{
    // 3 persons, 2 guest entries: the third person walks a dummy list of the table's rank 2
    // with as many sets as the longest entry (1). Rank 1 costs 5000 a person, rank 2 2000.
    PerPerson(1, 1, 60, 5000, 30, 3000);
    Presets[1].Zone[1].Rank[2] = Rank(1, 1);
    Presets[1].Zone[1].Rank[2].Base.PersonCharge = Currency(2000);
    OneGuest(Evening(21, 0));
    Guests.AddItem(QDateTime(), QDateTime(), 0);
    Guests.Get(1)->SetChargeRankList.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    Room.Person = 3;
    Room.ChargeRank = 2;
    const TRoomChargeTotal total = Charge(Evening(21, 40));
    EXPECT_EQ(total.Charge, Currency(12000));
    EXPECT_EQ(total.RoomChargeCount, 2);
}

// Which check-out time each guest is charged to. Periods of 30 minutes at 1000 a person from
// 21:00: the table's check-out 22:20 gives 3 periods, the charge stop 21:50 gives 2, the given
// check-out 22:50 gives 4. One guest entry and one further person on dummy sets.
struct TOutTimeCase {
    const char* Name;
    bool ChargeStop;
    bool IsExtend;
    bool GivenCheckOut;     // 22:50 passed in
    bool GuestLeft;         // the entry left at 21:20
    int GuestSets;
    int Charge;             // the entry's and the further person's together
};

class OutTimeTest : public RoomChargeCalcTest, public ::testing::WithParamInterface<TOutTimeCase> {};

TEST_P(OutTimeTest, ChargesUpToTheRightTime)
{
    const TOutTimeCase& c = GetParam();
    PerPerson(1, 1, 30, 1000, 30, 1000);
    Presets[1].ExtendDelay = 1;
    OneGuest(Evening(21, 0));
    if (c.GuestLeft)
        Guests.Get(0)->CheckOutTime = Evening(21, 20);
    Room.Person = 2;
    Room.CheckOutTime = Evening(22, 20);
    Room.ChargeStop = c.ChargeStop;
    Room.ChargeStopTime = Evening(21, 50);
    const TRoomChargeTotal total = Calc().CalcTotalRoomCharge(Room, c.GivenCheckOut ? Evening(22, 50) : QDateTime(),
                                                              nullptr, c.IsExtend);
    EXPECT_EQ(total.RoomChargeCount, c.GuestSets);
    EXPECT_EQ(total.Charge, Currency(c.Charge));
}

INSTANTIATE_TEST_SUITE_P(OutTimes, OutTimeTest, ::testing::Values(
    TOutTimeCase{"RunningToTableCheckOut", false, false, false, false, 3, 6000},
    TOutTimeCase{"RunningToGivenCheckOut", false, false, true, false, 4, 8000},
    TOutTimeCase{"StoppedToChargeStop", true, false, false, false, 2, 4000},
    // A given time overrides the stop for the entry; the further person takes the earlier.
    TOutTimeCase{"StoppedGivenCheckOut", true, false, true, false, 4, 6000},
    TOutTimeCase{"StoppedExtendToGiven", true, true, true, false, 4, 8000},
    TOutTimeCase{"StoppedExtendToTableCheckOut", true, true, false, false, 3, 6000},
    // The entry that left is charged to its departure, the further person to the table's.
    TOutTimeCase{"GuestLeft", false, false, false, true, 1, 4000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoomChargeCalcTest, PersonsWithoutGuestEntriesAreFree)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    Room.CheckInTime = Evening(21, 0);
    Room.Person = 4;
    Guests.Clear();
    EXPECT_EQ(Charge(Evening(22, 0)).Charge, Currency(0));
}

TEST_F(RoomChargeCalcTest, FrontSaleTableIsFree)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(Evening(21, 0));
    Room.Rptr = FrontPointer;
    const TRoomChargeTotal total = Charge(Evening(22, 0));
    EXPECT_EQ(total.Charge, Currency(0));
    EXPECT_EQ(total.RoomChargeCount, 0);
}

TEST_F(RoomChargeCalcTest, StayWithoutTimesIsFree)
{
    // A table row without check-in or check-out time has no stay to price.
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(QDateTime());
    EXPECT_EQ(Charge(Evening(22, 0)).Charge, Currency(0));
    OneGuest(Evening(21, 0));
    Room.CheckOutTime = QDateTime();
    EXPECT_EQ(Charge(QDateTime()).Charge, Currency(0));
}

TEST_F(RoomChargeCalcTest, VipChargeCountsForFirstGuestOnly)
{
    TChargeRankPreset& r = Rank(1, 1);
    r.Base.CalcMethod = ccmRoom;
    r.Base.Time = 60;
    r.Base.RoomCharge = Currency(10000);
    r.Base.VIPCharge = Currency(3000);
    OneGuest(Evening(21, 0));
    Guests.AddItem(QDateTime(), QDateTime(), 0);
    Guests.Get(1)->SetChargeRankList.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    Room.Person = 2;
    const TRoomChargeTotal total = Charge(Evening(21, 30));
    // The table charge and the VIP charge belong to the delegate only.
    EXPECT_EQ(total.Charge, Currency(10000));
    EXPECT_EQ(total.VIPRoomCharge, Currency(3000));
    EXPECT_EQ(total.VIPRoomChargeCount, 1);
}

// Period prices of the per-table methods for the persons present.
struct TMethodCase {
    const char* Name;
    uint8_t Method;
    int Persons;
    int Charge;
};

class CalcMethodTest : public RoomChargeCalcTest, public ::testing::WithParamInterface<TMethodCase> {};

TEST_P(CalcMethodTest, PricesByPersonsPresent)
{
    const TMethodCase& c = GetParam();
    TChargeCalcPreset& base = Rank(1, 1).Base;
    base.CalcMethod = c.Method;
    base.Time = 60;
    // Steps: up to 2 persons 6000, up to 4 persons 10000; beyond, 3000 per 2 persons.
    base.StepPerson[1] = 2;
    base.StepCharge[1] = Currency(6000);
    base.StepPerson[2] = 4;
    base.StepCharge[2] = Currency(10000);
    base.StepExtraCharge = Currency(3000);
    base.StepExtraStep = 2;
    // Capacity 3 for 9000, 2500 per started group of 2 beyond.
    base.LimitPerson = 3;
    base.LimitBaseCharge = Currency(9000);
    base.LimitExtraCharge = Currency(2500);
    base.LimitExtraStep = 2;
    OneGuest(Evening(21, 0));
    for (int i = 1; i < c.Persons; ++i)
        Guests.Get(Guests.AddItem(Evening(21, 0), QDateTime(), 0))
            ->SetChargeRankList.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    Room.Person = c.Persons;
    EXPECT_EQ(Charge(Evening(21, 30)).Charge, Currency(c.Charge));
}

INSTANTIATE_TEST_SUITE_P(Methods, CalcMethodTest, ::testing::Values(
    TMethodCase{"StepFirst", ccmStep, 2, 6000},
    TMethodCase{"StepSecond", ccmStep, 3, 10000},
    // 5 persons: past the last step (4) by 1, one group of 2: 10000 + 3000.
    TMethodCase{"StepBeyond", ccmStep, 5, 13000},
    TMethodCase{"LimitWithin", ccmLimit, 3, 9000},
    // 6 persons: 3 beyond capacity, ⌈3/2⌉ = 2 groups: 9000 + 5000.
    TMethodCase{"LimitBeyond", ccmLimit, 6, 14000},
    // Per person stepped: each of the 3 entries pays the step of 3 persons present.
    TMethodCase{"StepPerson", ccmStepPerson, 3, 30000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoomChargeCalcTest, PersonsPresentAtEachPeriodStartOfStaggeredEntries)
{
    // Per person stepped, 1000 for each person present. A from 21:00, B from 21:30, C from
    // 21:45:30 (counted from 21:45) until 22:20; A and B are charged to 22:50.
    TChargeRankPreset& r = Rank(1, 1);
    r.Base.CalcMethod = ccmStepPerson;
    r.Base.Time = 60;
    for (int step = 1; step <= 3; ++step) {
        r.Base.StepPerson[step] = step;
        r.Base.StepCharge[step] = Currency(1000 * step);
    }
    r.Extend = r.Base;
    r.Extend.Time = 30;
    OneGuest(Evening(21, 0));
    TSetChargeRankList& setsA = Guests.Get(0)->SetChargeRankList;
    setsA.AddItem(2, 0, 0, 1, QDateTime(), Currency());
    setsA.AddItem(3, 0, 0, 1, QDateTime(), Currency());
    Guests.Get(Guests.AddItem(Evening(21, 30), QDateTime(), 0))
        ->SetChargeRankList.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    TLateInEarlyOut* c = Guests.Get(Guests.AddItem(Evening(21, 45).addSecs(30), Evening(22, 20), 0));
    c->SetChargeRankList.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    Room.Person = 3;

    const TRoomChargeTotal total = Charge(Evening(22, 50));
    // A: 21:00 alone 1000, 22:00 all three 3000, 22:30 A and B 2000. B: 21:30 and 22:30 with A,
    // 2000 each. C: 21:45 all three 3000.
    EXPECT_EQ(total.Charge, Currency(13000));
    EXPECT_EQ(total.RoomChargeCount, 6);
    EXPECT_EQ(setsA.Get(1)->Charge, Currency(3000));
    EXPECT_EQ(setsA.Get(2)->StartTime, Evening(22, 30));
    EXPECT_EQ(setsA.Get(2)->Charge, Currency(2000));
    EXPECT_EQ(c->SetChargeRankList.Get(0)->StartTime, Evening(21, 45));
    EXPECT_EQ(c->SetChargeRankList.Get(0)->Charge, Currency(3000));
}

TEST_F(RoomChargeCalcTest, RestartedVisitStartsWithExtension)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    Rank(1, 1).BaseWithoutService = true;
    OneGuest(Evening(21, 0));
    Room.ReStartCount = 1;
    const TRoomChargeTotal total = Charge(Evening(21, 20));
    // The first period is an extension period and bears no "without service" part.
    EXPECT_EQ(total.Charge, Currency(3000));
    EXPECT_EQ(total.WithService, Currency(0));
    Room.ReStartCount = 0;
    EXPECT_EQ(Charge(Evening(21, 20)).WithService, Currency(5000));
}

TEST_F(RoomChargeCalcTest, RemainingFreeTimeRunsToNextZone)
{
    SetZones(1, {Minutes(20, 0), Minutes(23, 0)});
    PerPerson(1, 1, 0, 5000, 30, 3000);
    PerPerson(1, 2, 60, 5000, 30, 3000);
    const TRoomChargeCalc calc = Calc();
    EXPECT_EQ(calc.GetRemainTimeOfFree(1, Evening(21, 15)), 105);
    // In zone 2 the base has its own length.
    EXPECT_EQ(calc.GetRemainTimeOfFree(1, Evening(23, 15)), 0);
    EXPECT_EQ(calc.GetCurrentZone(Evening(21, 15)), 1);
    EXPECT_EQ(calc.GetCurrentZone(Night(2, 0)), 2);
}

// Presets that contradict themselves: the walk ends with a result or a clear error.
TEST_F(RoomChargeCalcTest, ZeroBaseAndExtensionTimesEnd)
{
    PerPerson(1, 1, 0, 5000, 0, 3000);
    Presets[1].ExtendDelay = 0;
    OneGuest(Evening(21, 0));
    // Base until tomorrow's 20:00 (1380 minutes), then a period until the day after.
    const TRoomChargeTotal total = Charge(At(2025, 3, 8, 22, 0));
    EXPECT_EQ(total.RoomChargeCount, 2);
    EXPECT_EQ(total.Charge, Currency(8000));
}

TEST_F(RoomChargeCalcTest, ZonesOutOfOrderEnd)
{
    // Zone 3 starts before zone 2: the border towards zone 3 lies behind the walk.
    SetZones(1, {Minutes(20, 0), Minutes(23, 0), Minutes(22, 0)});
    for (int z = 1; z <= 3; ++z)
        PerPerson(1, z, 0, 1000 * z, 0, 100 * z);
    OneGuest(Evening(20, 30));
    // Every period lasts until the next border: 20:30-23:00 zone 1 (1000); then zone 2 whose
    // next border (22:00) lies 60 minutes back (200); then zone 3 until tomorrow's 20:00,
    // which covers the stay (300).
    const TRoomChargeTotal total = Charge(Night(3, 0));
    EXPECT_EQ(total.RoomChargeCount, 3);
    EXPECT_EQ(total.Charge, Currency(1500));
}

TEST_F(RoomChargeCalcTest, ZoneStartPastMidnightEnds)
{
    // A start of 25:00 is accepted as 01:00 after midnight of the business date.
    SetZones(1, {Minutes(25, 0)});
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(Evening(21, 0));
    EXPECT_EQ(Charge(Evening(21, 50)).Charge, Currency(5000));
}

struct TBadPresetCase {
    const char* Name;
    std::function<void(TChargePresetTable&)> Spoil;
};

class BadPresetTest : public RoomChargeCalcTest, public ::testing::WithParamInterface<TBadPresetCase> {};

TEST_P(BadPresetTest, ThrowsClearError)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    GetParam().Spoil(Presets);
    OneGuest(Evening(21, 0));
    try {
        Charge(Evening(23, 0));
        FAIL() << "no error";
    } catch (const EChargeCalcError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bad, BadPresetTest, ::testing::Values(
    TBadPresetCase{"NegativeExtension", [](TChargePresetTable& p) { p[1].Zone[1].Rank[1].Extend.Time = -30; }},
    TBadPresetCase{"NegativeBase", [](TChargePresetTable& p) { p[1].Zone[1].Rank[1].Base.Time = -1; }},
    TBadPresetCase{"CompareModeOutOfRange", [](TChargePresetTable& p) { p[1].CompareMode = 17; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoomChargeCalcTest, CalendarModeZeroIsAnError)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    DayMode[QDate(2025, 3, 7)] = 0;
    OneGuest(Evening(21, 0));
    EXPECT_THROW(Charge(Evening(22, 0)), EChargeCalcError);
}

TEST_F(RoomChargeCalcTest, DefaultRankOutOfRangeIsAnError)
{
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(Evening(21, 0), 0);
    DefaultRank = 0;
    EXPECT_THROW(Charge(Evening(22, 0)), EChargeCalcError);
    // A set without a rank takes the table's default rank.
    DefaultRank = 1;
    EXPECT_EQ(Charge(Evening(21, 50)).Charge, Currency(5000));
}

TEST_F(RoomChargeCalcTest, EndlessStayIsCutOffWithError)
{
    // One-minute extensions over years would build millions of sets.
    PerPerson(1, 1, 1, 10, 1, 10);
    OneGuest(Evening(21, 0));
    EXPECT_THROW(Charge(At(2027, 3, 7, 21, 0)), EChargeCalcError);
}

TEST_F(RoomChargeCalcTest, SetTimesGiveCheckOutWhenAutoChargeIsOff)
{
    // With DisableAutoCalcCharge a present guest is charged for the periods already taken:
    // base 60 + one extension 30 from the stored sets, whatever the clock says.
    PerPerson(1, 1, 60, 5000, 30, 3000);
    OneGuest(Evening(21, 0));
    TSetChargeRankList& sets = Guests.Get(0)->SetChargeRankList;
    sets.Get(0)->ModeNo = 1;
    sets.Get(0)->ZoneNo = 1;
    sets.AddItem(2, 1, 1, 1, QDateTime(), Currency());
    Presets[1].ExtendDelay = 1;
    SystemPreset.DisableAutoCalcCharge = true;
    Room.CheckOutTime = Night(3, 0);
    const TRoomChargeTotal total = Calc().CalcTotalRoomCharge(Room, QDateTime(), nullptr, false);
    EXPECT_EQ(total.Charge, Currency(8000));
    EXPECT_EQ(total.RoomChargeCount, 2);
    SystemPreset.DisableAutoCalcCharge = false;
}

} // namespace
