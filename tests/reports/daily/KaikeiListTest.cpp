// The accounting list of one day (daily menu button 22): every receipt settled in the day, with
// its sets started in the day, its nomination and other orders and the nominated casts sorted
// into A, B, other nominations and accompanied arrivals, a receipt without sets or orders shown
// with zeros; the CSV against a golden copy; the screen's list, its A4 landscape print with the
// names parted by blanks, and the read-only receipt under the correction slot lock.

#include "reports/daily/KaikeiList.h"
#include "reports/daily/DailyListReport.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/FormTestSupport.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Seeds a Friday with two settled receipts and a third settled after the day's end, then checks
// the accounting list from the data up to the screen. One test reads TKaikeiList directly and
// follows its rows into the screen table, the paper table and the CSV; another checks the joining
// of names alone. The last drives the real screen through Open, which registers the reports,
// answers the password and sets the date before the test's own step runs. Results gathered inside
// the modal step are checked after it has closed.
class KaikeiListTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Cast({.Code = 1, .Name = u"あゆみ"_s}).Cast({.Code = 2, .Name = u"さくら"_s}).Cast({.Code = 3, .Name = u"みき"_s});
        data.Member({.Number = 1234, .Name = u"山田 太郎"_s});
        data.MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = Currency(800)});
        // Nomination items: A, B, both flags (counts as A), accompanied, none (other).
        const std::tuple<int, int, int, int> items[] = {{100, 1, 0, 0}, {101, 0, 1, 0}, {102, 1, 1, 0},
                                                        {103, 0, 0, 1}, {104, 0, 0, 0}};
        // The cases differ in their flags alone, so the list a cast lands in later depends on the
        // flags and not on price or class.
        for (const auto& [code, a, b, accompany] : items) {
            data.MenuItem({.Code = code, .Name = u"指名"_s + QString::number(code), .Price = Currency(3000),
                           .CompanionSummaryClass = 1});
            // The flags are set by an update, so the item's row has to be there first.
            data.Execute(u"UPDATE \"MenuItem\" SET \"ARankNominateFlag\" = :P1, \"BRankNominateFlag\" = :P2, "
                         u"\"AccompanyFlag\" = :P3 WHERE \"Code\" = :P4"_s,
                         {a, b, accompany, code});
        }
        // Receipt 1: two sets in the day, nominations in both, nomination and drink orders.
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = FridayAt(20), .CheckOutTime = FridayAt(22, 15), .Person = 2,
                     .MemberNo = 1234});
        // The two charges add up to the 32000 expected as the receipt's amount.
        data.UriageCharge(1, 1, 1, Currency(30000)).UriageCharge(1, 2, 1, Currency(2000));
        data.Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 1}, {u"IndexNo"_s, 1}});
        // Each pair is a menu code and a cast. Cast 1 goes to A through item 100, cast 2 to B
        // through 101, and cast 3 to A through 102, which has both flags.
        Set(data, 1, 1, FridayAt(20), 10000, {{100, 1}, {101, 2}, {102, 3}});
        // Cast 1 comes again with item 100 and must not be listed twice. Casts 2 and 3 return as
        // accompanied and other, so one cast can stand in two lists. The set charges make 10000 +
        // 8000 = 18000.
        Set(data, 1, 2, FridayAt(21), 8000, {{100, 1}, {103, 2}, {104, 3}});
        // Two at 3000 give the nomination charge of 6000; the three beers at 800 below give the
        // order charge of 2400.
        data.UriageOrder(1, {.MenuCode = 100, .Quantity = 2, .Price = Currency(3000), .DateTime = FridayAt(20, 30)});
        data.UriageOrder(1, {.MenuCode = 5, .Quantity = 3, .Price = Currency(800), .DateTime = FridayAt(20, 40)});
        // Receipt 2: a front sale without sets or orders; receipt 3 settled the next business day.
        data.Uriage({.ReceiptNo = 2, .Rptr = 128, .CheckInTime = FridayAt(23), .CheckOutTime = FridayAt(1, 5), .Person = 0});
        data.UriageCharge(2, 1, 1, Currency(1600));
        // Checked in before the day turns at 06:00 but out at 08:00, so it shows that the
        // check-out time decides the day.
        data.Uriage({.ReceiptNo = 3, .Rptr = 1, .CheckInTime = FridayAt(5), .CheckOutTime = FridayAt(5).addSecs(3 * 3600)});
    }
    // Writes one set and its nominations. ItemIndex counts from 1 in the order of the list, and
    // IndexNo is fixed at 1, so a receipt's sets differ by setNo.
    static void Set(TTestDataBuilder& data, qint64 receipt, int setNo, const QDateTime& start, double charge,
                    const std::vector<std::pair<int, int>>& nominations)
    {
        data.Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, 1}, {u"SetNo"_s, setNo},
                                            {u"ModeNo"_s, 1}, {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                            {u"StartTime"_s, start}, {u"Charge"_s, charge}});
        int index = 0;
        for (const auto& [menu, cast] : nominations)
            data.Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, 1}, {u"SetNo"_s, setNo},
                                               {u"ItemIndex"_s, ++index}, {u"MenuCode"_s, menu},
                                               {u"CompanionCode"_s, cast}});
    }
    void Open(const std::function<void(TReportForm&)>& step, TMainScreenServices& screens)
    {
        TReportScreens reports;
        RegisterDailyReportScreens(screens, reports, Modules());
        ASSERT_NE(reports.Find(rsKaikeiList), nullptr);
        // The accounting list asks for level 3.
        Exec(u"UPDATE \"PasswordList\" SET \"PasswordStr\" = 'high' WHERE \"Level\" = 3"_s);
        // The windows are answered in this order: first the password, then the report form. The
        // password must match the one just written for level 3.
        DriveModal([&] { (*reports.Find(rsKaikeiList))(nullptr); }, {AnswerPassword(u"high"_s), [&](QWidget* w) {
                       auto* form = static_cast<TReportForm*>(w);
                       form->Year()->Setnum(Friday.year());
                       form->Month()->Setnum(Friday.month());
                       form->Day()->Setnum(Friday.day());
                       step(*form);
                       // The step may have closed the form itself; otherwise it is closed here so
                       // that the modal call can return.
                       if (w->isVisible()) form->reject();
                   }});
    }
    static void DoubleClickFirstRow(TReportForm& form)
    {
        // The signal is emitted directly, without mouse events or a cell position. The list needs
        // at least one row, or the index is invalid.
        QTableView* view = form.DBGrid1->RowsView();
        emit view->doubleClicked(view->model()->index(0, 0));
    }
};

} // namespace

