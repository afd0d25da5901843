#pragma once
// The month the cast benchmarks run over: 30 nights of 100 casts, two staff and 60 visits a
// night in a new database, with the month as a report period (the day changes at 06:00), and
// the SQL sums of the figures that several cast reports show alike.
//
//     TBenchMonthOfCasts month(state);
//     TimeAgainstBare(state, [&] { Calc(month.Db(), month.Month); }, [&] {
//         TSqlSums sums(month.Db());
//         OrderBackSums(sums, month.Month);
//         bare += sums.Total();
//     });

#include "BenchDatabase.h"
#include "SqlSums.h"
#include "support/MonthOfNights.h"

#include <map>
#include <set>

struct TBenchMonthOfCasts {
    explicit TBenchMonthOfCasts(benchmark::State& state) : Bench(state)
    {
        BuildMonthOfNights(Bench.Db, Size);
        Bench.AsTheStartLeavesIt(state);
    }

    TDatabase& Db() { return Bench.Db; }
    QDate Last() const { return Size.FirstDay.addDays(Size.Days - 1); }

    TBenchDatabase Bench;
    const TMonthOfNightsSize Size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    const TReportPeriod Month{Size.FirstDay, Last(), QTime(6, 0)};
};

// Each cast's order backs by business day and item: the order lines she served at their back
// values, the split rows and the adjustments, each read as plain rows and summed by cast, day
// and item.
inline void OrderBackSums(TSqlSums& sums, const TReportPeriod& month)
{
    sums.AddByKey(month,
                  QStringLiteral("SELECT O.\"Tanto\", %1, O.\"MenuCode\", B.\"BackPoint\" * O.\"Quantity\", "
                                 "B.\"BackCharge\" * O.\"Quantity\", B.\"Sales\" * O.\"Quantity\", "
                                 "B.\"FreePoint\" * O.\"Quantity\" FROM \"UriageOrder\" O JOIN \"BackPoint\" B "
                                 "ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                                 "WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0")
                      .arg(BusinessDay(QStringLiteral("O.\"DateTime\""))),
                  3);
    sums.AddByKey(month,
                  QStringLiteral("SELECT OB.\"CompanionCode\", %1, UO.\"MenuCode\", OB.\"BackPoint\", OB.\"BackCharge\", "
                                 "OB.\"Sales\", OB.\"FreePoint\" FROM \"UriageOrderBack\" OB "
                                 "JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                                 "WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E")
                      .arg(BusinessDay(QStringLiteral("UO.\"DateTime\""))),
                  3);
    sums.AddByKey(month,
                  QStringLiteral("SELECT \"CompanionCode\", \"DataDate\", 9999, \"BackPoint\", "
                                 "\"BackCharge\", \"Sales\", \"FreePoint\" FROM \"OrderBackAdjust\" "
                                 "WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"),
                  3);
}

// Each cast's sales share by business day: the sum of the lines of each receipt on which she
// was in charge of a table-charge item (all but service charge, card fee and taxes), divided
// by the persons in charge of one. The persons of each receipt and its lines are read as plain
// rows and put together here, receipt by receipt. With a cast (a code as text), her share
// alone, read from the receipts on which she has a table-charge line.
inline void SalesShareSums(TSqlSums& sums, const TReportPeriod& period, const QString& cast = QString())
{
    const auto hers = [&cast](const QString& receipt) {
        return cast.isEmpty() ? QString()
                              : QStringLiteral(" JOIN (SELECT DISTINCT H.\"ReceiptNo\" FROM \"UriageOrder\" H "
                                               "JOIN \"MenuItem\" HM ON HM.\"Code\" = H.\"MenuCode\" "
                                               "WHERE HM.\"TableChargeWhenSelectFlag\" <> 0 AND H.\"Tanto\" = %1 "
                                               "AND H.\"DateTime\" >= :S AND H.\"DateTime\" < :E) R ON R.\"ReceiptNo\" = %2")
                                    .arg(cast, receipt);
    };
    std::map<qint64, std::set<qint64>> inCharge;
    sums.ForEachRow(period,
                    QStringLiteral("SELECT O.\"ReceiptNo\", O.\"Tanto\" FROM \"UriageOrder\" O "
                                   "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\"%1 "
                                   "WHERE M.\"TableChargeWhenSelectFlag\" <> 0 AND O.\"DateTime\" >= :S "
                                   "AND O.\"DateTime\" < :E")
                        .arg(hers(QStringLiteral("O.\"ReceiptNo\""))),
                    [&](const TQuery& q) { inCharge[q.Field(0).AsInteger()].insert(q.Field(1).AsInteger()); });
    struct TReceipt {
        qint64 Day = 0;
        double Total = 0;
    };
    std::map<qint64, TReceipt> receipts;
    sums.ForEachRow(period,
                    QStringLiteral("SELECT C.\"ReceiptNo\", %1, C.\"Price\" FROM \"Uriage\" U%2 "
                                   "JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                   "WHERE C.\"UriageCode\" <> 52 AND C.\"UriageCode\" <> 54 AND C.\"UriageCode\" < 9998 "
                                   "AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E")
                        .arg(BusinessDay(QStringLiteral("U.\"CheckOutTime\"")), hers(QStringLiteral("U.\"ReceiptNo\""))),
                    [&](const TQuery& q) {
                        TReceipt& receipt = receipts[q.Field(0).AsInteger()];
                        receipt.Day = q.Field(1).AsDate().toJulianDay();
                        receipt.Total += q.Field(2).AsDouble();
                    });
    std::map<std::pair<qint64, qint64>, double> shares;   // by cast and day
    for (const auto& [receiptNo, receipt] : receipts) {
        const auto casts = inCharge.find(receiptNo);
        if (casts == inCharge.end()) continue;
        for (qint64 c : casts->second)
            if (c != 0 && (cast.isEmpty() || c == cast.toLongLong()))
                shares[{c, receipt.Day}] += receipt.Total / double(casts->second.size());
    }
    for (const auto& [castDay, share] : shares) sums.AddFigure(share);
}

// Each nominated cast's share of the set charges begun in the period, per charge rank and set
// number: each set's charge divided by the casts nominated in it.
inline void SetShareSums(TSqlSums& sums, const TReportPeriod& period)
{
    sums.Add(period,
             QStringLiteral("SELECT N.\"CompanionCode\", P.\"ChargeRank\", P.\"SetNo\", SUM(P.\"Charge\" / P.\"Persons\") "
                            "FROM (SELECT R.\"ReceiptNo\", R.\"IndexNo\", R.\"SetNo\", R.\"ChargeRank\", R.\"Charge\", "
                            "COUNT(DISTINCT I.\"CompanionCode\") AS \"Persons\" FROM \"UriageSetChargeRank\" R "
                            "JOIN \"UriageNominateItem\" I ON I.\"ReceiptNo\" = R.\"ReceiptNo\" AND I.\"IndexNo\" = R.\"IndexNo\" "
                            "AND I.\"SetNo\" = R.\"SetNo\" WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E "
                            "GROUP BY 1, 2, 3, 4, 5) P JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = P.\"ReceiptNo\" "
                            "AND N.\"IndexNo\" = P.\"IndexNo\" AND N.\"SetNo\" = P.\"SetNo\" GROUP BY 1, 2, 3"));
}

// The casts on the books, and each one's days and minutes of work and minutes away in the period.
inline void CastAttendanceSums(TSqlSums& sums, const TReportPeriod& month)
{
    sums.Add(month, QStringLiteral("SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"));
    sums.Add(month,
             QStringLiteral("SELECT \"CompanionCode\", COUNT(*), SUM(DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\")), "
                            "SUM(DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\")), SUM(\"MinusAdjust\") FROM \"Kintai\" "
                            "WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1"));
}

// The store's pay of every cast in the period (CalcTotalSalary): the casts and their
// attendance, the order backs by cast and summary class (of receipts without co-serving casts,
// and the split ones), the back adjustments, advances and manual amounts by cast, and the
// sundries by cast and kind.
inline void CastPaySums(TSqlSums& sums, const TReportPeriod& period)
{
    CastAttendanceSums(sums, period);
    sums.Add(period,
             QStringLiteral("SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\"), "
                            "SUM(B.\"BackCharge\" * O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                            "JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                            "WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
                            "AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
                            "AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\") GROUP BY 1, 2"));
    sums.Add(period,
             QStringLiteral("SELECT OB.\"CompanionCode\", MI.\"CompanionSummaryClass\", SUM(UO.\"Quantity\"), SUM(OB.\"BackCharge\") "
                            "FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                            "JOIN \"MenuItem\" MI ON MI.\"Code\" = UO.\"MenuCode\" "
                            "WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E GROUP BY 1, 2"));
    for (const char* sql : {"SELECT \"CompanionCode\", SUM(\"BackCharge\") FROM \"OrderBackAdjust\"",
                            "SELECT \"CompanionCode\", SUM(\"Amount\") FROM \"Hibarai\"",
                            "SELECT \"CompanionCode\", SUM(\"Adjust1\"), SUM(\"Adjust2\") FROM \"SalaryAdjust\""})
        sums.Add(period, QString::fromUtf8(sql) + QStringLiteral(" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1"));
    sums.Add(period,
             QStringLiteral("SELECT S.\"CompanionCode\", N.\"Kind\", SUM(S.\"Amount\") FROM \"Shoji\" S JOIN \"ShojiName\" N "
                            "ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T GROUP BY 1, 2"));
}
