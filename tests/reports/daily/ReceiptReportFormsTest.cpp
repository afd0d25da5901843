// The receipt report screens of the daily menu's buttons 8, 11 to 13, 15, 18 and 23, opened
// through their registry entries on a terminal whose receipt printer spools to the test's
// folder: each puts its receipt in the spool folder with lines no wider than the printer; the
// point detail lists a cast with an adjustment only and prints one receipt per cast at once;
// "印刷" waits for rows on the split and advanced-money screens; the wage advances go to the
// memo and a CSV file; the cash book closes after printing. With ORVAN_GRAB_DIR set the
// screens are grabbed there.

#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportForm.h"
#include "reports/ReportScreens.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "devices/ReceiptModule.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "devices/PrintQueue.h"
#include "support/FormTestSupport.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"
#include "support/SpooledReceipts.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the daily receipt screens the way staff do and checks what reaches the spool folder.
// BeforeModules seeds one business Friday, SetUp registers the screens, and Open finds a screen by
// its key, runs a step on it while it is modal and closes it. A step picks the day, clicks, and
// copies out what it saw, because the widgets are gone once Open returns. Receipts are read from
// the spool folder after the screen has closed. Tests that need split orders or advanced money add
// those rows themselves before opening the screen.
class ReceiptReportFormsTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    TMainScreenServices FScreens;
    TReportScreens FReports;

    TDataModulesSettings ModulesSettings() const override
    {
        // The base settings are kept and the devices added, since Spooled and ExpectPrinterWidth
        // work through Modules().Receipts().
        TDataModulesSettings settings = TModulesFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        // The two casts are seeded unevenly on purpose: code 1 gets the order and the wage
        // advance, code 2 gets nothing but a point adjustment, so a report that listed only casts
        // with orders would miss code 2.
        data.Cast({.Code = 1, .Name = u"あゆみ"_s, .RankNo = 1}).Cast({.Code = 2, .Name = u"さくら"_s, .RankNo = 1});
        data.MenuItem({.Code = 10, .Name = u"ドンペリ"_s, .Price = Currency(50000), .UriageCode = 15});
        data.BackPoint(10, 1, Currency(10), Currency(5000));
        // The check-out at 23:30 is the time the advanced money receipt is expected to show.
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(Friday, QTime(20, 0)),
                     .CheckOutTime = QDateTime(Friday, QTime(23, 30)), .Person = 2});
        // KeyNo 1 is what the split test's UriageOrderBack row refers to, so the two must stay in
        // step.
        data.Row(u"UriageOrder"_s, {{u"KeyNo"_s, 1}, {u"ReceiptNo"_s, 1}, {u"MenuCode"_s, 10}, {u"Quantity"_s, 1},
                                    {u"Price"_s, 50000.0}, {u"Tanto"_s, 1}, {u"TantoRank"_s, 1},
                                    {u"DateTime"_s, QDateTime(Friday, QTime(21, 0))}});
        data.Row(u"OrderBackAdjust"_s, {{u"DataDate"_s, Friday}, {u"CompanionCode"_s, 2}, {u"BackPoint"_s, 1.0},
                                        {u"BackCharge"_s, 1000.0}});
        data.Row(u"Hibarai"_s, {{u"DataDate"_s, Friday}, {u"CompanionCode"_s, 1}, {u"Amount"_s, 10000.0}});
        data.TatekaeKind(1, u"タクシー代"_s);
        data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, Friday}});
    }
    void SetUp() override
    {
        // The base goes first because the registration below is handed Modules().
        TModulesFixture::SetUp();
        RegisterDailyReportScreens(FScreens, FReports, Modules());
    }
    static void Prepare(TReportForm& form)
    {
        // Fills in 2025, 8 and 1 without leaving the day field; a screen that reloads when the day
        // is left also needs LeaveDay.
        form.Year()->Setnum(Friday.year());
        form.Month()->Setnum(Friday.month());
        form.Day()->Setnum(Friday.day());
    }
    static void Grab(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        // Without the variable nothing is drawn or written, so ordinary runs leave no pictures;
        // with it, a picture that cannot be saved fails the test.
        if (!dir.isEmpty()) {
            EXPECT_TRUE(w->grab().save(dir + u'/' + name + u".png"_s));
        }
    }
    // Opens the screen of key, runs step on it, and closes it unless the step did. password:
    // the screen asks for it first.
    void Open(TReportKey key, const std::function<void(QWidget*)>& step, const QString& password = {})
    {
        // ASSERT_NE leaves only Open, so after an unknown key the test itself goes on with
        // whatever its step would have filled still empty.
        ASSERT_NE(FReports.Find(key), nullptr);
        // The step is held by reference, which holds because DriveModal is finished with the steps
        // before Open returns.
        std::deque<TModalStep> steps{[&](QWidget* w) {
            step(w);
            // The cash book closes itself after printing, so only a screen still showing is
            // rejected. The cast relies on each screen opened here being a QDialog.
            if (w->isVisible()) static_cast<QDialog*>(w)->reject();
        }};
        // The password box comes up before the screen, so its answer has to be the first step in
        // the queue.
        if (!password.isEmpty()) steps.push_front(AnswerPassword(password));
        DriveModal([&] { (*FReports.Find(key))(nullptr); }, std::move(steps));
    }
    void Print(TReportKey key)
    {
        Open(key, [](QWidget* w) {
            Prepare(*static_cast<TReportForm*>(w));
            QTest::mouseClick(static_cast<TReportForm*>(w)->PrintButton, Qt::LeftButton);
        });
    }
    template <class Widget>
    static Widget* Child(QWidget* form, const QString& name)
    {
        // A missing child is reported with its name and still returned as null; ASSERT_ cannot be
        // used in a function that returns a value.
        auto* child = form->findChild<Widget*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // Leaves the day field, as the user does after typing the day.
    static void LeaveDay(TReportForm& form)
    {
        // sendEvent delivers the event before it returns, so the caller can check the refreshed
        // list on its next line, and no real focus change or active window is needed.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form.Day(), &out);
    }
    QStringList Spooled(const QString& awaited)
    {
        return SpooledReceipts(TempFolder(), Modules().Receipts(), awaited);
    }
    void ExpectPrinterWidth(const QString& receipt)
    {
        // Lines holding an escape character carry printer commands, whose bytes take no columns,
        // so they are not measured. The others are measured in Shift-JIS length, where a
        // full-width character counts two: "さくら" takes 6 columns.
        for (const QString& line : receipt.split(u'\n'))
            if (!line.contains(u'\x1b')) {
                EXPECT_LE(ShiftJisLength(line), Modules().Receipts().CharCount()) << line.toStdString();
            }
    }
};

} // namespace

