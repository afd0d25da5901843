// The cast rank report, one cast's sales and the set sales as the manager uses them over the
// scene of PointScene.h: the runs, the files with their proposed names (from the last
// calculation, not the dates shown at saving), the A4 pages as PDF files, the terminal's
// B-nomination option, and grabs to gallery/.

#include "reports/cast/CastSales.h"
#include "reports/cast/JoshiRankReport.h"
#include "reports/cast/SetChargeGeppou.h"
#include "reports/cast/MonthlyCompanionWorkList.h"
#include "reports/cast/PointScene.h"
#include "reports/ReportForm.h"

#include "app/NamedSettings.h"
#include "app/SystemPresetDataModule.h"
#include "app/forms/FormScaling.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reportengine/BandReport.h"
#include "reports/ReportOutput.h"
#include "support/FormTestSupport.h"
#include "platform/CsvWriter.h"
#include "model/JoshiRank.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace PointScene;

namespace {

// Drives the cast report screens through their own widgets. SetUp fills the database with the
// scene, and Sinks() sends a form's CSV to the test's folder and its pages to PDF files. The
// screen tests then click calculate, CSV or print and compare the grid, the proposed name and the
// file read back from Shift-JIS. Proposed and Pdf hold only the latest save or print, so they are
// read after the click that sets them. The last test needs neither form nor database and checks
// the attendance table on lists built by hand.
class CastRankFormsTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());   // the report screens open unasked
        Write(Db());
    }
    // Files to the test's folder, pages to PDF files beside them.
    TReportSinks Sinks(const QString& name)
    {
        TReportSinks sinks{.StoreCode = 1, .StoreName = u"テスト店"_s};
        // Takes the place of the save dialog. The path comes from the test's own name and not from
        // the proposed one, so a test can find its file even when the proposal is what it checks.
        // The name is captured by value because the sinks outlive this call.
        sinks.AskCsvPath = [this, name](QWidget*, const QString& proposed) {
            Proposed = proposed;
            return TempFolder() + u"/"_s + name + u".csv"_s;
        };
        // Pdf stays empty until a page arrives here, so the checks that the file exists also fail
        // when a print click never reaches this sink. The folder is created before the output
        // because the path points into it.
        sinks.ShowPage = [this, name](TBandReport& report) {
            Pdf = QDir(u"gallery"_s).absoluteFilePath(name + u".pdf"_s);
            QDir().mkpath(u"gallery"_s);
            OutputBandReport(report, TReportOutputs::Pdf, Pdf);
        };
        return sinks;
    }
    // As a member it is set before SetUp runs and released after TearDown, so the scene and the
    // forms are both made under the pinned time. The tests calculate March 2026 without entering
    // it first, so the time must stay in that month.
    TPinnedClock Clock{At(0, 21)};
    QString Proposed, Pdf;
};

TEST_F(CastRankFormsTest, OneCastsSalesDayByDay)
{
    TReportForm form(CastSalesReport(Db(), {}), Sinks(u"CastSales"_s), nullptr);
    form.show();
    EXPECT_FALSE(form.CSVButton->isEnabled());
    EXPECT_FALSE(form.PrintButton->isEnabled());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_EQ(form.DBGrid1->objectName(), u"StringGrid1"_s);
    // One row for each day of March, days without sales included. Row index 9 is therefore the
    // 10th, and column 2 holds the sales after the date and the weekday.
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 31);
    EXPECT_EQ(form.DBGrid1->RowsModel()->index(9, 2).data().toString(), u"\u00A56,000"_s);
    GrabToGallery(&form, u"CastSalesForm"_s);
    // The dates changed afterwards do not move the file or the page.
    form.FromFields().Month->Setnum(4);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"キャスト別売上(あい).csv"_s);
    const QStringList lines = ShiftJisFileText(TempFolder() + u"/CastSales.csv"_s).split(u"\r\n"_s);
    EXPECT_EQ(lines[0], u"\"日付\",\"曜日\",\"売上\",\"修正\""_s);
    EXPECT_EQ(lines[10], u"\"2026/03/10\",\"火\",6000,0"_s);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Pdf));
    // Another cast calculates at once (over the dates shown then).
    form.FromFields().Month->Setnum(3);
    // Changing the selection is enough to calculate, with no click on the button. That run reads
    // the date fields, which is why the month goes back to 3 first; with 4 left in place, row 9
    // would be the 10th of April.
    form.PersonBox->setCurrentIndex(1);
    EXPECT_EQ(form.DBGrid1->RowsModel()->index(9, 2).data().toString(), u"\u00A56,000"_s) << "ゆき's half of receipt 1";
}

