// The sales summary on the receipt printer: its figures per department on a night worked out
// by hand (a table of named cases), the departments a terminal prints, a day without sales,
// and its receipt text at 48 and 42 columns and as a memo against golden files.

#include "reports/daily/ReceiptNippou.h"
#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/ReceiptReport.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Checks a day's receipt-printer sales summary in two steps: the figures MakeReceiptNippou reads
// from the database, then the lines ReceiptNippouText makes of them. Tests that need sales call
// WriteNight first, which fills the master rows and bills through Sale; the test of an empty day
// leaves that call out. SystemPreset is shared beyond the fixture, so it is saved before each test
// and put back after it. The expected numbers are sums over the bills of WriteNight, so changing
// one bill there means working out the case table and the golden files again.
class ReceiptNippouTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // Saved before the two assignments below, so that TearDown gives later tests the values
        // they would have had. The 06:00 set here is the border of the business day on which the
        // bills of WriteNight rely.
        FSaved = SystemPreset;
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.FillRateBase = 8;
    }
    void TearDown() override
    {
        SystemPreset = FSaved;
        TSchemaFixture::TearDown();
    }

    // Writes one bill with its charge and payment lines. The charges and the payments must add up
    // to the same amount, because the tests compare both totals. A member number of 0 makes the
    // bill a non-member's.
    void Sale(qint64 no, int rptr, const QDateTime& out, int persons, std::vector<std::pair<int, int>> charges,
              std::vector<std::pair<int, int>> payments, qint64 member = 0, int newComer = 0, int restart = 0)
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = no, .Rptr = rptr, .CheckInTime = out.addSecs(-3600), .CheckOutTime = out,
                     .Person = persons, .MemberNo = member});
        // Sets two columns on the row just inserted, so it has to follow the Uriage call.
        data.Execute(u"UPDATE \"Uriage\" SET \"NewComer\" = :P1, \"ReStartCount\" = :P2 WHERE \"ReceiptNo\" = :P3"_s,
                     {newComer, restart, no});
        // Class 100, the ticket, gets quantity 2 and the others 1, so a test can tell a summed
        // quantity from a count of lines.
        for (const auto& [code, price] : charges) data.UriageCharge(no, code, code == 100 ? 2 : 1, Currency(price));
        for (const auto& [code, price] : payments) data.UriageSeisan(no, code, 1, Currency(price));
    }

    void WriteNight()
    {
        TTestDataBuilder data(Db());
        for (const auto& [code, name] : std::vector<std::pair<int, QString>>{
                 {1, u"セット料金"_s}, {10, u"ボトル"_s}, {20, u"レストラン"_s}, {30, u"物販"_s},
                 {100, u"早割チケット"_s}, {9998, u"消費税"_s}})
            data.Row(u"UriageClass"_s, {{u"Code"_s, code}, {u"Name"_s, name}}, {u"Code"_s});
        data.Row(u"SeisanClass"_s, {{u"Code"_s, 0}, {u"Name"_s, u"現金"_s}, {u"Tsurisen"_s, 1}}, {u"Code"_s});
        data.Row(u"SeisanClass"_s, {{u"Code"_s, 101}, {u"Name"_s, u"VISA"_s}, {u"Tsurisen"_s, 0}}, {u"Code"_s});
        data.Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"月子"_s}).Cast({.Code = 3, .Name = u"星子"_s});
        data.Staff({.Code = 1, .Name = u"山田"_s});
        // Only casts 1 and 2 get a StartTime. Cast 3 has a row for the day without one, which is
        // why Casts is expected to be 2 and not 3.
        for (int cast : {1, 2})
            data.Row(u"Kintai"_s, {{u"DataDate"_s, Saturday}, {u"CompanionCode"_s, cast}, {u"StartTime"_s, SaturdayAt(0, 19)}});
        data.Row(u"Kintai"_s, {{u"DataDate"_s, Saturday}, {u"CompanionCode"_s, 3}});   // not come
        // This row has an EndTime and no StartTime, yet Staff is expected to be 1.
        data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Saturday}, {u"StaffCode"_s, 1}, {u"EndTime"_s, SaturdayAt(1, 2)}});

        // The day before and the day after: out of the window.
        Sale(1, 1, SaturdayAt(0, 5, 59), 9, {{1, 90000}}, {{0, 90000}});
        // 06:00 sharp on the next day already belongs to that day, while bill 4 at 05:59:59.999 is
        // still Saturday's. Each outside bill carries 90,000, so letting one in would upset the
        // totals plainly.
        Sale(9, 1, SaturdayAt(1, 6), 9, {{1, 90000}}, {{0, 90000}});
        // The floor: a new member with a ticket, a non-member at the table's first minute of the
        // day, a member whose bill was re-opened (a second sitting: no party, no person).
        Sale(2, 1, SaturdayAt(0, 6), 3, {{1, 30000}, {100, -2000}, {9998, 2800}}, {{0, 10000}, {101, 20800}}, 15, 1);
        Sale(3, 2, SaturdayAt(0, 22), 2, {{1, 20000}, {10, 8000}, {9998, 2800}}, {{0, 30800}});
        // Terminal 127 still counts as floor and 128 below as front sale, so these two bills hold
        // the border between the departments. The last argument is the re-opening count that keeps
        // this bill out of Kumi and Nsuu.
        Sale(4, 127, SaturdayAt(1, 5, 59, 59, 999), 1, {{10, 5000}}, {{0, 5000}}, 16, 0, 1);
        // The front sale and a lounge table.
        Sale(5, 128, SaturdayAt(0, 21), 1, {{30, 3000}}, {{0, 3000}});
        Sale(6, 1000, SaturdayAt(0, 23), 4, {{20, 12000}}, {{101, 12000}}, 17);
    }

    TSystemPreset FSaved;
};

