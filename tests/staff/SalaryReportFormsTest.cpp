// The pay reports of everyone as the back office uses them, on the two casts' nights of the
// salary scene and a staff member's night with an advance: each screen opens empty, 集計 fills
// it, CSV出力 writes the file under the proposed name, 印刷 of the receipt reports puts the text
// in the receipt spool folder; the monthly menu reaches every screen; grabs of the screens.

#include "staff/CompanionSalaryCompare.h"
#include "staff/CompanionSalaryB.h"
#include "staff/KobetsuKintaiGeppou.h"
#include "staff/CastResultReports.h"
#include "staff/CompanionKintaiNippou.h"
#include "staff/HibaraiList.h"
#include "staff/OrderBackGeppou.h"
#include "payroll/SalaryScene.h"
#include "staff/StaffFixture.h"
#include "staff/StaffGolden.h"
#include "staff/StaffSalaryReports.h"
#include "staff/PayReport.h"
#include "reports/ReportScreens.h"
#include "staff/StaffScreens.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/NamedSettings.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DeviceHost.h"
#include "devices/PrintQueue.h"
#include "model/JoshiRank.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"
#include "app/controls/EditNumX.h"
#include "support/ModalDriver.h"
#include "support/SpooledReceipts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryScene;

class SalaryReportFormsTest : public TStaffTest {
protected:
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TStaffTest::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void SetUp() override
    {
        TStaffTest::SetUp();
        Saved = SystemPreset;
        Write(Db());
        SystemPreset.StartTimeStaff = QTime(19, 0);
        SystemPreset.EndTimeStaff = QTime(5, 0);
        SystemPreset.PaymentBaseTimeStaff = 15;
        Data().Staff({1, u"太郎"_s}).Staff({2, u"無給"_s});
        Data().Execute(u"UPDATE \"Staff\" SET \"PaymentPerHour\" = 1000 WHERE \"Code\" = 1"_s);
        Data().Execute(u"UPDATE \"Staff\" SET \"PaymentPerHour\" = 0 WHERE \"Code\" = 2"_s);
        Data().Execute(u"INSERT INTO \"StaffKintai\" (\"DataDate\", \"StaffCode\", \"StartTime\", \"EndTime\") "
                       u"VALUES (:P1, 1, :P2, :P3)"_s,
                       {D, At(0, 18, 30), At(1, 2, 10)});
        Data().Execute(u"INSERT INTO \"StaffHibarai\" (\"DataDate\", \"StaffCode\", \"Amount\") VALUES (:P1, 1, 3000)"_s, {D});
    }
    void TearDown() override
    {
        SystemPreset = Saved;
        TStaffTest::TearDown();
    }
    static void Save(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        QDir().mkpath(u"gallery"_s);
        ASSERT_TRUE(w->grab().save(u"gallery/"_s + name + u".png"_s));
    }
    // Opens the screen, tallies, grabs it, writes the CSV file; the grid as it was shown.
    template <typename Form>
    TReportTable Run(Form& form, const QString& grab, QString& proposed, const std::function<void(QWidget*)>& more = {})
    {
        form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
            proposed = name;
            return TempFolder() + u"/report.csv"_s;
        };
        TReportTable table;
        DriveModal([&] { return form.Execute(); },
                   {[&](QWidget* w) {
                       auto* grid = Child<TReportGrid>(w, u"Grid"_s);
                       EXPECT_EQ(grid->RowsModel()->rowCount(), 0) << "nothing tallied at opening";
                       Click(w, "CalcButton");
                       table = grid->Table();
                       Save(w, grab);
                       Click(w, "CSVButton");
                       if (more) more(w);
                       Click(w, "CloseButton");
                   }});
        return table;
    }
    // The receipt journal's copies holding text.
    qint64 Journaled(const QString& text)
    {
        return Data().ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\" WHERE \"PrintData\" CONTAINING :P1"_s, {text});
    }
    QByteArray CsvFile()
    {
        QFile file(TempFolder() + u"/report.csv"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The program's sinks: this terminal's receipt printer, which queues.
    TReportSinks Output() { return ReportSinks(Modules()); }

    TSystemPreset Saved;
};

TEST_F(SalaryReportFormsTest, CastPeriodReport)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(CompanionSalaryReportB(Db(), Modules().Settings()), TReportSinks{});
    QString proposed;
    // The cast up to her basic pay held at the left, her points up to the pay (light green) at
    // the right, in view together whatever the sundries and items scrolling between them.
    const TReportTable table = Run(form, u"CompanionSalaryFormB"_s, proposed, [](QWidget* w) {
        auto* grid = Child<TReportGrid>(w, u"Grid"_s);
        const TReportTable& shown = grid->Table();
        const auto held = [&](QTableView* view, const QString& from, const QString& to) {
            QStringList fields;
            for (int c = 0; c < int(shown.Columns.size()); ++c)
                if (!view->isColumnHidden(c)) fields << shown.Columns[size_t(c)].Field;
            EXPECT_EQ(fields.first(), from);
            EXPECT_EQ(fields.last(), to);
            EXPECT_TRUE(view->isVisible());
            EXPECT_LE(view->mapTo(grid, QPoint(view->width(), 0)).x(), grid->width()) << "in view";
        };
        held(grid->FixedRowsView(), u"Name"_s, u"BaseSalary"_s);
        held(grid->RightRowsView(), u"Points"_s, u"TotalAmount"_s);
        EXPECT_EQ(grid->RightRowsView()->model()->index(0, shown.Column(u"TotalAmount"_s)).data(Qt::BackgroundRole).value<QColor>(),
                  PayColour);
        grid->RowsView()->horizontalScrollBar()->setValue(grid->RowsView()->horizontalScrollBar()->maximum());
        Save(w, u"CompanionSalaryFormB_scrolled"_s);
    });
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0][0].toString(), u"花子"_s);
    EXPECT_EQ(CellText(rkMoney, table.Totals[0][size_t(table.Column(u"TotalAmount"_s))]), u"¥26,500"_s);
    EXPECT_EQ(proposed, u"キャスト給与期間集計(20260301-20260331).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 3) << "captions and two casts";
}

