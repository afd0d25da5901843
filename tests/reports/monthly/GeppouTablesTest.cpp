// The store's range reports as tables: the stay text, turnover and utilisation with a zero base,
// the summary rows, the golden per-day CSV, the product ranks and shares, and the screen of
// button 2: the A4 list, the CSV and the refusal of more than 31 days.

#include "reports/monthly/GeppouReports.h"
#include "reports/GeppouTables.h"
#include "reports/daily/ShouhinNippou.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/RowsReport.h"
#include "support/FormTestSupport.h"
#include "support/GoldenText.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the range reports at two levels. The plain tests feed hand-made rows to the table and
// ranking functions and compare cell texts, so they need no database; the days built here carry a
// tax of a tenth of the room charge and cash equal to both together. The form test goes the whole
// way, from seeded sales through the date fields and button clicks to the page or CSV file, with
// the form's sinks standing in for the preview and the file dialog. That test is one running
// sequence: each stage reuses the form, and the recorded texts and prompts must be cleared before
// the next stage is judged.
THibetuGeppouRow Day(int d, int kumi, int nsuu, double stay, int room)
{
    THibetuGeppouRow r;
    r.Hiduke = QDate(2025, 8, d);
    r.Kumi = kumi;
    r.Nsuu = nsuu;
    r.StayTime = stay;
    r.RoomTotal = Currency(room);
    r.Tax1Total = Currency(room / 10);
    r.CashTotal = Currency(room + room / 10);
    return r;
}

} // namespace

TEST(GeppouTables, StayTimeText)
{
    struct TCase {
        const char* Case;
        double Days;
        QString Text;
    };
    // Stays are fractions of a day, and hours run on past 24. The last two cases need the tiny
    // shortfall made good before seconds are dropped: 0.208333333 × 86,400 is 17,999.99997
    // seconds, which plain truncation would show as 4:59.
    const std::vector<TCase> cases{
        {"26 hours 5 minutes", (26 * 60 + 5) / 1440.0, u"26:05"_s},
        {"nothing", 0, u"0:00"_s},
        {"seconds are dropped", (90 * 60 + 59) / 86400.0, u"1:30"_s},
        // The database sums stays as days to nine decimals, just under the exact value.
        {"five hours as the database sums them", 0.208333333, u"5:00"_s},
        {"a day and a half hour, likewise", 1.020833333, u"24:30"_s},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(StayTimeText(c.Days), c.Text);
    }
}

TEST(GeppouTables, ByDayWithItsSummaryRows)
{
    // Three hours over two parties give the 1:30 below, and six guests over a base of 4 give 1.50.
    // The second day has no parties, so its average must come out as 0:00 without a division by
    // zero.
    const std::vector<THibetuGeppouRow> rows{Day(1, 2, 6, 3 / 24.0, 40000), Day(2, 0, 0, 0, 0)};
    const TReportTable table = HibetuGeppouTable(rows, 4);
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0][0].toString(), u"1(金)"_s);
    EXPECT_EQ(table.Rows[0][3].toString(), u"1:30"_s);
    // The leading space is part of the text: the figure is padded to five characters.
    EXPECT_EQ(table.Rows[0][4].toString(), u" 1.50"_s);
    EXPECT_EQ(table.Rows[1][3].toString(), u"0:00"_s);
    ASSERT_EQ(table.Totals.size(), 4u);
    EXPECT_EQ(table.Totals[0][4].toString(), u" 0.75"_s);   // 6 guests / (2 days × 4)
    EXPECT_EQ(table.Totals[0][14].toString(), u"44,000"_s);
    // The averages of the 40,000 room charge: 20,000 comes from a divisor of 2, which here is both
    // the days and the parties, and 6,667 is 40,000 / 6 guests, rounded up from 6,666.67.
    EXPECT_EQ(table.Totals[1][5].toString(), u"20,000"_s);
    EXPECT_EQ(table.Totals[2][5].toString(), u"6,667"_s);
    EXPECT_EQ(table.Totals[3][5].toString(), u"20,000"_s);
    // Without a seat base there is no turnover.
    EXPECT_EQ(HibetuGeppouTable(rows, 0).Rows[0][4].toString(), u" 0.00"_s);
    // No days means no summary rows at all, so no average is taken over zero days.
    EXPECT_TRUE(HibetuGeppouTable({}, 4).Totals.empty());

    TCsvWriter csv;
    WriteCsv(csv, HibetuGeppouTable(rows, 4));
    // The writer produces Shift-JIS bytes; they are decoded first so that the golden file is
    // compared as text.
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/hibetu-geppou.csv"));
    const QStringList lines = FromShiftJis(csv.Bytes()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The first line is wider than the one after it, so the two field counts are pinned
    // separately. Empty fields count too, as this split keeps them.
    EXPECT_EQ(lines[0].split(u',').size(), 24);
    EXPECT_EQ(lines[1].split(u',').size(), 17);
    EXPECT_EQ(HibetuGeppouCsvFileName(QDate(2024, 5, 1)), u"日別売上月報2024年5月.csv"_s);
}