TEST_F(ReceiptReportFormsTest, PointListAndOrderBackItemsPrintThroughButtonsElevenAndThirteen)
{
    // Both receipts go to the same spool folder, which is why each is picked out below by its
    // title.
    Print(rsBackPointNippou);
    Print(rsOrderBackNippou);
    const QStringList points = Spooled(u"担当別ポイント一覧"_s).filter(u"担当別ポイント一覧"_s);
    ASSERT_EQ(points.size(), 1);
    EXPECT_TRUE(points[0].contains(u"0002 さくら"_s)) << points[0].toStdString();   // an adjustment only
    ExpectPrinterWidth(points[0]);
    const QStringList items = Spooled(u"総合計"_s).filter(u"オーダーバック商品日報"_s);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].contains(u"  10 【ドンペリ】"_s)) << items[0].toStdString();
    ExpectPrinterWidth(items[0]);
}

TEST_F(ReceiptReportFormsTest, PointDetailListsEveryCastAndPrintsThemAllAtOnce)
{
    QStringList casts;
    Open(rsBackPointNippou2, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        auto* list = Child<QComboBox>(w, u"CompanionComboBox"_s);
        auto* allPrint = Child<QPushButton>(w, u"AllPrintButton"_s);
        Prepare(*form);
        LeaveDay(*form);
        // The names are copied here and compared after Open, as the list is emptied further down
        // in this same step.
        for (int i = 0; i < list->count(); ++i) casts << list->itemText(i);
        EXPECT_TRUE(form->PrintButton->isEnabled());
        Grab(w, u"BackPointNippou2Form"_s);
        QTest::mouseClick(allPrint, Qt::LeftButton);
        // The click returns only after its handler has run, so the bar must already be hidden
        // again.
        EXPECT_FALSE(Child<QProgressBar>(w, u"ProgressBar"_s)->isVisible());
        // A day without points: nothing to pick, nothing to print.
        form->Day()->Setnum(2);
        // No order or adjustment is seeded for the 2nd, so leaving the day must empty the list and
        // turn off both buttons.
        LeaveDay(*form);
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(form->PrintButton->isEnabled());
        EXPECT_FALSE(allPrint->isEnabled());
    });
    EXPECT_EQ(casts, (QStringList{u"あゆみ"_s, u"さくら"_s}));
    // The awaited text is the total of the second cast, whose receipt comes last.
    const QStringList detail = Spooled(u"さくら合計"_s).filter(u"担当別ポイント明細"_s);
    ASSERT_EQ(detail.size(), 2);
    // Receipts follow the order of the list, so index 1 is さくら, the cast with the adjustment.
    EXPECT_TRUE(detail[1].contains(u"調整分"_s)) << detail[1].toStdString();
    for (const QString& r : detail) ExpectPrinterWidth(r);
}