TEST_F(SalaryReportFormsTest, StaffSalaryOfOneMemberAndOfEveryone)
{
    TPinnedClock clock(At(0, 21));
    TReportForm one(StaffSalaryReportA(Db()), TReportSinks{});
    QString proposed;
    QStringList offered;
    const TReportTable days = Run(one, u"StaffSalaryFormA"_s, proposed, [&](QWidget* w) {
        auto* box = Child<QComboBox>(w, u"StaffComboBox"_s);
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
    });
    EXPECT_EQ(offered, QStringList{u"太郎"_s}) << "only staff with an hourly pay";
    ASSERT_EQ(days.Rows.size(), 31u);
    // 7,000 for 19:00 to 02:10 paid to the quarter, less the advance of 3,000.
    EXPECT_EQ(CellText(rkMoney, days.Rows[9][7]), u"¥4,000"_s);
    EXPECT_EQ(CellText(rkMoney, days.Totals[0][7]), u"¥4,000"_s);
    EXPECT_EQ(proposed, u"個別スタッフ給与集計(太郎).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 32);

    TReportForm all(StaffSalaryReportB(Db()), TReportSinks{});
    const TReportTable period = Run(all, u"StaffSalaryFormB"_s, proposed);
    ASSERT_EQ(period.Rows.size(), 1u);
    EXPECT_EQ(CellText(rkMoney, period.Rows[0][5]), u"¥4,000"_s) << "the same as his own tally";
    EXPECT_EQ(proposed, u"スタッフ給与期間集計(20260301-20260331).csv"_s);
}

TEST_F(SalaryReportFormsTest, ProvisionalRatioPrintsOnTheReceiptPrinter)
{
    TPinnedClock clock(At(0, 21));
    QDate askedFrom;
    const auto sales = [&](const QDate& from, const QDate&, TJoshiRankList& rank) {
        askedFrom = from;
        rank.Get(rank.AddItem(Hanako, u"花子"_s)).Uriage = Currency(79600);
    };
    TReportForm form(CompanionSalaryCompareReport(Db(), Modules().Settings(), sales), Output());
    QString proposed;
    const TReportTable table = Run(form, u"CompanionSalaryCompareForm"_s, proposed, [](QWidget* w) { Click(w, "PrintButton"); });
    EXPECT_EQ(askedFrom, QDate(2026, 3, 1));
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(CellText(rkPercent, table.Rows[0][3]), u"25.0%"_s);
    EXPECT_EQ(proposed, u"暫定給比率.csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 4) << "captions, two casts, totals";
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"暫定給比率"_s);
    ASSERT_FALSE(spooled.filter(u"暫定給比率"_s).isEmpty());
    EXPECT_TRUE(spooled.filter(u"暫定給比率"_s).front().contains(u"花子"_s));
    EXPECT_EQ(Journaled(u"暫定給比率"_s), 0) << "the ratio keeps no journal copy";
}

// What "印刷" of the ratio hands the sinks: the list of the range listed at the sinks' width
// with their store, once, without the journal copy and without the paper cut (the sinks add it);
// nothing where the terminal's receipts do not print.
TEST_F(SalaryReportFormsTest, TheRatioGoesToTheReceiptSinkWithoutTheJournal)
{
    TPinnedClock clock(At(0, 21));
    const auto sales = [](const QDate&, const QDate&, TJoshiRankList& rank) {
        rank.Get(rank.AddItem(Hanako, u"花子"_s)).Uriage = Currency(79600);
    };
    struct TCase {
        int Chars;
        bool Prints;
    };
    for (const TCase c : {TCase{48, true}, TCase{42, true}, TCase{42, false}}) {
        SCOPED_TRACE(c.Chars);
        QStringList journaled, unjournaled;
        TReportSinks sinks;
        sinks.StoreName = u"クラブ オルヴァン"_s;
        sinks.ReceiptChars = c.Chars;
        sinks.ReceiptsPrint = c.Prints;
        sinks.QueueReceipt = [&](const QString& text) { journaled << text; };
        sinks.QueueReceiptUnjournaled = [&](const QString& text) { unjournaled << text; };
        TReportForm form(CompanionSalaryCompareReport(Db(), Modules().Settings(), sales), std::move(sinks));
        bool offered = true;
        DriveModal([&] { return form.Execute(); },
                   {[&](QWidget* w) {
                       auto* print = Child<QPushButton>(w, u"PrintButton"_s);
                       EXPECT_FALSE(print->isEnabled()) << "nothing listed yet";
                       Click(w, "CalcButton");
                       offered = print->isEnabled();
                       Click(w, "PrintButton");
                       Click(w, "CloseButton");
                   }});
        EXPECT_EQ(offered, c.Prints);
        EXPECT_TRUE(journaled.isEmpty());
        if (!c.Prints) {
            EXPECT_TRUE(unjournaled.isEmpty());
            continue;
        }
        TJoshiRankList rank;
        sales({}, {}, rank);
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        EXPECT_EQ(unjournaled, QStringList{SalaryCompareReceiptText(CalcSalaryCompare(Db(), from, to, false, rank),
                                                                    TReceiptText(c.Chars), u"クラブ オルヴァン"_s, from,
                                                                    to, QString())});
    }
}

TEST_F(SalaryReportFormsTest, MonthlyAttendancePrintsOnTheReceiptPrinter)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(KobetsuKintaiGeppouReport(Db(), Modules().Settings()), ReportSinks(Modules()));
    ASSERT_TRUE(form.Sinks.ReceiptsPrint) << "this terminal queues receipts";
    QString proposed;
    const TReportTable table = Run(form, u"KobetsuKintaiGeppouForm"_s, proposed, [](QWidget* w) { Click(w, "PrintButton"); });
    ASSERT_EQ(table.Rows.size(), 31u);
    EXPECT_EQ(table.Rows[9][2].toString(), u"19:30"_s);
    EXPECT_EQ(proposed, u"個別出退勤月報(花子).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 32) << "captions and 31 days, no totals";
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"女子キャスト名"_s);
    ASSERT_FALSE(spooled.filter(u"女子キャスト名"_s).isEmpty());
    EXPECT_TRUE(spooled.filter(u"女子キャスト名"_s).front().contains(u"3/10  (火) 19:30 02:10"_s));
    EXPECT_EQ(Journaled(u"女子キャスト名"_s), 1) << "the month keeps its journal copy";
}

