// The provisional profit and loss over three days worked out by hand (a table of named cases per
// day and for the totals), a range without business days, calculating twice, the list's index
// check, the grid's totals and averages, the golden CSV, the screen's buttons, and its grid at
// full screen: every figure's column fits 999,999,999, the date columns stay while the figures
// scroll sideways, and the totals and the fixed columns follow the rows.

#include "reports/monthly/ZanteiSonneki.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reports/ReportTable.h"
#include "support/DatabaseRelations.h"
#include "support/GoldenText.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "support/Yen.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The first is a Friday, which the weekday cell checked further down relies on. The third is left
// out of the business days, so that one range holds both open and closed days.
const QDate Aug1(2025, 8, 1), Aug2(2025, 8, 2), Aug3(2025, 8, 3);

// Each test starts from the preset values set here and fills the database through the helpers. Pay
// comes from a callback with fixed figures, so the expected results depend on the rows written and
// on these numbers, not on any pay calculation.
class ZanteiSonnekiTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        FSaved = SystemPreset;
        // The hour at which one business day gives way to the next. Receipts and cash entries
        // before 06:00 belong to the previous date, so moving it past 04:00 or 05:30 would shift
        // figures between the days.
        SystemPreset.UpdateTime = QTime(6, 0);
        // The break-even share comes from this amount: 100,000 over two business days gives 50,000
        // for each of them.
        SystemPreset.MonthlyCost = 100000;
    }
    void TearDown() override
    {
        // SystemPreset outlives the fixture, so the saved copy has to go back or the hour and cost
        // set here would reach whatever test runs next.
        SystemPreset = FSaved;
        TSchemaFixture::TearDown();
    }

    // Writes one receipt with its payment, with the check-in an hour before the check-out.
    void Sale(qint64 no, const QDateTime& out, int persons, int amount)
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = no, .Rptr = 1, .CheckInTime = out.addSecs(-3600), .CheckOutTime = out, .Person = persons});
        // The payment is split over two lines whose sum is the whole amount. The second takes the
        // remainder instead of another half, so an odd yen is not lost: 30,001 becomes 15,000 and
        // 15,001. Counting only one of the lines would halve the day's sales.
        data.UriageSeisan(no, 0, 1, Currency(amount / 2)).UriageSeisan(no, 101, 1, Currency(amount - amount / 2));
    }
    // Takes the amount as a positive figure and stores it negated, as money going out. The
    // expected costs are positive again, so the calculation has to turn the sign.
    void CashOut(const QDateTime& at, int kind, int amount, const QString& memo)
    {
        TTestDataBuilder(Db()).Row(u"Suitou"_s, {{u"DateTime"_s, at}, {u"InOutCode"_s, 1}, {u"Kind"_s, kind},
                                                 {u"Tanto"_s, 0}, {u"Kingaku"_s, -amount}, {u"Memo"_s, memo}});
    }

    // Day 1 and 2 open, day 3 closed with a sale; a receipt at 05:30 of day 3 is day 2's.
    void WriteDays()
    {
        TTestDataBuilder data(Db());
        data.Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桜"_s});
        data.MenuItem({.Code = 2, .Name = u"本指名"_s, .Price = Currency(5000), .UriageCode = 53});
        data.Execute(u"UPDATE \"MenuItem\" SET \"OrderChargeWhenSelectFlag\" = 1 WHERE \"Code\" = 2"_s);
        // CostKind decides which cost column an entry ends up in: 1 liquor, 2 food, 3 outsourcing,
        // 4 other. The fifth kind has 0 and adds to none of the four, which is why an advance does
        // not raise the day's expenses.
        for (const auto& [code, name, kind] : {std::tuple{1, u"酒屋"_s, 1}, std::tuple{2, u"八百屋"_s, 2},
                                               std::tuple{3, u"清掃"_s, 3}, std::tuple{4, u"雑費"_s, 4},
                                               std::tuple{5, u"日払い"_s, 0}})
            data.Row(u"SuitouOutKind"_s, {{u"Code"_s, code}, {u"Name"_s, name}, {u"CostKind"_s, kind}}, {u"Code"_s});
        // Only these two dates are business days. The third has a sale but no row here, so it must
        // come out as closed while its 8,000 still counts.
        data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, Aug1}}).Row(u"Eigyoubi"_s, {{u"DataDate"_s, Aug2}});

        Sale(1, QDateTime(Aug1, QTime(21, 0)), 2, 30000);
        Sale(2, QDateTime(Aug1, QTime(23, 0)), 3, 45000);
        Sale(3, QDateTime(Aug3, QTime(5, 30)), 1, 12000);
        Sale(4, QDateTime(Aug3, QTime(22, 0)), 2, 8000);
        // The one order line in the data. It makes the whole of receipt 2 nominated, 45,000 and
        // not just the 5,000 of the line, and leaves receipt 1's 30,000 as free sales.
        data.UriageOrder(2, {.MenuCode = 2, .Quantity = 1, .Price = Currency(5000), .Tanto = 1,
                             .DateTime = QDateTime(Aug1, QTime(22, 0))});
        // Attendance gives the cast count: two on the first day, one on the second, none on the
        // third. Sales per cast on day 1 are therefore 75,000 / 2 = 37,500.
        data.Row(u"Kintai"_s, {{u"DataDate"_s, Aug1}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, QDateTime(Aug1, QTime(20, 0))}});
        data.Row(u"Kintai"_s, {{u"DataDate"_s, Aug1}, {u"CompanionCode"_s, 2}, {u"StartTime"_s, QDateTime(Aug1, QTime(20, 0))}});
        data.Row(u"Kintai"_s, {{u"DataDate"_s, Aug2}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, QDateTime(Aug2, QTime(20, 0))}});

        CashOut(QDateTime(Aug1, QTime(19, 0)), 1, 6000, u"ビール"_s);
        CashOut(QDateTime(Aug1, QTime(19, 30)), 2, 2000, u"野菜"_s);
        CashOut(QDateTime(Aug2, QTime(4, 0)), 3, 1500, u"清掃"_s);   // before the change: day 1's
        CashOut(QDateTime(Aug2, QTime(20, 0)), 4, 700, u"電池"_s);
        CashOut(QDateTime(Aug1, QTime(20, 0)), 5, 3000, u"日払い"_s);
        // Has the same kind as the entry above but the memo of a staff advance. Only the 3,000 is
        // expected under the casts' advances; 5,500 would mean that the two were not told apart.
        CashOut(QDateTime(Aug1, QTime(20, 10)), 5, 2500, u"スタッフ日払い"_s);
    }

    TZanteiSonneki Calc(const QDate& from = Aug1, const QDate& to = Aug3)
    {
        return CalcZanteiSonneki(Db(), from, to, Pays());
    }
    // Stands in for the pay calculation. It ignores the range it is asked for and returns the same
    // four entries each time, so leaving out dates beyond the range is up to the caller.
    static TCastDayPays Pays()
    {
        return [](TDatabase&, const QDate&, const QDate&) {
            // Day 1 has 240 + 180 = 420 minutes, the 7 hours behind the sales per hour, and 8,000
            // + 2,000 + 6,000 = 16,000 in pay. Day 2 adds 300 minutes and 11,500. If the entry for
            // the day before were let in, the total time would be 780 instead of 720.
            return std::vector<TCastDayPay>{{Aug1, 240, Currency(8000), Currency(2000)},
                                            {Aug1, 180, Currency(6000), Currency(0)},
                                            {Aug2, 300, Currency(10000), Currency(1500)},
                                            {Aug1.addDays(-1), 60, Currency(999), Currency(999)}};   // outside
        };
    }

