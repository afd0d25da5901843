// The store lists as the office uses them after a night: the monthly menu's buttons lead to
// them, the memo screens open collapsed and "表示" shows the text at full height (their receipts
// go to the sinks at the printer's width), the lists fill their grids, the pages go to PDF files
// and the files to the test's folder with their proposed names; a receipt opens in the viewer as
// plain lines. Grabs go to gallery/.

#include "reports/monthly/MonthlyReportScreens.h"
#include "reports/monthly/GeppouMenuForm.h"
#include "reports/monthly/HibetsuKeihi.h"
#include "reports/monthly/JissekiShuukei.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/MishuukinList.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/ReceiptDiplayForm.h"
#include "reports/monthly/ReceiptLists.h"
#include "reports/monthly/UrikakeGeppou.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "support/FormTestSupport.h"
#include "support/GoldenText.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The seeded night's date on its own, needed for the stock-take edit's DataDate; the moments of
// that night are built with MarchAt.
const QDate FirstDay(2026, 3, 1);
// Keeps the seeded rows and the pinned clock in March 2026, the month Range() fills in unless told
// otherwise.
QDateTime MarchAt(int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, day), QTime(h, m, s)); }
// The macro must be a string literal, because the compiler joins it to "/golden/". The expected
// texts are thus read from the source tree, whatever folder the tests run in.
QString GoldenPath(const QString& name) { return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name; }