// The monthly menu's buttons 12, 13, 14, 24 and 27 reach the screens.
TEST_F(SalaryReportFormsTest, RegisteredForTheMonthlyMenu)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    for (const TReportKey s : {rsCompanionSalaryB, rsStaffSalaryA, rsStaffSalaryB, rsCompanionSalaryCompare, rsKobetsuKintaiGeppou})
        EXPECT_NE(reports.Find(s), nullptr) << int(s);
}

} // namespace

namespace {

// The month's results: nothing to write before a tally; both casts with their figures; the file
// of what was tallied, named after its dates, as the golden copy.
TEST_F(SalaryReportFormsTest, CastMonthlyResults)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(MonthlyCompanionResultReport(Db(), false, false), TReportSinks{});
    QString proposed;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return TempFolder() + u"/report.csv"_s;
    };
    form.show();
    auto* grid = Child<TReportGrid>(&form, u"StringGrid1"_s);
    EXPECT_EQ(grid->RowsModel()->rowCount(), 0) << "nothing tallied at opening";
    EXPECT_FALSE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    const TReportTable& table = grid->Table();
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0][1].toString(), u"花子"_s);
    EXPECT_EQ(table.Rows[1][3].toString(), u"-0:30"_s);
    EXPECT_EQ(table.Totals[0][2].toString(), u"合計"_s);
    QTableView* fixed = grid->FixedRowsView();
    EXPECT_TRUE(fixed->isVisible() && fixed->width() > 0) << "three columns stay in view";
    EXPECT_TRUE(grid->RowsView()->isColumnHidden(0));
    EXPECT_FALSE(fixed->isColumnHidden(2));
    EXPECT_TRUE(fixed->isColumnHidden(3));
    Save(&form, u"MonthlyCompanionResultForm"_s);
    form.FromFields().Month->Setnum(4);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"キャスト成績月報(20260301-20260331).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 4) << "captions, two casts, totals";
    ExpectCsv(CsvFile(), u"cast_results_range.csv"_s);
}

