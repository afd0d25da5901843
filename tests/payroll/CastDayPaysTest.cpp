// The casts' pay of the provisional profit and loss: every worked day of every cast of the
// register as the model A tally gives it, and the days of a cast who has left since.

#include "payroll/CastDayPays.h"

#include "payroll/CastSalary.h"
#include "support/SchemaFixture.h"
#include "SalaryScene.h"

using namespace Qt::StringLiterals;

// Inside the scene's namespace: its names stay out of the other files of this unity build.
namespace SalaryScene {
namespace {

using CastDayPaysTest = TSalarySceneTest;

Currency PayOf(const std::vector<TCastDayPay>& pays, const QDate& day)
{
    Currency sum;
    for (const TCastDayPay& p : pays)
        if (p.DataDate == day) sum += p.BaseSalary + p.BackCharge;
    return sum;
}

TEST_F(CastDayPaysTest, EveryCastsDaysAndTheOneWhoLeft)
{
    const TCastSalariesA tally = CalcCastSalariesA(Db(), std::nullopt, D, D, false);
    Currency expected;
    for (const TCastDaysA& cast : tally.Casts) expected += cast.Days.Get(1).BaseSalary + cast.Days.Get(1).TotalBackCharge;
    const std::vector<TCastDayPay> before = CastDayPays(Db(), D, D, false);
    EXPECT_EQ(PayOf(before, D), expected);
    EXPECT_GT(PayOf(before, D), Currency());

    // The cast who left worked that night: her pay counts too.
    TTestDataBuilder(Db()).Execute(u"UPDATE \"Companion\" SET \"PaymentPerHour\" = 1000 WHERE \"Code\" = 3"_s);
    TTestDataBuilder(Db()).Row(u"Kintai"_s, {{u"DataDate"_s, D}, {u"CompanionCode"_s, Left}, {u"StartTime"_s, At(0, 20)},
                                             {u"EndTime"_s, At(0, 23)}});
    const TCastSalaryA left = CalcCastSalary(Db(), Left, D, D, false);
    ASSERT_EQ(left.Days.Count(), 2);
    const Currency leftPay = left.Days.Get(1).BaseSalary + left.Days.Get(1).TotalBackCharge;
    EXPECT_GT(leftPay, Currency());
    EXPECT_EQ(PayOf(CastDayPays(Db(), D, D, false), D), expected + leftPay);
}

} // namespace
} // namespace SalaryScene