TEST_F(ReceiptReportFormsTest, SplitSlipsWaitForSplitLines)
{
    Open(rsHibetuOrderBackPrint, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        Prepare(*form);
        QTest::mouseClick(Child<QPushButton>(w, u"DisplayButton"_s), Qt::LeftButton);
        EXPECT_FALSE(form->PrintButton->isEnabled());   // no split order that day
    });
    // Gives さくら half of the seeded order: 25000 of its 50000 in sales. The row is added between
    // the two openings, so the second one must read it afresh.
    TTestDataBuilder(Db()).Row(u"UriageOrderBack"_s, {{u"KeyNo"_s, 1}, {u"CompanionCode"_s, 2}, {u"BackPoint"_s, 5.0},
                                                      {u"BackCharge"_s, 2500.0}, {u"Sales"_s, 25000.0}});
    Open(rsHibetuOrderBackPrint, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        auto* grid = Child<TReportGrid>(w, u"DBGrid1"_s);
        Prepare(*form);
        QTest::mouseClick(Child<QPushButton>(w, u"DisplayButton"_s), Qt::LeftButton);
        // ASSERT_TRUE leaves only this step on failure; Open still closes the screen afterwards.
        ASSERT_TRUE(form->PrintButton->isEnabled());
        EXPECT_EQ(grid->RowsModel()->rowCount(), 1);
        Grab(w, u"HibetuOrderBackPrintForm"_s);
        // The slip is printed by Enter on the grid's row here, not by "印刷".
        QTest::keyClick(grid->RowsView(), Qt::Key_Return);
    });
    const QStringList slips = Spooled(u"分割詳細"_s);
    ASSERT_EQ(slips.size(), 1);
    // The line feed is part of the match, so a slip number such as 10 or 12 would not pass.
    EXPECT_TRUE(slips[0].contains(u"伝票番号：1\n"_s)) << slips[0].toStdString();
    EXPECT_TRUE(slips[0].contains(u"さくら"_s));
}

