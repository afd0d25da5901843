// The cast results and attendance lists on the salary scene, every figure worked out by hand:
// the result records, the daily and range results with their CSV files, the cast attendance
// daily report (screen list and receipt at 48 and 42 columns) and the wage advance list.

#include "staff/CastResultData.h"
#include "staff/CastResultTable.h"
#include "staff/CastResults.h"
#include "staff/CompanionKintaiNippou.h"
#include "staff/HibaraiList.h"
#include "staff/OrderBackPeriod.h"
#include "payroll/SalaryScene.h"
#include "staff/StaffGolden.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryScene;
using CastResult::TResultDataList;

QStringList Texts(const TReportValues& row)
{
    QStringList t;
    for (const QVariant& v : row) t << v.toString();
    return t;
}

class CastResultsTest : public SalaryScene::TSalarySceneTest {
protected:
    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    TResultDataList Results(const QDate& from, const QDate& to, const TCastResultOptions& options)
    {
        TResultDataList lines;
        CalcCastResults(Db(), from, to, ReadCastResultSetup(Db()), options, lines);
        return lines;
    }
};

TEST(CastResultDataTest, ListsFindTheirItemsAndGuardTheirIndex)
{
    TResultDataList lines;
    EXPECT_EQ(lines.FindCode(0), -1);
    EXPECT_EQ(lines.AddItem(2, {}), 0);
    EXPECT_EQ(lines.AddItem(2, {.Code = 7, .Name = u"花子"_s, .TrueName = u"山田花子"_s, .PaymentPerHour = Currency(3000)}), 1);
    EXPECT_EQ(lines.FindCode(0), 0);
    EXPECT_EQ(lines.FindCode(7), 1);
    EXPECT_EQ(lines.Get(1).TrueName, u"山田花子"_s);
    EXPECT_EQ(lines.Get(1).Shoji.size(), 2u);
    EXPECT_FALSE(lines.Get(1).StartTime.isValid());
    try {
        lines.Get(2);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Indexが範囲を超えています\r女子キャスト成績月報:TResultData"_s);
    }
    // Clearing a line keeps its sundry slots and empties its day list.
    CastResult::TResultData& line = lines.Get(1);
    line.Sales = Currency(5);
    line.SalaryDataList.AddItem(SalaryA::TSalaryData(0, 2));
    line.Clear();
    EXPECT_EQ(line.Code, 0);
    EXPECT_EQ(line.Sales, Currency());
    EXPECT_EQ(line.Shoji.size(), 2u);
    EXPECT_EQ(line.SalaryDataList.Count(), 0);

    CastResult::TCompanionDataList casts;
    EXPECT_EQ(casts.FindCode(1), -1);
    casts.AddItem(1, u"花子"_s, QString(), Currency(3000));
    casts.AddItem(1, u"二人目"_s, QString(), Currency());
    EXPECT_EQ(casts.FindCode(1), 0);
    EXPECT_THROW(casts.Get(2), std::out_of_range);
}

