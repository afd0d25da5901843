// The cast performance export A (the older layout) as the office uses it, over the export scene
// (ExportScene.h) with the export flags of the back items: beer shows its points, back charge
// and Other2 (its Other1 flag is 2, not 1); the bottle's row flags nothing; "本指名" has no row.
// Each figure is worked out by hand beside its expectation; the file is read back as Shift-JIS.

#include "reports/cast/CompanionSalaryCSVExport.h"
#include "reports/cast/CompanionExportA.h"
#include "reports/cast/ExportFormFixture.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reports/cast/CastReportScreens.h"
#include "reports/ReportScreens.h"
#include "reports/cast/CompanionExportAFiles.h"
#include "reports/cast/CastGolden.h"
#include "support/FormTestSupport.h"
#include "support/GoldenText.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace ExportScene;
using namespace ExportA;

namespace {

class CompanionExportATest : public TExportFormTest {
protected:
    CompanionExportATest() : TExportFormTest(CompanionSalaryCSVExportReport) {}
    void SetUp() override
    {
        TExportFormTest::SetUp();
        // A split row of the table charge (no back values, so no target item) to cast 3, and a
        // quote in cast 1's mail address.
        TTestDataBuilder(Db())
            .Row(u"BackPointExport"_s, {{u"MenuCode"_s, Beer}, {u"BackPointFlag"_s, 1}, {u"BackChargeFlag"_s, 1},
                                        {u"SalesFlag"_s, 2}, {u"FreePointFlag"_s, 1}})
            .Row(u"BackPointExport"_s, {{u"MenuCode"_s, Bottle}})
            .Execute(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", "
                     u"\"Sales\", \"FreePoint\") SELECT FIRST 1 \"KeyNo\", 3, 0, 70, 0, 0 FROM \"UriageOrder\" "
                     u"WHERE \"MenuCode\" = 1"_s)
            .Execute(u"UPDATE \"Companion\" SET \"MailAddress\" = 'a\"i@example.jp' WHERE \"Code\" = 1"_s);
    }
    static QStringList Captions(TReportGrid* grid)
    {
        QStringList captions;
        for (const TReportColumnInfo& c : grid->Table().Columns) captions << c.Caption;
        return captions;
    }
    // The cell of the grid's row under the column titled title.
    static QString Cell(TReportGrid* grid, int row, const QString& title)
    {
        const int c = int(Captions(grid).indexOf(title));
        if (c < 0) {
            ADD_FAILURE() << "no column " << title.toStdString();
            return {};
        }
        return grid->Table().Rows.at(size_t(row))[size_t(c)].toString();
    }

};

TEST_F(CompanionExportATest, ColumnsFollowTheExportFlags)
{
    auto form = Form();
    EXPECT_EQ(form->objectName(), u"CompanionSalaryCSVExportForm"_s) << "the authority check goes by it";
    EXPECT_EQ(form->windowTitle(), u"キャスト成績CSV出力"_s);
    EXPECT_EQ(form->DBGrid1->objectName(), u"StringGrid1"_s);
    EXPECT_EQ(form->SettingBox->objectName(), u"CheckBox1"_s);
    EXPECT_EQ(form->CSVButton->text(), u"CSV出力"_s);
    EXPECT_EQ(Captions(form->DBGrid1),
              (QStringList{u"キャスト名"_s, u"勤務時間合計"_s, u"売上合計"_s, u"セット売上合計"_s, u"控除金額合計"_s,
                           u"ビール:指名ポイント"_s, u"ビール:オーダーバック"_s, u"ビール:Other2"_s, u"修正:Point"_s,
                           u"修正:B金額"_s, u"修正:Other1"_s, u"修正:Other2"_s, u"修正:売上"_s, u"送迎"_s,
                           u"ヘアメイク"_s, u"その他"_s, u"日払い"_s, u"メールアドレス"_s}))
        << "本指名 has no export row, the bottle's flags are all 0, beer's Other1 flag is not 1";
    EXPECT_FALSE(form->CSVButton->isEnabled());
}

TEST_F(CompanionExportATest, TheGridAndTheFile)
{
    Modules().Settings().SetSharePreset(spShareTableCharge, true);
    auto form = Form();
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    TReportGrid* grid = form->DBGrid1;
    ASSERT_EQ(grid->Table().Rows.size(), 1u) << "only あい has working time; ゆき clocked in without clocking out";
    EXPECT_EQ(Cell(grid, 0, u"キャスト名"_s), u"あい"_s);
    EXPECT_EQ(Cell(grid, 0, u"勤務時間合計"_s), u"2:05"_s) << "19:00 to 21:05";
    EXPECT_EQ(Cell(grid, 0, u"売上合計"_s), u"7,500"_s) << "her half of receipt 1 (6000) and the correction of 1500";
    EXPECT_EQ(Cell(grid, 0, u"セット売上合計"_s), u"8,333"_s) << "10000 / 3 cut to 3333, and set 2's 5000 alone";
    // 3/10: advance 3000 and 送迎 1000; 3/11: 衣装 500; her pay (600, then 100) is below the taxed
    // allowance.
    EXPECT_EQ(Cell(grid, 0, u"控除金額合計"_s), u"4,500"_s);
    EXPECT_EQ(Cell(grid, 0, u"ビール:指名ポイント"_s), u"1.20"_s) << "a beer each night, 0.6 points each";
    EXPECT_EQ(Cell(grid, 0, u"ビール:オーダーバック"_s), u"200"_s);
    EXPECT_EQ(Cell(grid, 0, u"ビール:Other2"_s), u"0.60"_s);
    EXPECT_EQ(Cell(grid, 0, u"修正:Point"_s), u"2.50"_s);
    EXPECT_EQ(Cell(grid, 0, u"修正:売上"_s), u"1,500"_s);
    EXPECT_EQ(Cell(grid, 0, u"送迎"_s), u"1,000"_s);
    EXPECT_EQ(Cell(grid, 0, u"その他"_s), u"500"_s) << "衣装 is of the kind その他";
    EXPECT_EQ(Cell(grid, 0, u"日払い"_s), u"3,000"_s);
    EXPECT_TRUE(form->CSVButton->isEnabled());
    // The name stays in view while the figures scroll.
    EXPECT_TRUE(grid->FixedRowsView()->isVisible());
    EXPECT_FALSE(grid->FixedRowsView()->isColumnHidden(0));
    EXPECT_TRUE(grid->FixedRowsView()->isColumnHidden(1));
    GrabToGallery(form.get(), u"CompanionSalaryCSVExportForm"_s);

    // The dates shown change after the calculation: the file keeps the period calculated.
    form->ToFields().Day->Setnum(20);
    QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"キャスト成績出力.csv"_s);
    EXPECT_TRUE(form->CSVButton->isEnabled());
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 4) << "period, titles, one cast, the end";
    EXPECT_EQ(lines[0], u"\"期間\",\"2026/3/10\",\"2026/3/11\","_s);
    EXPECT_TRUE(lines[1].startsWith(u"\"コード\",\"キャスト名\",\"勤務時間合計\""_s)) << lines[1].toStdString();
    EXPECT_EQ(lines[2], u"1,\"あい\",\"2:05\",7500,8333,4500,1.2,200,0.6,2.50,0,0,0.00,1500,1000,0,500,3000,"
                        u"\"a\"\"i@example.jp\""_s);
}

