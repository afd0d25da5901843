// The typed-rows pipeline: a calculator's rows through one column description into the grid's
// read-only models, the A4 pages and the CSV file.

#include "app/forms/FormScaling.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTable.h"
#include "reports/RowsReport.h"

#include "support/GoldenText.h"
#include "support/PageLook.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a salary calculator might return: a row per cast.
struct TCastRow {
    QString Name;
    QDate Day;
    int Minutes = 0;
    int Count = 0;
    Currency Pay;
    double Ratio = 0;
};

const TReportColumns<TCastRow> Columns{
    {u"Name"_s, u"キャスト名"_s, rkText, [](const TCastRow& r) { return QVariant(r.Name); }, 3},
    {u"Day"_s, u"最終出勤日"_s, rkDate, [](const TCastRow& r) { return r.Day.isValid() ? QVariant(r.Day) : QVariant(); }, 2},
    {u"Minutes"_s, u"勤務時間"_s, rkMinutes, [](const TCastRow& r) { return QVariant(r.Minutes); }},
    {u"Count"_s, u"指名"_s, rkCount, [](const TCastRow& r) { return QVariant(r.Count); }},
    {u"Pay"_s, u"給与"_s, rkMoney, [](const TCastRow& r) { return MoneyValue(r.Pay); }, 2},
    {u"Ratio"_s, u"比率"_s, rkPercent, [](const TCastRow& r) { return QVariant(r.Ratio); }},
};

TReportTable Casts()
{
    const std::vector<TCastRow> rows{
        {u"あいり"_s, QDate(2026, 3, 31), 1830, 12, Currency(1234567), 45.25},
        {u"ﾐｶ \"ﾍﾙﾌﾟ\""_s, QDate(), 0, 0, Currency(0), 0},
        {u"ゆうな"_s, QDate(2026, 3, 2), 95, 1, Currency(-1500), -2.5},
    };
    TReportTable table = Tabulate(Columns, rows);
    table.Totals = {SumRow(table, u"合計"_s)};
    return table;
}

QStringList RowTexts(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c) texts << model.data(model.index(row, c)).toString();
    return texts;
}

} // namespace