// The daily results of D: Hanako with her clock times, break and backs (the co-served receipt's
// order line credited too), Momoko with her minus adjustment; the left cast's advance ignored.
TEST_F(CastResultsTest, DailyResults)
{
    const TResultDataList lines = Results(D, D, {.Daily = true});
    ASSERT_EQ(lines.Count(), 3);
    const TReportTable table = CastResultTable(lines, ReadCastResultSetup(Db()).Sundries, true).Shown();
    ASSERT_EQ(table.Columns.size(), 25u);   // 23 and the two sundry kinds
    EXPECT_EQ(table.Columns[22].Caption, u"送迎"_s);
    EXPECT_EQ(table.Columns[24].Caption, u"日払い"_s);
    EXPECT_EQ(Texts(table.Rows[0]),
              (QStringList{u"1"_s, u"花子"_s, u""_s, u"19:30"_s, u"02:10"_s, u"0:00"_s, u"6:10"_s, u"0"_s, u"0"_s, u"1"_s,
                           u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"6.00"_s, u"2,100"_s, u"0"_s,
                           u"0.00"_s, u"1,000"_s, u"0"_s, u"5,000"_s}));
    EXPECT_EQ(Texts(table.Rows[1]).mid(3, 4), (QStringList{u"21:00"_s, u"01:00"_s, u"-0:30"_s, u"3:30"_s}));
    EXPECT_EQ(Texts(table.Rows[1]).mid(18, 2), (QStringList{u"0.50"_s, u"100"_s}));
    // The totals show their durations without a sign.
    EXPECT_EQ(Texts(table.Totals[0]).mid(5, 2), (QStringList{u"0:30"_s, u"9:40"_s}));

    // Rounded daily: 370 minutes less the 30-minute break, cut to the 15-minute unit.
    const TResultDataList omitted = Results(D, D, {.Daily = true, .FractionOmitDaily = true});
    EXPECT_EQ(omitted.Get(1).WorkTime, 330);

    TCsvWriter csv;
    WriteCsv(csv, CastResultTable(lines, ReadCastResultSetup(Db()).Sundries, true));
    ExpectCsv(csv, u"cast_results_daily.csv"_s);
    EXPECT_EQ(DailyCastResultCsvName(D), u"キャスト成績日報(20260310).csv"_s);

    // A day without attendance: the totals line alone, and the file holds the captions only.
    const TResultDataList empty = Results(D.addDays(3), D.addDays(3), {.Daily = true});
    EXPECT_EQ(empty.Count(), 1);
    TCsvWriter captionsOnly;
    WriteCsv(captionsOnly, CastResultTable(empty, {}, true));
    EXPECT_EQ(captionsOnly.Bytes().count("\r\n"), 1);
}

// The range of both nights: the co-served receipt's order line left to its split rows,
// nominations by quantity, Momoko's accompaniment of the second night; a to-date before the
// from-date gives the totals line alone.
TEST_F(CastResultsTest, RangeResults)
{
    const TResultDataList lines = Results(D, D.addDays(1), {});
    ASSERT_EQ(lines.Count(), 3);
    const CastResult::TResultData& hanako = lines.Get(1);
    EXPECT_EQ(hanako.Code, Hanako);
    EXPECT_FALSE(hanako.StartTime.isValid());
    EXPECT_EQ(hanako.WorkTime, 370);
    EXPECT_EQ(hanako.SalaryDataList.Count(), 3);   // totals and the two dates
    EXPECT_EQ(hanako.BackPoint, Currency(5));
    EXPECT_EQ(hanako.BackCharge, Currency(1900));
    EXPECT_EQ(hanako.NominateCount, 1);
    EXPECT_EQ(hanako.Shoji, (std::vector<Currency>{Currency(1000), Currency()}));
    const CastResult::TResultData& momoko = lines.Get(2);
    EXPECT_EQ(momoko.BackCharge, Currency(2100));
    EXPECT_EQ(momoko.AcompanyCount, 1);
    EXPECT_EQ(momoko.AdjustTime, -30);
    EXPECT_EQ(lines.Get(0).BackCharge, Currency(4000));
    EXPECT_EQ(lines.Get(0).WorkTime, 580);

    TCsvWriter csv;
    WriteCsv(csv, CastResultTable(lines, ReadCastResultSetup(Db()).Sundries, false));
    ExpectCsv(csv, u"cast_results_range.csv"_s);
    EXPECT_EQ(MonthlyCastResultCsvName(QDate(2025, 8, 1), QDate(2025, 8, 31)), u"キャスト成績月報(20250801-20250831).csv"_s);

    const TResultDataList backwards = Results(D.addDays(1), D, {});
    EXPECT_EQ(backwards.Count(), 1);
    EXPECT_EQ(backwards.Get(0).BackCharge, Currency());
}

