// The pay reports of everyone on small scenes written for the test, every figure worked out by
// hand: the staff day (salary window, unit, adjustment, advances, a break never deducted), one
// staff member's days and every staff member's period, every cast's period (model A), the
// provisional salary ratio and one cast's month of clock times; their CSV files and the
// receipt printouts at 48 and 42 columns.

#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryB.h"
#include "staff/KobetsuKintaiGeppou.h"
#include "staff/PayReport.h"
#include "staff/SalaryCompare.h"
#include "payroll/SalaryScene.h"
#include "staff/StaffGolden.h"
#include "payroll/StaffSalary.h"
#include "staff/StaffSalaryReports.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "model/JoshiRank.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryScene;

class SalaryReportsTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Saved = SystemPreset;
    }
    void TearDown() override
    {
        SystemPreset = Saved;
        TSchemaFixture::TearDown();
    }
    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }

    // Staff window 19:00 to 05:00, day change 06:00, unit 15. Taro (1,000 yen an hour): the
    // night of D 18:30 to 02:10 with a break of 0:30 and an advance of 3,000; D+1 a clock-in
    // at 20:00 without clock-out and 1:00 of adjustment; D+2 21:00 to 01:30 less 0:30; D+3 no
    // attendance but an advance of 2,000. Jiro (1,200): D 19:00 to 23:10. Hana has no hourly
    // pay, Sabu left. No sundry kinds at all.
    void WriteStaff()
    {
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.StartTimeStaff = QTime(19, 0);
        SystemPreset.EndTimeStaff = QTime(5, 0);
        SystemPreset.PaymentBaseTimeStaff = 15;
        Data().Staff({1, u"太郎"_s}).Staff({2, u"次郎"_s}).Staff({3, u"無給"_s}).Staff({4, u"退職"_s});
        Data().Execute(u"UPDATE \"Staff\" SET \"PaymentPerHour\" = 1000 WHERE \"Code\" IN (1, 4)"_s);
        Data().Execute(u"UPDATE \"Staff\" SET \"PaymentPerHour\" = 1200 WHERE \"Code\" = 2"_s);
        Data().Execute(u"UPDATE \"Staff\" SET \"PaymentPerHour\" = 0 WHERE \"Code\" = 3"_s);
        Data().Execute(u"UPDATE \"Staff\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 4"_s);
        Data().Execute(u"DELETE FROM \"ShojiName\""_s);
        const auto kintai = [this](int staff, int day, QVariant start, QVariant end, QTime adjust, int minus) {
            Data().Execute(u"INSERT INTO \"StaffKintai\" (\"DataDate\", \"StaffCode\", \"StartTime\", \"EndTime\", "
                           u"\"AdjustTime\", \"MinusAdjust\") VALUES (:P1, :P2, :P3, :P4, :P5, :P6)"_s,
                           {D.addDays(day), staff, start, end, adjust, minus});
        };
        kintai(1, 0, At(0, 18, 30), At(1, 2, 10), QTime(0, 0), 0);
        Data().Execute(u"UPDATE \"StaffKintai\" SET \"OutTime\" = :P1, \"InTime\" = :P2 WHERE \"StaffCode\" = 1"_s,
                       {At(0, 23), At(0, 23, 30)});
        kintai(1, 1, At(1, 20), QVariant(), QTime(1, 0), 0);
        kintai(1, 2, At(2, 21), At(3, 1, 30), QTime(0, 30), 1);
        kintai(2, 0, At(0, 19), At(0, 23, 10), QTime(0, 0), 0);
        kintai(4, 0, At(0, 19), At(0, 23), QTime(0, 0), 0);
        for (const auto& [day, amount] : {std::pair{0, 3000}, {3, 2000}})
            Data().Execute(u"INSERT INTO \"StaffHibarai\" (\"DataDate\", \"StaffCode\", \"Amount\") VALUES (:P1, 1, :P2)"_s,
                           {D.addDays(day), amount});
    }

private:
    TSystemPreset Saved;
};