// The night's results: the grid's columns; the box's rounding goes to the tally and is never
// stored; the file of the night as the golden copy; a night nobody worked still writes its
// captions.
TEST_F(SalaryReportFormsTest, CastDailyResults)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(DailyCompanionResultReport(Db(), false, false), TReportSinks{});
    QString proposed;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return TempFolder() + u"/report.csv"_s;
    };
    form.show();
    auto* grid = Child<TReportGrid>(&form, u"StringGrid1"_s);
    EXPECT_EQ(grid->RowsModel()->rowCount(), 0) << "nothing tallied at opening";
    EXPECT_FALSE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    const TReportTable& table = grid->Table();
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0][3].toString(), u"19:30"_s);
    EXPECT_TRUE(form.CSVButton->isEnabled());
    Save(&form, u"DailyCompanionResultForm"_s);

    // The code and the names stay in view, the code column as wide
    // as four digits, and every caption shows whole, in view or scrolled to.
    QTableView* fixed = grid->FixedRowsView();
    QTableView* rows = grid->RowsView();
    EXPECT_TRUE(fixed->isVisible());
    EXPECT_FALSE(fixed->isColumnHidden(2));
    EXPECT_TRUE(fixed->isColumnHidden(3));
    EXPECT_TRUE(rows->isColumnHidden(0));
    EXPECT_EQ(fixed->columnWidth(0), fixed->fontMetrics().horizontalAdvance(u"0000"_s) + 8);
    const QFontMetrics header = rows->horizontalHeader()->fontMetrics();
    for (int c = 0; c < int(table.Columns.size()); ++c)
        EXPECT_GE((c < 3 ? fixed : rows)->columnWidth(c), header.horizontalAdvance(table.Columns[size_t(c)].Caption) + 8)
            << table.Columns[size_t(c)].Caption.toStdString();

    // The night tallied is written, whatever the fields say since.
    form.Day()->Setnum(11);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"キャスト成績日報(20260310).csv"_s);
    ExpectCsv(CsvFile(), u"cast_results_daily.csv"_s);

    // Rounded: Hanako's 370 minutes less her 30-minute break, cut to the 15-minute unit.
    form.Day()->Setnum(10);
    form.SettingBox->setChecked(true);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_EQ(grid->Table().Rows[0][6].toString(), u"5:30"_s);

    // A night nobody worked: its captions alone.
    form.Day()->Setnum(13);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_EQ(grid->RowsModel()->rowCount(), 0);
    ASSERT_TRUE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"キャスト成績日報(20260313).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 1) << "the captions";
}

// The box of the cast results is the screen's own: the shared setting stays as it was.
TEST_F(SalaryReportFormsTest, CastResultsKeepTheSharedRounding)
{
    {
        TReportForm form(MonthlyCompanionResultReport(Db(), false, false), TReportSinks{});
        form.SettingBox->setChecked(true);
    }
    EXPECT_FALSE(Modules().Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false));
}

