// A week of the month of nights through a small calculator written on the ground: the
// business-day window and the salary window bound as parameters, the rows tabulated and
// written as CSV, with the database's relations left as they were.

#include "model/ReportPeriod.h"
#include "model/SalaryWindow.h"
#include "reports/ReportTable.h"

#include "support/SchemaFixture.h"
#include "platform/CsvWriter.h"
#include "platform/db/TransactionScope.h"
#include "support/DatabaseRelations.h"
#include "support/MonthOfNights.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

struct TCastWeek {
    int Code = 0;
    QString Name;
    int Nights = 0;
    int WorkedMinutes = 0;
    Currency Sales;
};

// One statement per set: the attendance of the period, then the sales of the nominated casts.
std::vector<TCastWeek> CastWeeks(TDatabase& db, const TReportPeriod& period, const QTime& windowStart, const QTime& windowEnd)
{
    std::map<int, TCastWeek> casts;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery kintai(scope.Transaction(), u"SELECT K.\"CompanionCode\", C.\"Name\", K.\"DataDate\", K.\"StartTime\", K.\"EndTime\" "
                                       u"FROM \"Kintai\" K JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" "
                                       u"WHERE K.\"DataDate\" BETWEEN :F AND :T"_s);
    kintai.Param(u"F"_s).SetDate(period.StartDate);
    kintai.Param(u"T"_s).SetDate(period.EndDate);
    kintai.Open();
    while (kintai.Next()) {
        TCastWeek& w = casts[int(kintai.Field(0).AsInteger())];
        w.Code = int(kintai.Field(0).AsInteger());
        w.Name = kintai.Field(1).AsString();
        ++w.Nights;
        const TSalaryWindow window = TSalaryWindow::Of(kintai.Field(2).AsDate(), windowStart, windowEnd, period.ChangeTime);
        w.WorkedMinutes += window.WorkedMinutes(kintai.Field(3).AsDateTime(), kintai.Field(4).AsDateTime());
    }
    kintai.Close();
    TQuery sales(scope.Transaction(), u"SELECT N.\"CompanionCode\", SUM(S.\"Price\") FROM \"Uriage\" U "
                                      u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                      u"JOIN \"UriageSeisan\" S ON S.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                      u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s);
    period.Bind(sales);
    sales.Open();
    while (sales.Next()) casts[int(sales.Field(0).AsInteger())].Sales = sales.Field(1).AsCurrency();
    sales.Close();
    scope.Commit();
    std::vector<TCastWeek> rows;
    for (const auto& [code, w] : casts) rows.push_back(w);
    return rows;
}

const TReportColumns<TCastWeek> WeekColumns{
    {u"Code"_s, u"コード"_s, rkCount, [](const TCastWeek& w) { return QVariant(w.Code); }},
    {u"Name"_s, u"キャスト名"_s, rkText, [](const TCastWeek& w) { return QVariant(w.Name); }, 2},
    {u"Nights"_s, u"出勤日数"_s, rkCount, [](const TCastWeek& w) { return QVariant(w.Nights); }},
    {u"Minutes"_s, u"勤務時間"_s, rkMinutes, [](const TCastWeek& w) { return QVariant(w.WorkedMinutes); }},
    {u"Sales"_s, u"指名売上"_s, rkMoney, [](const TCastWeek& w) { return MoneyValue(w.Sales); }},
};

class MonthOfNightsTest : public TSchemaFixture {};

} // namespace

TEST_F(MonthOfNightsTest, AWeekThroughTheGroundKeepsTheRelations)
{
    const TMonthOfNightsSize size{.Days = 7, .Casts = 3, .Staff = 2, .VisitsPerNight = 3};
    const TMonthOfNights month = BuildMonthOfNights(Db(), size);
    int expectedNights = 0;
    for (int d = 0; d < size.Days; ++d)
        for (int c = 1; c <= size.Casts; ++c) expectedNights += CastWorks(c, d);
    EXPECT_EQ(month.KintaiRows, expectedNights);
    EXPECT_EQ(month.StaffKintaiRows, 14);
    EXPECT_EQ(month.Receipts, 21);
    // A visit is 2 sets of 5000, a nomination of 3000 and 3 beers of 800; the third of each night
    // adds a champagne of 30000.
    EXPECT_EQ(month.Sales, Currency(7 * (3 * 15400 + 30000)));

    TReportTable table;
    ExpectRelationsKept(Db(), [&] {
        const TReportPeriod week(size.FirstDay, size.FirstDay.addDays(size.Days - 1), QTime(6, 0));
        table = Tabulate(WeekColumns, CastWeeks(Db(), week, QTime(20, 0), QTime(1, 0)));
        table.Totals = {SumRow(table, u"合計"_s)};
    });
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(MoneyOf(table.Totals[0][4]), month.Sales) << "every receipt has one nominated cast";
    EXPECT_EQ(table.Totals[0][2].toInt(), expectedNights);
    // Cast 1: in 19:15 (counted from 20:00), out 01:20 (counted to 01:00): 300 minutes a night.
    EXPECT_EQ(table.Rows[0][3].toInt(), 300 * table.Rows[0][2].toInt());

    // The next day's first instant is not in the week.
    const TReportPeriod firstDay = TReportPeriod::Day(size.FirstDay, QTime(6, 0));
    Exec(u"UPDATE \"Uriage\" SET \"CheckOutTime\" = :T WHERE \"ReceiptNo\" = 4"_s, {{u"T"_s, firstDay.End}});
    const std::vector<TCastWeek> one = CastWeeks(Db(), firstDay, QTime(20, 0), QTime(1, 0));
    Currency daySales;
    for (const TCastWeek& w : one) daySales += w.Sales;
    EXPECT_EQ(daySales, Currency(3 * 15400 + 30000));

    TCsvWriter csv;
    WriteCsv(csv, table);
    EXPECT_EQ(csv.Bytes().count("\r\n"), 5) << "the captions, three casts and the totals";
}