private:
    TSystemPreset FSaved;
};

} // namespace

TEST_F(ZanteiSonnekiTest, TheDaysAndTheirTotalsAreThoseWorkedOutByHand)
{
    WriteDays();
    const TZanteiSonneki pl = Calc();
    // Index 0 holds the totals and the days follow from 1 in date order, so three days make four
    // entries.
    ASSERT_EQ(pl.List.Count(), 4);
    EXPECT_EQ(pl.WorkDays, 2);
    const TSonnekiData& d1 = pl.List.Get(1);
    const TSonnekiData& d2 = pl.List.Get(2);
    const TSonnekiData& d3 = pl.List.Get(3);
    const TSonnekiData& t = pl.List.Get(0);
    struct TCase {
        const char* Case;
        Currency Actual;
        // An empty optional equals no Currency, so a case without an expected value fails instead
        // of passing unnoticed.
        std::optional<Currency> Expected;
    };
    // Day 1's profit is 75,000 - (6,000 + 2,000 + 1,500 + 16,000) = 49,500. Day 2 makes a loss of
    // 200: 12,000 - 700 - 11,500. With day 3's 8,000 that gives the total of 57,300. Ratios in the
    // totals are worked out anew from the summed figures, 27,500 / 95,000, not added up or
    // averaged from the days.
    const std::vector<TCase> cases{
        {"day 1 sales: both receipts' payments", d1.Uriage, Yen("75000")},
        {"day 1 guests", Currency(d1.Kyakusuu), Yen("5")},
        {"day 1 parties", Currency(d1.Kumisuu), Yen("2")},
        {"day 1 nominated: the receipt with the nomination line", d1.NominateSales, Yen("45000")},
        {"day 1 free", d1.FreeSales, Yen("30000")},
        {"day 1 casts", Currency(d1.Shukkin), Yen("2")},
        {"day 1 pay: hourly and back of both casts", d1.TotalSalary, Yen("16000")},
        {"day 1 back pay", d1.BackCharge, Yen("2000")},
        {"day 1 advance of a cast, not of the staff", d1.Hibarai, Yen("3000")},
        {"day 1 liquor", d1.CostSake, Yen("6000")},
        {"day 1 food", d1.CostFood, Yen("2000")},
        {"day 1 outsourcing entered at 04:00 the next morning", d1.CostOut, Yen("1500")},
        {"day 1 expenses and pay, without the advances", d1.CostTotal, Yen("25500")},
        {"day 1 break-even: 100,000 / 2 business days", d1.Bunkiten, Yen("50000")},
        {"day 1 sales per cast", d1.CastSales, Yen("37500")},
        {"day 1 sales per guest", d1.Kyakutanka, Yen("15000")},
        {"day 1 sales per hour: 75,000 / 7 h", d1.RoudouTanka, Yen("10714.2857")},
        {"day 1 pay ratio", d1.SalaryRate, Yen("21.3333")},
        {"day 1 profit: the break-even share not deducted", d1.ZanteiRieki, Yen("49500")},
        {"day 2: the receipt of 05:30 on day 3", d2.Uriage, Yen("12000")},
        {"day 2 other expenses", d2.CostOther, Yen("700")},
        {"day 3 closed: its sale counts", d3.Uriage, Yen("8000")},
        {"day 3 closed: no break-even share", d3.Bunkiten, Yen("0")},
        {"day 3 no casts: 0 per cast", d3.CastSales, Yen("0")},
        {"day 3 no working time: 0 per hour", d3.RoudouTanka, Yen("0")},
        {"total sales", t.Uriage, Yen("95000")},
        {"total pay", t.TotalSalary, Yen("27500")},
        {"total break-even shares", t.Bunkiten, Yen("100000")},
        {"total ratio from the totals", t.SalaryRate, Yen("28.9474")},
        {"total profit: 95,000 less 37,700", t.ZanteiRieki, Yen("57300")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(c.Actual, c.Expected);
    }
    EXPECT_FALSE(d1.Closed);
    EXPECT_TRUE(d3.Closed);
    EXPECT_EQ(t.WorkTime, 720);
    EXPECT_EQ(pl.List.FindDate(Aug2), 2);
    // A date outside the range gives -1, which must not be passed on as an index.
    EXPECT_EQ(pl.List.FindDate(Aug3.addDays(1)), -1);
    EXPECT_THROW(pl.List.Get(4), std::out_of_range);

    // Calculating again gives the same figures; nothing in the database changes.
    const TZanteiSonneki again = Calc();
    for (int i = 0; i < pl.List.Count(); ++i) EXPECT_EQ(again.List.Get(i), pl.List.Get(i));
    EXPECT_EQ(again.WorkDays, 2);
    ExpectRelationsKept(Db(), [&] { Calc(); });
}

TEST_F(ZanteiSonnekiTest, TheGridsTotalsAveragesAndTheCsv)
{
    WriteDays();
    const TZanteiSonneki pl = Calc();
    // Shown() gives the cells as the grid displays them, with grouped thousands and a percent
    // sign. The CSV below is written from the table without it.
    const TReportTable table = ZanteiSonnekiTable(pl).Shown();
    ASSERT_EQ(table.Columns.size(), 24u);
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[0][0].toString(), u"8/1"_s);
    EXPECT_EQ(table.Rows[0][1].toString(), u"金"_s);
    EXPECT_EQ(table.Rows[2][2].toString(), u"休"_s);
    EXPECT_EQ(table.Rows[0][3].toString(), u"75,000"_s);
    EXPECT_EQ(table.Rows[0][21].toString(), u"21.33%"_s);
    ASSERT_EQ(table.Totals.size(), 2u);
    EXPECT_EQ(table.Totals[0][0].toString(), u"合計"_s);
    EXPECT_EQ(table.Totals[0][20].toString(), u"100,000"_s);
    EXPECT_EQ(table.Totals[1][0].toString(), u"平均"_s);
    // Averages divide by the business days, not by the rows: 95,000 / 2 = 47,500, although three
    // days are listed and the closed day's sales are in the sum.
    EXPECT_EQ(table.Totals[1][3].toString(), u"47,500"_s);
    EXPECT_EQ(table.Totals[1][4].toString(), u"2"_s);   // 4 parties / 2 days
    EXPECT_EQ(table.Totals[1][5].toString(), u"4"_s);   // 8 guests / 2 days
    EXPECT_EQ(table.Totals[1][20].toString(), u"50,000"_s);
    EXPECT_EQ(table.Totals[1][6].toString(), QString());
    // A ratio has no average, so its cell stays blank.
    EXPECT_EQ(table.Totals[1][21].toString(), QString());

    TCsvWriter csv;
    WriteCsv(csv, ZanteiSonnekiTable(pl));
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/zantei-sonneki.csv"));
    const QStringList lines = FromShiftJis(csv.Bytes()).split(u"\r\n"_s);
    EXPECT_EQ(lines[0].count(u','), 23);
    // A row splits into exactly 24 fields only while no figure carries a thousands separator; a
    // value written as "75,000" would add one.
    EXPECT_EQ(lines[1].split(u',').size(), 24);
}