// The staff day: the worked time inside the window plus the adjustment, the paid minutes cut
// to the unit, the base pay less the day's advances.
TEST_F(SalaryReportsTest, StaffDaysOfOneMember)
{
    WriteStaff();
    const TStaffSalaries one = CalcStaffSalaries(Db(), 1, D, D.addDays(3), false);
    ASSERT_EQ(one.Staff.size(), 1u);
    EXPECT_EQ(one.AdvanceCaption, u"日払い"_s) << "no sundry kind 0";
    const TStaffSalaryData& taro = one.Staff[0];
    EXPECT_EQ(taro.WorkDays, 3);
    ASSERT_EQ(taro.SalaryDataList.Count(), 5);
    struct TCase {
        const char* Name;
        int WorkTime;
        int Base, Advance, Total;
    };
    const TCase cases[] = {
        // 19:00 (the window) to 02:10: 430 minutes; paid 420; the break is not deducted.
        {"window start, break kept, advance", 430, 7000, 3000, 4000},
        {"clock-in only: the adjustment", 60, 1000, 0, 1000},
        {"01:30 of the next day less 0:30", 240, 4000, 0, 4000},
        {"no attendance, an advance", 0, 0, 2000, -2000},
    };
    for (int i = 0; i < 4; ++i) {
        const SalaryStaff::TSalaryData& d = taro.SalaryDataList.Get(i + 1);
        EXPECT_EQ(d.WorkTime, cases[i].WorkTime) << cases[i].Name;
        EXPECT_EQ(d.BaseSalary, Currency(cases[i].Base)) << cases[i].Name;
        EXPECT_EQ(d.Hibarai, Currency(cases[i].Advance)) << cases[i].Name;
        EXPECT_EQ(d.TotalAmount, Currency(cases[i].Total)) << cases[i].Name;
    }
    EXPECT_EQ(taro.SalaryDataList.Get(0).TotalAmount, Currency(7000));
    EXPECT_EQ(taro.SalaryDataList.Get(1).AdjustTime, 0);
    EXPECT_EQ(taro.SalaryDataList.Get(3).AdjustTime, -30);

    // The screen's rows and totals: 7,000 over three working days.
    const TReportTable table = StaffSalaryTableA(one).Shown();
    ASSERT_EQ(table.Rows.size(), 4u);
    EXPECT_EQ(table.Rows[0][4].toString(), u"7:10"_s);
    EXPECT_EQ(table.Rows[3][1].toString(), u"--:--"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[1][7]), u"¥2,333"_s);
    TCsvWriter csv;
    WriteCsv(csv, StaffSalaryTableA(one));
    ExpectCsv(csv, u"staff_salary.csv"_s);

    // A payment unit of 0 counts as 1 minute; an end before the start: the totals alone.
    SystemPreset.PaymentBaseTimeStaff = 0;
    EXPECT_EQ(CalcStaffSalaries(Db(), 1, D, D, false).Staff[0].SalaryDataList.Get(1).BaseSalary, Currency(7166));
    const TStaffSalaries none = CalcStaffSalaries(Db(), 1, D, D.addDays(-1), false);
    EXPECT_EQ(none.Staff[0].SalaryDataList.Count(), 1);
    EXPECT_FALSE(StaffSalaryTableA(none).Shown().Totals[1][7].isValid()) << "no working day: no average";
}

// Every staff member with an hourly pay over the period: the paid time, the advances, the total
// and the average per person; the caption of the advances follows sundry kind 0.
TEST_F(SalaryReportsTest, StaffPeriodOfEveryone)
{
    WriteStaff();
    Data().Execute(u"INSERT INTO \"ShojiName\" (\"Code\", \"Kind\", \"Name\", \"Price\") VALUES (0, 0, '日払金', 0)"_s);
    const TStaffSalaries all = CalcStaffSalaries(Db(), std::nullopt, D, D.addDays(3), true);
    ASSERT_EQ(all.Staff.size(), 2u) << "neither the one without pay nor the one who left";
    EXPECT_EQ(all.AdvanceCaption, u"日払金"_s);
    const TReportTable table = StaffSalaryTableB(all).Shown();
    // Taro 420 + 60 + 240 paid minutes; Jiro 250 worked, 240 paid: 4,800.
    EXPECT_EQ(table.Rows[0][2].toString(), u" 12:00"_s);
    EXPECT_EQ(table.Rows[1][2].toString(), u"  4:00"_s);
    EXPECT_EQ(CellText(rkMoney, table.Rows[1][5]), u"¥4,800"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[0][5]), u"¥11,800"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[1][5]), u"¥5,900"_s);
    TCsvWriter csv;
    WriteCsv(csv, StaffSalaryTableB(all));
    ExpectCsv(csv, u"staff_salary_period.csv"_s);
    EXPECT_EQ(StaffSalaryCsvNameB(D, D.addDays(3)), u"スタッフ給与期間集計(20260310-20260313).csv"_s);
}

