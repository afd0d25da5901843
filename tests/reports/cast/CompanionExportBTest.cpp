// The cast performance export B as the office uses it, over the point scene (PointScene.h) with
// what the export reads besides: nominations by class, item groups, a split row, divided sets,
// a discount, corrections, deductions and an advance. Each figure is worked out by hand beside
// its expectation; the files are read back as Shift-JIS.

#include "reports/cast/CompanionSalaryCSVExportB.h"
#include "reports/cast/CompanionExportB.h"
#include "reports/cast/CompanionExportBFiles.h"
#include "reports/cast/ExportFormFixture.h"
#include "reports/cast/CastGolden.h"
#include "reports/ReportForm.h"

#include "app/NamedSettings.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "support/FormTestSupport.h"
#include "support/GoldenText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace PointScene;
using namespace ExportScene;
using namespace ExportB;

namespace {

class CompanionExportBTest : public TExportFormTest {
protected:
    CompanionExportBTest() : TExportFormTest(CompanionSalaryCSVExportReportB) {}
    // The cell of the grid's row under the column titled title.
    static QString Cell(TReportGrid* grid, int row, const QString& title)
    {
        const TReportTable& t = grid->Table();
        for (size_t c = 0; c < t.Columns.size(); ++c)
            if (t.Columns[c].Caption == title) return t.Rows.at(size_t(row))[c].toString();
        ADD_FAILURE() << "no column " << title.toStdString();
        return {};
    }
    // The titles that do not fit their columns as laid out (drawn from the left, cut).
    static QStringList CutTitles(TReportGrid* grid)
    {
        QApplication::processEvents();
        QStringList cut;
        const TReportRowsModel* model = grid->RowsModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() != Qt::AlignCenter)
                cut << model->headerData(c, Qt::Horizontal).toString();
        return cut;
    }

};

