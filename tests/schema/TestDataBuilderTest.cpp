// The test-data builder writes what the tests of the bill, the settlement and the reports
// rely on: a column name it gets wrong fails here rather than in their fixtures.
#include "platform/Clock.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

namespace {

// Writes rows through the test-data builder's chained calls, then reads them back with plain SQL
// that spells the table and column names itself, so a value landing in the wrong column shows up
// as a wrong number. Each test starts from the fixture's database, and state passes between calls
// only through that database, since every Data() call makes a new builder.
class TestDataBuilderTest : public TSchemaFixture {
protected:
    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    qint64 Count(const char* table)
    {
        // Table names are mixed case, so they need the double quotes: Firebird folds an unquoted
        // name to upper case and would not find the table. A name cannot be a bound parameter,
        // hence the text substitution.
        return Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)));
    }
};

TEST_F(TestDataBuilderTest, MastersOfTheBillArithmetic)
{
    Data()
        .UriageClass(90, QStringLiteral("テスト売上"), 1)
        .SeisanClass(90, QStringLiteral("テスト精算"), true)
        .CardFee(90, 5)
        .MemberClass({.Code = 9, .Name = QStringLiteral("VIP")})
        .Member({.Number = 1001, .Name = QStringLiteral("山田"), .MemberClass = 9, .SeisanPoint = 40})
        .MenuItem({.Code = 700, .Name = QStringLiteral("延長"), .Price = 2000})
        .MenuTerms(700, {.Tax1Flag = 0, .HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .BackPoint(700, 1, 2, 500)
        .Ticket({.Code = 90, .Name = QStringLiteral("千円券"), .Amount = 1000})
        .Kinken({.Code = 90, .Name = QStringLiteral("商品券"), .Price = 5000, .Tsurisen = 1})
        .PointPreset({.MemberClass = 9, .AddBase = 1000});
    // Weighting one flag by 10 checks both in one read: 1 + 0 * 10 = 1, while swapped flags would
    // give 10 and both set 11.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"HourlyBillingFlag\" + \"Tax1Flag\" * 10 FROM \"MenuItem\" "
                                              "WHERE \"Code\" = 700")), 1);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"MemberClass\" FROM \"Member\" WHERE \"MemberNo\" = 1001")), 9);
    // At least one, not exactly one: rows besides those written above are allowed here.
    for (const char* table : {"UriageClass", "SeisanClass", "CreditCardFee", "MemberClass", "BackPoint",
                              "TicketPreset", "KinkenPreset", "PointPreset"})
        EXPECT_GE(Count(table), 1) << table;
}

TEST_F(TestDataBuilderTest, AFullChargePresetAndTheCalendar)
{
    Data()
        .ChargeMode(2, QStringLiteral("週末"))
        .ChargeZone(2, 1, 20 * 60)
        .ChargeRank({.ModeNo = 2, .RankNo = 3,
                     .Base = TTestChargeTerms{.CalcMethod = 2, .Time = 90, .LimitBaseCharge = 10000, .LimitPerson = 3}})
        .ChargeStep({.ModeNo = 2, .RankNo = 3, .StepNo = 1, .ChargeBase = 4000, .PersonBase = 2})
        .MemberDiscount({.ModeNo = 2, .MemberClass = 9, .Method = 1, .Rate = 10})
        .CalendarDay(QDate(2026, 8, 8), 2)
        .WeekMode(6, 2);
    // 90 + 3 = 93. The rank above names no zone, so finding it under zone 1 also checks the
    // builder's default.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"BaseTime\" + \"BaseLimitPerson\" FROM \"ChargeRank\" "
                                              "WHERE \"ModeNo\" = 2 AND \"ZoneNo\" = 1 AND \"RankNo\" = 3")), 93);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"ModeNo\" FROM \"Calendar\" WHERE \"DataDate\" = '2026-08-08'")), 2);
}

TEST_F(TestDataBuilderTest, AWholeVisitAndARecordedSale)
{
    // A named local, so it lives until the last check of the test.
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(21, 0)));
    Data()
        .Cast({.Code = 10, .Name = QStringLiteral("ゆき")})
        .MenuItem({.Code = 500, .Name = QStringLiteral("本指名"), .Price = 3000})
        .Visit({.Rptr = 0,
                .Guests = {{.Sets = {{.ChargeRank = 2, .Nominations = {{500, 10}}}}}, {}},
                .Orders = {{.MenuCode = 500, .Price = 3000, .Tanto = 10}}})
        .Uriage({.ReceiptNo = 1, .Rptr = 1, .Person = 2})
        .UriageOrder(1, {.MenuCode = 500, .Price = 3000, .Tanto = 10})
        .UriageCharge(1, 1, 2, 6000)
        .UriageSeisan(1, 1, 1, 6000);
    // Condition 1 and two guests give 1 * 10 + 2 = 12; swapped values would give 21.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"Condition\" * 10 + \"Person\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")),
              12);
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 2);
    // The second guest lists no sets but is still expected to get one: 1 + 1 = 2.
    EXPECT_EQ(Data().CountRows(QStringLiteral("SetChargeRank"), 0), 2);
    EXPECT_EQ(Data().CountRows(QStringLiteral("NominateItem"), 0), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiOrder"), 0), 1);
    // Exactly one row each, so these tables must be empty before the sale is written.
    for (const char* table : {"Uriage", "UriageOrder", "UriageCharge", "UriageSeisan"})
        EXPECT_EQ(Count(table), 1) << table;
}

} // namespace