// SetUp seeds one night, and a test then builds a form on a report definition and Sinks(name),
// sets its dates, clicks its buttons and compares what the form shows with what the sinks
// recorded. GoogleTest makes a new fixture for each test, so Proposed, Pdfs and PageCounts start
// empty every time.
class StoreListFormsTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());   // the report screens open unasked
        TTestDataBuilder data(Db());
        // The first night: a receivable, a deleted receipt, a formal receipt, payouts, a count.
        data.Member({.Number = 8, .Name = u"鈴木"_s});
        // Uncollected and therefore still owed: the uncollected-money test expects it as 25,000 on
        // 1 March and expects no row for 28 February.
        data.Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 8}, {u"DateTime"_s, MarchAt(1, 22, 0)}, {u"Bill"_s, 25000},
                               {u"Tanto"_s, 0}});
        data.Row(u"ReigaiName"_s, {{u"Code"_s, 2009}, {u"Name"_s, u"伝票削除"_s}}, {u"Code"_s});
        data.Row(u"ReigaiName"_s, {{u"Code"_s, 1001}, {u"Name"_s, u"来店取消"_s}}, {u"Code"_s});
        // The receipt number 1001 and the amount 18000 are stored nowhere else in this row than in
        // the memo's text.
        data.Row(u"Reigai"_s, {{u"DateTime"_s, MarchAt(1, 23, 0)}, {u"SerialNo"_s, 1}, {u"Code"_s, 2009}, {u"Tanto"_s, 1},
                              {u"Memo"_s, u"伝票番号:1001 金額:18000"_s}});
        // Printed at the very moment of the deletion and under the same SerialNo, which is what
        // ties this text to the Reigai row above. The escape sequences are there so that the
        // viewer has something to strip.
        data.Row(u"ReceiptJournal"_s, {{u"PrintIndex"_s, 1}, {u"PrintDateTime"_s, MarchAt(1, 23, 0)}, {u"SerialNo"_s, 1},
                                      {u"PrintData"_s, u"\x1b|4C伝票削除\n\x1b|1C合計    18,000\n"_s}});
        // Ten minutes after the only journal text, so this row is listed without a receipt to
        // show.
        data.Row(u"Reigai"_s, {{u"DateTime"_s, MarchAt(1, 23, 10)}, {u"SerialNo"_s, 1}, {u"Code"_s, 1001}, {u"Tanto"_s, 1},
                              {u"Memo"_s, u"テーブル:3"_s}});
        data.Row(u"ReceiptReissueLog"_s, {{u"SerialNo"_s, 1}, {u"PrintDateTime"_s, MarchAt(1, 22, 30)}, {u"ReceiptNo"_s, 1000},
                                         {u"TotalAmount"_s, 21600}, {u"ReceiptAmount"_s, 21600}});
        // Eleven kinds, enough to carry the payouts past the ten columns of one page.
        for (int code = 2; code <= 12; ++code)
            data.Row(u"SuitouOutKind"_s, {{u"Code"_s, code}, {u"Name"_s, u"経費"_s + QString::number(code)}});
        // A payout is stored as a negative amount with InOutCode 1; the payouts' file and the
        // accounting file both give it back as 3000.
        data.Row(u"Suitou"_s, {{u"DateTime"_s, MarchAt(1, 21, 0)}, {u"InOutCode"_s, 1}, {u"Kind"_s, 3}, {u"Kingaku"_s, -3000},
                              {u"Memo"_s, u"氷"_s}});
        Exec(u"ALTER TRIGGER \"RealStockEditEdit\" INACTIVE"_s);   // the edit is dated by hand
        // The stock-take test presses 表示 without setting dates, so this moment has to lie within
        // the range the form opens with while the clock stands at noon on 2 March.
        data.Row(u"RealStockEdit"_s, {{u"KeyNo"_s, 1}, {u"DataDate"_s, FirstDay}, {u"MaterialCode"_s, 1}, {u"OldUnitStock"_s, 1},
                                     {u"NewUnitStock"_s, 2}, {u"Renew"_s, MarchAt(1, 23, 30)}});
    }
    // The desk 1 "駅前" and its sale of the first night, receipt 1000 for 21600.
    void GuidedSale()
    {
        TTestDataBuilder(Db()).Row(u"GuideMaster"_s, {{u"GuideNo"_s, 1}, {u"GuideName"_s, u"駅前"_s}});
        // The sale is built first and tied to its desk by the UPDATE at the end of the chain,
        // which finds it by its receipt number.
        TTestDataBuilder(Db())
            .Uriage({.ReceiptNo = 1000, .CheckInTime = MarchAt(1, 20, 0), .CheckOutTime = MarchAt(1, 22, 0), .Person = 2})
            .UriageCharge(1000, 1, 1, 21600)
            .Execute(u"UPDATE \"Uriage\" SET \"GuideNo\" = 1 WHERE \"ReceiptNo\" = 1000"_s);
    }
    // Files to the test's folder, pages to PDF files in gallery/.
    TReportSinks Sinks(const QString& name)
    {
        // The receipt queues and the printer's width are left unset here, which gives the forms a
        // terminal without a receipt printer; the printing test fills them in on its own copy. The
        // lambdas hold the fixture's this, so the sinks must not outlive the test.
        TReportSinks sinks{.StoreCode = 1, .StoreName = u"テスト店"_s};
        // Answers at once where the program would ask the user. The proposed name is only
        // recorded; the file takes the name given to Sinks, so the tests can check the two apart.
        sinks.AskCsvPath = [this, name](QWidget*, const QString& proposed) {
            Proposed = proposed;
            return TempFolder() + u"/"_s + name + u".csv"_s;
        };
        sinks.ShowPage = [this, name](TBandReport& report) {
            QDir().mkpath(u"gallery"_s);
            // Numbered by the reports put out so far in this test, whatever their names: the first
            // one of "Keihi" becomes Keihi1.pdf.
            Pdfs << QDir(u"gallery"_s).absoluteFilePath(name + QString::number(Pdfs.size() + 1) + u".pdf"_s);
            OutputBandReport(report, TReportOutputs::Pdf, Pdfs.back());
            // Prepared again after the PDF is written, so that the count on the next line is taken
            // from freshly laid out pages.
            report.Prepare();
            PageCounts.push_back(report.BRPrinter()->PageCount());
        };
        return sinks;
    }
    // Fills both dates field by field, as typing would, and checks nothing, so it can also set a
    // range the form must refuse. Both years are 2026 and the first month is March; only the last
    // month varies: Range(form, 1, 1, 4) is 1 March to 1 April.
    template <class Form>
    static void Range(Form& form, int from, int to, int toMonth = 3)
    {
        form.FromFields().Year->Setnum(2026);
        form.FromFields().Month->Setnum(3);
        form.FromFields().Day->Setnum(from);
        form.ToFields().Year->Setnum(2026);
        form.ToFields().Month->Setnum(toMonth);
        form.ToFields().Day->Setnum(to);
    }
    // Noon after the seeded night. As a member it is pinned before SetUp runs, so the rows and the
    // forms' opening dates see the same "now".
    TPinnedClock Clock{MarchAt(2, 12, 0)};
    // The last file name a form proposed. Empty means that no path was asked for, so a test that
    // wants to prove this must clear it first.
    QString Proposed;
    // Absolute paths in the order of output; the size also supplies the next file's number.
    QStringList Pdfs;
    std::vector<int> PageCounts;   // of each report put out
};

} // namespace