TEST_F(CompanionExportBTest, TheWholeStoreGridAndFile)
{
    auto form = Form();
    EXPECT_EQ(form->objectName(), u"CompanionSalaryCSVExportFormB"_s) << "the authority check goes by it";
    EXPECT_EQ(form->ViewTabs->objectName(), u"PageControl1"_s);
    EXPECT_EQ(form->CSVButton->text(), u"全体CSV出力"_s);
    EXPECT_FALSE(form->CSVButton->isEnabled());
    EXPECT_FALSE(form->ViewTabs->isTabVisible(1));
    EXPECT_FALSE(form->PersonBox->isVisible()) << "the cast is chosen on the tab 個別";
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    TReportGrid* grid = form->DBGrid1;
    ASSERT_EQ(grid->Table().Rows.size(), 2u) << "casts 1 and 2 attended; cast 3's row has no clock time";
    EXPECT_EQ(Cell(grid, 0, u"キャスト名"_s), u"あい"_s);
    EXPECT_EQ(Cell(grid, 0, u"出勤日数"_s), u"2"_s);
    EXPECT_EQ(Cell(grid, 0, u"勤務時間"_s), u"2:05"_s) << "19:00 to 21:05";
    EXPECT_EQ(Cell(grid, 0, u"小売上"_s), u"6,000"_s) << "her half of receipt 1; the correction of 1500 taken off";
    EXPECT_EQ(Cell(grid, 0, u"セット売上"_s), u"0"_s) << "sets are divided only with the shared setting";
    EXPECT_EQ(Cell(grid, 0, u"A指名本数"_s), u"1"_s);
    EXPECT_EQ(Cell(grid, 0, u"A指名Point"_s), u"1.00"_s);
    EXPECT_EQ(Cell(grid, 0, u"A指名売上"_s), u"3,000"_s);
    EXPECT_EQ(Cell(grid, 0, u"A合計B金額"_s), u"500"_s);
    EXPECT_EQ(Cell(grid, 0, u"ドリンク:本数"_s), u"2"_s) << "a beer on each night";
    EXPECT_EQ(Cell(grid, 0, u"ドリンク:B金額"_s), u"200"_s);
    EXPECT_EQ(Cell(grid, 0, u"その他:B金額"_s), u"0"_s) << "the nomination charge (53) has no item group";
    EXPECT_EQ(Cell(grid, 0, u"合計:Other1"_s), u"100"_s);
    EXPECT_EQ(Cell(grid, 0, u"修正:Point"_s), u"2.50"_s);
    EXPECT_EQ(Cell(grid, 0, u"修正:売上"_s), u"1,500"_s);
    EXPECT_EQ(Cell(grid, 0, u"送迎"_s), u"1,000"_s);
    EXPECT_EQ(Cell(grid, 0, u"その他"_s), u"500"_s) << "衣装 is of the kind その他";
    EXPECT_EQ(Cell(grid, 0, u"日払い"_s), u"3,000"_s);
    EXPECT_EQ(Cell(grid, 1, u"ドリンク:本数"_s), u"5"_s) << "receipt 3's two beers count once though co-served";
    EXPECT_EQ(Cell(grid, 1, u"A指名本数"_s), u"0"_s);
    EXPECT_EQ(Cell(grid, 1, u"ボトル:B金額"_s), u"1,000"_s);
    EXPECT_TRUE(form->CSVButton->isEnabled());
    EXPECT_TRUE(form->ViewTabs->isTabVisible(1));
    GrabToGallery(form.get(), u"CompanionSalaryCSVExportFormB"_s);
    EXPECT_EQ(CutTitles(grid), QStringList()) << "every title, such as 他合計B金額, fits its column";
    // The code and the names stay in view while the figures scroll.
    QTableView* fixed = grid->FixedRowsView();
    EXPECT_TRUE(fixed->isVisible());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(fixed->isColumnHidden(c), c >= 3) << c;
    EXPECT_TRUE(grid->RowsView()->isColumnHidden(2));

    // The dates shown are changed after the calculation: the file keeps the period calculated.
    form->ToFields().Day->Setnum(20);
    EXPECT_FALSE(form->ViewTabs->isTabVisible(1)) << "a change of the dates withdraws the tab 個別";
    QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"キャスト成績出力.csv"_s);
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 5) << "period, titles, two casts, the end";
    EXPECT_EQ(lines[0], u"\"期間\",\"2026/3/10\",\"2026/3/11\","_s);
    EXPECT_TRUE(lines[1].startsWith(u"\"コード\",\"キャスト名\",\"本名\",\"出勤日数\",\"勤務時間\",\"売上\",\"小売上\""_s))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"\"送迎\",\"ヘアメイク\",\"その他\",\"日払い\",\"メールアドレス\""_s));
    EXPECT_TRUE(lines[2].startsWith(u"1,\"あい\",\"\",2,\"2:05\","_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(u",6000,"_s)) << "grid texts lose their commas";
    EXPECT_TRUE(lines[2].endsWith(u",1000,0,500,3000,\"\""_s)) << lines[2].toStdString();
}

