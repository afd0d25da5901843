// The point report screens as the manager uses them over the scene of PointScene.h: 集計, the
// kind buttons (which show from memory: the tests change the database first and see the old
// figures), CSV出力 with the proposed name, the year check of the graph, and grabs of the
// three screens to gallery/.

#include "reports/cast/HibetuPointResult.h"
#include "reports/cast/PointBackGraphForm.h"
#include "reports/cast/PointResultReport.h"
#include "reports/cast/PointScene.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "support/FormTestSupport.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <set>

using namespace Qt::StringLiterals;
using namespace PointScene;

namespace {

// Each test opens a report screen over the freshly written scene, clicks through it as a user
// would and reads the result back from the grid's model, the CSV file or the chart. Most steps run
// in a fixed order: calculate, change the database, then switch the kind or figure, so that a
// screen which read the tables again would show other numbers. File output goes through the form's
// AskCsvPath sink, which the tests replace to catch the proposed name and direct the file into the
// temporary folder. Expected values are either worked by hand or, for the test over all kinds,
// taken from the calculators directly.
class PointReportFormsTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());   // the report screens open unasked
        Write(Db());
    }
    // Pending events are processed first so that layout and painting are settled in the picture.
    // The gallery folder is relative to the working directory. A failed ASSERT here leaves only
    // this function, so the calling test goes on.
    static void Save(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        QDir().mkpath(u"gallery"_s);
        ASSERT_TRUE(w->grab().save(u"gallery/"_s + name + u".png"_s));
    }
    // Reads the display text, so the expected values carry the formatting, such as the yen sign
    // and the thousands comma.
    static QString Cell(const TReportGrid* grid, int row, int column)
    {
        return grid->RowsModel()->index(row, column).data().toString();
    }
    // Runs a writer in memory and decodes its bytes just as FileText decodes a file, so the two
    // results compare directly.
    static QString Csv(const std::function<void(TCsvWriter&)>& write)
    {
        TCsvWriter csv;
        write(csv);
        return FromShiftJis(csv.Bytes());
    }
    // A file that cannot be opened counts as a failure but gives an empty text, because ASSERT
    // cannot be used in a function that returns a value.
    static QString FileText(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return FromShiftJis(file.readAll());
    }
    // Null when the form has no label named Note; the callers use the result unchecked.
    static QLabel* Note(const TReportForm& form) { return form.findChild<QLabel*>(u"Note"_s); }
    // As a member it is set before SetUp runs, so the scene and the forms see the same fixed time.
    TPinnedClock Clock{At(0, 21)};
};

TEST_F(PointReportFormsTest, TheRankingAndItsKinds)
{
    // Set before the form is built, since the note and the cut totals below both depend on it.
    Modules().Settings().SetSharePreset(spCastPointFractionOmitDaily, true);
    TReportForm form(PointResultReport(Db(), Modules().Settings()), {}, nullptr);
    form.show();
    EXPECT_FALSE(form.CSVButton->isEnabled());
    EXPECT_TRUE(Note(form)->isVisibleTo(&form)) << "daily truncation is on";
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    const TReportGrid* grid = form.DBGrid1;
    ASSERT_EQ(grid->RowsModel()->rowCount(), 3);
    EXPECT_EQ(Cell(grid, 0, 2), u"あい"_s);
    EXPECT_EQ(Cell(grid, 0, 0), u"1"_s);
    EXPECT_EQ(Cell(grid, 0, 6), u"1.20"_s) << "her beers, item cells exact";
    // Uncut, her days are 0.60 on 3/10 and 3.10 on 3/11; cut day by day they give 0 + 3 = 3.00.
    EXPECT_EQ(Cell(grid, 0, 8), u"3.00"_s) << "total cut per day";
    EXPECT_EQ(Cell(grid, 0, 9), u"1.50"_s) << "3 over two days";
    EXPECT_EQ(Cell(grid, 2, 9), u"-"_s) << "no day worked";
    EXPECT_EQ(Cell(grid, 2, 10), u"0.00"_s);
    // The higher of two values always gets 50 + 10 / √2 = 57.07 when the spread is the sample
    // deviation. That is why the same figure returns in the yen ranking, with the cast without a
    // working day left out at 0.00.
    EXPECT_EQ(Cell(grid, 0, 10), u"57.07"_s);
    Save(&form, u"PointResultReportForm"_s);

    // Another kind re-sorts what was calculated: the renamed casts are not read again.
    Exec(u"UPDATE \"Companion\" SET \"Name\" = 'X'"_s);
    form.ViewButtons[1]->click();
    EXPECT_EQ(Cell(grid, 0, 2), u"ゆき"_s);
    EXPECT_EQ(Cell(grid, 0, 8), u"\u00A5300"_s);
    EXPECT_EQ(Cell(grid, 0, 1), u"2"_s);

    const QString path = TempFolder() + u"/ranking.csv"_s;
    QString proposed;
    // Takes the place of the file dialog. It captures the locals by reference, so it may only be
    // called while they live.
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    };
    ASSERT_TRUE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"ポイント成績表（金額合計順）.csv"_s);
    const QStringList lines = FileText(path).split(u"\r\n"_s);
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], u"\"順位\",\"No.\",\"名前\",\"出勤\",\"相番\",\"本指名\",\"ビール\",\"バック調整\",\"合計\",\"１日平均\",\"偏差値\""_s);
    // The file has plain numbers without yen signs, and the name from before the update. The
    // average is 300 over one day.
    EXPECT_EQ(lines[1], u"1,2,\"ゆき\",1,1,0,300,0,300,300.00,57.07"_s);
    EXPECT_TRUE(form.CSVButton->isEnabled());
}