TEST_F(StoreListFormsTest, TheMonthlyMenuLeadsToEveryList)
{
    TReportScreens screens;
    RegisterMonthlyReportScreens(screens, Modules());
    // The keys are only looked up, not opened. The number printed on a failure is the TReportKey
    // that has no screen registered.
    for (TReportKey s : {rsUrikakeGeppou, rsJissekiShuukei, rsGuideReport, rsDeleteReceiptList, rsReceiptPrintLog,
                            rsHibetsuKeihiGeppou, rsMishuukinList, rsKaikeiDataCSV, rsRealStockEditList})
        EXPECT_NE(screens.Find(s), nullptr) << int(s);
}

TEST_F(StoreListFormsTest, TheMemoReportsOpenCollapsedFromTheMenuAndPrintNothingHere)
{
    // This terminal has no receipt printer: "印刷" stays off whatever is shown.
    TReportScreens screens;
    RegisterMonthlyReportScreens(screens, Modules());
    // Each screen is opened through its registered function, as the menu would do it, and not
    // built by the test; its object name then shows that the key leads to the right form.
    for (const auto& [key, name] : {std::pair{rsJissekiShuukei, u"JissekiShuukeiForm"_s}, std::pair{rsGuideReport, u"GuideReportForm"_s}})
        DriveModal([&] { (*screens.Find(key))(nullptr); }, {[&](QWidget* modal) {
                       auto* form = qobject_cast<TReportForm*>(modal);
                       ASSERT_NE(form, nullptr) << name.toStdString();
                       EXPECT_EQ(form->objectName(), name);
                       EXPECT_TRUE(form->Memo->isHidden());
                       EXPECT_FALSE(form->PrintButton->isEnabled()) << name.toStdString();
                       // The button is found by its object name, so renaming it in the form would
                       // give a null pointer here.
                       QTest::mouseClick(form->findChild<QPushButton*>(u"DisplayButton"_s), Qt::LeftButton);
                       EXPECT_TRUE(form->Memo->isVisible());
                       EXPECT_FALSE(form->PrintButton->isEnabled()) << name.toStdString();
                       // Closes the modal form; until then the call that opened it does not
                       // return.
                       form->reject();
                   }});
}

