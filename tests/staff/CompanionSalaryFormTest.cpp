// The period salary report as the back office uses it: 集計 for the first cast fills a row per
// date of the month with the totals and the net beneath, a double click on a day enters its
// manual amounts and the net follows, CSV出力 writes the file, 印刷 previews the page; the time
// adjustment of the operations menu refuses a day without attendance; grabs of the screens.

#include "staff/CompanionSalaryA.h"
#include "staff/CompanionSalaryC.h"
#include "staff/KintaiAdjustEntryForm.h"
#include "payroll/SalaryScene.h"
#include "staff/StaffFixture.h"
#include "reports/ReportForm.h"

#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PreviewShown.h"
#include "reportengine/StandardPreviewInstalled.h"
#include "support/PageLook.h"
#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryBRFormC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryScene;

// Every test here pins the clock, builds a form over the salary scene written by SetUp and runs
// its modal loop through DriveModal, whose steps click and type on the window while Execute has
// not yet returned. The steps mostly copy what they see into locals of the test, and the checks
// follow once the window is closed. The global SystemPreset is shared with whatever runs next, so
// it is copied before the scene is written and put back at the end.
class CompanionSalaryFormTest : public TStaffTest {
protected:
    void SetUp() override
    {
        TStaffTest::SetUp();
        Saved = SystemPreset;
        Write(Db());
    }
    void TearDown() override
    {
        // Put back before the base class tears down, the reverse of SetUp, where the copy is taken
        // after the base has set up.
        SystemPreset = Saved;
        TStaffTest::TearDown();
    }
    // Pending layout and paint events run first, so that the grab shows the window as last
    // changed. The gallery folder is relative to the working directory. A failed ASSERT leaves
    // only this helper: the test is marked failed, but its steps go on and still close their
    // windows.
    static void Save(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        QDir().mkpath(u"gallery"_s);
        ASSERT_TRUE(w->grab().save(u"gallery/"_s + name + u".png"_s));
    }
    // The memos of the records with code 10 alone, oldest serial number first, so that the size of
    // the list is the number of time adjustments stored.
    QStringList AdjustRecords()
    {
        return Column(u"SELECT \"Memo\" FROM \"KintaiReigai\" WHERE \"ReigaiCode\" = 10 ORDER BY \"SerialNo\""_s);
    }
    // The net as displayed, in full-width digits, which is why the expected amounts go through
    // ToZenkaku.
    static QString Net(QWidget* form) { return Child<QLineEdit>(form, u"EditCurrency1"_s)->text(); }

    TSystemPreset Saved;
};