TEST_F(CastRankFormsTest, ThePickerChoosesAndCalculates)
{
    int asked = 0;
    // Answers for the picker dialog: the chosen cast goes back through the reference and true
    // means a choice was made. The counter is declared before the form, so it outlives the
    // callback that refers to it.
    TReportForm form(CastSalesReport(Db(), [&asked](QWidget*, int& code) {
        ++asked;
        code = 2;
        return true;
    }), Sinks(u"Picked"_s), nullptr);
    auto* selectButton = form.findChild<QPushButton*>(u"SelectButton"_s);
    ASSERT_TRUE(selectButton);
    form.show();
    QTest::mouseClick(selectButton, Qt::LeftButton);
    // One click asks once; moving the person box to the chosen cast must not open the picker
    // again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.PersonBox->currentText(), u"ゆき"_s);
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 31);
    EXPECT_EQ(form.DBGrid1->RowsModel()->index(9, 2).data().toString(), u"\u00A56,000"_s);
    EXPECT_TRUE(selectButton->isEnabled());
}

TEST_F(CastRankFormsTest, TheRankReportAndTheTerminalsOption)
{
    // Declared before the form, so it is destroyed after the form whose report was built on it.
    TGeppouDataModule geppou(Db(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(), Modules().Stock());
    const QString local = Modules().Settings().LocalSettingsFileName();
    TReportForm form(JoshiRankReport(geppou, local), Sinks(u"JoshiRank"_s), nullptr);
    form.show();
    // A dialog of its own size scaled like the design screen, centred, its controls on it.
    const QRect screen = form.screen()->geometry();
    // The expected size is the 800 by 124 design multiplied by one factor for both sides. With a
    // factor of 1.5, for example, it would be 1200 by 186.
    const double factor = DesignScale(screen.size(), {800, 124});
    EXPECT_EQ(form.size(), QSize(qRound(800 * factor), qRound(124 * factor))) << "not the whole screen";
    // Two pixels of slack, since QRect::center() works in whole pixels and the scaled size is
    // rounded too.
    EXPECT_LE(std::abs(form.geometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(form.geometry().center().y() - screen.center().y()), 2);
    for (QWidget* control : std::initializer_list<QWidget*>{form.PrintButton, form.CSVButton, form.CloseButton(), form.SettingBox})
        EXPECT_TRUE(form.rect().contains(control->geometry())) << control->objectName().toStdString();
    EXPECT_FALSE(form.SettingBox->isChecked());
    form.SettingBox->click();
    // A manager is created anew from the file name, so the value comes from the stored settings
    // and not from the state of the check box.
    EXPECT_TRUE(CreateLocalRegManager(local)->GetRegFiler(u"WithoutBNominate"_s).AsBoolean()) << "written at once";
    // This report has no calculation step before its output: print and CSV are clicked straight
    // after the screen opens.
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Pdf));
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"キャストランク集計.csv"_s);
    const QStringList lines = ShiftJisFileText(TempFolder() + u"/JoshiRank.csv"_s).split(u"\r\n"_s);
    // The text ends with a line break, so the split yields an empty last element: one title, two
    // casts and that element make 4.
    ASSERT_EQ(lines.size(), 4) << "the title, the two casts who attended, the end";
    EXPECT_EQ(lines.filter(u"\"あい\",2,"_s).size(), 1) << lines.join(u"\n"_s).toStdString();
    EXPECT_TRUE(form.PrintButton->isEnabled());
    EXPECT_TRUE(form.CloseButton()->isEnabled());
    form.SettingBox->click();
    EXPECT_FALSE(CreateLocalRegManager(local)->GetRegFiler(u"WithoutBNominate"_s).AsBoolean());
    GrabToGallery(&form, u"JoshiRankForm"_s);
}