// Divided sets by class and the discounts of the nominated casts' receipts.
TEST_F(CompanionExportBTest, DividedSetsAndDiscounts)
{
    Modules().Settings().SetSharePreset(spShareTableCharge, true);
    struct TCase {
        const char* Why;
        bool WithSalesB;
        int Cast;
        ExportB::TCompanionData Expected;
    };
    const auto expected = [](Currency set, int count, Currency extend, int extendCount, Currency setB, int countB) {
        ExportB::TCompanionData d;
        d.SetSales = set;
        d.SetCount = count;
        d.ExtendSetSales = extend;
        d.ExtendSetCount = extendCount;
        d.SetSalesB = setB;
        d.SetCountB = countB;
        return d;
    };
    const TCase cases[] = {
        // 10000 among three nominated casts: 3333 each, cut to whole yen; set 2 is hers alone.
        {"every nomination counts", false, 1, expected(Currency(3333), 1, Currency(5000), 1, {}, 0)},
        {"every nomination counts", false, 3, expected(Currency(3333), 1, {}, 0, {}, 0)},
        // Classes 1-2 count apart from 3-4: casts 1 and 2 share set 1, cast 3 has it as B alone.
        {"A and B apart", true, 1, expected(Currency(5000), 1, Currency(5000), 1, {}, 0)},
        {"A and B apart", true, 3, expected({}, 0, {}, 0, Currency(10000), 1)},
    };
    TCompanionExportB exportB(Db(), *Geppou);
    exportB.LoadCasts();
    for (const TCase& c : cases) {
        exportB.CalcWholeStore(Night, Night.addDays(1), {.ShareTableCharge = true, .WithSalesB = c.WithSalesB,
                                                         .SumDiscount = true, .ZeroDays = true});
        const ExportB::TCompanionData& d = exportB.CompanionList().Get(exportB.CompanionList().Find(c.Cast));
        SCOPED_TRACE(std::string(c.Why) + " cast " + std::to_string(c.Cast));
        EXPECT_EQ(d.SetSales, c.Expected.SetSales);
        EXPECT_EQ(d.SetCount, c.Expected.SetCount);
        EXPECT_EQ(d.ExtendSetSales, c.Expected.ExtendSetSales);
        EXPECT_EQ(d.ExtendSetCount, c.Expected.ExtendSetCount);
        EXPECT_EQ(d.SetSalesB, c.Expected.SetSalesB);
        EXPECT_EQ(d.SetCountB, c.Expected.SetCountB);
        // Discount classes are 60 to 199: the -77 of class 200 is not a discount. Each
        // nominated cast has the whole 1000.
        EXPECT_EQ(d.TotalDiscount, Currency(1000));
    }
    // Day by day, receipt 4 (checked out at 01:00 the next morning) and its sets belong to the
    // night they began on, not to the date of the check-out.
    const ExportB::TExportOptions dayOptions{.ShareTableCharge = true, .SumDiscount = true, .ZeroDays = true};
    exportB.CalcWholeStore(Night, Night.addDays(1), dayOptions);
    exportB.CalcIndividual(exportB.CompanionList().Find(1), dayOptions);
    const TCompanionDateList& days = exportB.DateList();
    ASSERT_EQ(days.Count(), 2);
    EXPECT_EQ(days.Get(days.FindDate(Night)).CompanionData.TotalDiscount, Currency(1000));
    EXPECT_EQ(days.Get(days.FindDate(Night)).CompanionData.SetSales, Currency(3333));
    EXPECT_EQ(days.Get(days.FindDate(Night.addDays(1))).CompanionData.TotalDiscount, Currency());
    EXPECT_EQ(days.Get(days.FindDate(Night.addDays(1))).CompanionData.SetSales, Currency());
    // Without the shared setting no set counts, whatever the options.
    Modules().Settings().SetSharePreset(spShareTableCharge, false);
    exportB.CalcWholeStore(Night, Night.addDays(1), {.WithSalesB = true, .ZeroDays = true});
    EXPECT_EQ(exportB.CompanionList().Get(0).SetSales, Currency());
    EXPECT_EQ(exportB.CompanionList().Get(0).TotalDiscount, Currency()) << "no discount without its option";
    // A cast without attendance is left at zero unless asked for; her split row then shows.
    exportB.CalcWholeStore(Night, Night.addDays(1), {});
    const ExportB::TCompanionData& rena = exportB.CompanionList().Get(exportB.CompanionList().Find(3));
    EXPECT_EQ(rena.WorkDays, 0);
    EXPECT_EQ(rena.ItemQuantity[0], 0);
    exportB.CalcWholeStore(Night, Night.addDays(1), {.ZeroDays = true});
    EXPECT_EQ(rena.ItemQuantity[0], 2) << "the split row of receipt 3's two beers";
    EXPECT_EQ(rena.ItemBackCharge[0], Currency(50));
}