// The sales share and set sales: a table-charge item splits a receipt between its casts, a B
// nomination leaves the cast's own receipt out under the option while she still counts as one
// of its casts, and a set with two nominated casts gives each half of its charge, cut to yen.
TEST_F(CastResultsTest, SalesShareAndSetSales)
{
    Data().MenuItem({.Code = 10, .Name = u"場内"_s, .Price = Currency(1000)});
    Data().MenuItem({.Code = 11, .Name = u"B指名"_s, .Price = Currency(1000)});
    Data().Execute(u"UPDATE \"MenuItem\" SET \"TableChargeWhenSelectFlag\" = 1 WHERE \"Code\" IN (10, 11)"_s);
    Data().Execute(u"UPDATE \"MenuItem\" SET \"BRankNominateFlag\" = 1 WHERE \"Code\" = 11"_s);
    // Receipt 5: Hanako's normal item, Momoko's B item; 10,001 yen of sales, service charge apart.
    Data().Uriage({.ReceiptNo = 5, .CheckOutTime = At(1, 1)});
    Data().UriageOrder(5, {.MenuCode = 10, .Quantity = 1, .Tanto = Hanako, .DateTime = At(0, 22)});
    Data().UriageOrder(5, {.MenuCode = 11, .Quantity = 1, .Tanto = Momoko, .DateTime = At(0, 22)});
    Data().UriageCharge(5, 1, 1, Currency(10001)).UriageCharge(5, 52, 1, Currency(2000));
    // A set of 3,001 yen with both casts nominated.
    Data().Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 5}, {u"IndexNo"_s, 0}});
    Data().Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 5}, {u"IndexNo"_s, 0}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                          {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1}, {u"StartTime"_s, At(0, 22)},
                                          {u"Charge"_s, 3001}});
    for (const int cast : {Hanako, Momoko})
        Data().Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 5}, {u"IndexNo"_s, 0}, {u"SetNo"_s, 1},
                                             {u"ItemIndex"_s, cast}, {u"MenuCode"_s, 2}, {u"CompanionCode"_s, cast}});
    const TResultDataList lines = Results(D, D, {.Daily = true});
    EXPECT_EQ(lines.Get(1).Sales, Currency::FromScaled(50005000));   // 10,001 / 2
    EXPECT_EQ(lines.Get(2).Sales, Currency::FromScaled(50005000));
    EXPECT_EQ(lines.Get(1).SetSales, Currency(1500));
    EXPECT_EQ(lines.Get(2).SetSales, Currency(1500));
    const TResultDataList withoutB = Results(D, D, {.Daily = true, .WithoutBNominate = true});
    EXPECT_EQ(withoutB.Get(1).Sales, Currency::FromScaled(50005000));
    EXPECT_EQ(withoutB.Get(2).Sales, Currency());
}