TEST_F(PointReportFormsTest, ARangeEndingBeforeItStartsIsRefused)
{
    TReportForm form(PointResultReport(Db(), Modules().Settings()), {}, nullptr);
    form.show();
    // Only the end is moved, to 1 February; the start stays as the screen opened it, which is
    // later.
    form.ToFields().Year->Setnum(2026);
    form.ToFields().Month->Setnum(2);
    form.ToFields().Day->Setnum(1);
    const QStringList texts = CatchMessageBoxes([&] { QTest::mouseClick(form.CalcButton, Qt::LeftButton); });
    EXPECT_EQ(texts, QStringList{u"終了日が開始日より前です"_s});
    // The refusal comes before anything is calculated: no rows and nothing to export, while the
    // button stays usable for corrected dates.
    EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0);
    EXPECT_FALSE(form.CSVButton->isEnabled());
    EXPECT_TRUE(form.CalcButton->isEnabled());
}

TEST_F(PointReportFormsTest, TheDaysOfOneCast)
{
    TReportForm form(HibetuPointResultReport(Db(), Modules().Settings()), {}, nullptr);
    form.show();
    EXPECT_EQ(form.PersonBox->itemText(0), u"全　体"_s);
    EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0) << "nothing calculated at opening";
    form.PersonBox->setCurrentIndex(1);   // あい: calculates
    const TReportGrid* grid = form.DBGrid1;
    // One row for each day of March, so the row is the day less one: row 9 is 3/10 and row 10 is
    // 3/11.
    ASSERT_EQ(grid->RowsModel()->rowCount(), 31);
    EXPECT_EQ(Cell(grid, 9, 0), u"3/10"_s);
    EXPECT_EQ(Cell(grid, 9, 2), u"0.00"_s) << "in points the sales share holds 0";
    EXPECT_EQ(Cell(grid, 9, 4), u"0.60"_s);
    // 0.60 for the beer plus the correction of 2.50.
    EXPECT_EQ(Cell(grid, 10, 6), u"3.10"_s);
    EXPECT_EQ(Note(form)->text(), u"※売上金額の合計に精算金額は含まれません。"_s);
    Save(&form, u"HibetuPointResultForm"_s);

    // Other1 from memory: the receipts deleted meanwhile are still shown.
    Exec(u"DELETE FROM \"UriageCharge\""_s);
    form.ViewButtons[2]->click();
    EXPECT_EQ(Cell(grid, 9, 2), u"\u00A56,000"_s);
    EXPECT_EQ(Cell(grid, 9, 6), u"\u00A550"_s);

    const QString path = TempFolder() + u"/days.csv"_s;
    QString proposed;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    };
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"日別Other1成績表(あい).csv"_s);
    const QStringList lines = FileText(path).split(u"\r\n"_s);
    EXPECT_EQ(lines[10], u"\"3/10\",0,6000,0,50,0,50"_s);
}

