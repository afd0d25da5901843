// The summary sales report of each business day of a month of receipts (60 visits a night,
// 100 casts), against the bare work: plain SQL reading the same rows for each day (the
// month-to-date payments, charge lines, charge sets and cash book, the day's visits, order
// lines, guests and nominations, attendance, audit records and receivables) in the same run. Reported: the report's time and its ratio to the
// plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "model/ReportPeriod.h"
#include "platform/ProcessSetup.h"
#include "reports/daily/SoukatuNippouDataModule.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

// Reads every row of sql over the window and adds up its numeric columns from the second on.
double PlainRead(TTransaction& tr, const TTimeWindow& window, const QDate& day, const QString& sql)
{
    double sum = 0;
    TQuery q(tr, sql);
    if (q.HasParam(u"S"_s)) window.Bind(q);
    if (q.HasParam(u"D"_s)) q.Param(u"D"_s).SetDate(day);
    q.Open();
    while (q.Next())
        for (int i = 1; i < q.FieldCount(); ++i)
            if (!q.Field(i).IsNull()) sum += q.Field(i).AsDouble();
    return sum;
}

void BM_SoukatuNippouOfEveryDay(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    const QTime change(6, 0);

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        for (int d = 0; d < size.Days; ++d)
            benchmark::DoNotOptimize(TSoukatuNippouDataModule(bench.Db, false).MakeNewReport(size.FirstDay.addDays(d)));
    }, [&] {
        for (int d = 0; d < size.Days; ++d) {
            const QDate day = size.FirstDay.addDays(d);
            const TReportPeriod month(QDate(day.year(), day.month(), 1), day, change);
            const TReportPeriod today = TReportPeriod::Day(day, change);
            TTransaction tr(bench.Db);
            bare += PlainRead(tr, month, day,
                              u"SELECT B.\"SeisanCode\", B.\"Price\" FROM \"Uriage\" U JOIN \"UriageSeisan\" B "
                              u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, month, day,
                              u"SELECT B.\"UriageCode\", B.\"Price\", B.\"Quantity\" FROM \"Uriage\" U JOIN \"UriageCharge\" B "
                              u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, month, day,
                              u"SELECT \"Kind\", \"Kingaku\" FROM \"Suitou\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s);
            bare += PlainRead(tr, month, day,
                              u"SELECT \"Rptr\", \"Person\", \"CheckInTime\", \"CheckOutTime\" FROM \"Uriage\" "
                              u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, month, day,
                              u"SELECT R.\"SetNo\", R.\"Charge\" FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R "
                              u"ON R.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT O.\"ReceiptNo\", O.\"Quantity\", M.\"TableChargeWhenSelectFlag\" FROM \"UriageOrder\" O "
                              u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U JOIN \"UriageNominateItem\" N "
                              u"ON N.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT G.\"ReceiptNo\", G.\"IndexNo\" FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" G "
                              u"ON G.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT \"StaffCode\", \"StartTime\", \"EndTime\" FROM \"StaffKintai\" WHERE \"DataDate\" = :D"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT \"CompanionCode\", \"StartTime\" FROM \"Kintai\" WHERE \"DataDate\" = :D"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT \"Code\", \"SerialNo\" FROM \"Reigai\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s);
            bare += PlainRead(tr, today, day,
                              u"SELECT \"ClassCode\", \"Bill\" FROM \"BillLog\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s);
            tr.Commit();
        }
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_SoukatuNippouOfEveryDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