TEST_F(KaikeiListTest, EveryReceiptOfTheDayWithItsSetsOrdersAndNominatedCasts)
{
    TKaikeiList list;
    list.Read(Db(), TReportPeriod::Day(Friday, QTime(6, 0)));
    ASSERT_EQ(list.Rows.size(), 2u);
    // A reference into list.Rows, so the list must not be read again while it is in use.
    const TKaikeiListRow& r = list.Rows[0];
    EXPECT_EQ(r.MemberName, u"山田 太郎"_s);
    EXPECT_EQ(r.KaikeiKingaku, Currency(32000));
    EXPECT_EQ(r.SetCount, 2);
    EXPECT_EQ(r.SetCharge, Currency(18000));
    // Counts the quantity ordered of item 100, not the six nominations entered with the sets.
    EXPECT_EQ(r.NominateCount, 2);
    EXPECT_EQ(r.NominateCharge, Currency(6000));
    EXPECT_EQ(r.OrderCharge, Currency(2400));
    EXPECT_EQ(r.ARankNominate, u"あゆみ,みき"_s);   // once per cast; both flags count as A
    EXPECT_EQ(r.BRankNominate, u"さくら"_s);
    EXPECT_EQ(r.AccompanyNominate, u"さくら"_s);
    EXPECT_EQ(r.OtherNominate, u"みき"_s);
    // Settled after midnight within the business day, without sets or orders: listed with zeros.
    const TKaikeiListRow& front = list.Rows[1];
    EXPECT_EQ(front.ReceiptNo, 2);
    EXPECT_EQ(front.KaikeiKingaku, Currency(1600));
    EXPECT_EQ(front.SetCount, 0);
    EXPECT_EQ(front.OrderCharge, Currency());
    EXPECT_TRUE(front.ARankNominate.isEmpty() && front.OtherNominate.isEmpty());

    const TReportTable table = list.Table();
    // Member 1234 is padded with zeros to eight digits.
    EXPECT_EQ(table.Rows[0][table.Column(u"MemberNo"_s)].toString(), u"00001234"_s);
    // From 20:00 to 22:15; hours are written without a leading zero, as in 1:05 below.
    EXPECT_EQ(table.Rows[0][table.Column(u"StayTime"_s)].toString(), u"2:15"_s);
    EXPECT_EQ(table.Rows[1][table.Column(u"CheckOutTime"_s)].toString(), u"1:05"_s);
    const TReportTable paper = list.PrintTable();
    EXPECT_EQ(paper.Columns[size_t(paper.Column(u"ARankNominate"_s))].Caption, u"Ａ指名"_s);
    // The paper table parts the names with a blank where the list itself has a comma.
    EXPECT_EQ(paper.Rows[0][paper.Column(u"ARankNominate"_s)].toString(), u"あゆみ みき"_s);

    TCsvWriter csv;
    WriteCsv(csv, list.Table());
    ExpectDailyGolden(FromShiftJis(csv.Bytes()), u"kaikei-list.csv"_s);
    EXPECT_EQ(list.CsvFileName(Friday), u"会計リスト(2025-8-1).csv"_s);
}