// The cast attendance daily report: both casts with their times, the accompaniment on an open
// bill only tonight, advances and the first sundry items; the receipt at both widths.
TEST_F(CastResultsTest, AttendanceDailyReport)
{
    Data().Execute(u"UPDATE \"MenuItem\" SET \"AccompanyFlag\" = 1 WHERE \"Code\" = 3"_s);
    Data().Execute(u"UPDATE \"Companion\" SET \"Name\" = 'ながいなまえの桃子' WHERE \"Code\" = 2"_s);
    // Hanako's accompaniment on an occupied table's open bill, ordered some other night.
    Data().Row(u"RoomInfo"_s, {{u"Rptr"_s, 1}, {u"Condition"_s, 1}}, {u"Rptr"_s});
    Data().Order({.Rptr = 1, .MenuCode = Accompany, .Quantity = 1, .Tanto = Hanako, .DateTime = At(-5, 21)});
    const auto sundries = ReadKintaiNippouSundries(Db());
    ASSERT_EQ(sundries.size(), 2u);

    const TKintaiNippou tonight = ReadKintaiNippou(Db(), D, sundries, D);
    ASSERT_EQ(tonight.Rows.size(), 2u);
    EXPECT_TRUE(tonight.Rows[0].Accompany);
    EXPECT_FALSE(tonight.Rows[1].Accompany);
    // An earlier night's report does not look at tonight's tables.
    EXPECT_FALSE(ReadKintaiNippou(Db(), D, sundries, D.addDays(1)).Rows[0].Accompany);
    // Momoko's settled accompaniment of the next night marks her on that night.
    Data().Execute(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") VALUES (:P1, 2, :P2)"_s,
                   {D.addDays(1), At(1, 20)});
    const TKintaiNippou next = ReadKintaiNippou(Db(), D.addDays(1), sundries, D.addDays(5));
    ASSERT_EQ(next.Rows.size(), 1u);
    EXPECT_TRUE(next.Rows[0].Accompany);
    EXPECT_EQ(Texts(KintaiNippouTable(next).Rows[0]).mid(1, 4), (QStringList{u"20:00"_s, u"--:--"_s, u" 00:00"_s, u"--:--"_s}));

    const TReportTable table = KintaiNippouTable(tonight);
    EXPECT_EQ(Texts(table.Rows[0]), (QStringList{u"花子"_s, u"19:30"_s, u"02:10"_s, u" 00:00"_s, u" 5:30"_s, u"同伴"_s,
                                                 u"5,000"_s, u"1,000"_s, u"0"_s}));
    EXPECT_EQ(Texts(table.Rows[1]).mid(3, 2), (QStringList{u"-00:30"_s, u" 3:30"_s}));
    EXPECT_EQ(KintaiNippouTotalLabel(nullptr), u"合計出勤人数 0名　　合計時間 -:--"_s);
    EXPECT_EQ(KintaiNippouTotalLabel(&tonight), u"合計出勤人数 2名　　合計時間   9:00"_s);

    TPinnedClock clock(At(1, 3));
    for (const int width : {48, 42}) {
        const QString text = KintaiNippouReceiptText(tonight, TReceiptText(width), PosEsc::FullCut);
        ExpectReceipt(text, u"kintai_nippou_%1.txt"_s.arg(width));
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(u"花子"_s) || line.startsWith(u"ながい"_s)) {
                EXPECT_EQ(ShiftJisLength(line), width) << line.toStdString();
            }
        }
    }
    // A name cut to 13 bytes ends before the character it would split.
    EXPECT_TRUE(KintaiNippouReceiptText(tonight, TReceiptText(42), QString()).contains(u"\nながいなまえ      21:00"_s));
    // Nobody at work: the captions, two separators and a total of nobody.
    const TKintaiNippou nobody = ReadKintaiNippou(Db(), D.addDays(3), sundries, D);
    const QString empty = KintaiNippouReceiptText(nobody, TReceiptText(48), QString());
    EXPECT_TRUE(empty.contains(u"------------------------------------------------\n"
                               u"------------------------------------------------\n"
                               u"合計出勤人数 0名"_s + QString(17, u' ') + u"合計時間   0:00\n"_s))
        << empty.toStdString();
}

