// The business-day window, the report time zones and the salary window at their exact bounds.

#include "model/ReportPeriod.h"
#include "model/ReportTimeZones.h"
#include "model/SalaryWindow.h"

#include "support/SchemaFixture.h"
#include "platform/db/TransactionScope.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Shared by all the tests below: the business day of 1 March runs from 06:00 that morning to 06:00
// on 2 March, so moving either constant shifts the expected bounds and minutes.
const QDate Day(2026, 3, 1);
const QTime Change(6, 0);
// The offset counts calendar days from Day, so the small hours of the same night need offset 1. ms
// is added on top of h:m and may exceed a second: DayAt(0, 5, 59, 59999) is 05:59:59.999, the last
// millisecond before the change time.
QDateTime DayAt(int dayOffset, int h, int m, int ms = 0) { return QDateTime(Day.addDays(dayOffset), QTime(h, m).addMSecs(ms)); }

} // namespace

TEST(ReportPeriod, HalfOpenBusinessDays)
{
    const TReportPeriod day = TReportPeriod::Day(Day, Change);
    EXPECT_EQ(day.Start, DayAt(0, 6, 0));
    EXPECT_EQ(day.End, DayAt(1, 6, 0));
    struct Case { const char* name; QDateTime t; bool inside; };
    const Case cases[] = {
        {"the change time opens the day", DayAt(0, 6, 0), true},
        {"just before it is the day before", DayAt(0, 5, 59, 59999), false},
        {"the last millisecond of the night", DayAt(1, 5, 59, 59999), true},
        {"the next change time opens the next day", DayAt(1, 6, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(day.Contains(c.t), c.inside) << c.name;

    // The last date is inclusive: 1 to 28 February gives 28 days and ends at the change time on 1
    // March. A last date one day before the first therefore counts 0 days.
    const TReportPeriod month(QDate(2026, 2, 1), QDate(2026, 2, 28), Change);
    EXPECT_EQ(month.Days(), 28);
    EXPECT_EQ(month.End, QDateTime(QDate(2026, 3, 1), Change));
    EXPECT_EQ(TReportPeriod(Day, Day.addDays(-1), Change).Days(), 0);
    // With a change time of 00:00 the business day is the calendar day, and its end must still
    // fall on the next date.
    const TReportPeriod midnight = TReportPeriod::Day(Day, QTime(0, 0));
    EXPECT_EQ(midnight.End, QDateTime(Day.addDays(1), QTime(0, 0)));
}

TEST(ReportTimeZones, ZonesOfTheBusinessDay)
{
    const TReportPeriod day = TReportPeriod::Day(Day, Change);
    struct Case { const char* name; QTime start, end; QDateTime from, to; };
    // A zone time earlier than the change time lies on the next calendar day, so 03:00 becomes
    // DayAt(1, 3, 0). An end equal to the change time closes the day, not opens it. No zone
    // outlives its day: 05:00 to 07:00 is cut at 06:00.
    const Case cases[] = {
        {"an evening zone", QTime(18, 0), QTime(21, 0), DayAt(0, 18, 0), DayAt(0, 21, 0)},
        {"across midnight: the end on the next calendar day", QTime(21, 0), QTime(3, 0), DayAt(0, 21, 0), DayAt(1, 3, 0)},
        {"ending at the change time: closed at the day's end", QTime(3, 0), QTime(6, 0), DayAt(1, 3, 0), DayAt(1, 6, 0)},
        {"starting at the change time", QTime(6, 0), QTime(18, 0), DayAt(0, 6, 0), DayAt(0, 18, 0)},
        {"an end before its start: closed at the day's end", QTime(20, 0), QTime(19, 0), DayAt(0, 20, 0), DayAt(1, 6, 0)},
        {"across the change time: closed at the day's end", QTime(5, 0), QTime(7, 0), DayAt(1, 5, 0), DayAt(1, 6, 0)},
    };
    for (const Case& c : cases) {
        TReportTimeZones zones;
        zones.Zones[1] = {c.start, c.end};
        ASSERT_TRUE(zones.InUse(1)) << c.name;
        const TTimeWindow w = zones.Window(1, day);
        EXPECT_EQ(w.Start, c.from) << c.name;
        EXPECT_EQ(w.End, c.to) << c.name;
        EXPECT_TRUE(w.Contains(c.from)) << c.name;
        // Half-open like the day itself, so a sale at exactly 21:00 falls in the zone starting
        // then and not also in the one ending then.
        EXPECT_FALSE(w.Contains(c.to)) << c.name;
    }
    TReportTimeZones unused;
    // Equal times mean an unused zone with an empty window, not one running round the clock. Zone
    // 3, never set, counts as unused too.
    unused.Zones[0] = {QTime(22, 0), QTime(22, 0)};
    EXPECT_FALSE(unused.InUse(0));
    EXPECT_TRUE(unused.Window(0, day).Empty());
    EXPECT_FALSE(unused.InUse(3));
}

TEST(SalaryWindow, WorkedAndPaidMinutes)
{
    // The worked example: window 20:00–05:00, clock-in 19:30, clock-out 02:10, rest 0:30, unit 15.
    const TSalaryWindow night = TSalaryWindow::Of(Day, QTime(20, 0), QTime(5, 0), Change);
    EXPECT_EQ(night.Start, DayAt(0, 20, 0));
    EXPECT_EQ(night.End, DayAt(1, 5, 0));
    // Only time inside the window counts: the 19:30 clock-in is moved up to 20:00, and 20:00 to
    // 02:10 is 370 minutes.
    EXPECT_EQ(night.WorkedMinutes(DayAt(0, 19, 30), DayAt(1, 2, 10)), 370);
    // The arguments are worked, adjustment, rest and unit. 370 + 0 - 30 = 340, rounded down to a
    // multiple of 15, is 330.
    EXPECT_EQ(PaidMinutes(370, 0, 30, 15), 330);

    struct Case { const char* name; QTime start, end; QDateTime in, out; int worked; };
    // Unlike a report zone, a salary window may run past the change time. In the last case the
    // 07:00 clock-out carries the business date and so precedes the 20:00 clock-in; it is taken as
    // the next morning, giving 11 hours, 660 minutes. A missing clock-out, an invalid QDateTime,
    // yields 0.
    const Case cases[] = {
        {"clock-out after the window end counts to the end", QTime(20, 0), QTime(5, 0), DayAt(0, 21, 0), DayAt(1, 5, 30), 480},
        {"clock-in at the window end", QTime(20, 0), QTime(5, 0), DayAt(1, 5, 0), DayAt(1, 5, 40), 0},
        {"clock-out at the window start", QTime(20, 0), QTime(5, 0), DayAt(0, 18, 0), DayAt(0, 20, 0), 0},
        {"wholly before the window", QTime(20, 0), QTime(5, 0), DayAt(0, 12, 0), DayAt(0, 15, 0), 0},
        {"no clock-out", QTime(20, 0), QTime(5, 0), DayAt(0, 21, 0), QDateTime(), 0},
        {"a window starting after the change time on the next calendar day", QTime(1, 0), QTime(4, 0), DayAt(1, 0, 30), DayAt(1, 3, 0), 120},
        {"an end before its start runs into the next day", QTime(22, 0), QTime(21, 0), DayAt(0, 21, 0), DayAt(1, 5, 0), 420},
        {"a start equal to its end is empty", QTime(0, 0), QTime(0, 0), DayAt(0, 20, 0), DayAt(1, 2, 0), 0},
        {"a clock-out after the day change dated on the business date ends the night", QTime(16, 0), QTime(8, 0),
         DayAt(0, 20, 0), DayAt(0, 7, 0), 660},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSalaryWindow::Of(Day, c.start, c.end, Change).WorkedMinutes(c.in, c.out), c.worked) << c.name;

    struct Paid { const char* name; int worked, adjust, rest, unit, paid; };
    // Rounding comes after adjustment and rest, and the result never drops below 0: 0 + 90 - 30
    // pays 60, while 60 - 90 pays 0. Units below 1 act as 1, which also keeps a zero unit from
    // being a divisor.
    const Paid paid[] = {
        {"7:50 with the unit 15 is 7:45", 470, 0, 0, 15, 465},
        {"the unit 1 cuts nothing", 470, 0, 0, 1, 470},
        {"a unit of 0 counts as 1", 470, 0, 0, 0, 470},
        {"a negative unit counts as 1", 47, 0, 0, -5, 47},
        {"a minus adjustment shortens the time", 300, -45, 0, 15, 255},
        {"a rest longer than the work pays nothing", 60, 0, 90, 15, 0},
        {"a minus adjustment beyond the work pays nothing", 0, -30, 0, 15, 0},
        {"the adjustment alone", 0, 90, 30, 15, 60},
    };
    for (const Paid& p : paid) EXPECT_EQ(PaidMinutes(p.worked, p.adjust, p.rest, p.unit), p.paid) << p.name;
}

class ReportTimeZoneTableTest : public TSchemaFixture {};

TEST_F(ReportTimeZoneTableTest, LoadsTheStoreRow)
{
    // Loading with no row stored must give usable zones, each 00:00 to 00:00 and so not in use.
    const TReportTimeZones none = TReportTimeZones::Load(Db());
    for (int n = 0; n < ReportTimeZoneCount; ++n) {
        EXPECT_EQ(none.Zones[size_t(n)].Start, QTime(0, 0));
        EXPECT_FALSE(none.InUse(n));
    }
    Exec(u"INSERT INTO \"ReportTimeZone\" (\"Tenpo\", \"Start0\", \"End0\", \"Start1\", \"End1\") "
         u"VALUES (0, '18:00:00', '21:00:00', '21:00:00', '03:00:00')"_s);
    // A second row with another Tenpo: if it were picked up, zone 0 would start at 10:00 instead
    // of the 18:00 expected below.
    Exec(u"INSERT INTO \"ReportTimeZone\" (\"Tenpo\", \"Start0\", \"End0\") VALUES (1, '10:00:00', '11:00:00')"_s);
    const TReportTimeZones zones = TReportTimeZones::Load(Db());
    EXPECT_EQ(zones.Zones[0].Start, QTime(18, 0));
    EXPECT_EQ(zones.Zones[1].End, QTime(3, 0));
    EXPECT_TRUE(zones.InUse(1));
    EXPECT_FALSE(zones.InUse(2));   // NULL times count as 00:00
}

// A sale at the very change time belongs to the day it opens, in SQL as in memory.
TEST_F(ReportTimeZoneTableTest, BoundPeriodSelectsTheSameInstants)
{
    const TReportPeriod day = TReportPeriod::Day(Day, Change);
    TTransactionScope scope(Db());
    // RDB$DATABASE holds exactly one row, so the count is 1 when the instant lies in the period
    // and 0 otherwise. The casts give the parameters a type, which Firebird cannot infer when one
    // parameter is compared with another.
    TQuery q(scope.Transaction(), u"SELECT COUNT(*) FROM RDB$DATABASE WHERE CAST(:T AS TIMESTAMP) >= :S AND CAST(:T2 AS TIMESTAMP) < :E"_s);
    for (const QDateTime& t : {DayAt(0, 6, 0), DayAt(0, 5, 59, 59999), DayAt(1, 5, 59, 59999), DayAt(1, 6, 0)}) {
        q.Param(u"T"_s).SetDateTime(t);
        q.Param(u"T2"_s).SetDateTime(t);
        // Bind supplies the period's bounds, :S and :E, and like the instants above must run
        // before Open.
        day.Bind(q);
        q.Open();
        ASSERT_TRUE(q.Next());
        // Compares SQL with Contains rather than with fixed answers; HalfOpenBusinessDays pins
        // those for the same four instants.
        EXPECT_EQ(q.Field(0).AsInteger() == 1, day.Contains(t)) << t.toString(Qt::ISODateWithMs).toStdString();
        q.Close();
    }
    scope.Commit();
}