// Every kind of both point reports from what one "集計" calculated: with the database changed
// after it, each kind shows its own columns and writes, under its own name, the file its
// calculator gives of the figures before the change.
TEST_F(PointReportFormsTest, EveryKindFromWhatOneRunCalculated)
{
    using namespace PointResult;
    Modules().Settings().SetSharePreset(spShareTableCharge, true);
    const TReportPeriod march(QDate(2026, 3, 1), QDate(2026, 3, 31), SystemPreset.UpdateTime);
    const std::vector<TTargetItem> ranked = TCastFigures::TargetItems(Db(), true);
    // The reference figures are calculated before any form opens and before any change is made, so
    // they describe the database as it was.
    const TPointDataList casts = CalcPointResult(Db(), march, ranked, false);
    const std::vector<TTargetItem> items = HibetuPointResult::HibetuItems(Db(), true);
    const HibetuPointResult::TPointDataList days = HibetuPointResult::CalcPointResult(Db(), march, std::nullopt, items, false);
    // Sorts a copy, leaving the calculated order untouched for the next kind.
    const auto ranking = [&](int kind) {
        TPointDataList sorted = casts;
        sorted.SortItem(TSortKind(kind));
        return PointResultTable(sorted, ranked, TSortKind(kind));
    };
    struct TCase {
        const char* Report;
        TReportDefinition Definition;
        const char* Change;   // after "集計"
        std::function<TReportTable(int kind)> Table;
        std::function<QString(int kind)> FileName;
    } const cases[] = {
        {"ポイント成績表", PointResultReport(Db(), Modules().Settings()), "UPDATE \"Companion\" SET \"Name\" = 'X'", ranking,
         [](int kind) { return PointResultCsvName(TSortKind(kind)); }},
        {"日別ポイント成績表", HibetuPointResultReport(Db(), Modules().Settings()), "DELETE FROM \"UriageCharge\"",
         [&](int kind) { return HibetuPointResult::HibetuTable(days, items, HibetuPointResult::TDataKind(kind)); },
         [](int kind) { return HibetuPointResult::HibetuCsvName(HibetuPointResult::TDataKind(kind), u"全　体"_s); }},
    };
    // Caption and column kind are joined into one text, so a column with the right title but the
    // wrong kind also fails.
    const auto columns = [](const TReportTable& table) {
        QStringList shown;
        for (const TReportColumnInfo& c : table.Shown().Columns) shown << c.Caption + u':' + QString::number(c.Kind);
        return shown;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Report);
        TReportForm form(c.Definition, {}, nullptr);
        const QString path = TempFolder() + u"/kind.csv"_s;
        QString proposed;
        form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
            proposed = name;
            return path;
        };
        form.show();
        QTest::mouseClick(form.CalcButton, Qt::LeftButton);
        Exec(QString::fromUtf8(c.Change));
        // The forms open on kind 0, so it comes last; its click then really switches back from
        // another kind.
        for (const int kind : {1, 2, 3, 0}) {
            SCOPED_TRACE(kind);
            form.ViewButtons[size_t(kind)]->click();
            const TReportTable expected = c.Table(kind);
            EXPECT_EQ(columns(form.DBGrid1->Table()), columns(expected));
            // Each kind overwrites the same file, so it is read before the next click.
            QTest::mouseClick(form.CSVButton, Qt::LeftButton);
            EXPECT_EQ(proposed, c.FileName(kind));
            EXPECT_EQ(FileText(path), Csv([&](TCsvWriter& csv) { WriteCsv(csv, expected); }));
        }
    }
}

TEST_F(PointReportFormsTest, TheTwelveMonthGraph)
{
    TPointBackGraphForm form(Db(), {}, nullptr);
    ShowActive(form);
    // From the opening the twelve months share the room beside the captions equally, to the
    // pixel that does not divide.
    const auto months = [&form] {
        std::set<int> widths;
        int all = form.StringGrid1->RowsView()->columnWidth(0);
        for (int m = 1; m <= 12; ++m) {
            widths.insert(form.StringGrid1->RowsView()->columnWidth(m));
            all += form.StringGrid1->RowsView()->columnWidth(m);
        }
        EXPECT_EQ(widths.size(), 1u);
        // Whole-pixel division by twelve leaves 0 to 11 pixels over: 905 pixels give 75 for each
        // month and 5 unused. Hence the sum may fall short of the viewport by less than 12 but
        // never exceed it.
        EXPECT_GT(all, form.StringGrid1->RowsView()->viewport()->width() - 12);
        EXPECT_LE(all, form.StringGrid1->RowsView()->viewport()->width());
    };
    months();
    EXPECT_EQ(form.Year1->num(), 2026);
    EXPECT_EQ(form.CompanionComboBox->currentText(), u"あい"_s);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    const TReportGrid* grid = form.StringGrid1;
    EXPECT_EQ(Cell(grid, 0, 3), u"\u00A56,000"_s);
    EXPECT_EQ(Cell(grid, 1, 0), u"指名ポイント"_s);
    EXPECT_EQ(Cell(grid, 2, 3), u"2"_s);
    // Column 0 of the grid holds the captions, so March is column 3 there but index 2 in the
    // chart.
    EXPECT_EQ(form.Chart1->Chart().Bars[2], 6000.0);
    // Filling in the figures must not disturb the widths.
    months();
    Save(&form, u"PointBackGraphForm"_s);

    // Another figure from memory.
    Exec(u"DELETE FROM \"OrderBackAdjust\""_s);
    form.FigureButtons[1]->click();
    EXPECT_EQ(Cell(grid, 1, 0), u"オーダーバック"_s);
    // 1.20 for the beers plus the correction of 2.50, still included though its table was emptied.
    EXPECT_EQ(Cell(grid, 1, 3), u"3.70"_s);
    EXPECT_EQ(form.Chart1->Chart().LineTitle, u"オーダーバック"_s);
    EXPECT_EQ(form.Chart1->Chart().Line[2], 3.7);

    // A year before 1997 is refused and the figures stay.
    form.Year1->Setnum(1996);
    const QStringList texts = CatchMessageBoxes([&] { QTest::mouseClick(form.CalcButton, Qt::LeftButton); });
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(Cell(grid, 1, 3), u"3.70"_s);
    // Leaving the field at 1996 keeps the focus there.
    ShowActive(form);
    // A widget has focus only in the active window, so the form is activated again after the
    // message box.
    form.Year1->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Year1->hasFocus(); }));
    form.CompanionComboBox->setFocus(Qt::TabFocusReason);
    // The focus may come back through a later event, so the check waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Year1->hasFocus(); }));
}

} // namespace