TEST_F(CompanionSalaryFormTest, TheMonthOfACastAndHerManualAmounts)
{
    // No step sets a month, so the 31 rows of March and the 10th at row index 9 both rest on this
    // pinned time.
    TPinnedClock clock(At(0, 21));
    TReportForm form(CompanionSalaryReportC(Db(), Modules().Settings()), TReportSinks{});
    const QString csv = TempFolder() + u"/pay.csv"_s;
    QString proposed;
    // Takes the place of the file dialog, which would otherwise wait for a user: it notes the name
    // the form proposes and answers with a path in the test's temporary folder.
    form.Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
        proposed = name;
        return csv;
    };
    // No tally can give -1, so the check of the 31 rows also fails if the step never runs.
    int rows = -1;
    QString before, after, dialogName;
    QStringList colours;
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   EXPECT_FALSE(Child<QPushButton>(w, u"CSVButton"_s)->isEnabled()) << "nothing tallied at opening";
                   Click(w, "CalcButton");
                   auto* grid = Child<TReportGrid>(w, u"Grid"_s);
                   rows = grid->RowsModel()->rowCount();
                   before = Net(w);
                   // The manual amounts silver, the pay light green, the rest the grid's own.
                   const auto colour = [&](const QString& field) {
                       // Pairs the background of the first day with that of the first totals row,
                       // the column being looked up by field so that its position does not matter.
                       // A cell without a background of its own yields an invalid QColor, whose
                       // name is #000000; that is what the check expects of Tax, not a black cell.
                       const int c = grid->Table().Column(field);
                       return grid->RowsModel()->index(0, c).data(Qt::BackgroundRole).value<QColor>().name() + u' '
                              + grid->TotalsModel()->index(0, c).data(Qt::BackgroundRole).value<QColor>().name();
                   };
                   colours = QStringList{colour(u"Adjust1"_s), colour(u"TotalAmount"_s), colour(u"Adjust2"_s), colour(u"Tax"_s)};
                   Save(w, u"CompanionSalaryFormC"_s);
                   QTableView* view = grid->RowsView();
                   // The double click opens a second modal dialog from inside the first one's
                   // step, so it needs a DriveModal of its own; the emit returns only when that
                   // dialog has closed. The signal is emitted directly, without mouse events, and
                   // the 0 merely satisfies the expected result type.
                   DriveModal(
                       [&] {
                           emit view->doubleClicked(grid->RowsModel()->index(9, 0));
                           return 0;
                       },
                       {[&](QWidget* dialog) {
                           dialogName = Child<QLabel>(dialog, u"NameLabel"_s)->text() + u' '
                                        + Child<QLabel>(dialog, u"DateLabel"_s)->text();
                           // Replaces the 2,000 of the scene, it does not add to it: the day's pay
                           // rises by 1,000, from 20,400 to 21,400.
                           Child<TEditNumX>(dialog, u"Adjust1Edit"_s)->Setnum(3000);
                           Save(dialog, u"SalaryAdjustEntryForm"_s);
                           Click(dialog, "ExecButton");
                       }});
                   // Read only after the inner DriveModal has returned, when the dialog has saved
                   // and the form has tallied again.
                   after = Net(w);
                   Click(w, "CSVButton");
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(rows, 31);
    EXPECT_EQ(colours, (QStringList{u"#c0c0c0 #c0c0c0"_s, u"#c0dcc0 #c0dcc0"_s, u"#c0c0c0 #c0c0c0"_s, u"#000000 #000000"_s}));
    // Pay 20,400; tax ⌊15,400 × 0.1021⌋ = 1,572; with 5,000 + 1,000 + 300 the deductions are
    // 7,872, which leaves 12,528.
    EXPECT_EQ(before, ToZenkaku(u"12,528"_s));
    EXPECT_EQ(dialogName, u"花子 3月10日分"_s);
    // 16,500 + 3,000 + 1,900 = 21,400; tax ⌊16,400 × 0.1021⌋ = 1,674; 1,674 + 5,000 + 1,000 + 300.
    EXPECT_EQ(after, ToZenkaku(u"13,426"_s));
    EXPECT_EQ(proposed, u"個別給与期間集計(花子).csv"_s);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 33) << "captions, 31 days, totals";
}

TEST_F(CompanionSalaryFormTest, PrintPreviewsThePage)
{
    TPinnedClock clock(At(0, 21));
    const TStandardPreviewInstalled previews;   // as the program does at start
    TReportForm form(CompanionSalaryReportC(Db(), Modules().Settings()), TReportSinks{});
    bool previewed = false;
    QStringList texts;
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   Click(w, "CalcButton");
                   QTimer poll;
                   // The timer lives only as long as this step, so the preview must be found while
                   // the click on PrintButton is still being handled; hence the polling starts
                   // before the click. The callback copies the texts of the page before it closes
                   // the preview through which the page is reached.
                   WhenPreviewMade(poll, [&](TBRStandardPreview* preview) {
                       previewed = true;
                       texts = PageTexts(*preview->BRPrinter()->GetPage(1));
                       Save(preview, u"CompanionSalaryPreview"_s);
                       preview->close();
                   });
                   poll.start(10);
                   // Changed after the tally and without a new one: a page that took its range
                   // from the fields would say April and miss the text checked below.
                   form.FromFields().Month->Setnum(4);   // the page is of the month listed
                   Click(w, "PrintButton");
                   form.reject();
               }});
    EXPECT_TRUE(previewed);
    // The cast listed, the range listed and her net on the page.
    for (const QString& t : {u"花子 様"_s, u"2026年3月1日から 2026年3月31日まで"_s, ToZenkaku(u"12,528"_s)})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    // The page as a PDF, kept for a look.
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const SalaryC::TSalaryDataList days = CalcCastSalariesC(Db(), Hanako, from, to, false).at(Hanako);
    // The net is handed to the layout as finished text, so the PDF shows this literal and not a
    // sum made from the days.
    TCompanionSalaryBRFormC layout(days, u"花子 様"_s, CompanionSalaryPeriodTextC(from, to), u"１２，５２８"_s);
    QDir().mkpath(u"gallery"_s);
    layout.Output(TCompanionSalaryBRFormC::Pdf, u"gallery/CompanionSalaryFormC.pdf"_s);
    EXPECT_TRUE(QFile::exists(u"gallery/CompanionSalaryFormC.pdf"_s));
    // Her night of the 10th as the page prints it: amounts without counts, no totals line.
    const QStringList night = TCompanionSalaryBRFormC::DayTexts(days.Get(10));
    // Fatal on purpose: the cells below are read by fixed index, which means nothing if cells and
    // captions do not pair up.
    ASSERT_EQ(night.size(), TCompanionSalaryBRFormC::Captions().size());
    EXPECT_EQ(night[0], u"10(火)"_s);
    EXPECT_EQ(night[8], u"2,000"_s) << "***";
    EXPECT_EQ(night[12], u"20,400"_s) << "給与: 16,500 + 2,000 + 1,900";
}