TEST_F(KaikeiListTest, AddNominateNameJoinsNamesPerReceipt)
{
    TNominateList names;
    AddNominateName(names, 7, u"あゆみ"_s);
    AddNominateName(names, 8, u"さくら"_s);
    // Receipt 7 comes back after receipt 8, so the name must join the earlier entry instead of
    // starting a new one.
    AddNominateName(names, 7, u"みき"_s);
    EXPECT_EQ(names, (TNominateList{{7, u"あゆみ,みき"_s}, {8, u"さくら"_s}}));
}

TEST_F(KaikeiListTest, TheScreenListsPrintsLandscapeAndShowsAReceiptReadOnlyUnderTheSlotLock)
{
    TPromptsInstalled prompts;
    TMainScreenServices screens;
    std::vector<std::pair<qint64, bool>> shown;
    // Takes the place of the receipt screen and notes each call, so the test sees which receipt
    // was asked for and whether for display only.
    screens.RegiMinus = [&](QWidget*, qint64 receiptNo, bool displayOnly) {
        shown.emplace_back(receiptNo, displayOnly);
        return 0;
    };
    QStringList texts;
    bool landscape = false, wide = false;
    QStringList faults;
    Open(
        [&](TReportForm& form) {
            EXPECT_EQ(form.windowTitle(), u"会計リスト表示"_s);
            EXPECT_EQ(form.findChild<QLabel*>(u"Label1"_s)->text(), u"明細行をダブルクリックすると詳細が表示されます。"_s);
            // An empty result must switch off both printing and CSV.
            form.Day()->Setnum(3);   // a day without receipts
            QTest::mouseClick(form.CalcButton, Qt::LeftButton);
            EXPECT_FALSE(form.PrintButton->isEnabled());
            EXPECT_FALSE(form.CSVButton->isEnabled());
            form.Day()->Setnum(31);
            form.Month()->Setnum(9);   // 31 September: refused, the list stays
            QTest::mouseClick(form.CalcButton, Qt::LeftButton);
            // Still the empty result of 3 August, since the refused date has read nothing new.
            EXPECT_EQ(form.DBGrid1->RowsModel()->rowCount(), 0);
            form.Month()->Setnum(8);
            form.Day()->Setnum(1);
            QTest::mouseClick(form.CalcButton, Qt::LeftButton);
            // A failed assertion leaves just this step; Open then still closes the form.
            ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 2);
            ASSERT_TRUE(form.PrintButton->isEnabled());
            const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
            if (!dir.isEmpty()) {
                EXPECT_TRUE(form.grab().save(dir + u"/KaikeiListForm.png"_s));
            }
            // With the slot free, this opens the detail and gives the single entry expected in
            // shown.
            DoubleClickFirstRow(form);
            {
                // Another terminal correcting a receipt: the detail is refused.
                const auto other = TCorrectionSlotLock::Take(Db(), nullptr, 99);
                // The slot stays taken to the end of this block. Without it the next double click
                // would open the receipt and say nothing about the refusal.
                ASSERT_NE(other, nullptr);
                DoubleClickFirstRow(form);
            }
            form.Sinks.ShowPage = [&](TBandReport& report) {
                landscape = report.Page().Orientation() == TPrinterOrientation::poLandscape;
                // The report is laid out here, so its first page can be fetched on the next line.
                report.Prepare();
                const TMetafile page = *report.BRPrinter()->GetPage(1);
                texts = PageTexts(page);
                // The test's machine has no printer: the page is still laid out landscape.
                wide = page.Width() > page.Height();
                faults = PageFaults(page);
            };
            QTest::mouseClick(form.PrintButton, Qt::LeftButton);
        },
        screens);
    // One entry for two double clicks: the refused one never reached the receipt screen.
    EXPECT_EQ(shown, (std::vector<std::pair<qint64, bool>>{{1, true}}));
    // The busy message is the sole prompt, so neither the empty day nor 31 September puts one up
    // through this service.
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, TCorrectionSlotLock::BusyText);
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(wide);
    EXPECT_EQ(faults, QStringList());
    for (const QString& t : {u"会計リスト"_s, u"2025年 8月 1日 （金）"_s, u"Ａ指名"_s, u"SET数"_s, u"32,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    // Searched in the joined texts, because the names need not be a text of their own on the page.
    EXPECT_TRUE(texts.join(u'|').contains(u"あゆみ みき"_s));
}