// Work time with and without the daily truncation, the deductions by item, the hourly wage and
// the B sales columns; the options are stored when the screen closes.
TEST_F(CompanionExportBTest, OptionsChooseTheColumnsAndAreStored)
{
    {
        auto form = Form();
        form->SettingBox->setChecked(true);
        Box(form, "CheckBox3")->click();
        Box(form, "CheckBox4")->click();
        Box(form, "WithSalesBCheckBox")->click();
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        TReportGrid* grid = form->DBGrid1;
        EXPECT_EQ(Cell(grid, 0, u"勤務時間"_s), u"2:00"_s) << "125 minutes cut to the 30-minute unit of the day";
        EXPECT_EQ(Cell(grid, 0, u"時給"_s), u"0"_s);
        EXPECT_EQ(Cell(grid, 0, u"送迎"_s), u"1,000"_s);
        QStringList captions;
        for (const TReportColumnInfo& c : grid->Table().Columns) captions << c.Caption;
        EXPECT_FALSE(captions.contains(u"その他"_s)) << "with the items listed, 衣装 (not flagged) has no column";
        EXPECT_TRUE(captions.contains(u"B小売上"_s));
        EXPECT_TRUE(captions.contains(u"修正:B売上"_s));
        EXPECT_FALSE(captions.contains(u"修正:売上"_s));
        EXPECT_EQ(Cell(grid, 0, u"修正:B売上"_s), u"300"_s);
        ASSERT_TRUE(form->ViewTabs->isTabVisible(1));
        // Another option: its columns at once, the figures and the tab 個別 waiting for "集計".
        Box(form, "SumDiscountCheckBox")->click();
        EXPECT_TRUE(grid->Table().Rows.empty());
        QStringList withDiscount;
        for (const TReportColumnInfo& c : grid->Table().Columns) withDiscount << c.Caption;
        EXPECT_TRUE(withDiscount.contains(u"合計割引額"_s));
        EXPECT_FALSE(form->CSVButton->isEnabled());
        EXPECT_FALSE(form->ViewTabs->isTabVisible(1));
        Box(form, "SumDiscountCheckBox")->click();
    }
    const auto local = CreateLocalRegManager(Modules().Settings().LocalSettingsFileName());
    EXPECT_TRUE(local->GetRegFiler(u"WithSalesB"_s).AsBoolean());
    EXPECT_TRUE(local->GetRegFiler(u"DisplayShoji"_s).AsBoolean());
    EXPECT_TRUE(local->GetRegFiler(u"DisplayHourlyWage"_s).AsBoolean());
    EXPECT_FALSE(local->GetRegFiler(u"SumDiscount"_s).AsBoolean());
    EXPECT_TRUE(Modules().Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false)) << "shared by every terminal";
    auto again = Form();
    EXPECT_TRUE(Box(again, "WithSalesBCheckBox")->isChecked()) << "read when the screen opens";
    EXPECT_TRUE(again->SettingBox->isChecked());
}