// 個別キャスト給与集計: her month with the totals and the average per working day; a double
// click on her night enters a longer break and the paid time follows; the CSV file.
TEST_F(CompanionSalaryFormTest, TheIndividualTallyAndABreak)
{
    TPinnedClock clock(At(0, 21));
    TReportForm form(CompanionSalaryReportA(Db(), Modules().Settings(), Modules().Reigai()), TReportSinks{});
    const QString csv = TempFolder() + u"/tally.csv"_s;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return csv; };
    QString basePay, average;
    QColor payColour;
    QStringList refused;
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   Click(w, "CalcButton");
                   auto* grid = Child<TReportGrid>(w, u"Grid"_s);
                   const TReportTable& table = grid->Table();
                   const int base = table.Column(u"BaseSalary"_s);
                   basePay = CellText(rkMoney, table.Rows[9][size_t(base)]);
                   // The second totals row holds the average. It is read before the break is
                   // changed, so it belongs to the base pay of 16,500.
                   average = CellText(rkMoney, table.Totals[1][size_t(table.Column(u"TotalAmount"_s))]);
                   payColour = grid->RowsModel()->index(0, table.Column(u"TotalAmount"_s)).data(Qt::BackgroundRole).value<QColor>();
                   Save(w, u"CompanionSalaryFormA"_s);
                   DriveModal(
                       [&] {
                           emit grid->RowsView()->doubleClicked(grid->RowsModel()->index(9, 0));
                           return 0;
                       },
                       {[&](QWidget* dialog) {
                           // Before her clock-in: refused, the dialog stays.
                           Child<QLineEdit>(dialog, u"StartEdit"_s)->setText(u"19:00"_s);
                           Child<QLineEdit>(dialog, u"EndEdit"_s)->setText(u"20:00"_s);
                           refused = Answer([&] { Click(dialog, "ExecButton"); });
                           // Times after midnight still belong to the night of the 10th. An hour
                           // of rest leaves 370 - 60 = 310 minutes, cut to 300; at 3,000 an hour
                           // that is 15,000, as 330 minutes were 16,500.
                           Child<QLineEdit>(dialog, u"StartEdit"_s)->setText(u"00:00"_s);
                           Child<QLineEdit>(dialog, u"EndEdit"_s)->setText(u"01:00"_s);
                           Save(dialog, u"RestTimeEntryForm"_s);
                           Click(dialog, "ExecButton");
                       }});
                   // The grid is asked for its table again, so that the second amount does not
                   // depend on the earlier reference still showing the current figures.
                   basePay += u' ' + CellText(rkMoney, grid->Table().Rows[9][size_t(base)]);
                   Click(w, "CSVButton");
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(refused, QStringList{u"開始時刻が出勤時刻より前です"_s});
    // 370 worked less 30 of rest, cut to 330: 16,500; with a break of an hour 300: 15,000.
    EXPECT_EQ(basePay, u"¥16,500 ¥15,000"_s);
    EXPECT_EQ(average, u"¥17,400"_s) << "one working day";
    EXPECT_EQ(payColour, QColor(0xc0, 0xdc, 0xc0)) << "合計支給額";
    // A single row is expected, so the new break must not leave a second one beside it. OutTime is
    // the start of the break, on the calendar day after DataDate; the closing 11 is ModifyOut and
    // ModifyIn, each 1.
    EXPECT_EQ(Column(u"SELECT CAST(\"OutTime\" AS VARCHAR(24)) || ' ' || \"ModifyOut\" || \"ModifyIn\" FROM \"Kintai\" "
                     u"WHERE \"CompanionCode\" = 1 AND \"DataDate\" = '2026-03-10'"_s),
              QStringList{u"2026-03-11 00:00:00.0000 11"_s});
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line fewer than the period report: the totals and the average stand in the grid but not
    // in this file.
    EXPECT_EQ(file.readAll().count("\r\n"), 32) << "captions and 31 days";
}