// Returns the first section with this heading, or nullptr if there is none. The pointer leads into
// n, so n must outlive it; a temporary would leave it dangling.
const TReceiptNippouSection* Section(const TReceiptNippou& n, const QString& heading)
{
    for (const TReceiptNippouSection& s : n.Sections)
        if (s.Heading == heading) return &s;
    return nullptr;
}

TEST_F(ReceiptNippouTest, FiguresPerDepartment)
{
    WriteNight();
    const TReceiptNippou n = MakeReceiptNippou(Db(), Saturday, {true, true, true});
    EXPECT_EQ(n.Casts, 2);
    EXPECT_EQ(n.Staff, 1);
    struct TCase {
        const char* name;
        QString heading;
        qint64 low, high, kumi, nsuu, newMembers, nonMembers;
        Currency sales, settled;
    };
    // The floor holds bills 2, 3 and 4: 30,800 + 30,800 + 5,000 = 66,600. Bill 4 counts in the
    // money and in the highest number but not in the parties, so Kumi is 2 and Nsuu 3 + 2 = 5. The
    // grand total adds 3,000 and 12,000 to give 81,600, with 4 parties and 5 + 1 + 4 = 10 persons.
    const std::vector<TCase> cases{
        {"the floor: a re-opened bill is no party", u"フロア売上"_s, 2, 4, 2, 5, 1, 1, Currency(66600), Currency(66600)},
        {"the front sale only in its own department", u"フロント販売"_s, 5, 5, 1, 1, 0, 1, Currency(3000), Currency(3000)},
        {"a lounge table is the restaurant", u"レストラン売上"_s, 6, 6, 1, 4, 0, 0, Currency(12000), Currency(12000)},
        {"the grand total holds every department", u"総　合　計"_s, 2, 6, 4, 10, 1, 2, Currency(81600), Currency(81600)},
    };
    ASSERT_EQ(n.Sections.size(), 4u);
    for (const TCase& c : cases) {
        const TReceiptNippouSection* s = Section(n, c.heading);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->LowReceiptNo, c.low) << c.name;
        EXPECT_EQ(s->HighReceiptNo, c.high) << c.name;
        EXPECT_EQ(s->Kumi, c.kumi) << c.name;
        EXPECT_EQ(s->Nsuu, c.nsuu) << c.name;
        EXPECT_EQ(s->NewMembers, c.newMembers) << c.name;
        EXPECT_EQ(s->NonMembers, c.nonMembers) << c.name;
        Currency sales, settled;
        for (const TReceiptNippouClass& k : s->Sales) sales += k.Price;
        for (const TReceiptNippouClass& k : s->Settlements) settled += k.Price;
        EXPECT_EQ(sales, c.sales) << c.name;
        EXPECT_EQ(settled, c.settled) << c.name;
    }
    // Needs no null check: the loop has already asserted that this heading exists, and a failed
    // ASSERT leaves the test.
    const TReceiptNippouSection* total = Section(n, u"総　合　計"_s);
    // 30,000 of bill 2 and 20,000 of bill 3, one unit each.
    EXPECT_EQ(total->Sales.front(), (TReceiptNippouClass{1, u"セット料金"_s, Currency(50000), 2}));
    // Index 4 relies on the classes standing in code order: 1, 10, 20, 30, 100.
    EXPECT_EQ(total->Sales[4], (TReceiptNippouClass{100, u"早割チケット"_s, Currency(-2000), 2}));
}