TEST_F(ReceiptReportFormsTest, WageAdvancesPrintShowAndWriteTheirCsv)
{
    const QString path = TempFolder() + u"/hibarai.csv"_s;
    QString proposed, memo;
    Open(rsHibaraiListNippou, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        Prepare(*form);
        EXPECT_FALSE(form->Memo->isVisible());
        // Printing comes before "DisplayButton" is clicked, showing that the receipt does not
        // depend on the memo being filled.
        QTest::mouseClick(form->PrintButton, Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, u"DisplayButton"_s), Qt::LeftButton);
        EXPECT_TRUE(form->Memo->isVisible());
        memo = form->Memo->toPlainText();
        Grab(w, u"HibaraiListNippouForm"_s);
        // Stands in for the file dialog: it records the proposed name and answers with a path in
        // the test's folder.
        form->Sinks.AskCsvPath = [&](QWidget*, const QString& name) {
            proposed = name;
            return path;
        };
        // The only advance belongs to a cast, so the staff list is empty and its CSV holds just
        // the headings and a total of 0. The memo was copied earlier, while the casts were still
        // listed.
        Child<QRadioButton>(w, u"StaffRadio"_s)->setChecked(true);
        QTest::mouseClick(form->CSVButton, Qt::LeftButton);
    });
    EXPECT_TRUE(memo.contains(u"あゆみ"_s)) << memo.toStdString();
    EXPECT_EQ(proposed, u"日払いリスト日報(20250801).csv"_s);
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Compared as bytes, which also fixes the Shift-JIS encoding, the CRLF line ends, the quoted
    // texts, the unquoted amount and the empty code column of the total.
    EXPECT_EQ(csv.readAll(), ToShiftJis(u"\"コード\",\"スタッフ名\",\"金額\"\r\n,\"合計\",0\r\n"_s));
    const QStringList receipts = Spooled(u"合計金額"_s);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts[0].contains(u"日払いリスト"_s));
    ExpectPrinterWidth(receipts[0]);
}

TEST_F(ReceiptReportFormsTest, AdvancedMoneyPrintsOnceCounted)
{
    TTestDataBuilder(Db()).Row(u"Tatekaekin"_s, {{u"SerialNo"_s, 1}, {u"ReceiptNo"_s, 1}, {u"KindCode"_s, 1},
                                                 {u"DateTime"_s, QDateTime(Friday, QTime(22, 0))}, {u"Amount"_s, 2000.0}});
    // The advanced money asks for level 3.
    Exec(u"UPDATE \"PasswordList\" SET \"PasswordStr\" = 'high' WHERE \"Level\" = 3"_s);
    Open(rsTatekaekinNippou, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        Prepare(*form);
        EXPECT_FALSE(form->PrintButton->isEnabled());
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        ASSERT_TRUE(form->PrintButton->isEnabled());
        Grab(w, u"TatekaekinNippouForm"_s);
        QTest::mouseClick(form->PrintButton, Qt::LeftButton);
    }, u"high"_s);
    const QStringList receipts = Spooled(u"タクシー代"_s);
    ASSERT_EQ(receipts.size(), 1);
    // The advance was recorded at 22:00, so 23:30 can only be the check-out time of receipt 1.
    EXPECT_TRUE(receipts[0].contains(u"1        23:30 00000000"_s)) << receipts[0].toStdString();
}

TEST_F(ReceiptReportFormsTest, CashBookShowsAndClosesAfterPrinting)
{
    bool closed = false;
    Open(rsSuitouNippou, [&](QWidget* w) {
        auto* form = static_cast<TReportForm*>(w);
        Prepare(*form);
        QTest::mouseClick(Child<QPushButton>(w, u"DisplayButton"_s), Qt::LeftButton);
        EXPECT_TRUE(form->Memo->isVisible());
        EXPECT_FALSE(form->Memo->toPlainText().isEmpty());
        QTest::mouseClick(form->PrintButton, Qt::LeftButton);
        // Read inside the step, because Open closes any screen left open and the answer would then
        // be the same either way.
        closed = !form->isVisible();
    });
    EXPECT_TRUE(closed);
}