// Every cast's period with model A: each cast as her own tally shows her, a cast with no data a
// row of zeros that counts in the average; co-serving receipts counted once each.
TEST_F(SalaryReportsTest, CastPeriodOfEveryCast)
{
    Write(Db());
    Data().Cast({4, u"新人"_s});
    const TCastSalariesA all = CalcCastSalariesA(Db(), std::nullopt, D, D.addDays(1), false);
    ASSERT_EQ(all.Casts.size(), 3u) << "the cast who left is not listed";
    const TCastSalaryA hanako = CalcCastSalary(Db(), Hanako, D, D.addDays(1), false);
    EXPECT_EQ(all.Casts[0].Days.Get(0).TotalAmount, hanako.Days.Get(0).TotalAmount);
    EXPECT_EQ(all.Casts[0].Days.Get(0).TotalAmount, Currency(17400));
    EXPECT_EQ(all.Casts[0].Days.Get(0).TotalAiban, 2) << "two receipts checked out in the same second";
    EXPECT_EQ(all.Casts[1].Days.Get(0).TotalAiban, 1);
    EXPECT_EQ(all.Casts[1].Days.Get(0).TotalAmount, Currency(9100)) << "7,000 + 100 + the accompaniment's 2,000";
    EXPECT_EQ(all.Casts[2].WorkDays, 0);

    const TReportTable table = CompanionSalaryTableB(all).Shown();
    ASSERT_EQ(table.Rows.size(), 3u);
    const int total = table.Column(u"TotalAmount"_s);
    EXPECT_EQ(CellText(rkMoney, table.Rows[2][size_t(total)]), u"¥0"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[0][size_t(total)]), u"¥26,500"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[1][size_t(total)]), u"¥8,833"_s) << "26,500 ÷ 3 casts";
    EXPECT_EQ(table.Rows[0][2].toString(), u"  6:10"_s);
    EXPECT_EQ(table.Rows[0][3].toString(), u"  0:30"_s);
    EXPECT_EQ(table.Columns[size_t(total)].Background, PayColour);
    TCsvWriter csv;
    WriteCsv(csv, CompanionSalaryTableB(all));
    ExpectCsv(csv, u"cast_salary_period.csv"_s);
    EXPECT_EQ(CompanionSalaryCsvNameB(D, D.addDays(1)), u"キャスト給与期間集計(20260310-20260311).csv"_s);

    // The points with two decimals; the receipts as counts, their average with two decimals.
    const auto text = [](const TReportTable& t, int row, const QString& field) {
        const std::vector<TReportValues>& rows = row < 0 ? t.Totals : t.Rows;
        return CellText(t.Columns[size_t(t.Column(field))].Kind, rows[size_t(row < 0 ? -row - 1 : row)][size_t(t.Column(field))]);
    };
    EXPECT_EQ(text(table, 0, u"Aiban"_s), u"2"_s);
    EXPECT_EQ(text(table, -2, u"Aiban"_s), u"1.00"_s) << "3 receipts over 3 casts";

    // No cast: no rows; the averages read ¥0 for the money, "0" for the points and "0.00" for the
    // receipts, as the tally has always shown them.
    TCastSalariesA none = all;
    none.Casts.clear();
    const TReportTable empty = CompanionSalaryTableB(none).Shown();
    EXPECT_EQ(text(empty, -2, u"TotalAmount"_s), u"¥0"_s);
    EXPECT_EQ(text(empty, -2, u"Points"_s), u"0"_s);
    EXPECT_EQ(text(empty, -2, u"Aiban"_s), u"0.00"_s);
}