TEST_F(StoreListFormsTest, ResultsSummaryOpensCollapsedAndShowsItsLines)
{
    // Declared before the form and so destroyed after it, because the form's report definition is
    // made from this module.
    TGeppouDataModule geppou(Modules().Database(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(),
                             Modules().Stock());
    TReportForm form(JissekiShuukeiReport(geppou), Sinks(u"Jisseki"_s), nullptr);
    auto* display = form.findChild<QPushButton*>(u"DisplayButton"_s);
    ASSERT_NE(display, nullptr);
    form.show();
    QApplication::processEvents();
    // Scaled as designed, 560 × 740 with the memo, and centred; open only down to the memo.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The factor for this screen, from which the expected sizes follow. At 1.5, for instance, the
    // form is 840 wide and the memo begins at 210, which is then also the collapsed height.
    const double scale = DesignScale(screen.size(), {560, 740});
    EXPECT_EQ(form.width(), qRound(560 * scale));
    EXPECT_TRUE(form.Memo->isHidden());
    // The hidden memo keeps its place, and the form ends exactly where it would begin.
    EXPECT_EQ(form.height(), form.Memo->y()) << "only the dates and the buttons";
    EXPECT_EQ(form.Memo->y(), qRound(140 * scale));
    EXPECT_FALSE(form.PrintButton->isEnabled()) << "this terminal prints no receipt";
    GrabToGallery(&form, u"JissekiShuukeiCollapsed"_s);

    Range(form, 1, 2);
    QTest::mouseClick(display, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form.Memo->isVisible());
    // One pixel of tolerance, since the scaled sizes are rounded to whole pixels.
    EXPECT_NEAR(form.height(), 740 * scale, 1) << "the whole designed height";
    EXPECT_EQ(form.pos().y(), screen.top() + (screen.height() - form.height()) / 2) << "centred again at its new height";
    const QString text = form.Memo->toPlainText();
    // 20 columns for the caption and 22 for the value make the 42 columns of a line, the same
    // width the font is measured with below.
    EXPECT_TRUE(text.startsWith(AnsiFormat(u"%-20.20s%22s\n"_s, {u"集計開始日"_s, u"2026/03/01"_s}))) << text.toStdString();
    // No tables are set up: nothing turns over, and the line says 0 instead of dividing by it.
    EXPECT_TRUE(text.contains(AnsiFormat(u"%-20.20s%22s"_s, {u"回転率"_s, u"0.00回転"_s}))) << text.toStdString();
    // A line of the printer's 42 columns fills the memo's width without running past it.
    const int line = QFontMetrics(form.Memo->font()).horizontalAdvance(QString(42, u'-'));
    // Together with the next check this pins the font size from both sides: in a viewport 500
    // pixels wide, 42 dashes must take 401 to 500 pixels.
    EXPECT_LE(line, form.Memo->viewport()->width());
    EXPECT_GT(line, form.Memo->viewport()->width() * 8 / 10);
    EXPECT_FALSE(form.PrintButton->isEnabled());
    GrabToGallery(&form, u"JissekiShuukeiForm"_s);

    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"売上実績集計.csv"_s);
    ExpectGoldenFile(ShiftJisFileText(TempFolder() + u"/Jisseki.csv"_s), GoldenPath(u"jisseki-form.csv"_s));

    // Dates the fields do not make are refused with the warning; nothing is shown or written.
    form.ToFields().Month->Setnum(13);
    // The earlier CSV click left a name here; without clearing it the last check could not tell
    // whether a path was asked for.
    Proposed.clear();
    // Collects the texts of the message boxes in the order they appear, one for each of the two
    // clicks.
    const QStringList told = CatchMessageBoxes([&] {
        QTest::mouseClick(display, Qt::LeftButton);
        QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    });
    EXPECT_EQ(told, (QStringList{u"日付に誤りがあります"_s, u"日付に誤りがあります"_s}));
    // A refused range leaves the text of the last good one standing; the memo is not emptied.
    EXPECT_EQ(form.Memo->toPlainText(), text);
    EXPECT_TRUE(Proposed.isEmpty()) << "no path asked for refused dates";
}

TEST_F(StoreListFormsTest, ReferralDeskReportShowsItsDesksAndCannotPrintOnTheBackOffice)
{
    GuidedSale();
    TReportForm form(GuideReport(Db()), Sinks(u"Guide"_s), nullptr);
    // Not a plain show(): Qt reports keyboard focus only in the active window, and the focus is
    // checked below.
    ShowActive(form);
    EXPECT_TRUE(form.Memo->isHidden());
    // This report offers no file, and the form then has a null CSVButton, not a disabled one.
    EXPECT_EQ(form.CSVButton, nullptr);
    Range(form, 1, 1);
    QTest::mouseClick(form.findChild<QPushButton*>(u"DisplayButton"_s), Qt::LeftButton);
    EXPECT_TRUE(form.Memo->toPlainText().startsWith(u"案内所名:駅前\n"_s)) << form.Memo->toPlainText().toStdString();
    EXPECT_TRUE(form.ToFields().Day->hasFocus()) << "back on the last date";
    EXPECT_FALSE(form.PrintButton->isEnabled());
    GrabToGallery(&form, u"GuideReportForm"_s);
}