TEST(GeppouTables, ByTable)
{
    // The stay here is the table's whole time, not an average: 0.25 day shows as 6:00, although
    // three parties shared it. Utilisation is that time over the open time, 0.25 / 1 = 25.0%.
    THeyabetuGeppouRow table1;
    table1.RoomNumber = 1;
    table1.Kumi = 3;
    table1.Nsuu = 7;
    table1.StayTime = 0.25;
    table1.OpenTime = 1;
    table1.RoomCharge = Currency(30000);
    // No open time is set for this row, so its utilisation must show as 0.0%. Its special room
    // number is replaced by a label.
    THeyabetuGeppouRow front;
    front.RoomNumber = THeyabetuGeppouRow::FrontRoomNumber;
    front.ItemCharge = Currency(5000);
    const TReportTable byTable = HeyabetuGeppouTable({table1, front});
    EXPECT_EQ(byTable.Rows[0][3].toString(), u"6:00"_s);
    EXPECT_EQ(byTable.Rows[0][4].toString(), u" 25.0%"_s);
    EXPECT_EQ(byTable.Rows[1][0].toString(), u"ﾌﾛﾝﾄ"_s);
    EXPECT_EQ(byTable.Rows[1][4].toString(), u"  0.0%"_s);
    EXPECT_EQ(byTable.Totals[0][12].toString(), u"35,000"_s);
    EXPECT_EQ(byTable.Totals[1][1].toString(), u"2"_s);   // 3 parties over 2 rows, rounded
}

class GeppouReportFormTest : public TFormTest {};

// Follows one form through a full month, a range one day too long and a month without business
// days, trying the outputs and the messages at each stage.
TEST_F(GeppouReportFormTest, PrintCsvAndTheLongRange)
{
    TTestDataBuilder data(Db());
    data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(QDate(2025, 8, 1), QTime(20, 0)),
                 .CheckOutTime = QDateTime(QDate(2025, 8, 1), QTime(21, 30)), .Person = 2});
    data.UriageCharge(1, 1, 1, Currency(20000)).UriageSeisan(1, 0, 1, Currency(20000));
    // Marks 1 August as a business day. The sale alone would not give the list a line, as the July
    // stage at the end shows.
    data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, QDate(2025, 8, 1)}});
    TGeppouDataModule geppou(Db(), Modules().Settings(), Modules().RoomPresets(), Modules().Charges(), Modules().Stock());
    TReportForm form(GeppouReport(Db(), &geppou, TGeppouReportKind::Hibetu), {.StoreCode = 3, .StoreName = u"オルヴァン"_s});
    // From is fixed at 1 August 2025; only the end of the range varies.
    const auto period = [&form](int toMonth, int toDay) {
        form.FromFields().Year->Setnum(2025);
        form.FromFields().Month->Setnum(8);
        form.FromFields().Day->Setnum(1);
        form.ToFields().Year->Setnum(2025);
        form.ToFields().Month->Setnum(toMonth);
        form.ToFields().Day->Setnum(toDay);
    };
    // Both ends count, so this is exactly 31 days, the longest range accepted.
    period(8, 31);
    form.show();
    EXPECT_TRUE(form.CSVButton->isVisible());
    QStringList texts;
    // Takes the place of the preview. Prepare has to run before a page can be fetched, and the
    // texts are kept outside because the report is only handed in for the call.
    form.Sinks.ShowPage = [&](TBandReport& report) {
        report.Prepare();
        texts = PageTexts(*report.BRPrinter()->GetPage(1));
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) OutputBandReport(report, TReportOutputs::Pdf, dir + u"/HibetuGeppou.pdf"_s);
    };
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    for (const QString& t : {u"日別売上月報"_s, u"003:オルヴァン"_s, u"2025年8月1日から 2025年8月31日まで"_s, u"20,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    // Only the presence of a single print time is checked, not the moment itself.
    EXPECT_TRUE(texts.filter(u"印刷日時 "_s).size() == 1) << texts.join(u'|').toStdString();
    const QString path = TempFolder() + u"/day.csv"_s;
    // Answers the path question directly, so no file dialog opens and waits.
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return path; };
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(path));

    // 32 days: refused with the print's message, and no file.
    TPromptsInstalled prompts;
    period(9, 1);
    const QString longPath = TempFolder() + u"/long.csv"_s;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return longPath; };
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"31日分を超える印刷はできません"_s);
    EXPECT_FALSE(QFileInfo::exists(longPath));
    // A refusal must leave the form usable, with its buttons enabled again.
    for (QPushButton* b : {form.PrintButton, form.CSVButton, form.CloseButton()}) EXPECT_TRUE(b->isEnabled());

    // July holds a sale but no day marked a business day: the list has no line to print, and
    // staff are told why instead of seeing nothing; no page, no file.
    data.Uriage({.ReceiptNo = 2, .Rptr = 1, .CheckInTime = QDateTime(QDate(2025, 7, 10), QTime(20, 0)),
                 .CheckOutTime = QDateTime(QDate(2025, 7, 10), QTime(21, 0)), .Person = 1});
    data.UriageCharge(2, 1, 1, Currency(8000)).UriageSeisan(2, 0, 1, Currency(8000));
    // Drops the earlier refusal so that the count below covers just the next two clicks.
    prompts->Prompts.clear();
    // The helper can only start in August, so both months are moved to July afterwards and the end
    // is set to the 31st.
    period(8, 1);
    form.FromFields().Month->Setnum(7);
    form.ToFields().Month->Setnum(7);
    form.ToFields().Day->Setnum(31);
    // Without this the August page's texts would remain and hide whether July printed anything.
    texts.clear();
    const QString julyPath = TempFolder() + u"/july.csv"_s;
    form.Sinks.AskCsvPath = [&](QWidget*, const QString&) { return julyPath; };
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(julyPath));
    // One message for each button: print and CSV are refused separately.
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    for (const auto& prompt : prompts->Prompts) EXPECT_EQ(prompt.Text, u"期間内に営業日が登録されていません"_s);
    form.close();
}