TEST_F(CastRankFormsTest, TheSetSalesOfTheCasts)
{
    // Receipt 1 gets two guest positions with one set each, at 5,000 and 4,000. The nomination of
    // cast 1 belongs to the first of them through the same IndexNo and SetNo.
    TTestDataBuilder(Db())
        .Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}})
        .Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 2}})
        .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                        {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1}, {u"StartTime"_s, At(0, 20)}, {u"Charge"_s, 5000}})
        .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 2}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                        {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1}, {u"StartTime"_s, At(0, 20)}, {u"Charge"_s, 4000}})
        .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 1},
                                       {u"MenuCode"_s, Main}, {u"CompanionCode"_s, 1}});
    TReportForm form(SetChargeGeppouReport(Db(), [](int r) { return u"ランク"_s + QString::number(r); }),
                     Sinks(u"SetCharge"_s), nullptr);
    form.show();
    // This screen's CSV button goes by another object name, so it is looked up by that name
    // instead of through form.CSVButton.
    auto* csvButton = form.findChild<QPushButton*>(u"CSVBitBtn"_s);
    ASSERT_TRUE(csvButton);
    EXPECT_FALSE(csvButton->isEnabled());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    auto* grid = form.findChild<TReportGrid*>(u"StringGrid1"_s);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->RowsModel()->rowCount(), 2) << "counts and charges of あい";
    // Each cast takes two rows, the counts above the charges, so both figures are read from the
    // same column. The trailing space is part of the displayed text.
    EXPECT_EQ(grid->RowsModel()->index(0, 3).data().toString(), u"1.0 "_s);
    EXPECT_EQ(grid->RowsModel()->index(1, 3).data().toString(), u"4,000 "_s);
    GrabToGallery(&form, u"SetChargeGeppouForm"_s);
    form.ToFields().Day->Setnum(15);
    QTest::mouseClick(csvButton, Qt::LeftButton);
    // The end day was set to 15 after the calculation, yet the name must keep the 31st, the period
    // the figures were calculated for.
    EXPECT_EQ(Proposed, u"個別セット売上集計表(2026年3月1日-2026年3月31日).csv"_s);
    const QStringList lines = ShiftJisFileText(TempFolder() + u"/SetCharge.csv"_s).split(u"\r\n"_s);
    // The code and the name stand only on the line of counts; the line of charges below leaves
    // both empty.
    EXPECT_TRUE(lines[1].startsWith(u"1,\"あい\",1.0,1.0,0.0,"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u",\"\",4000,4000,0,"_s)) << lines[2].toStdString();
}

} // namespace