// The provisional ratio: pay against the ranking's sales; a cast without a complete day has no
// row, a cast not ranked shows 0 and 0.0%.
TEST_F(SalaryReportsTest, ProvisionalSalaryRatio)
{
    Write(Db());
    Data().Cast({5, u"未退勤"_s});
    Data().Execute(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") VALUES (:P1, 5, :P2)"_s,
                   {D, At(0, 20)});
    TJoshiRankList rank;
    rank.Get(rank.AddItem(Hanako, u"花子"_s)).Uriage = Currency(79600);
    rank.Get(rank.AddItem(5, u"未退勤"_s)).Uriage = Currency(50000);
    const TSalaryCompare compare = CalcSalaryCompare(Db(), D, D.addDays(1), false, rank);
    ASSERT_EQ(compare.Rows.size(), 2u);
    // Hanako: 16,500 + 2,000 + 1,400 of backs (no back adjustment); Momoko: 240 minutes without
    // her minus adjustment, 8,000 + 100 + 2,000.
    EXPECT_EQ(compare.Rows[0].Pay, Currency(19900));
    EXPECT_EQ(compare.Rows[1].Pay, Currency(10100));
    EXPECT_FALSE(compare.Rows[1].Ranked);
    EXPECT_EQ(compare.Pay, Currency(30000));
    const std::tuple<int, int, const char*> ratios[] = {{25000, 100000, " 25.0%"}, {19900, 79600, " 25.0%"},
                                                        {30000, 79600, " 37.7%"}, {10100, 0, "0.0%"}, {0, 0, "0.0%"}};
    for (const auto& [pay, sales, text] : ratios)
        EXPECT_EQ(SalaryRatioText(Currency(pay), Currency(sales)), QString::fromUtf8(text)) << pay << " / " << sales;

    const TReportTable table = SalaryCompareTable(compare).Shown();
    EXPECT_EQ(CellText(rkCount, table.Rows[1][1]), u"0"_s);
    EXPECT_EQ(CellText(rkPercent, table.Rows[1][3]), u"0.0%"_s);
    TCsvWriter csv;
    WriteCsv(csv, SalaryCompareTable(compare));
    ExpectCsv(csv, u"salary_compare.csv"_s);

    TPinnedClock clock(At(1, 3));
    for (const int width : {48, 42})
        ExpectReceipt(SalaryCompareReceiptText(compare, TReceiptText(width), u"クラブ　オルヴァン"_s, D, D.addDays(1),
                                               PosEsc::FullCut),
                      u"salary_compare_%1.txt"_s.arg(width));

    // Nobody worked: no rows, totals of 0.
    const TSalaryCompare nobody = CalcSalaryCompare(Db(), D.addDays(5), D.addDays(6), false, rank);
    EXPECT_TRUE(nobody.Rows.empty());
    EXPECT_EQ(SalaryRatioText(nobody.Pay, nobody.Sales), u"0.0%"_s);
}

// One cast's month of clock times: "--:--" for a missing time, the total working time.
TEST_F(SalaryReportsTest, MonthlyAttendanceOfACast)
{
    Write(Db());
    const SalaryA::TSalaryDataList days = CalcCastSalary(Db(), Hanako, D, D.addDays(1), false).Days;
    const TReportTable table = KobetsuKintaiGeppouTable(days).Shown();
    ASSERT_EQ(table.Rows.size(), 2u);
    const auto texts = [](const TReportValues& row) {
        QStringList t;
        for (const QVariant& v : row) t << v.toString();
        return t;
    };
    EXPECT_EQ(texts(table.Rows[0]), (QStringList{u"3/10"_s, u"(火)"_s, u"19:30"_s, u"02:10"_s, u"0:00"_s, u"6:10"_s}));
    EXPECT_EQ(texts(table.Rows[1]), (QStringList{u"3/11"_s, u"(水)"_s, u"--:--"_s, u"--:--"_s, u"0:00"_s, u"0:00"_s}));
    EXPECT_EQ(table.Totals[0][5].toString(), u"6:10"_s);
    TCsvWriter csv;
    WriteCsv(csv, KobetsuKintaiGeppouTable(days));
    ExpectCsv(csv, u"monthly_attendance.csv"_s);
    TPinnedClock clock(At(1, 3));
    for (const int width : {48, 42})
        ExpectReceipt(KobetsuKintaiGeppouText(days, u"花子"_s, D, D.addDays(1), TReceiptText(width),
                                                            PosEsc::FullCut),
                      u"monthly_attendance_%1.txt"_s.arg(width));

    // 31 days of 8 hours: 248:00 on the screen and on the printed total line.
    SalaryA::TSalaryDataList month;
    month.AddItem(SalaryA::TSalaryData(0, 0));
    month.Get(0).WorkTime = 31 * 8 * 60;
    EXPECT_EQ(KobetsuKintaiGeppouTable(month).Shown().Totals[0][5].toString(), u"248:00"_s);
    EXPECT_TRUE(KobetsuKintaiGeppouText(month, u"花子"_s, D, D, TReceiptText(48), QString())
                    .contains(u"合計時間                     248:00\n"_s));
}

} // namespace