// A sales class and a settlement class whose master rows were deleted after the sale: their lines
// still count, under their codes without a name, so that 売上合計 and 精算合計 agree as the
// night's sales and payments do (66,600 + 7,000 on the floor).
TEST_F(ReceiptNippouTest, AClassWithoutItsMasterRowStillCounts)
{
    WriteNight();
    // Neither 8777 nor 202 is among the classes WriteNight creates, which stands in for a deleted
    // master row.
    Sale(7, 3, SaturdayAt(0, 20), 2, {{8777, 7000}}, {{202, 7000}});
    const TReceiptNippou n = MakeReceiptNippou(Db(), Saturday, {true, true, true});
    for (const QString& heading : {u"フロア売上"_s, u"総　合　計"_s}) {
        const TReceiptNippouSection* s = Section(n, heading);
        ASSERT_NE(s, nullptr);
        // Compares whole entries, so code, name, price and quantity must all match.
        const auto has = [](const std::vector<TReceiptNippouClass>& list, const TReceiptNippouClass& c) {
            return std::find(list.begin(), list.end(), c) != list.end();
        };
        EXPECT_TRUE(has(s->Sales, TReceiptNippouClass{8777, QString(), Currency(7000), 1})) << heading.toStdString();
        EXPECT_TRUE(has(s->Settlements, TReceiptNippouClass{202, QString(), Currency(7000), 0})) << heading.toStdString();
        Currency sales, settled;
        for (const TReceiptNippouClass& k : s->Sales) sales += k.Price;
        for (const TReceiptNippouClass& k : s->Settlements) settled += k.Price;
        EXPECT_EQ(sales, settled) << heading.toStdString();
    }
    // Bills 2, 3 and 7; the re-opened bill 4 still makes no party.
    EXPECT_EQ(Section(n, u"フロア売上"_s)->Kumi, 3);
}

TEST_F(ReceiptNippouTest, DepartmentsATerminalPrints)
{
    WriteNight();
    struct TCase {
        const char* name;
        TBumonSet set;
        QStringList headings;
    };
    const std::vector<TCase> cases{
        {"the defaults: the floor and the grand total", TBumonSet{}, {u"フロア売上"_s, u"総　合　計"_s}},
        {"a front-sale terminal: the grand total only", TBumonSet::ForTerminal(true), {u"総　合　計"_s}},
    };
    for (const TCase& c : cases) {
        QStringList headings;
        for (const TReceiptNippouSection& s : MakeReceiptNippou(Db(), Saturday, c.set).Sections) headings << s.Heading;
        // Compares the lists whole, so an extra section or another order fails too.
        EXPECT_EQ(headings, c.headings) << c.name;
    }
}

TEST_F(ReceiptNippouTest, ReceiptAndMemoTexts)
{
    WriteNight();
    const TReceiptNippou n = MakeReceiptNippou(Db(), Saturday, {true, true, true});
    // The golden files need the same text on every run, so the clock is held still for the
    // receipts and the memo.
    TPinnedClock clock(SaturdayAt(1, 5, 10));
    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        r.Header(u"売上総括日報"_s, u"クラブ オルヴァン"_s, Saturday);
        const QString text = ReceiptNippouText(n, r).Finished(u"<CUT>\n"_s);
        // Works on a copy because replace changes the string in place and text is const. The
        // comparison is made with CRLF line ends.
        ExpectDailyGolden(QString(text).replace(u"\n"_s, u"\r\n"_s), u"receipt-nippou%1.txt"_s.arg(width));
        // Width is counted in Shift_JIS bytes, where a kanji takes two: 30 kanji need 60 columns
        // and would not fit in 48, though the string has only 30 characters.
        for (const QString& line : r.Lines()) EXPECT_LE(ShiftJisLength(line), width) << line.toStdString();
    }
    // The memo gets no Header call and is read with Result, so no cut mark is passed in.
    TReceiptReport memo(TReceiptText(48), TReceiptReport::Memo);
    ExpectDailyGolden(ReceiptNippouText(n, memo).Result().replace(u"\n"_s, u"\r\n"_s), u"receipt-nippou-memo.txt"_s);
}

TEST_F(ReceiptNippouTest, DayWithoutSalesShowsZeros)
{
    const TReceiptNippou n = MakeReceiptNippou(Db(), Saturday, {});
    TReceiptReport r(TReceiptText(48), TReceiptReport::Memo);
    const QStringList lines = ReceiptNippouText(n, r).Lines();
    EXPECT_TRUE(lines.contains(u"レシートＮｏ．00000000～00000000"_s));
    // Gives the rest of the first line that starts with the label. A label not found gives
    // "missing", so the comparison fails with a readable word.
    const auto value = [&lines](const QString& label) {
        for (const QString& line : lines)
            if (line.startsWith(label)) return line.mid(label.size()).trimmed();
        return u"missing"_s;
    };
    // No parties and no persons: the unit prices are 0, not the settlement total.
    for (const QString& label : {u"組数"_s, u"組単価"_s, u"客単価"_s, u"女子出勤数"_s, u"女子売平均"_s})
        EXPECT_EQ(value(label), u"０"_s) << label.toStdString();
    // The averages keep their decimals at zero, one here and two for the next, in full-width
    // digits like the rest.
    EXPECT_EQ(value(u"女子客平均"_s), u"０．０"_s);
    EXPECT_EQ(value(u"回転数"_s), u"０．００"_s);
}

} // namespace