namespace {

// The month of 3/2026 day by day: the casts at work with their sales of the day and last
// month's level ("E" for anyone not ranked in February), the day totals, the file.
TEST_F(CastRankFormsTest, TheMonthlyAttendanceList)
{
    TGeppouDataModule geppou(Db(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(), Modules().Stock());
    TReportForm form(MonthlyCompanionWorkListReport(geppou), Sinks(u"WorkList"_s), nullptr);
    form.show();
    EXPECT_FALSE(form.CSVButton->isEnabled());
    EXPECT_FALSE(form.ToFields().Year->isVisible());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_TRUE(form.CSVButton->isEnabled());
    const TReportTable& table = form.DBGrid1->Table();
    // Three columns a day (level, name, sales of the day) make 31 x 3 = 93. Day d starts at column
    // 3 x (d - 1), so the 10th has 27 to 29, and the grid puts the day's caption over the middle
    // one, 28.
    ASSERT_EQ(table.Columns.size(), 93u);
    EXPECT_EQ(table.Columns[28].Caption, u"10日"_s);
    ASSERT_EQ(table.Rows.size(), 3u) << "the captions and the two casts of 3/10";
    EXPECT_EQ(table.Rows[0][27].toString(), u"ランク"_s);
    EXPECT_EQ(table.Rows[1][27].toString(), u"E"_s);
    // Compared as a set, so the order of the two casts within the day is left open.
    EXPECT_EQ((QSet<QString>{table.Rows[1][28].toString(), table.Rows[2][28].toString()}), (QSet<QString>{u"あい"_s, u"ゆき"_s}));
    ASSERT_EQ(table.Totals.size(), 4u);
    EXPECT_EQ(table.Totals[0][28].toString(), u"出勤合計"_s);
    // A total has its title in the day's name column and its value in the sales column: 28 and 29
    // for the 10th, 1 and 2 for the 1st.
    EXPECT_EQ(table.Totals[0][29].toString(), u"2"_s);
    EXPECT_EQ(table.Totals[0][2].toString(), u"0"_s) << "nobody on 3/1";
    GrabToGallery(&form, u"MonthlyCompanionWorkListForm"_s);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"月間キャスト出勤リスト(2026年3月).csv"_s);
    const QStringList lines = ShiftJisFileText(TempFolder() + u"/WorkList.csv"_s).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 9) << "days, captions, two places, four totals, the end";
    // In the file the day stands over the first of its three columns, not over the middle one as
    // in the grid.
    EXPECT_TRUE(lines[0].startsWith(u"\"1日\",\"\",\"\",\"2日\""_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"\"ランク\",\"キャスト名\",\"当日売上\","_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"\"\",\"\",,"_s)) << "nobody on 3/1";
    EXPECT_TRUE(lines[4].startsWith(u"\"\",\"出勤合計\",0,"_s)) << lines[4].toStdString();
    EXPECT_EQ(form.DBGrid1->objectName(), u"StringGrid1"_s);
    // A month without a cast at work lists its captions and days but has no file.
    form.FromFields().Month->Setnum(1);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_EQ(form.DBGrid1->Table().Rows.size(), 1u);
    // The button was enabled by the March run, so an empty result has to disable it again.
    EXPECT_FALSE(form.CSVButton->isEnabled());
}

TEST(MonthlyWorkListTest, LevelsAndALeapFebruary)
{
    TJoshiRankList lastMonth;
    lastMonth.Get(lastMonth.AddItem(2, u"ゆき"_s)).Rank = 1;
    EXPECT_EQ(LastMonthLevel(lastMonth, 2), u"A"_s);
    EXPECT_EQ(LastMonthLevel(lastMonth, 1), u"E"_s) << "not ranked last month";
    TJoshiShukkinList february;
    // Adds one entry per day until the date leaves February, which gives 29 in the leap year 2028.
    // Only the first day then gets a cast.
    for (QDate d(2028, 2, 1); d.month() == 2; d = d.addDays(1)) february.AddItem(d);
    february.Get(0).Rankinkg.AddItem(2, u"ゆき"_s);
    february.Get(0).ShukkinGoukei = 1;
    const TReportTable all = MonthlyWorkListTable(february, lastMonth);
    // The grid's view is taken through Shown(), while the file below is written from the full
    // table.
    const TReportTable table = all.Shown();
    // 29 days x 3 columns = 87. The 29th starts at column 84, so its caption is over 85.
    EXPECT_EQ(table.Columns.size(), 87u);
    EXPECT_EQ(table.Columns[85].Caption, u"29日"_s);
    EXPECT_EQ(table.Rows[1][0].toString(), u"A"_s);
    EXPECT_FALSE(table.Rows[1][3].isValid()) << "2/2 had nobody at the first place";
    TCsvWriter csv;
    WriteCsv(csv, all);
    const QStringList lines = FromShiftJis(csv.Bytes()).split(u"\r\n"_s);
    // A cast at work without sales is written as 0, while a place nobody fills has empty texts and
    // a blank figure.
    EXPECT_TRUE(lines[2].startsWith(u"\"A\",\"ゆき\",0,\"\",\"\",,"_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(u"\"\",\"出勤合計\",1,\"\",\"出勤合計\",0"_s)) << lines[3].toStdString();
}

} // namespace