TEST(ShouhinGeppou, RanksShareEqualFiguresAndSharesAreOfTheClass)
{
    // The amount and the master price are passed separately because they may disagree: product 14
    // has 6 × 100 = 600 by price but 1,000 by amount.
    const auto sale = [](int menuClass, int code, qint64 quantity, int amount, int price) {
        return TShouhinSales{menuClass, code, u"品%1"_s.arg(code), u"分類%1"_s.arg(menuClass), Currency(price), quantity,
                             Currency(amount)};
    };
    // Class 1: amounts 5,000, 3,000, 3,000, 1,000; quantities 1, 6, 3, 6.
    const std::vector<TShouhinSales> sales{sale(1, 11, 1, 5000, 5000), sale(1, 12, 6, 3000, 500), sale(1, 13, 3, 3000, 1000),
                                           sale(1, 14, 6, 1000, 100), sale(150, 21, 2, 400, 200)};
    // Each row carries two rankings side by side, one by amount and one by quantity, so the two
    // halves of a row may be different products.
    const std::vector<TShouhinRankRow> ranks = RankShouhinSales(sales);
    ASSERT_EQ(ranks.size(), 7u);   // class 1: four products and the total; class 150: one and the total
    std::vector<int> amountRanks, quantityRanks;
    for (int i = 0; i < 4; ++i) {
        amountRanks.push_back(ranks[size_t(i)].Junni1);
        quantityRanks.push_back(ranks[size_t(i)].Junni2);
    }
    // Equal figures share a rank and the next one skips ahead: 5,000, 3,000, 3,000, 1,000 give 1,
    // 2, 2, 4, and quantities 6, 6, 3, 1 give 1, 1, 3, 4.
    EXPECT_EQ(amountRanks, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(quantityRanks, (std::vector<int>{1, 1, 3, 4}));
    EXPECT_EQ(ranks[0].MenuCode1, 11);
    // Products 12 and 14 tie at 6 sold, and 12 comes first.
    EXPECT_EQ(ranks[0].MenuCode2, 12);
    // Master price × quantity over the class's order amounts: 5,000 / 12,000.
    EXPECT_NEAR(ranks[0].Rate, 41.6667, 1e-4);
    // The share by quantity belongs to the right-hand product: 6 of the 16 sold in the class.
    EXPECT_NEAR(ranks[0].Rate2, 37.5, 1e-9);
    // The total follows the four products of its class, which puts the next class at index 5.
    EXPECT_TRUE(ranks[4].Total);
    // A class beyond 0 to 99 is its own class.
    EXPECT_EQ(ranks[5].MenuClass, 150);
    // The only product of its class, 2 of 2 sold, so it takes the whole share.
    EXPECT_NEAR(ranks[5].Rate2, 100, 1e-9);

}