// The night's attendance: nothing listed on opening and nothing to print; "表示" lists the night
// with its total; "印刷" queues the night listed (the golden copy) with its journal copy.
TEST_F(SalaryReportFormsTest, CastAttendanceDailyReport)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(CompanionKintaiNippouReport(Db()), Output());
    form.show();
    auto* display = Child<QPushButton>(&form, u"DisplayButton"_s);
    auto* total = Child<QLabel>(&form, u"TotalLabel"_s);
    auto* grid = Child<TReportGrid>(&form, u"StringGrid1"_s);
    EXPECT_EQ(display->text(), u"表示"_s);
    EXPECT_EQ(total->text(), u"合計出勤人数 0名　　合計時間 -:--"_s);
    EXPECT_EQ(grid->RowsModel()->rowCount(), 0) << "nothing listed on opening";
    // "印刷" prints the night of the fields, listed or not.
    ASSERT_TRUE(form.PrintButton->isEnabled());
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"合計出勤人数"_s);
    ASSERT_FALSE(spooled.filter(u"合計出勤人数"_s).isEmpty());
    ExpectReceipt(spooled.filter(u"合計出勤人数"_s).front(), u"kintai_nippou_night.txt"_s);
    EXPECT_EQ(Journaled(u"合計出勤人数"_s), 1);
    EXPECT_EQ(grid->RowsModel()->rowCount(), 0) << "printing lists nothing";
    QTest::mouseClick(display, Qt::LeftButton);
    ASSERT_EQ(grid->Table().Rows.size(), 2u);
    EXPECT_EQ(total->text(), u"合計出勤人数 2名　　合計時間   9:00"_s);
    Save(&form, u"CompanionKintaiNippouForm"_s);
    // Without a receipt queue there is nothing to print on.
    TReportForm nowhere(CompanionKintaiNippouReport(Db()), TReportSinks{});
    nowhere.show();
    EXPECT_FALSE(nowhere.PrintButton->isEnabled());
}

// The advances of the month: shown, printed and written.
TEST_F(SalaryReportFormsTest, WageAdvanceList)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(HibaraiListReport(Db()), Output());
    QString proposed;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return TempFolder() + u"/report.csv"_s;
    };
    form.show();
    const int closed = form.height();
    QTest::mouseClick(Child<QPushButton>(&form, u"DisplayButton"_s), Qt::LeftButton);
    EXPECT_TRUE(form.Memo->isVisible());
    EXPECT_GT(form.height(), closed) << "the list opens the memo";
    EXPECT_TRUE(form.Memo->toPlainText().contains(u"￥５，０００"_s));
    EXPECT_TRUE(form.Memo->toPlainText().contains(u"退店"_s)) << "the left cast's advance is listed";
    Save(&form, u"HibaraiListForm"_s);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(proposed, u"日払いリスト(20260301-20260331).csv"_s);
    EXPECT_EQ(CsvFile().count("\r\n"), 4) << "header, two casts, total";
    // Dates the fields do not make are refused before any file is asked for.
    form.FromFields().Day->Setnum(32);
    proposed.clear();
    const QStringList told = CatchMessageBoxes([&] { QTest::mouseClick(form.CSVButton, Qt::LeftButton); });
    EXPECT_EQ(told, QStringList{u"日付に誤りがあります"_s});
    EXPECT_TRUE(proposed.isEmpty()) << "no path asked for refused dates";
    form.FromFields().Day->Setnum(1);
    Child<QRadioButton>(&form, u"RadioButton2"_s)->setChecked(true);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"男子スタッフ名"_s);
    ASSERT_FALSE(spooled.filter(u"男子スタッフ名"_s).isEmpty());
    EXPECT_TRUE(spooled.filter(u"男子スタッフ名"_s).front().contains(u"太郎"_s));
    EXPECT_EQ(Journaled(u"男子スタッフ名"_s), 1);
}

// The monthly menu's 18 and 28, the daily menu's cast attendance and results, and the board's
// "リスト印刷", which prints the day through the receipt queue.
TEST_F(SalaryReportFormsTest, ResultsAndListsRegistered)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    for (const TReportKey s : {rsHibaraiList, rsMonthlyCompanionResult, rsCompanionKintaiNippou, rsDailyCompanionResult})
        EXPECT_NE(reports.Find(s), nullptr) << int(s);
    ASSERT_TRUE(screens.PrintKintaiNippou);
    TPinnedClock clock(At(0, 21));
    screens.PrintKintaiNippou(nullptr, D);
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"合計出勤人数"_s);
    ASSERT_EQ(spooled.filter(u"合計出勤人数 2名"_s).size(), 1);
    ExpectReceipt(spooled.filter(u"合計出勤人数"_s).front(), u"kintai_nippou_night.txt"_s);
}