// With no business day entered, both the break-even share and the averages would divide by zero.
// The sale must still be counted on its closed day.
TEST_F(ZanteiSonnekiTest, ARangeWithoutBusinessDays)
{
    Sale(1, QDateTime(Aug1, QTime(21, 0)), 2, 30000);
    const TZanteiSonneki pl = Calc(Aug1, Aug2);
    EXPECT_EQ(pl.WorkDays, 0);
    EXPECT_TRUE(pl.List.Get(1).Closed);
    EXPECT_EQ(pl.List.Get(1).Bunkiten, Currency());
    EXPECT_EQ(pl.List.Get(1).Uriage, Currency(30000));
    const TReportTable table = ZanteiSonnekiTable(pl).Shown();
    EXPECT_EQ(table.Totals[1][3].toString(), u"0"_s);
    EXPECT_EQ(table.Totals[1][20].toString(), u"0"_s);
    TCsvWriter csv;
    WriteCsv(csv, ZanteiSonnekiTable(pl));
    const QStringList lines = FromShiftJis(csv.Bytes()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // Where the grid shows 0 for an average over no days, the CSV leaves the field empty: the
    // caption and two blanks, then 21 empty figures. Skipping empty parts above keeps a closing
    // line break from becoming the last line.
    EXPECT_EQ(lines.last(), u"\"平均\",\"\",\"\""_s + QString(u",\"\""_s).repeated(21));
}

TEST_F(ZanteiSonnekiTest, TheScreenCalculatesAndWritesItsCsv)
{
    WriteDays();
    TReportForm form(ZanteiSonnekiReport(Db(), Pays()), {});
    form.FromFields().Year->Setnum(2025);
    form.FromFields().Month->Setnum(8);
    form.FromFields().Day->Setnum(1);
    form.ToFields().Year->Setnum(2025);
    form.ToFields().Month->Setnum(8);
    form.ToFields().Day->Setnum(3);
    form.show();
    // There is nothing to export until a calculation has run, so the button starts disabled and
    // the click on CalcButton enables it.
    EXPECT_FALSE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_TRUE(form.CSVButton->isEnabled());
    EXPECT_EQ(form.DBGrid1->Table().Rows.size(), 3u);
    QString proposed;
    const QString path = TempFolder() + u"/pl.csv"_s;
    // Answers the question for a path in place of a file dialog, which would stop the test, and
    // keeps the proposed name for the check below. It has to be set before the CSV button is
    // clicked.
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    };
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"暫定損益集計表.csv"_s);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(form.CSVButton->isEnabled());
    // Pictures are saved only when this variable names a folder; otherwise the block is skipped.
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        form.resize(1366, 720);
        EXPECT_TRUE(form.grab().save(dir + u"/ZanteiSonnekiForm.png"_s));
    }
    form.close();
}