TEST_F(StoreListFormsTest, MemoReportsPrintOnTheReceiptPrinterAtItsWidth)
{
    // A counter terminal with a 48-column printer. The summary follows the printer's width on
    // the screen too and keeps no journal copy; the desks are 42 wide on the screen and are
    // journaled.
    GuidedSale();
    TGeppouDataModule geppou(Modules().Database(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(),
                             Modules().Stock());
    // One report with what is expected of it. Journaled names the queue that must receive the
    // receipt, and the other must stay empty; MemoWidth is the widest line on the screen in
    // printer columns.
    struct TCase {
        const char* Name;
        TReportDefinition Definition;
        bool Journaled;
        int MemoWidth;
        QString GoldenFile;
    };
    const TCase cases[] = {{"summary", JissekiShuukeiReport(geppou), false, 48, u"jisseki-form-receipt48.txt"_s},
                           {"desks", GuideReport(Db()), true, 42, u"guide-form-receipt48.txt"_s}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh lists for each report, declared before the form because the sinks fill them by
        // reference.
        QStringList journaled, unjournaled;
        TReportSinks sinks = Sinks(QString::fromLatin1(c.Name));
        sinks.ReceiptChars = 48;
        sinks.ReceiptsPrint = true;
        sinks.QueueReceipt = [&](const QString& text) { journaled << text; };
        sinks.QueueReceiptUnjournaled = [&](const QString& text) { unjournaled << text; };
        TReportForm form(c.Definition, sinks, nullptr);
        form.show();
        Range(form, 1, 1);
        // On before anything is shown: printing works from the dates alone and does not need 表示
        // first.
        ASSERT_TRUE(form.PrintButton->isEnabled());
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        const QStringList& printed = c.Journaled ? journaled : unjournaled;
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE((c.Journaled ? unjournaled : journaled).isEmpty());
        // The receipt comes with bare line feeds while the golden files keep CR LF. The
        // replacement is made on a copy, since the recorded list is const here.
        ExpectGoldenFile(QString(printed[0]).replace(u"\n"_s, u"\r\n"_s), GoldenPath(c.GoldenFile));
        EXPECT_TRUE(form.Memo->isHidden()) << "printing shows nothing";

        QTest::mouseClick(form.findChild<QPushButton*>(u"DisplayButton"_s), Qt::LeftButton);
        int widest = 0;
        // Measured in Shift-JIS bytes, where a full-width character counts two, as it takes two
        // columns on the printer: 21 kanji make 42.
        for (const QString& line : form.Memo->toPlainText().split(u'\n')) widest = std::max(widest, ShiftJisLength(line));
        EXPECT_EQ(widest, c.MemoWidth);
        EXPECT_TRUE(form.PrintButton->isEnabled());
    }
}

TEST_F(StoreListFormsTest, DeletedReceiptsOpenTheirReceipt)
{
    // The program's viewer, with the texts it is given kept.
    QStringList viewed;
    // The 3 is the number of months named in the note of Label8. The callback stands where the
    // program's viewer would be called: it keeps the raw text, then opens the real viewer on it.
    TReportForm form(DeleteReceiptListReport(Db(), 3,
                                             [&](QWidget* owner, const QString& text) {
                                                 viewed << text;
                                                 ShowReceiptText(owner, text);
                                             }),
                     Sinks(u"DeleteReceipt"_s), nullptr);
    form.show();
    auto* display = form.findChild<QPushButton*>(u"DisplayButton"_s);
    auto* note = form.findChild<QLabel*>(u"Label7"_s);
    ASSERT_TRUE(display && note);
    EXPECT_EQ(display->text(), u"レシート表示"_s);
    EXPECT_FALSE(form.PrintButton->isEnabled()) << "not before 集計";
    EXPECT_FALSE(display->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>(u"Label8"_s)->text(), u"＊表示できるレシートは過去3ヶ月です"_s);
    Range(form, 1, 1);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    // The deletion of 23:00 comes first and the cancellation of 23:10 second; the row numbers used
    // below rest on this order.
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 2);
    EXPECT_TRUE(form.PrintButton->isEnabled());
    EXPECT_EQ(form.SelectedRow(), 0) << "a listing selects its first row";
    EXPECT_TRUE(display->isEnabled()) << "the first row has its journal text";
    EXPECT_TRUE(note->isEnabled());
    GrabToGallery(&form, u"DeleteReceiptListForm"_s);

    // The viewer, run as the button runs it.
    const auto viewerShows = [&](const std::function<void()>& open) {
        QString shown;
        DriveModal(open, {[&](QWidget* modal) {
                       auto* viewer = qobject_cast<TReceiptDiplayForm*>(modal);
                       ASSERT_NE(viewer, nullptr);
                       EXPECT_EQ(viewer->windowTitle(), u"レシート表示"_s);
                       shown = viewer->Memo1->toPlainText();
                       GrabToGallery(viewer, u"ReceiptDiplayForm"_s);
                       viewer->reject();
                   }});
        return shown;
    };
    EXPECT_EQ(viewerShows([&] { QTest::mouseClick(display, Qt::LeftButton); }), u"伝票削除\n合計    18,000\n"_s);
    // The form passes on the journal text with its escape sequences; they are taken out only on
    // the way into the viewer.
    EXPECT_EQ(viewed, QStringList{u"\x1b|4C伝票削除\n\x1b|1C合計    18,000\n"_s});

    // The visit cancellation has no receipt: the button and the note go off, a double click
    // shows nothing; back on the deletion, a double click shows its receipt.
    QTableView* rows = form.DBGrid1->RowsView();
    rows->setCurrentIndex(form.DBGrid1->RowsModel()->index(1, 0));
    EXPECT_FALSE(display->isEnabled());
    EXPECT_FALSE(note->isEnabled());
    // Sent as a signal, so that the row's own handler is tested and not just the disabled button.
    // The count of 1 below shows that the callback was not called again.
    emit rows->doubleClicked(form.DBGrid1->RowsModel()->index(1, 0));
    EXPECT_EQ(viewed.size(), 1);
    rows->setCurrentIndex(form.DBGrid1->RowsModel()->index(0, 0));
    EXPECT_TRUE(display->isEnabled());
    EXPECT_TRUE(note->isEnabled());
    EXPECT_EQ(viewerShows([&] { emit rows->doubleClicked(form.DBGrid1->RowsModel()->index(0, 0)); }), u"伝票削除\n合計    18,000\n"_s);
    // The button shows the row listed, whatever the date fields say since.
    form.FromFields().Day->setText(QString());
    EXPECT_EQ(viewerShows([&] { QTest::mouseClick(display, Qt::LeftButton); }), u"伝票削除\n合計    18,000\n"_s);
    // Makes the range valid again before printing.
    form.FromFields().Day->Setnum(1);

    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    ASSERT_EQ(Pdfs.size(), 1);
    EXPECT_TRUE(QFile::exists(Pdfs[0]));

    // A day without records: no row selected, nothing to show.
    Range(form, 2, 2);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0);
    // The selection must not survive from the earlier listing, or the button would offer a receipt
    // that is no longer in the grid.
    EXPECT_EQ(form.SelectedRow(), -1);
    EXPECT_FALSE(display->isEnabled());
    EXPECT_FALSE(note->isEnabled());
}

