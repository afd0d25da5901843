#pragma once
// The month the cast benchmarks run over: 30 nights of 100 casts, two staff and 60 visits a
// night in a new database, with the month as a report period (the day changes at 06:00), and
// the bare reads that several cast reports do alike.
//
//     TBenchMonthOfCasts month(state);
//     TimeAgainstBare(state, [&] { Calc(month.Db(), month.Month); }, [&] { bare += PlainReadOrderBacks(month.Db(), month.Month); });

#include "BenchDatabase.h"
#include "PlainRead.h"
#include "support/MonthOfNights.h"

struct TBenchMonthOfCasts {
    explicit TBenchMonthOfCasts(benchmark::State& state) : Bench(state) { BuildMonthOfNights(Bench.Db, Size); }

    TDatabase& Db() { return Bench.Db; }
    QDate Last() const { return Size.FirstDay.addDays(Size.Days - 1); }

    TBenchDatabase Bench;
    const TMonthOfNightsSize Size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    const TReportPeriod Month{Size.FirstDay, Last(), QTime(6, 0)};
};

// The casts' order backs of the month: the order lines with their back values, the split rows
// and the adjustments.
inline double PlainReadOrderBacks(TDatabase& db, const TReportPeriod& month)
{
    return PlainRead(db, month,
                     QStringLiteral("SELECT O.\"Tanto\", B.\"BackPoint\" * O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\", "
                                    "B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\" FROM \"UriageOrder\" O "
                                    "JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                                    "WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0"))
         + PlainRead(db, month,
                     QStringLiteral("SELECT OB.\"CompanionCode\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\" "
                                    "FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                                    "WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"))
         + PlainRead(db, month,
                     QStringLiteral("SELECT \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\" "
                                    "FROM \"OrderBackAdjust\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"));
}

// The casts on the books and their attendance minutes of the month.
inline double PlainReadCastAttendance(TDatabase& db, const TReportPeriod& month)
{
    return PlainRead(db, month, QStringLiteral("SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"))
         + PlainRead(db, month,
                     QStringLiteral("SELECT \"CompanionCode\", DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\"), "
                                    "DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\"), \"MinusAdjust\" FROM \"Kintai\" "
                                    "WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"));
}