TEST_F(ZanteiSonnekiTest, AtFullScreenTheFiguresFitAndTheDatesStay)
{
    WriteDays();
    TReportForm form(ZanteiSonnekiReport(Db(), Pays()), {});
    form.FromFields().Year->Setnum(2025);
    form.FromFields().Month->Setnum(8);
    form.FromFields().Day->Setnum(1);
    form.ToFields().Year->Setnum(2025);
    form.ToFields().Month->Setnum(8);
    // The whole month gives 31 rows, too many for the window's height, so that there is something
    // to scroll down later on.
    form.ToFields().Day->Setnum(31);
    form.resize(1366, 720);
    form.show();
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_EQ(form.DBGrid1->Table().Rows.size(), 31u);
    QTableView* rows = form.DBGrid1->RowsView();
    QTableView* totals = form.DBGrid1->TotalsView();
    QTableView* fixedRows = form.DBGrid1->FixedRowsView();
    QTableView* fixedTotals = form.DBGrid1->FixedTotalsView();

    // Every figure column, in the rows and the totals alike, has room for 999,999,999.
    const int figure = rows->fontMetrics().horizontalAdvance(u"999,999,999"_s) + 8;
    for (int c = 3; c < 24; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(rows->columnWidth(c), figure);
        EXPECT_EQ(totals->columnWidth(c), rows->columnWidth(c));
        EXPECT_TRUE(fixedRows->isColumnHidden(c));
    }
    // The date, the weekday and the closed mark on the side that does not scroll, each whole,
    // "合計" and "平均" beneath them.
    int fixedWidth = 0;
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(rows->isColumnHidden(c));
        EXPECT_FALSE(fixedRows->isColumnHidden(c));
        EXPECT_FALSE(fixedTotals->isColumnHidden(c));
        fixedWidth += fixedRows->columnWidth(c);
    }
    // The fixed side is exactly as wide as its three columns: narrower would cut one, wider would
    // leave a gap before the figures.
    EXPECT_EQ(fixedRows->viewport()->width(), fixedWidth);
    EXPECT_GE(fixedRows->columnWidth(2), fixedRows->fontMetrics().horizontalAdvance(u"休"_s) + 8);
    EXPECT_EQ(fixedTotals->model()->index(0, 0).data().toString(), u"合計"_s);
    EXPECT_EQ(fixedTotals->model()->index(1, 0).data().toString(), u"平均"_s);

    // The figures are wider than the screen: scrolled to their end the totals follow and the
    // dates still show; scrolled down, the dates go along with the rows.
    QScrollBar* across = rows->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum());
    EXPECT_EQ(totals->horizontalScrollBar()->value(), across->maximum());
    for (int c : {3, 23}) {
        SCOPED_TRACE(c);
        // Each view measures positions from its own viewport, so both are mapped to the form
        // before comparing. Columns 3 and 23 are the first and last figures; if both line up, the
        // totals stand under their rows across the whole width.
        EXPECT_EQ(totals->viewport()->mapTo(&form, totals->visualRect(totals->model()->index(0, c)).topLeft()).x(),
                  rows->viewport()->mapTo(&form, rows->visualRect(rows->model()->index(0, c)).topLeft()).x());
    }
    const QRect profit = rows->visualRect(rows->model()->index(0, 23));
    EXPECT_TRUE(rows->viewport()->rect().contains(profit)) << profit.x() << " " << profit.width();
    QScrollBar* down = rows->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    EXPECT_EQ(fixedRows->verticalScrollBar()->value(), down->maximum());
    EXPECT_EQ(fixedRows->rowAt(0), rows->rowAt(0));
    // Row 30 is the last of the 31. The two sides are compared through different columns because
    // column 0 is hidden in the scrolling view, and a hidden cell has no rectangle there.
    EXPECT_EQ(fixedRows->visualRect(fixedRows->model()->index(30, 0)).top(),
              rows->visualRect(rows->model()->index(30, 23)).top());
    EXPECT_TRUE(fixedRows->isVisible());
    // A row chosen on one side is chosen on the other, and the captions of both sides stay as
    // they were drawn, whole (turned bold, the longer ones would be cut).
    QApplication::processEvents();
    const QImage captions = rows->horizontalHeader()->grab().toImage();
    const QImage fixedCaptions = fixedRows->horizontalHeader()->grab().toImage();
    rows->selectRow(5);
    EXPECT_TRUE(fixedRows->selectionModel()->isRowSelected(5, {}));
    QApplication::processEvents();
    EXPECT_EQ(rows->horizontalHeader()->grab().toImage(), captions);
    EXPECT_EQ(fixedRows->horizontalHeader()->grab().toImage(), fixedCaptions);

    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        // Both bars go back to the start, since the checks above left them at their ends; the
        // second picture then differs only in the sideways position.
        across->setValue(0);
        down->setValue(0);
        EXPECT_TRUE(form.grab().save(dir + u"/ZanteiSonnekiFormFull.png"_s));
        across->setValue(across->maximum());
        EXPECT_TRUE(form.grab().save(dir + u"/ZanteiSonnekiFormScrolled.png"_s));
    }
    form.close();
}