// One cast's order backs of both nights item by item: her order lines (the co-served receipt's
// too), her split rows, her adjustment, a manual sales adjustment, her day of work.
TEST_F(CastResultsTest, OrderBackPeriod)
{
    Data().Execute(u"UPDATE \"MenuItem\" SET \"NominateResultFlag\" = 1 WHERE \"Code\" = 2"_s);
    Data().Execute(u"INSERT INTO \"CastSalesAdjust\" (\"DataDate\", \"CompanionCode\", \"Sales\") VALUES (:P1, 1, 5000)"_s,
                   {D.addDays(1)});
    Data().Execute(u"INSERT INTO \"CastSalesAdjust\" (\"DataDate\", \"CompanionCode\", \"Sales\") VALUES (:P1, 1, 0)"_s,
                   {D});
    TOrderBackPeriod period = MakeOrderBackItems(Db(), {});
    QList<int> codes;
    for (const TOrderBackItem& item : period.Items) codes << item.Code;
    EXPECT_EQ(codes, (QList<int>{obSettlement, obAdjust, Beer, Main, Accompany, obBackAdjust}));
    EXPECT_EQ(MakeOrderBackItems(Db(), {.WithSalesB = true, .ShareTableCharge = true}).PseudoRows(), 6);

    CalcOrderBackGeppou(Db(), Hanako, D, D.addDays(1), false, period);
    const TOrderBackItem* beer = period.Find(Beer);
    EXPECT_EQ(beer->Count, 7);   // 3 + 2 order lines, 2 through her split row
    EXPECT_EQ(beer->BackPoint, Currency(3));
    EXPECT_EQ(beer->BackCharge, Currency(600));
    EXPECT_EQ(period.Find(obBackAdjust)->Count, 1);
    EXPECT_EQ(period.Find(obSettlement)->Sales, Currency(5000));
    EXPECT_EQ(period.Find(obSettlement)->Count, 1) << "the adjustment of 0 counts nothing";
    EXPECT_EQ(period.Find(obAdjust)->Sales, Currency(5000));
    EXPECT_EQ(period.TotalCheck, Currency(5000));
    EXPECT_EQ(period.ColumnTotals().BackCharge, Currency(2100)) << "the pseudo rows stay out";
    EXPECT_EQ(period.DayCount, 1);
    EXPECT_EQ(OrderBackDayCountLabel(period), u"出勤日数:1日  勤務時間 6:10"_s);
    const TReportTable table = OrderBackItemTable(period);
    EXPECT_EQ(Texts(table.Rows[2]), (QStringList{u"ビール"_s, u"7 "_s, u"3.00 "_s, u"\u00A5600 "_s, u"\u00A50 "_s, u"0.00 "_s}));
    EXPECT_EQ(Texts(table.Totals[1]).mid(0, 2), (QStringList{u"１日平均"_s, u"\u00A55,000 "_s}));

    TPinnedClock clock(At(1, 3));
    for (const bool skip : {true, false})
        for (const int width : {48, 42}) {
            const QString text = OrderBackReceiptText(
                period, {.StoreName = u"クラブ オルヴァン"_s, .CastName = u"花子"_s, .From = D, .To = D.addDays(1),
                         .SkipZero = skip, .KeepNominations = true},
                TReceiptText(width), PosEsc::FullCut);
            ExpectReceipt(text, u"order_back_%1%2.txt"_s.arg(width).arg(skip ? u""_s : u"_all"_s));
            // The accompaniment has no count: printed only with every item.
            EXPECT_EQ(text.contains(u"【同伴】"_s), !skip);
            EXPECT_TRUE(text.contains(u"【本指名】"_s));
        }

    // Nobody at work: no days, averages of nothing.
    CalcOrderBackGeppou(Db(), Momoko, D.addDays(3), D.addDays(4), false, period);
    EXPECT_EQ(period.DayCount, 0);
    EXPECT_EQ(OrderBackDayCountLabel(period), u"出勤日数:0日  勤務時間 0:00"_s);
    EXPECT_EQ(Texts(OrderBackItemTable(period).Totals[1]).mid(1, 2), (QStringList{u"\u00A50 "_s, u"0.00 "_s}));
}