TEST_F(CompanionExportBTest, OneCastDayByDay)
{
    auto form = Form();
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    form->ViewTabs->setCurrentIndex(1);
    EXPECT_EQ(form->CSVButton->text(), u"個別CSV出力"_s);
    EXPECT_TRUE(form->PersonBox->isVisible());
    EXPECT_EQ(form->PersonBox->objectName(), u"CompanionComboBox"_s);
    TReportGrid* grid = form->DBGrid1;
    ASSERT_EQ(grid->Table().Rows.size(), 2u) << "3/10 and 3/11 for あい, the first cast";
    EXPECT_EQ(Cell(grid, 0, u"日付"_s), u"10(火)"_s);
    EXPECT_EQ(Cell(grid, 0, u"勤務時間"_s), u"2:05"_s);
    EXPECT_EQ(Cell(grid, 0, u"A指名本数"_s), u"1"_s);
    EXPECT_EQ(Cell(grid, 0, u"小売上"_s), u"6,000"_s);
    EXPECT_EQ(Cell(grid, 0, u"日払い"_s), u"3,000"_s);
    EXPECT_EQ(Cell(grid, 1, u"ドリンク:本数"_s), u"1"_s) << "receipt 2's beer on 3/11";
    EXPECT_EQ(Cell(grid, 1, u"修正:Point"_s), u"2.50"_s);
    EXPECT_EQ(Cell(grid, 1, u"修正:売上"_s), u"1,500"_s);
    GrabToGallery(form.get(), u"CompanionSalaryCSVExportFormB_Individual"_s);
    EXPECT_EQ(CutTitles(grid), QStringList());
    EXPECT_TRUE(grid->FixedRowsView()->isVisible()) << "the date stays in view";
    EXPECT_FALSE(grid->FixedRowsView()->isColumnHidden(0));
    EXPECT_TRUE(grid->FixedRowsView()->isColumnHidden(1));
    QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"個別キャスト成績出力(あい).csv"_s);
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 5) << "head, titles, two days, the end";
    EXPECT_EQ(lines[0], u"\"キャスト名\",\"あい\",\"本名\",\"\""_s);
    EXPECT_TRUE(lines[1].startsWith(u"\"日\",\"曜\",\"勤務時間\",\"売上\""_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"\"3/10\",\"火\",\"2:05\","_s)) << lines[2].toStdString();

    // Another cast recalculates.
    form->PersonBox->setCurrentIndex(1);
    EXPECT_EQ(Cell(grid, 0, u"ドリンク:本数"_s), u"5"_s) << "ゆき's five beers on 3/10";

    // Back on 全体 the whole store shows as calculated; a change of the dates on 個別 withdraws it.
    form->ViewTabs->setCurrentIndex(0);
    EXPECT_EQ(grid->Table().Rows.size(), 2u);
    EXPECT_EQ(form->CSVButton->text(), u"全体CSV出力"_s);
    EXPECT_FALSE(form->PersonBox->isVisible());
    form->ViewTabs->setCurrentIndex(1);
    form->FromFields().Day->Setnum(32);
    EXPECT_EQ(form->ViewTabs->currentIndex(), 0);
    EXPECT_FALSE(form->ViewTabs->isTabVisible(1));
    EXPECT_EQ(Cell(grid, 1, u"キャスト名"_s), u"ゆき"_s) << "the whole store's listing again";
    // Those dates are refused; the listing and its file stay those of the period calculated.
    EXPECT_EQ(CatchMessageBoxes([&] { QTest::mouseClick(form->CalcButton, Qt::LeftButton); }),
              QStringList{u"日付に誤りがあります"_s});
    EXPECT_EQ(grid->Table().Rows.size(), 2u);
    EXPECT_FALSE(form->ViewTabs->isTabVisible(1));
    QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"キャスト成績出力.csv"_s);
    EXPECT_EQ(FileLines().value(0), u"\"期間\",\"2026/3/10\",\"2026/3/11\","_s);
}

// The files byte for byte, with every option off and on: the names (a quote doubled), the period
// line with its trailing comma, the grid texts without their commas, the mail address last.
TEST_F(CompanionExportBTest, GoldenFiles)
{
    Modules().Settings().SetSharePreset(spShareTableCharge, true);
    struct TCase {
        const char* Golden;
        std::vector<const char*> Options;   // the boxes ticked besides CheckBox2
    } const cases[] = {
        {"export_b_plain.csv", {}},
        {"export_b_options.csv", {"WithSalesBCheckBox", "SumDiscountCheckBox", "CheckBox3", "CheckBox4"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto form = Form();
        for (const char* option : c.Options) Box(form, option)->click();
        Box(form, "CheckBox2")->click();
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        QTest::mouseClick(form->CSVButton, Qt::LeftButton);
        ExpectGoldenFile(FileText(), CastGolden(c.Golden));
    }
    // A cast's days keep the deductions of the whole-store calculation before them: after one
    // with the sundries listed, her 衣装 (not flagged for a column of its own) shows nowhere.
    TCompanionExportB exportB(Db(), *Geppou);
    exportB.LoadCasts();
    exportB.CalcWholeStore(Night, Night.addDays(1),
                           {.ShareTableCharge = true, .WithSalesB = true, .SumDiscount = true, .DisplayShoji = true,
                            .ZeroDays = true});
    exportB.CalcIndividual(0, {.ShareTableCharge = true, .ZeroDays = true});
    TCsvWriter csv;
    WriteCsv(csv, IndividualGrid(exportB, {}, true));
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), CastGolden("export_b_individual.csv"));
}

} // namespace