// The cast picked, on the tallies of model A and model C: a change of cast lists her month at
// once and the file is named after her; the box of the shared setting is stored back when the
// screen closes and ticked when it opens again.
TEST_F(CompanionSalaryFormTest, ThePickedCastAndTheStoredSetting)
{
    TPinnedClock clock(At(0, 21));
    struct TCase {
        const char* Name;
        // A function and not a finished definition, because each case opens the screen twice and
        // the second opening has to be built after the setting was stored.
        std::function<TReportDefinition()> Definition;
        QString File;   // of 桃子
    };
    const TCase cases[] = {
        {"model A", [&] { return CompanionSalaryReportA(Db(), Modules().Settings(), Modules().Reigai()); },
         CastSalaryCsvName(u"桃子"_s)},
        {"model C", [&] { return CompanionSalaryReportC(Db(), Modules().Settings()); }, PeriodSalaryCsvName(u"桃子"_s)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both models share this setting. Without the reset the second case would start from the
        // true left by the first, and its checks would prove nothing.
        Modules().Settings().SetSharePreset(spWorkTimeFractionOmitDaily, false);
        const auto open = [&] { return std::make_unique<TReportForm>(c.Definition(), TReportSinks{}); };
        QStringList offered;
        QString proposed;
        int atOpening = -1, onChange = -1;
        {
            // The enclosing block destroys this form before the setting is read back and the
            // screen is opened again.
            const auto form = open();
            form->Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
                proposed = name;
                // Only the proposed name matters here, so the answer is an empty path.
                return QString();
            };
            DriveModal([&] { return form->Execute(); },
                       {[&](QWidget* w) {
                           auto* box = Child<QComboBox>(w, u"CompanionComboBox"_s);
                           for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
                           auto* grid = Child<TReportGrid>(w, u"Grid"_s);
                           atOpening = grid->RowsModel()->rowCount();
                           // The rows are counted on the very next line, so the listing has to
                           // happen within this call, without 集計 being clicked.
                           box->setCurrentIndex(1);
                           onChange = grid->RowsModel()->rowCount();
                           Click(w, "CSVButton");
                           Child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(true);
                           Click(w, "CloseButton");
                       }});
        }
        EXPECT_EQ(offered, (QStringList{u"花子"_s, u"桃子"_s})) << "the casts of the register by code";
        EXPECT_EQ(atOpening, 0) << "nothing listed before 集計 or a change of cast";
        EXPECT_EQ(onChange, 31);
        EXPECT_EQ(proposed, c.File);
        EXPECT_TRUE(Modules().Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false)) << "stored on closing";
        // This second form is never executed, so the box must be ticked by its construction alone.
        // The temporary owner lives to the end of the expression, long enough for the child to be
        // read.
        EXPECT_TRUE(Child<QCheckBox>(open().get(), u"CheckBox1"_s)->isChecked()) << "read on opening";
    }
}

// 出退勤時間調整: a minus adjustment of 1:30 is stored with its record; a day without attendance
// is refused with a warning and nothing written.
TEST_F(CompanionSalaryFormTest, TimeAdjustmentOfTheOperationsMenu)
{
    TPinnedClock clock(At(0, 21));
    // Answers in place of the selection dialog: it fills in group, code and name through the
    // references and returns true for a person chosen. Both forms below use it.
    const TPersonPicker picker = [](QWidget*, TAttendanceGroup& group, int& code, QString& name) {
        group = TAttendanceGroup::Casts;
        code = Momoko;
        name = u"桃子"_s;
        return true;
    };
    TKintaiAdjustEntryForm form(Db(), Modules().Reigai(), picker);
    QStringList warnings;
    int result = DriveModal([&] { return form.Execute(); },
                            {[&](QWidget* w) {
                                Click(w, "SelectButton");
                                // Typed without a sign; MinusButton makes it negative, which shows
                                // as -01:30 in the memo. The day is left as the form opened it,
                                // the 10th.
                                Child<QLineEdit>(w, u"AdjustEdit"_s)->setText(u"01:30"_s);
                                Click(w, "MinusButton");
                                Save(w, u"KintaiAdjustEntryForm"_s);
                                Click(w, "ExecButton");
                            }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(AdjustRecords(), QStringList{u"2026/03/10 [桃子] -01:30"_s});

    TKintaiAdjustEntryForm later(Db(), Modules().Reigai(), picker);
    DriveModal([&] { return later.Execute(); },
               {[&](QWidget* w) {
                   Click(w, "SelectButton");
                   // The day after the scene's night, on which 桃子 has no attendance. The refusal
                   // leaves the form open, hence the click on CloseButton.
                   Child<TEditNumX>(w, u"Day"_s)->Setnum(11);
                   Child<QLineEdit>(w, u"AdjustEdit"_s)->setText(u"00:30"_s);
                   warnings = Answer([&] { Click(w, "ExecButton"); });
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(warnings, QStringList{u"その日の出勤記録がありません"_s});
    // The one record is that of the first form, still in the same database; the refused entry has
    // added none.
    EXPECT_EQ(AdjustRecords().size(), 1);
}

} // namespace