// One cast's order backs of the month: her settlement row lime and the shared set charges aqua,
// each lighter with white text when selected, other rows the grid's own; the totals' settlement
// column money green; "印刷" puts the slip of the figures shown in the spool folder.
TEST_F(SalaryReportFormsTest, OrderBackPeriodColoursAndPrint)
{
    TPinnedClock clock(At(0, 21));
    Modules().Settings().SetSharePreset(spShareTableCharge, true);
    TReportForm form(OrderBackGeppouReport(Db(), Modules().Settings(), LocalSettingsFile(), {}), Output());
    form.show();
    ASSERT_EQ(form.PersonBox->currentText(), u"花子"_s);
    EXPECT_FALSE(form.PrintButton->isEnabled()) << "nothing calculated yet";
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_EQ(Child<QLabel>(&form, u"DayCountLabel"_s)->text(), u"出勤日数:1日  勤務時間 6:10"_s);
    EXPECT_TRUE(form.PrintButton->isEnabled());
    QTableView* rows = form.DBGrid1->RowsView();
    const TReportTable& table = form.DBGrid1->Table();
    ASSERT_GE(table.Rows.size(), 4u);
    ASSERT_EQ(table.Rows[0][0].toString(), u"精算金額"_s);
    ASSERT_EQ(table.Rows[2][0].toString(), u"セット料金"_s);
    ASSERT_EQ(table.Rows[3][0].toString(), u"ビール"_s);
    // The colour of a row (or totals cell) as painted, at the left edge of its figure column.
    const auto painted = [](QTableView* view, int row, int column) {
        QApplication::processEvents();
        const QImage image = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return image.pixelColor(cell.left() + 2, cell.center().y());
    };
    rows->clearSelection();
    EXPECT_EQ(painted(rows, 0, 1), QColor(0, 255, 0)) << "the settlement row";
    EXPECT_EQ(painted(rows, 2, 1), QColor(0, 255, 255)) << "the shared set charge";
    EXPECT_NE(painted(rows, 3, 1), QColor(0, 255, 0)) << "a menu item keeps the grid's colour";
    EXPECT_NE(painted(rows, 3, 1), QColor(0, 255, 255));
    EXPECT_EQ(painted(form.DBGrid1->TotalsView(), 0, 1), QColor(192, 220, 192)) << "the totals' settlement";
    rows->selectRow(0);
    EXPECT_EQ(painted(rows, 0, 1), QColor(192, 220, 192)) << "the settlement row selected";
    rows->selectRow(2);
    EXPECT_EQ(painted(rows, 2, 1), QColor(166, 202, 240)) << "the set charge selected";
    EXPECT_EQ(painted(rows, 0, 1), QColor(0, 255, 0));
    rows->selectRow(3);
    EXPECT_EQ(painted(rows, 3, 1), QColor(Qt::blue)) << "a menu item selected";
    Save(&form, u"OrderBackGeppouForm"_s);

    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"オーダーバック期間集計"_s);
    ASSERT_FALSE(spooled.filter(u"オーダーバック期間集計"_s).isEmpty());
    EXPECT_TRUE(spooled.filter(u"オーダーバック期間集計"_s).front().contains(u"キャスト名：花子"_s));
    EXPECT_EQ(Journaled(u"キャスト名：花子"_s), 1);
}

