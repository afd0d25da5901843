// The salary day records of models A and C: the time pay of a day under the salary window, the
// payment unit and the day-change time (cases worked out by hand, the two worked examples among
// them), the sums of a day and of a period, and the lists that hold them.

#include "payroll/SalaryDataA.h"
#include "payroll/SalaryDataC.h"

#include "app/SystemPreset.h"

#include <gtest/gtest.h>

namespace {

const QDate D(2026, 3, 10);

// The settings of a case: salary window, payment unit, day change at 06:00.
struct TSettings {
    QTime WindowStart{20, 0}, WindowEnd{5, 0};
    int Unit = 15;
};

class TSalarySettings : public ::testing::Test {
protected:
    void SetUp() override { Saved = SystemPreset; }
    void TearDown() override { SystemPreset = Saved; }
    static void Use(const TSettings& s)
    {
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.StartTimeCast = s.WindowStart;
        SystemPreset.EndTimeCast = s.WindowEnd;
        SystemPreset.PaymentBaseTimeCast = s.Unit;
    }

private:
    TSystemPreset Saved;
};

// ---------------------------------------------------------------- the time pay of a day

struct TDayCase {
    const char* Name;
    TSettings Settings;
    QTime Start, End;        // invalid: not clocked
    int Adjust, Rest;        // minutes
    int Work;                // the working time shown
    int WorkOmitted;         // the working time with the fractions omitted daily (the paid time)
    int BaseSalary;          // at 3,000 yen an hour
};

const TDayCase DayCases[] = {
    // The worked example: the window end and the clock-out move to the next day, the clock-in
    // counts from 20:00; 370 worked, 340 after the rest, cut to 330.
    {"TheWorkedExample", {}, QTime(19, 30), QTime(2, 10), 0, 30, 370, 330, 16500},
    {"SecondsAreDropped", {}, QTime(20, 0, 59), QTime(2, 10, 59), 0, 30, 370, 330, 16500},
    // A clock-out after the window end counts to 05:00.
    {"ClockOutAfterTheWindowEnd", {}, QTime(21, 0), QTime(5, 40), 0, 0, 480, 480, 24000},
    // 7 h 50 min cut to 7 h 45 min at the unit 15, not at the unit 1.
    {"CutToTheUnit", {}, QTime(20, 0), QTime(3, 50), 0, 0, 470, 465, 23250},
    {"UnitOneCutsNothing", {.Unit = 1}, QTime(20, 0), QTime(3, 50), 0, 0, 470, 470, 23500},
    // A unit of 0 counts as 1: no division by zero.
    {"UnitZeroCountsAsOne", {.Unit = 0}, QTime(20, 0), QTime(21, 7), 0, 0, 67, 67, 3350},
    // A clock-in without a clock-out is paid for its adjustment only.
    {"NoClockOutPaysTheAdjustment", {}, QTime(20, 0), QTime(), 60, 0, 60, 60, 3000},
    {"NoClockInPaysTheAdjustment", {}, QTime(), QTime(1, 0), 45, 15, 45, 30, 1500},
    // Wholly outside the window: 05:30 to 05:50 of the next morning.
    {"OutsideTheWindow", {}, QTime(5, 30), QTime(5, 50), 0, 0, 0, 0, 0},
    // A window whose start equals its end holds no worked time.
    {"AnEmptyWindow", {.WindowStart = QTime(0, 0), .WindowEnd = QTime(0, 0)}, QTime(20, 0), QTime(2, 0), 30, 0, 30, 30, 1500},
    // A minus adjustment shortens the time: 370 − 60 = 310, 280 after the rest, cut to 270.
    {"AMinusAdjustment", {}, QTime(19, 30), QTime(2, 10), -60, 30, 310, 270, 13500},
    // A minus adjustment beyond the work, or a rest longer than the work, pays nothing and
    // never shows a negative time.
    {"AMinusAdjustmentBeyondTheWork", {}, QTime(20, 0), QTime(21, 0), -120, 0, 0, 0, 0},
    {"ARestLongerThanTheWork", {}, QTime(20, 0), QTime(20, 30), 0, 60, 30, 0, 0},
    {"AMinusAdjustmentWithoutTimes", {}, QTime(), QTime(), -30, 0, 0, 0, 0},
    // A window ending after the change time (20:00 to 08:00) pays the night.
    {"AWindowEndingAfterTheChangeTime", {.WindowEnd = QTime(8, 0)}, QTime(21, 0), QTime(2, 0), 0, 0, 300, 300, 15000},
};

class SalaryDayTest : public TSalarySettings, public ::testing::WithParamInterface<TDayCase> {};

TEST_P(SalaryDayTest, BothModelsPayTheSameTime)
{
    const TDayCase& c = GetParam();
    Use(c.Settings);
    for (const bool omit : {false, true}) {
        SCOPED_TRACE(omit ? "fractions omitted daily" : "working time");
        SalaryA::TSalaryData a(0, 0);
        SalaryC::TSalaryData m;
        const auto fill = [&](auto& day) {
            day.DataDate = D;
            day.StartTime = c.Start;
            day.EndTime = c.End;
            day.AdjustTime = c.Adjust;
            day.RestTime = c.Rest;
            day.PaymentPerHour = Currency(3000);
            day.CalcTotal(omit, false);
        };
        fill(a);
        fill(m);
        EXPECT_EQ(a.WorkTime, omit ? c.WorkOmitted : c.Work);
        EXPECT_EQ(a.BaseSalary, Currency(c.BaseSalary));
        EXPECT_EQ(m.WorkTime, a.WorkTime);
        EXPECT_EQ(m.BaseSalary, a.BaseSalary);
        EXPECT_EQ(a.StartTime, c.Start) << "the record keeps its clock times";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SalaryDayTest, ::testing::ValuesIn(DayCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class SalaryRecordTest : public TSalarySettings {};

TEST_F(SalaryRecordTest, TimePayIsCutToWholeYen)
{
    Use({.Unit = 1});
    SalaryA::TSalaryData a(0, 0);
    a.DataDate = D;
    a.StartTime = QTime(20, 0);
    a.EndTime = QTime(20, 7);
    a.PaymentPerHour = Currency(1000);
    a.CalcTotal(false, false);
    EXPECT_EQ(a.BaseSalary, Currency(116)) << "7 × 1000 ÷ 60 = 116.67";
}

// ---------------------------------------------------------------- model A

TEST_F(SalaryRecordTest, ModelAPaysBasicPayLessSundriesPlusBacks)
{
    Use({});
    SalaryA::TSalaryData day(2, 2);
    day.DataDate = D;
    day.StartTime = QTime(19, 30);
    day.EndTime = QTime(2, 10);
    day.RestTime = 30;
    day.PaymentPerHour = Currency(3000);
    day.Shoji = {Currency(1000), Currency(500)};
    day.ItemBackPoint = {Currency::FromScaled(127500), Currency(1)};
    day.ItemBackCharge = {Currency(300), Currency(1000)};
    day.ItemFreePoint = {Currency::FromScaled(5000), Currency()};
    day.TotalAiban = 2;
    for (const bool option12 : {false, true}) {
        SCOPED_TRACE(option12 ? "points cut daily" : "points kept");
        SystemPreset.OptionFlag[size_t(spCastPointFractionOmitDaily - spDoubleReceipt)] = option12;
        day.CalcTotal(false, false);
        EXPECT_EQ(day.BaseSalary, Currency(16500));
        EXPECT_EQ(day.TotalBackCharge, Currency(1300));
        EXPECT_EQ(day.TotalAmount, Currency(16500 - 1500 + 1300));
        EXPECT_EQ(day.TotalBackPoint, option12 ? Currency(13) : Currency::FromScaled(137500)) << "12.75 + 1";
        EXPECT_EQ(day.TotalFreePoint, option12 ? Currency(0) : Currency::FromScaled(5000));
        EXPECT_EQ(day.TotalAiban, 2) << "not the record's to compute";
    }
}

TEST_F(SalaryRecordTest, ModelATotalsAddEveryDayAndKeepTheirOwnDate)
{
    Use({});
    SalaryA::TSalaryData total(1, 1);
    total.PaymentPerHour = Currency(3000);
    SalaryA::TSalaryData day(1, 1);
    day.PaymentPerHour = Currency(2000);
    day.StartTime = QTime(20, 0);
    day.EndTime = QTime(22, 0);
    day.AdjustTime = -15;
    day.RestTime = 15;
    day.Shoji[0] = Currency(100);
    day.ItemBackPoint[0] = Currency::FromScaled(12500);
    day.ItemBackCharge[0] = Currency(200);
    day.TotalAiban = 1;
    for (const int d : {0, 1}) {
        day.DataDate = D.addDays(d);
        day.CalcTotal(false, false);
        day.AddTotalSum(total);
    }
    EXPECT_EQ(total.DataDate, QDate());
    EXPECT_EQ(total.PaymentPerHour, Currency(3000));
    EXPECT_FALSE(total.StartTime.isValid());
    EXPECT_EQ(total.WorkTime, 2 * 105);
    EXPECT_EQ(total.AdjustTime, -30);
    EXPECT_EQ(total.RestTime, 30);
    EXPECT_EQ(total.BaseSalary, Currency(2 * 3000));   // 90 minutes at 2,000 yen
    EXPECT_EQ(total.Shoji[0], Currency(200));
    EXPECT_EQ(total.ItemBackPoint[0], Currency::FromScaled(25000));
    EXPECT_EQ(total.ItemBackCharge[0], Currency(400));
    EXPECT_EQ(total.TotalAiban, 2);
    EXPECT_EQ(total.TotalAmount, Currency(2 * (3000 - 100 + 200)));
}

// ---------------------------------------------------------------- model C

SalaryC::TSalaryData WorkedExampleC()
{
    SalaryC::TSalaryData day;
    day.DataDate = D;
    day.StartTime = QTime(19, 30);
    day.EndTime = QTime(1, 40);
    day.RestTime = 30;
    day.PaymentPerHour = Currency(3000);
    day.SummaryAmount[0] = Currency(2000);
    day.SummaryCount[0] = 1;
    day.OrderBack = Currency(500);
    day.Hibarai = Currency(5000);
    day.Shoji[0] = Currency(1000);
    return day;
}

TEST_F(SalaryRecordTest, ModelCWorkedExample)
{
    Use({.WindowEnd = QTime(2, 0)});
    SalaryC::TSalaryData day = WorkedExampleC();
    day.CalcTotal(false, false);
    EXPECT_EQ(day.WorkTime, 340);
    EXPECT_EQ(day.BaseSalary, Currency(15000));
    EXPECT_EQ(day.BackAmount, Currency(2000));
    EXPECT_EQ(day.TotalBack, Currency(2500));
    EXPECT_EQ(day.TotalAmount, Currency(17500));
    EXPECT_EQ(day.Tax, Currency(1276));
    EXPECT_EQ(day.Subtract, Currency(7276));
    EXPECT_EQ(day.Net(), Currency(10224));
    day.CalcTotal(true, false);
    EXPECT_EQ(day.WorkTime, 300);
}

TEST_F(SalaryRecordTest, ModelCDayWithoutAttendanceStillPaysItsBacks)
{
    Use({});
    SalaryC::TSalaryData day;
    day.DataDate = D;
    day.PaymentPerHour = Currency(3000);
    day.SummaryAmount[5] = Currency(10000);   // "同伴"
    day.Adjust1 = Currency(1000);
    day.Adjust2 = Currency(200);
    day.Hibarai = Currency(3000);
    day.ShojiOther = Currency(50);            // every kind is deducted, kind 99 too
    day.CalcTotal(false, false);
    EXPECT_EQ(day.BaseSalary, Currency(0));
    EXPECT_EQ(day.TotalAmount, Currency(11000));
    EXPECT_EQ(day.Tax, Currency(612)) << "6,000 × 0.1021 = 612.6";
    EXPECT_EQ(day.Subtract, Currency(612 + 3000 + 50 + 200));
}

TEST_F(SalaryRecordTest, ModelCPeriodTaxIsTheSumOfTheDayTaxes)
{
    Use({.WindowEnd = QTime(2, 0)});
    SalaryC::TSalaryData total;
    total.PaymentPerHour = Currency(3000);
    SalaryC::TSalaryData first = WorkedExampleC();
    first.CalcTotal(false, false);
    first.AddTotalSum(total);
    SalaryC::TSalaryData second;
    second.DataDate = D.addDays(1);
    second.OrderBack = Currency(4000);
    second.SummaryCount[2] = 3;
    second.CalcTotal(false, false);
    second.AddTotalSum(total);
    EXPECT_EQ(total.TotalAmount, Currency(21500));
    EXPECT_EQ(total.Tax, Currency(1276)) << "not the tax of 21,500 (1,684)";
    EXPECT_EQ(total.SummaryCount[0], 1);
    EXPECT_EQ(total.SummaryCount[2], 3);
    EXPECT_EQ(total.WorkTime, 340);
    EXPECT_EQ(total.Net(), Currency(21500 - 7276));
    EXPECT_EQ(total.RestTime, 0) << "the rest is not summed in model C";
    EXPECT_EQ(total.PaymentPerHour, Currency(3000));
}

// ---------------------------------------------------------------- the lists

template <typename List, typename Record>
void ExpectListRules(Record scratch)
{
    List list;
    list.AddItem(scratch);   // the totals record, no date
    scratch.DataDate = D;
    scratch.PaymentPerHour = Currency(2500);
    list.AddItem(scratch);
    scratch.Clear();
    EXPECT_EQ(list.Get(1).PaymentPerHour, Currency(2500)) << "the list holds a copy";
    EXPECT_EQ(list.FindDate(D), 1);
    EXPECT_EQ(list.FindDate(D.addDays(1)), -1);
    EXPECT_EQ(list.Count(), 2);
    try {
        list.Get(2);
        ADD_FAILURE() << "an index outside the list";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Indexが範囲を超えています\rTSalaryDataList");
    }
    EXPECT_THROW(list.Get(-1), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(SalaryDataListTest, CopiesFindsAndRefusesABadIndex)
{
    ExpectListRules<SalaryA::TSalaryDataList>(SalaryA::TSalaryData(3, 2));
    ExpectListRules<SalaryC::TSalaryDataList>(SalaryC::TSalaryData());
}

TEST(SalaryDataListTest, ModelAClearKeepsTheArrayLengths)
{
    SalaryA::TSalaryData day(3, 2);
    day.ItemBackCharge[2] = Currency(5);
    day.StartTime = QTime(20, 0);
    day.Clear();
    EXPECT_EQ(day.ItemBackCharge.size(), 3u);
    EXPECT_EQ(day.Shoji.size(), 2u);
    EXPECT_EQ(day.ItemBackCharge[2], Currency());
    EXPECT_FALSE(day.StartTime.isValid());
}

} // namespace