TEST_F(StoreListFormsTest, IssueLogAndItsFile)
{
    TReportForm form(ReceiptPrintLogReport(Db()), Sinks(u"ReceiptPrintLog"_s), nullptr);
    form.show();
    // In this report the button named DisplayButton is the one that fills the grid; in the deleted
    // receipts it opens the viewer and CalcButton is a separate button.
    ASSERT_EQ(form.CalcButton->objectName(), u"DisplayButton"_s);
    EXPECT_EQ(form.CalcButton->text(), u"表示"_s);
    EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0) << "listed on 表示, not on opening";
    EXPECT_FALSE(form.CSVButton->isEnabled());
    Range(form, 2, 2);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_FALSE(form.CSVButton->isEnabled()) << "no formal receipt that day";
    Range(form, 1, 1);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 1);
    GrabToGallery(&form, u"ReceiptPrintLogForm"_s);
    // The file holds what was listed, whatever the fields say by then.
    Range(form, 2, 2);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    // Both dates in the name are those of the listing, although the fields already say 2 March.
    EXPECT_EQ(Proposed, u"領収証発行履歴(20260301～20260301).csv"_s);
    EXPECT_TRUE(ShiftJisFileText(TempFolder() + u"/ReceiptPrintLog.csv"_s).endsWith(u"\"2026/03/01 22:30:00\",1,1000,21600,21600\r\n"_s));
}