// The order backs' screen as the counter works it: "選択" picks a cast, who is listed; the B
// option lays the items out again with zero figures and waits for "集計", and this terminal
// keeps it for the next opening; the print options decide which items without a count the
// slip shows.
TEST_F(SalaryReportFormsTest, OrderBackPickerBOptionAndPrintOptions)
{
    TPinnedClock clock(At(0, 21));
    // The accompaniment becomes a nomination item: Hanako has none of it.
    Data().Execute(u"UPDATE \"MenuItem\" SET \"AccompanyResultFlag\" = 1 WHERE \"Code\" = 3"_s);
    const auto names = [](const TReportTable& table) {
        QStringList n;
        for (const TReportValues& row : table.Rows) n << row[0].toString();
        return n;
    };
    const auto counts = [](const TReportTable& table) {
        QStringList n;
        for (const TReportValues& row : table.Rows) n << row[1].toString();
        return n;
    };
    const auto dayCount = [](QWidget* form) { return Child<QLabel>(form, u"DayCountLabel"_s)->text(); };
    const QStringList plain{u"精算金額"_s, u"売上調整"_s, u"ビール"_s, u"本指名"_s, u"同伴"_s, u"バック調整"_s};
    const QStringList withB{u"Ａ精算金額"_s, u"Ａ売上調整"_s, u"Ｂ精算金額"_s, u"Ｂ売上調整"_s,
                            u"ビール"_s,     u"本指名"_s,     u"同伴"_s,       u"バック調整"_s};
    {
        int asked = 0;
        TReportForm form(OrderBackGeppouReport(Db(), Modules().Settings(), LocalSettingsFile(),
                                               [&asked](QWidget*, int& code) {
                                                   ++asked;
                                                   code = Momoko;
                                                   return true;
                                               }),
                         Output());
        form.show();
        auto* bOption = Child<QCheckBox>(&form, u"WithSalesBCheckBox"_s);
        auto* skipZero = Child<QCheckBox>(&form, u"CheckBox1"_s);
        auto* keepNominations = Child<QCheckBox>(&form, u"CheckBox2"_s);
        EXPECT_FALSE(bOption->isChecked());
        EXPECT_EQ(names(form.DBGrid1->Table()), plain) << "the items with zero figures before a listing";
        EXPECT_EQ(dayCount(&form), u"出勤日数:0日  勤務時間 0:00"_s);

        // Three slips of Hanako's listing: the options as they open, then each unticked.
        QTest::mouseClick(form.CalcButton, Qt::LeftButton);
        ASSERT_EQ(counts(form.DBGrid1->Table()).mid(2), (QStringList{u"7 "_s, u"1 "_s, u"0 "_s, u"1 "_s}));
        EXPECT_TRUE(skipZero->isChecked() && keepNominations->isChecked() && keepNominations->isEnabled());
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        keepNominations->click();
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        skipZero->click();
        EXPECT_FALSE(keepNominations->isEnabled()) << "without skipping, nominations need no keeping";
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        QStringList slips;
        EXPECT_TRUE(WaitUntil([&] {
            slips = SpooledReceipts(TempFolder(), Modules().Receipts(), u"オーダーバック期間集計"_s)
                        .filter(u"オーダーバック期間集計"_s);
            return slips.size() == 3;
        }));
        ASSERT_EQ(slips.size(), 3);
        // Spooled in the order printed (the clock stands still, the files are numbered).
        EXPECT_TRUE(slips[0].contains(u"【同伴】"_s)) << "a nomination without a count is kept";
        EXPECT_FALSE(slips[1].contains(u"【同伴】"_s)) << "skipped once nominations are not kept";
        EXPECT_TRUE(slips[2].contains(u"【同伴】"_s)) << "every item printed";
        for (const QString& slip : slips) EXPECT_TRUE(slip.contains(u"キャスト名：花子"_s) && slip.contains(u"【ビール】"_s));

        // The picker's cast is chosen in the list and listed.
        QTest::mouseClick(Child<QPushButton>(&form, u"SelectButton"_s), Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(form.PersonBox->currentText(), u"桃子"_s);
        // Her share of the two split beers and her accompaniment.
        EXPECT_EQ(counts(form.DBGrid1->Table()).mid(2), (QStringList{u"2 "_s, u"0 "_s, u"1 "_s, u"0 "_s}));
        EXPECT_TRUE(dayCount(&form).startsWith(u"出勤日数:1日"_s));

        // The B option: the items of its layout with zero figures, nothing to print until listed.
        bOption->click();
        EXPECT_EQ(names(form.DBGrid1->Table()), withB);
        EXPECT_EQ(counts(form.DBGrid1->Table()), QStringList(withB.size(), u"0 "_s));
        EXPECT_EQ(dayCount(&form), u"出勤日数:0日  勤務時間 0:00"_s);
        EXPECT_FALSE(form.PrintButton->isEnabled());
        QTest::mouseClick(form.CalcButton, Qt::LeftButton);
        EXPECT_EQ(names(form.DBGrid1->Table()), withB);
        EXPECT_EQ(counts(form.DBGrid1->Table()).mid(4), (QStringList{u"2 "_s, u"0 "_s, u"1 "_s, u"0 "_s}));
        EXPECT_TRUE(form.PrintButton->isEnabled());
        Save(&form, u"OrderBackGeppouFormB"_s);
    }
    EXPECT_TRUE(CreateLocalRegManager(LocalSettingsFile())->GetRegFiler(u"WithSalesB"_s).AsBoolean())
        << "the option stored on closing";
    TReportForm again(OrderBackGeppouReport(Db(), Modules().Settings(), LocalSettingsFile(), {}), Output());
    EXPECT_TRUE(Child<QCheckBox>(&again, u"WithSalesBCheckBox"_s)->isChecked());
    EXPECT_EQ(names(again.DBGrid1->Table()), withB);
}

// A terminal whose receipt queue prints nothing (a back-office terminal) offers no "印刷" on
// the cast reports, even once figures are shown, and its print of the board queues nothing.
TEST_F(SalaryReportFormsTest, NoPrintWhereTheTerminalQueuesNoReceipts)
{
    TPinnedClock clock(At(0, 21));
    TDeviceHost* devices = Modules().Find<TDeviceHost>();
    ASSERT_TRUE(devices);
    TReceiptModule backOffice(Db(), *devices, TPrintTerminal{.ClientNo = 9, .MayQueue = false});
    TReportSinks output;
    output.ReceiptChars = backOffice.CharCount();
    output.ReceiptsPrint = backOffice.Queues();
    output.QueueReceipt = [&backOffice](const QString& text) { backOffice.PrintReceipt(text, true); };
    TReportForm nippou(CompanionKintaiNippouReport(Db()), output);
    nippou.show();
    QTest::mouseClick(Child<QPushButton>(&nippou, u"DisplayButton"_s), Qt::LeftButton);
    EXPECT_EQ(Child<TReportGrid>(&nippou, u"StringGrid1"_s)->Table().Rows.size(), 2u);
    EXPECT_FALSE(nippou.PrintButton->isEnabled());
    TReportForm advances(HibaraiListReport(Db()), output);
    advances.show();
    QTest::mouseClick(Child<QPushButton>(&advances, u"DisplayButton"_s), Qt::LeftButton);
    EXPECT_FALSE(advances.PrintButton->isEnabled());
    TReportForm orderBack(OrderBackGeppouReport(Db(), Modules().Settings(), LocalSettingsFile(), {}), output);
    orderBack.show();
    QTest::mouseClick(orderBack.CalcButton, Qt::LeftButton);
    EXPECT_TRUE(Child<QLabel>(&orderBack, u"DayCountLabel"_s)->text().startsWith(u"出勤日数:1日"_s));
    EXPECT_FALSE(orderBack.PrintButton->isEnabled());
    TReportForm monthly(KobetsuKintaiGeppouReport(Db(), Modules().Settings()), output);
    monthly.show();
    QTest::mouseClick(Child<QPushButton>(&monthly, u"CalcButton"_s), Qt::LeftButton);
    EXPECT_FALSE(Child<QPushButton>(&monthly, u"PrintButton"_s)->isEnabled());
}

// The cast board's "リスト印刷", as the counter presses it: the night's attendance queued on the
// receipt printer, as the daily report prints it.
TEST_F(SalaryReportFormsTest, TheBoardsListPrintQueuesTheNightsAttendance)
{
    TPinnedClock clock(At(0, 21));
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    ASSERT_TRUE(screens.ClockIn);
    bool offered = false;
    DriveModal(
        [&] {
            screens.ClockIn(nullptr);
            return 0;
        },
        {[](QWidget* chooser) { QTest::mouseClick(Child<QPushButton>(chooser, u"CastButton"_s), Qt::LeftButton); },
         [&](QWidget* board) {
             auto* print = Child<QPushButton>(board, u"PrintButton"_s);
             offered = print->isEnabled() && print->text() == u"リスト印刷"_s;
             QTest::mouseClick(print, Qt::LeftButton);
             QTest::mouseClick(Child<QPushButton>(board, u"CloseButton"_s), Qt::LeftButton);
         }});
    EXPECT_TRUE(offered);
    const QStringList spooled = SpooledReceipts(TempFolder(), Modules().Receipts(), u"合計出勤人数"_s);
    const QStringList lists = spooled.filter(u"合計出勤人数"_s);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists.front().contains(u"花子"_s));
    EXPECT_TRUE(lists.front().contains(u"桃子"_s));
    EXPECT_TRUE(lists.front().contains(u"合計出勤人数 2名"_s));
}

} // namespace