// A cast without working time shows only when asked for and is never written; the split row of
// an item with no back values counts nowhere; without the shared setting no set is divided.
TEST_F(CompanionExportATest, CastsWithoutWorkingTime)
{
    auto form = Form();
    Box(form, "CheckBox2")->click();
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    TReportGrid* grid = form->DBGrid1;
    ASSERT_EQ(grid->Table().Rows.size(), 3u);
    EXPECT_EQ(Cell(grid, 0, u"セット売上合計"_s), u"0"_s) << "sets are divided only with the shared setting";
    EXPECT_EQ(Cell(grid, 1, u"勤務時間合計"_s), u"0:00"_s);
    EXPECT_EQ(Cell(grid, 1, u"ビール:指名ポイント"_s), u"3.00"_s) << "ゆき's five beers, co-served or not";
    EXPECT_EQ(Cell(grid, 2, u"キャスト名"_s), u"れな\"R\""_s);
    EXPECT_EQ(Cell(grid, 2, u"売上合計"_s), u"0"_s) << "no ranking entry without attendance";
    EXPECT_EQ(Cell(grid, 2, u"ビール:オーダーバック"_s), u"50"_s) << "her split row of receipt 3; the table charge's 70 nowhere";
    QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 4) << "the file lists the casts with working time only";
    EXPECT_TRUE(lines[2].startsWith(u"1,"_s));
}

TEST_F(CompanionExportATest, TheWorkTimeOptionIsSharedAndCutsPerDay)
{
    {
        auto form = Form();
        form->SettingBox->setChecked(true);
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        EXPECT_EQ(Cell(form->DBGrid1, 0, u"勤務時間合計"_s), u"2:00"_s) << "125 minutes cut to the 30-minute unit";
    }
    EXPECT_TRUE(Modules().Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false)) << "stored on closing";
    EXPECT_TRUE(Form()->SettingBox->isChecked()) << "read when the screen opens";
}