TEST_F(StoreListFormsTest, PayoutsPrintTenKindsAPageAndRefuseMoreThan31Days)
{
    TReportForm form(HibetsuKeihiGeppouReport(Db()), Sinks(u"Keihi"_s), nullptr);
    form.show();
    GrabToGallery(&form, u"HibetsuKeihiGeppouForm"_s);
    // Must be in place before the click, as it records the question the form would otherwise put
    // to the user.
    TPromptsInstalled prompts;
    // 1 March to 1 April is 32 days with both ends counted, one too many; 1 to 31 March below is
    // the longest range allowed.
    Range(form, 1, 1, 4);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"31日分を超える印刷はできません"_s);
    EXPECT_TRUE(Pdfs.isEmpty());
    Range(form, 1, 31);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    // Kinds 1 to 12 and 98, the catch-all and 合計: 15 columns on two pages of one preview.
    ASSERT_EQ(Pdfs.size(), 1);
    // One report with two pages, not two reports, which is why Pdfs holds a single file.
    EXPECT_EQ(PageCounts, std::vector<int>{2});
    EXPECT_TRUE(form.PrintButton->isEnabled());
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"日別経費出金月報(2026年3月1日-2026年3月31日).csv"_s);
    // Day, then kinds 1 and 2 with nothing, then kind 3 with its 3000.
    EXPECT_TRUE(ShiftJisFileText(TempFolder() + u"/Keihi.csv"_s).contains(u"\"3/1\",0,0,3000,"_s));
}

TEST_F(StoreListFormsTest, UncollectedMoneyOfOnePerson)
{
    TReportForm form(MishuukinListReport(Db()), Sinks(u"Mishuukin"_s), nullptr);
    form.show();
    ASSERT_NE(form.PersonBox, nullptr);
    EXPECT_EQ(form.PersonBox->objectName(), u"TantouComboBox"_s);
    // The seeded member has no person in charge, so the entry for "none" is the only one.
    ASSERT_EQ(form.PersonBox->count(), 1);
    EXPECT_EQ(form.PersonBox->currentText(), u"未指定"_s);
    EXPECT_FALSE(form.CSVButton->isEnabled()) << "nothing listed yet";
    // This list has one date and not a range, hence Year(), Month() and Day() in place of Range().
    form.Year()->Setnum(2026);
    form.Month()->Setnum(2);
    form.Day()->Setnum(28);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0) << "the receivable arose later";
    EXPECT_FALSE(form.CSVButton->isEnabled());
    EXPECT_FALSE(form.PrintButton->isEnabled());
    form.Month()->Setnum(3);
    form.Day()->Setnum(1);
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 1);
    EXPECT_EQ(form.findChild<QLineEdit*>(u"EditCurrency1"_s)->text(), u"25,000"_s);
    GrabToGallery(&form, u"MishuukinListForm"_s);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(Proposed, u"担当者別未収金リスト(未指定 20260301).csv"_s);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_EQ(Pdfs.size(), 1);
}

// Each report has its own block, so its form is gone before the next one opens, while Pdfs and
// Proposed carry on through all three.
TEST_F(StoreListFormsTest, ReceivablesAccountingAndStockTake)
{
    {
        TReportForm form(UrikakeGeppouReport(Db()), Sinks(u"Urikake"_s), nullptr);
        form.show();
        GrabToGallery(&form, u"UrikakeGeppouForm"_s);
        // Printed for the period the form opens with; no date is set.
        QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        ASSERT_EQ(Pdfs.size(), 1);
        EXPECT_TRUE(QFile::exists(Pdfs[0]));
    }
    {
        TReportForm form(KaikeiDataCsvReport(Db()), Sinks(u"Kaikei"_s), nullptr);
        form.show();
        Range(form, 1, 1);
        QTest::mouseClick(form.CSVButton, Qt::LeftButton);
        EXPECT_EQ(Proposed, u"会計データ(テスト店).csv"_s);
        // Only the end is compared: the payout must be the last line, with 0 and 3000 in its two
        // amount columns.
        EXPECT_TRUE(ShiftJisFileText(TempFolder() + u"/Kaikei.csv"_s).endsWith(u"2026/03/01,\"経費3\",\"氷\",0,3000,,\r\n"_s));
    }
    {
        TReportForm form(RealStockEditListReport(Db()), Sinks(u"RealStock"_s), nullptr);
        form.show();
        ASSERT_EQ(form.CalcButton->objectName(), u"BitBtn1"_s);
        EXPECT_EQ(form.CalcButton->text(), u"表示"_s);
        EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0) << "listed on 表示, not on opening";
        // The columns exist before any row is read, so the empty grid already shows its headings.
        EXPECT_EQ(form.DBGrid1->RowsModel()->columnCount(), 12) << "the captions before";
        QTest::mouseClick(form.CalcButton, Qt::LeftButton);
        EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 1);
        EXPECT_EQ(form.DBGrid1->RowsModel()->columnCount(), 12);
        GrabToGallery(&form, u"RealStockEditListForm"_s);
    }
}