// The work time of the order-back report is the pay's: window 16:00 to 8:00, day change 6:00,
// unit 30 minutes.
TEST_F(CastResultsTest, OrderBackWorkTime)
{
    SystemPreset.StartTimeCast = QTime(16, 0);
    SystemPreset.EndTimeCast = QTime(8, 0);
    SystemPreset.PaymentBaseTimeCast = 30;
    Data().Execute(u"DELETE FROM \"Kintai\""_s);
    struct Case { const char* name; QTime start, end, out, in; bool omit; int minutes; };
    const Case cases[] = {
        {"20:00 to 02:30", QTime(20, 0), QTime(2, 30), {}, {}, false, 390},
        {"from 15:00 counts from 16:00", QTime(15, 0), QTime(17, 0), {}, {}, false, 60},
        {"389 minutes less 20 out, cut to 30", QTime(20, 0), QTime(2, 29), QTime(22, 0), QTime(22, 20), true, 360},
        {"a clock-out at 07:00 the next morning counts the whole night", QTime(20, 0), QTime(7, 0), {}, {}, false, 660},
    };
    for (const Case& c : cases) {
        Data().Execute(u"DELETE FROM \"Kintai\""_s);
        const auto dated = [](const QTime& t) { return t.isValid() ? QVariant(QDateTime(t < QTime(6, 0) ? D.addDays(1) : D, t)) : QVariant(); };
        Data().Execute(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\", \"EndTime\", \"OutTime\", "
                       u"\"InTime\") VALUES (:P1, 1, :P2, :P3, :P4, :P5)"_s,
                       {D, dated(c.start), dated(c.end), dated(c.out), dated(c.in)});
        TOrderBackPeriod period = MakeOrderBackItems(Db(), {});
        CalcOrderBackGeppou(Db(), Hanako, D, D, c.omit, period);
        EXPECT_EQ(period.TotalWorkMinutes, c.minutes) << c.name;
    }
}

// The wage advance list: casts by code with the left one, staff apart, the receipt at both
// widths, the CSV with a quoted name doubled, a range without advances.
TEST_F(CastResultsTest, WageAdvanceList)
{
    Data().Execute(u"UPDATE \"Companion\" SET \"Name\" = 'とても長い名前のキャスト\"様\"' WHERE \"Code\" = 2"_s);
    Data().Execute(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:P1, 1, 2500)"_s,
                   {D.addDays(1)});
    Data().Execute(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:P1, 2, 1000)"_s,
                   {D.addDays(1)});
    const THibaraiList list = ReadHibaraiList(Db(), D, D.addDays(1), THibaraiList::Casts);
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(list.Rows[0].Amount, Currency(7500));
    EXPECT_EQ(list.Rows[2].Code, Left);
    EXPECT_EQ(list.Total(), Currency(17500));
    const QStringList memo = HibaraiMemoLines(list);
    EXPECT_EQ(memo[0], u"女子キャスト名"_s + QString(22, u' ') + u"金　額"_s);
    EXPECT_EQ(memo[1], QString(42, u'-'));
    EXPECT_EQ(memo[2], u"花子"_s + QString(26, u' ') + u"￥７，５００"_s);
    // Cut to 22 bytes between characters.
    EXPECT_EQ(memo[3].left(12), u"とても長い名前のキャス "_s);
    for (const QString& line : memo) EXPECT_LE(ShiftJisLength(line), 42) << line.toStdString();

    TPinnedClock clock(At(1, 3));
    for (const int width : {48, 42})
        ExpectReceipt(HibaraiReceiptText(list, TReceiptText(width), PosEsc::FullCut), u"hibarai_%1.txt"_s.arg(width));
    TCsvWriter csv;
    WriteCsv(csv, HibaraiTable(list));
    ExpectCsv(csv, u"hibarai.csv"_s);
    EXPECT_EQ(HibaraiCsvName(QDate(2025, 8, 1), QDate(2025, 8, 31)), u"日払いリスト(20250801-20250831).csv"_s);

    const THibaraiList none = ReadHibaraiList(Db(), D.addDays(5), D.addDays(6), THibaraiList::Staff);
    EXPECT_TRUE(none.Rows.empty());
    TCsvWriter empty;
    WriteCsv(empty, HibaraiTable(none));
    EXPECT_EQ(FromShiftJis(empty.Bytes()), u"\"コード\",\"男子スタッフ名\",\"金額\"\r\n,\"合計\",0\r\n"_s);
}

} // namespace