// Monthly button 25 reaches export A on a terminal without the option for the newer export,
// export B with it.
TEST_F(CompanionExportATest, RegisteredForTheMonthlyMenu)
{
    TReportScreens screens;
    RegisterCastReportScreens(screens, Modules());
    for (const TReportKey s : {rsCompanionSalaryCSVExport, rsCompanionSalaryCSVExportB})
        EXPECT_NE(screens.Find(s), nullptr) << int(s);
}

// A nomination class no pay counter has (7) and a sundry kind beyond the three columns (150)
// overrun nothing: the beer still counts by its item, the deduction is still taken off her pay
// but shows in no kind's column.
TEST_F(CompanionExportATest, ClassesAndKindsBeyondTheColumns)
{
    TTestDataBuilder(Db())
        .Execute(u"UPDATE \"MenuItem\" SET \"CompanionSummaryClass\" = 7 WHERE \"Code\" = 4"_s)
        .Row(u"ShojiName"_s, {{u"Code"_s, 903}, {u"Kind"_s, 150}, {u"Name"_s, u"罰金"_s}, {u"DisplayCastCSV"_s, 0}})
        .Row(u"Shoji"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 1}, {u"ShojiCode"_s, 903}, {u"Amount"_s, 200}});
    auto form = Form();
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    TReportGrid* grid = form->DBGrid1;
    ASSERT_EQ(grid->Table().Rows.size(), 1u);
    EXPECT_EQ(Cell(grid, 0, u"ビール:指名ポイント"_s), u"1.20"_s);
    EXPECT_EQ(Cell(grid, 0, u"控除金額合計"_s), u"4,700"_s) << "4500 and the 200 of kind 150";
    EXPECT_EQ(Cell(grid, 0, u"送迎"_s), u"1,000"_s);
    EXPECT_EQ(Cell(grid, 0, u"その他"_s), u"500"_s);
}

// The file byte for byte as the screen writes it, with and without divided sets, ゆき clocked out
// at 23:00 this time and the casts without working time listed: the period line with its
// trailing comma, plain numbers, the mail address last with its quote doubled, れな (no working
// time) not written.
TEST_F(CompanionExportATest, GoldenFiles)
{
    TTestDataBuilder(Db()).Execute(u"UPDATE \"Kintai\" SET \"EndTime\" = :P1 WHERE \"CompanionCode\" = 2"_s, {At(0, 23)});
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share ? "sets divided" : "sets not divided");
        Modules().Settings().SetSharePreset(spShareTableCharge, share);
        auto form = Form();
        Box(form, "CheckBox2")->click();
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        ASSERT_EQ(form->DBGrid1->Table().Rows.size(), 3u);
        QTest::mouseClick(form->CSVButton, Qt::LeftButton);
        ExpectGoldenFile(FileText(), CastGolden(share ? "export_a_sets.csv" : "export_a_plain.csv"));
    }
    TCompanionExportA exportA(Db(), *Geppou);
    exportA.LoadCasts();
    EXPECT_THROW(exportA.CompanionList().Get(3), std::out_of_range) << "three casts not deleted";
}

// Dates the fields do not make are refused with the system's warning; the listing and its file
// stay those of the period calculated.
TEST_F(CompanionExportATest, RefusedDatesKeepTheListing)
{
    auto form = Form();
    QTest::mouseClick(form->CalcButton, Qt::LeftButton);
    ASSERT_EQ(form->DBGrid1->Table().Rows.size(), 1u);
    struct TCase {
        const char* Why;
        TEditNumX* Field;
        int Value;
    } const cases[] = {
        {"3/32 is no day", form->FromFields().Day, 32},
        {"day 0 is no day", form->ToFields().Day, 0},
        {"month 13 is no month", form->ToFields().Month, 13},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const qint64 kept = c.Field->num();
        c.Field->Setnum(c.Value);
        EXPECT_EQ(CatchMessageBoxes([&] { QTest::mouseClick(form->CalcButton, Qt::LeftButton); }),
                  QStringList{u"日付に誤りがあります"_s});
        EXPECT_EQ(form->DBGrid1->Table().Rows.size(), 1u);
        ASSERT_TRUE(form->CSVButton->isEnabled());
        QTest::mouseClick(form->CSVButton, Qt::LeftButton);
        EXPECT_EQ(FileLines().value(0), u"\"期間\",\"2026/3/10\",\"2026/3/11\","_s);
        c.Field->Setnum(kept);
    }
}

} // namespace