TEST(ReportTable, RowsTotalsAndTexts)
{
    const TReportTable table = Casts();
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Column(u"Pay"_s), 4);
    EXPECT_EQ(table.Column(u"None"_s), -1);
    EXPECT_EQ(MoneyOf(table.Totals[0][4]), Currency(1233067));
    EXPECT_EQ(table.Totals[0][2].toLongLong(), 1925);
    EXPECT_FALSE(table.Totals[0][1].isValid()) << "dates are not summed";
    EXPECT_FALSE(table.Totals[0][5].isValid()) << "percentages are not summed";

    TReportRowsModel rows(TReportRowsModel::Rows), totals(TReportRowsModel::Totals);
    QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester totalsTester(&totals, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.SetTable(table);
    totals.SetTable(table);
    ASSERT_EQ(rows.rowCount(), 3);
    ASSERT_EQ(totals.rowCount(), 1);
    EXPECT_EQ(RowTexts(rows, 0), (QStringList{u"あいり"_s, u"2026/03/31"_s, u"30:30"_s, u"12"_s, u"¥1,234,567"_s, u"45.3%"_s}));
    EXPECT_EQ(RowTexts(rows, 1), (QStringList{u"ﾐｶ \"ﾍﾙﾌﾟ\""_s, QString(), u"0:00"_s, u"0"_s, u"¥0"_s, u"0.0%"_s}));
    EXPECT_EQ(RowTexts(rows, 2), (QStringList{u"ゆうな"_s, u"2026/03/02"_s, u"1:35"_s, u"1"_s, u"-¥1,500"_s, u"-2.5%"_s}));
    EXPECT_EQ(RowTexts(totals, 0), (QStringList{u"合計"_s, QString(), u"32:05"_s, u"13"_s, u"¥1,233,067"_s, QString()}));
    EXPECT_EQ(rows.headerData(4, Qt::Horizontal).toString(), u"給与"_s);
    EXPECT_EQ(rows.data(rows.index(0, 4), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft, Qt::AlignLeft);
    EXPECT_FALSE(rows.flags(rows.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(rows.setData(rows.index(0, 0), u"x"_s));

    // A new calculation replaces the rows.
    rows.SetTable({});
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.columnCount(), 0);
}

TEST(ReportTable, CsvOfTheSameRows)
{
    TCsvWriter csv;
    WriteCsv(csv, Casts());
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/casts.csv"));
}

// A salary day: one amount per sundry, whose number the tally knows only when it runs.
struct TPayDay {
    QDate Day;
    std::vector<Currency> Sundries;
    Currency Points;
};

TReportTable PayDays(const QStringList& sundries)
{
    using C = TReportColumn<TPayDay>;
    const TReportColumns<TPayDay> columns{
        C(u"Day"_s, u"日付"_s, rkText, [](const TPayDay& d) { return QVariant(d.Day.toString(u"M/d"_s)); })
            .InFile(rkText, [](const TPayDay& d) { return QVariant(d.Day.toString(u"yyyy/M/d"_s)); }),
        C::Repeated(u"Shoji"_s, sundries, rkMoney, [](const TPayDay& d, int i) { return MoneyValue(d.Sundries[size_t(i)]); }),
        {u"Points"_s, u"ポイント"_s, rkDecimal, [](const TPayDay& d) { return MoneyValue(d.Points); }},
    };
    const std::vector<TPayDay> days{{QDate(2026, 3, 10), {Currency(1000), Currency(400)}, Currency::FromDouble(1.3333)},
                                    {QDate(2026, 3, 11), {Currency(0), Currency(-50)}, Currency(2)}};
    TReportTable table = Tabulate(columns, days);
    table.Totals = {SumRow(table, u"合計"_s)};
    return table;
}

// The screen shows "M/d" where the file writes "yyyy/M/d"; a column per sundry; points held
// exactly write all their decimals in the file and two on the screen.
TEST(ReportTable, FileFormsAndRepeatedColumns)
{
    TReportTable table = PayDays({u"送迎"_s, u"ヘアメイク"_s});
    QStringList fields;
    for (const TReportColumnInfo& c : table.Columns) fields << c.Field + u':' + QString::number(c.Use);
    EXPECT_EQ(fields, (QStringList{u"Day:1"_s, u"Day:2"_s, u"Shoji0:0"_s, u"Shoji1:0"_s, u"Points:0"_s}));

    TReportRowsModel rows(TReportRowsModel::Rows), totals(TReportRowsModel::Totals);
    rows.SetTable(table.Shown());
    totals.SetTable(table.Shown());
    EXPECT_EQ(RowTexts(rows, 0), (QStringList{u"3/10"_s, u"¥1,000"_s, u"¥400"_s, u"1.33"_s}));
    EXPECT_EQ(RowTexts(totals, 0), (QStringList{u"合計"_s, u"¥1,000"_s, u"¥350"_s, u"3.33"_s}));
    EXPECT_EQ(rows.headerData(2, Qt::Horizontal).toString(), u"ヘアメイク"_s);

    TCsvWriter csv;
    WriteCsv(csv, table);
    EXPECT_EQ(FromShiftJis(csv.Bytes()), u"\"日付\",\"送迎\",\"ヘアメイク\",\"ポイント\"\r\n"
                                          u"\"2026/3/10\",1000,400,1.3333\r\n"
                                          u"\"2026/3/11\",0,-50,2\r\n"
                                          u"\"合計\",1000,350,3.3333\r\n"_s);
    table.TotalsInFile = false;
    TCsvWriter days;
    WriteCsv(days, table);
    EXPECT_EQ(FromShiftJis(days.Bytes()).count(u"\r\n"_s), 3) << "captions and the two days";

    // No sundry kinds: no sundry columns.
    EXPECT_EQ(PayDays({}).Shown().Columns.size(), 2u);
}

// Figures the file writes with a fixed number of decimals, with or without a unit; an amount
// held exactly keeps its own decimals. The screen keeps its kind's text, an empty cell stays
// empty, and a repeated column takes a value of its own per repetition in the file.
TEST(ReportTable, FixedDecimalsInTheFile)
{
    struct TRate {
        double Average;
        QVariant Amount;
        double Rate;
        std::vector<int> Parts;
    };
    using C = TReportColumn<TRate>;
    const TReportColumns<TRate> columns{
        C(u"Average"_s, u"平均"_s, rkDecimal, [](const TRate& r) { return QVariant(r.Average); }).FixedInFile(1),
        C(u"Amount"_s, u"金額"_s, rkMoney, [](const TRate& r) { return r.Amount; }).FixedInFile(0),
        C(u"Rate"_s, u"率"_s, rkPercent, [](const TRate& r) { return r.Rate < 0 ? QVariant() : QVariant(r.Rate); })
            .FixedInFile(1, u"%"_s),
        C::Repeated(u"Part"_s, {u"前"_s, u"後"_s}, rkText,
                    [](const TRate& r, int i) { return QVariant(QString::number(r.Parts[size_t(i)]) + u"件"_s); })
            .InFile(rkCount, [](const TRate& r, int i) { return QVariant(r.Parts[size_t(i)]); }),
    };
    const std::vector<TRate> rates{{1235, QVariant(20576.0833), 25, {1, 2}},
                                   {-0.04, MoneyValue(Currency::FromDouble(-1234.4)), 12.34, {3, 4}},
                                   {0.26, MoneyValue(Currency(0)), -1, {0, 0}}};
    const TReportTable table = Tabulate(columns, rates);
    TReportRowsModel rows(TReportRowsModel::Rows);
    rows.SetTable(table.Shown());
    EXPECT_EQ(RowTexts(rows, 0), (QStringList{u"1,235"_s, u"¥20,576"_s, u"25.0%"_s, u"1件"_s, u"2件"_s}));
    TCsvWriter csv;
    WriteCsv(csv, table);
    EXPECT_EQ(FromShiftJis(csv.Bytes()), u"\"平均\",\"金額\",\"率\",\"前\",\"後\"\r\n"
                                          u"1235.0,20576,25.0%,1,2\r\n"
                                          u"0.0,-1234.4,12.3%,3,4\r\n"
                                          u"0.3,0,,0,0\r\n"_s)
        << "a number rounding to zero carries no sign";
}

// A code the file alone carries: the grid and the page leave it out, the file writes it as a
// number; a text in a figure's column (the totals line's empty code, a "-" for no figure) is
// quoted as it stands rather than read as a number.
TEST(ReportTable, ColumnsOfTheFileAlone)
{
    struct TCast {
        int Code;
        QString Name;
        std::optional<Currency> Pay;
    };
    using C = TReportColumn<TCast>;
    const TReportColumns<TCast> columns{
        C(u"Code"_s, u"コード"_s, rkCount, [](const TCast& c) { return QVariant(c.Code); }).OnlyInFile(),
        {u"Name"_s, u"キャスト名"_s, rkText, [](const TCast& c) { return QVariant(c.Name); }},
        {u"Pay"_s, u"給与"_s, rkMoney, [](const TCast& c) { return c.Pay ? MoneyValue(*c.Pay) : QVariant(u"-"_s); }},
    };
    TReportTable table = Tabulate(columns, std::vector<TCast>{{7, u"花子"_s, Currency(19900)}, {12, u"桃子"_s, std::nullopt}});
    table.Totals = {{QString(), u"合計"_s, MoneyValue(Currency(19900))}};

    const TReportTable shown = table.Shown();
    ASSERT_EQ(shown.Columns.size(), 2u);
    EXPECT_EQ(shown.Columns[0].Field, u"Name"_s);
    EXPECT_EQ(CellText(shown.Columns[1].Kind, shown.Rows[1][1]), u"-"_s);
    TCsvWriter csv;
    WriteCsv(csv, table);
    EXPECT_EQ(FromShiftJis(csv.Bytes()), u"\"コード\",\"キャスト名\",\"給与\"\r\n"
                                          u"7,\"花子\",19900\r\n"
                                          u"12,\"桃子\",\"-\"\r\n"
                                          u"\"\",\"合計\",19900\r\n"_s);
}

class ReportGridTest : public TScreenTest {};

// A name typed without ".csv" comes back with it (the dialog adds it before it looks for a file
// of that name to ask about).
TEST_F(ReportGridTest, TheCsvDialogAddsTheExtension)
{
    QTemporaryDir folder;
    const QString typed = folder.filePath(u"uriage"_s);
    QWidget owner;
    owner.show();
    const QString path = DriveModal([&] { return CsvPathFromDialog(&owner, u"proposed.csv"_s); }, {[&](QWidget* dialog) {
                                        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                                        ASSERT_NE(name, nullptr);
                                        name->setText(typed);
                                        QTest::keyClick(name, Qt::Key_Return);
                                    }});
    EXPECT_EQ(path, typed + u".csv"_s);
}

TEST_F(ReportGridTest, TotalsBeneathFollowTheRowsSideways)
{
    TReportGrid grid;
    grid.resize(1000, 400);
    grid.SetTable(Casts());
    grid.show();
    QApplication::processEvents();
    QTableView* rows = grid.RowsView();
    QTableView* totals = grid.TotalsView();
    EXPECT_TRUE(totals->isVisible());
    for (int c = 0; c < 6; ++c) EXPECT_EQ(totals->columnWidth(c), rows->columnWidth(c)) << c;
    // Each column as wide as its widest text, caption or cell, and the margin; the last one
    // takes the rest of the rows' width.
    const QFontMetrics cells = rows->fontMetrics(), captions = rows->horizontalHeader()->fontMetrics();
    EXPECT_EQ(rows->columnWidth(3), captions.horizontalAdvance(u"指名"_s) + TReportGrid::CellMargin);
    EXPECT_EQ(rows->columnWidth(4), std::max(cells.horizontalAdvance(u"¥1,234,567"_s), cells.horizontalAdvance(u"¥1,233,067"_s))
                                        + TReportGrid::CellMargin);
    int sum = 0;
    for (int c = 0; c < 6; ++c) sum += rows->columnWidth(c);
    EXPECT_EQ(sum, rows->viewport()->width());
    EXPECT_GT(rows->columnWidth(5), captions.horizontalAdvance(u"比率"_s) + 100);
    // Every caption fits a wide grid and is centred.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid.RowsModel()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter)
            << c << " " << rows->columnWidth(c);

    // Narrowed: the columns keep a readable width, so the rows scroll and the totals with them;
    // a caption that no longer fits starts at the left.
    rows->setColumnWidth(1, 45);
    EXPECT_EQ(totals->columnWidth(1), rows->columnWidth(1));
    EXPECT_EQ(grid.RowsModel()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    grid.resize(300, 400);
    QApplication::processEvents();
    ASSERT_GT(rows->horizontalScrollBar()->maximum(), 0);
    rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
    EXPECT_EQ(totals->horizontalScrollBar()->value(), rows->horizontalScrollBar()->value());

    // No totals: the rows take the whole grid.
    TReportTable plain = Casts();
    plain.Totals.clear();
    grid.SetTable(plain);
    EXPECT_FALSE(totals->isVisible());
    QDir().mkpath(u"gallery"_s);
    grid.SetTable(Casts());
    grid.resize(900, 300);
    QApplication::processEvents();
    grid.grab().save(u"gallery/ReportGrid.png"_s);
}

// A screen scaled after its grid was made: every view of the grid and its captions take the
// scaled font, and the columns are measured again in it.
TEST_F(ReportGridTest, AScaledScreenScalesTheGridsTexts)
{
    QWidget form;
    QFont big = form.font();
    big.setPointSize(14);
    form.setFont(big);
    form.resize(1000, 400);
    auto* grid = new TReportGrid(&form);
    grid->setGeometry(0, 0, 1000, 400);
    grid->SetFixedColumns(1, 1);
    grid->SetTable(Casts());
    form.show();
    QApplication::processEvents();
    ScaleForm(form, 0.5);
    QApplication::processEvents();
    ASSERT_EQ(form.font().pointSizeF(), 7.0);
    for (QTableView* view : {grid->RowsView(), grid->TotalsView(), grid->FixedRowsView(), grid->FixedTotalsView(),
                             grid->RightRowsView(), grid->RightTotalsView()}) {
        EXPECT_EQ(view->font().pointSizeF(), 7.0) << view->objectName().toStdString();
        EXPECT_EQ(view->horizontalHeader()->font().pointSizeF(), 7.0) << view->objectName().toStdString();
    }
    const QFontMetrics captions = grid->RowsView()->horizontalHeader()->fontMetrics();
    EXPECT_EQ(grid->RowsView()->columnWidth(3), captions.horizontalAdvance(u"指名"_s) + TReportGrid::CellMargin);
}

// Widths in units of the rows' width: each column its shares of it, the rest column what is
// left, also after a resize; never narrower than the caption.
TEST_F(ReportGridTest, UnitsOfTheWidthFollowTheGrid)
{
    TReportGrid grid;
    grid.resize(1000, 300);
    grid.SetColumnUnits({.Units = 10, .Rest = 0});
    grid.SetTable(Casts());   // shares 3, 2, 1, 1, 2, 1
    grid.show();
    QApplication::processEvents();
    QTableView* rows = grid.RowsView();
    const QFontMetrics captions = rows->horizontalHeader()->fontMetrics();
    for (const int width : {1000, 700}) {
        grid.resize(width, 300);
        QApplication::processEvents();
        const int w = rows->viewport()->width();
        int others = 0;
        for (int c = 1; c < 6; ++c) {
            const TReportColumnInfo& column = grid.Table().Columns[size_t(c)];
            EXPECT_EQ(rows->columnWidth(c),
                      std::max(w * column.Share / 10, captions.horizontalAdvance(column.Caption) + TReportGrid::CellMargin))
                << width << " " << c;
            others += rows->columnWidth(c);
        }
        EXPECT_EQ(rows->columnWidth(0), w - others) << width;
        EXPECT_EQ(rows->horizontalScrollBar()->maximum(), 0) << width;
    }
}

// Columns held at both sides: the first at the left, the last two at the right, the others
// scrolling between them; all sides show the same rows and the same selection.
TEST_F(ReportGridTest, ColumnsStayAtBothSides)
{
    TReportGrid grid;
    grid.resize(330, 300);
    grid.SetFixedColumns(1, 2);
    grid.SetTable(Casts());
    grid.show();
    QApplication::processEvents();
    QTableView* left = grid.FixedRowsView();
    QTableView* right = grid.RightRowsView();
    QTableView* rows = grid.RowsView();
    ASSERT_TRUE(left->isVisible() && right->isVisible());
    EXPECT_TRUE(grid.RightTotalsView()->isVisible());
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(left->isColumnHidden(c), c != 0) << c;
        EXPECT_EQ(rows->isColumnHidden(c), c == 0 || c >= 4) << c;
        EXPECT_EQ(right->isColumnHidden(c), c < 4) << c;
        EXPECT_EQ(grid.RightTotalsView()->isColumnHidden(c), c < 4) << c;
    }
    EXPECT_EQ(right->viewport()->width(), right->columnWidth(4) + right->columnWidth(5));
    EXPECT_EQ(grid.RightTotalsView()->columnWidth(5), right->columnWidth(5));
    EXPECT_GE(right->geometry().left(), rows->geometry().right()) << "the right side stands right of the rows";

    // The middle scrolls, the sides stay; a row chosen on one side is chosen on all.
    ASSERT_GT(rows->horizontalScrollBar()->maximum(), 0);
    const QRect before = right->geometry();
    rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(right->geometry(), before);
    right->selectRow(2);
    EXPECT_TRUE(rows->selectionModel()->isRowSelected(2, {}));
    EXPECT_TRUE(left->selectionModel()->isRowSelected(2, {}));
    QDir().mkpath(u"gallery"_s);
    grid.grab().save(u"gallery/ReportGridBothSides.png"_s);
}

// A column may centre its cells whatever their kind and draw its figures other than zero in
// bold, in the grid's own font.
TEST_F(ReportGridTest, CentredCellsAndBoldFigures)
{
    TReportTable table = Casts();
    table.Columns[1].CentreText = true;
    table.Columns[4].BoldFigures = true;
    TReportGrid grid;
    grid.SetTable(table);
    const TReportRowsModel* model = grid.RowsModel();
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    for (const int row : {0, 2}) {
        const QFont font = model->index(row, 4).data(Qt::FontRole).value<QFont>();
        EXPECT_TRUE(font.bold()) << row;
        EXPECT_EQ(font.pointSizeF(), grid.RowsView()->font().pointSizeF()) << row;
    }
    EXPECT_FALSE(model->index(1, 4).data(Qt::FontRole).isValid()) << "a zero stays in the usual style";
    EXPECT_FALSE(model->index(0, 3).data(Qt::FontRole).isValid());
    EXPECT_TRUE(grid.TotalsModel()->index(0, 4).data(Qt::FontRole).value<QFont>().bold());
}

// Samples narrower than a caption leave the caption its room; a selected row leaves the
// captions as they were drawn (a bold caption would no longer fit its column).
TEST_F(ReportGridTest, CaptionsShowWholeWhateverTheSamplesAndTheSelection)
{
    TReportGrid grid;
    grid.resize(1000, 300);
    grid.SetColumnSamples({u"9"_s});
    grid.SetTable(Casts());
    grid.show();
    QApplication::processEvents();
    QTableView* rows = grid.RowsView();
    const QFontMetrics header = rows->horizontalHeader()->fontMetrics();
    for (int c = 0; c < 6; ++c) {
        const QString caption = grid.RowsModel()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(rows->columnWidth(c), header.horizontalAdvance(caption) + 8) << caption.toStdString();
        EXPECT_EQ(grid.RowsModel()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter)
            << caption.toStdString();
    }
    EXPECT_EQ(rows->columnWidth(3), header.horizontalAdvance(u"指名"_s) + 8) << "no wider than the caption needs";

    const QImage before = rows->horizontalHeader()->grab().toImage();
    rows->selectRow(1);
    QApplication::processEvents();
    ASSERT_TRUE(rows->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(rows->horizontalHeader()->grab().toImage(), before) << "the captions keep their font";
}

// A column whose share of the page is narrower than its texts takes what they need from the
// others: its clock times neither run into the names beside it nor are cut.
TEST(RowsReport, AColumnTooNarrowForItsTextsWidensAtTheOthersCost)
{
    TReportTable table;
    table.Columns = {{u"Time"_s, u"時刻"_s, rkText, 1}, {u"Name"_s, u"氏名"_s, rkText, 30}, {u"Memo"_s, u"備考"_s, rkText, 30}};
    table.Rows = {{u"23:59"_s, u"綾瀬かおり"_s, u"二名様"_s}, {u"20:00"_s, u"ゆうな"_s, u"窓際"_s}};
    TRowsReport report(u"一覧"_s, {}, table);
    TTestPrinterDevice device;
    report.BandReport1.SetPrinterDevice(&device);
    report.BandReport1.SetShowProgress(false);
    report.BandReport1.Prepare();
    const TMetafile page = *report.BandReport1.BRPrinter()->GetPage(1);
    EXPECT_EQ(PageFaults(page), QStringList());
    const std::vector<TPageText> texts = PageTextBoxes(page);
    const auto box = [&](const QString& text) {
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const TPageText& t) { return t.Text == text; });
        return it == texts.end() ? QRect() : it->Bounds;
    };
    // The time's column is as wide as the time and no wider than it needs with its margins.
    ASSERT_FALSE(box(u"23:59"_s).isNull());
    EXPECT_LT(box(u"綾瀬かおり"_s).left() - box(u"23:59"_s).left(), box(u"23:59"_s).width() + 12);
}

TEST(RowsReport, PagesAndPdfOfTheSameRows)
{
    TRowsReport report(u"キャスト給与期間集計"_s, {u"001:本店"_s, u"2026年 3月 1日 ～ 2026年 3月 31日"_s}, Casts());
    TTestPrinterDevice device;
    report.BandReport1.SetPrinterDevice(&device);
    report.BandReport1.SetShowProgress(false);
    report.BandReport1.Prepare();
    ASSERT_EQ(report.BandReport1.BRPrinter()->PageCount(), 1);
    const TMetafile page = *report.BandReport1.BRPrinter()->GetPage(1);
    EXPECT_EQ(PageFaults(page), QStringList());
    EXPECT_EQ(PageTexts(page),
              (QStringList{u"キャスト給与期間集計"_s, u"001:本店"_s, u"2026年 3月 1日 ～ 2026年 3月 31日"_s,
                           u"キャスト名"_s, u"最終出勤日"_s, u"勤務時間"_s, u"指名"_s, u"給与"_s, u"比率"_s,
                           u"あいり"_s, u"2026/03/31"_s, u"30:30"_s, u"12"_s, u"¥1,234,567"_s, u"45.3%"_s,
                           u"ﾐｶ \"ﾍﾙﾌﾟ\""_s, u"0:00"_s, u"0"_s, u"¥0"_s, u"0.0%"_s,
                           u"ゆうな"_s, u"2026/03/02"_s, u"1:35"_s, u"1"_s, u"-¥1,500"_s, u"-2.5%"_s,
                           u"合計"_s, u"32:05"_s, u"13"_s, u"¥1,233,067"_s, u"1"_s}));
    QDir().mkpath(u"gallery"_s);
    TMetafilePlayer::Render(page, page.Size()).save(u"gallery/RowsReport.png"_s);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"casts.pdf"_s);
    TRowsReport again(u"キャスト給与期間集計"_s, {}, Casts());
    again.Output(TRowsReport::Pdf, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    // Nothing is made of a table without rows.
    TRowsReport empty(u"空"_s, {}, TReportTable{});
    const QString none = dir.filePath(u"none.pdf"_s);
    empty.Output(TRowsReport::Pdf, none);
    EXPECT_FALSE(QFile::exists(none));
}
