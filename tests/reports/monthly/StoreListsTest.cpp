// The store lists' figures over a small night of the office's business: receivables and their
// collections, members owing money as of a day, payouts by day and kind, the accounting
// journal, deleted receipts and the journal texts beside them, issued formal receipts,
// stock-take edits and the referral desks, with the texts and files checked against golden
// copies (Shift-JIS, CR LF). The business day changes at 06:00.

#include "reports/monthly/HibetsuKeihi.h"
#include "reports/monthly/HibetsuKeihiGeppouBRForm.h"
#include "reports/monthly/JissekiShuukei.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/MishuukinList.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/ReceiptLists.h"
#include "reports/monthly/UrikakeGeppou.h"

#include "devices/ReceiptText.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// A moment before 06:00 belongs to the day before, and 06:00 itself opens the new day. The tests
// below place rows on both sides of it, such as 05:59 and 06:00.
const QTime Change(6, 0);
// Three consecutive days, so that a range of the first two leaves one after it for rows that must
// stay out.
const QDate Day1(2026, 3, 1), Day2(2026, 3, 2), Day3(2026, 3, 3);

QDateTime At(const QDate& d, int h, int m, int s = 0) { return QDateTime(d, QTime(h, m, s)); }
QString Golden(const QString& name) { return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name; }
// Decoded again so that the expected text can be written as ordinary literals; the line ends stay
// CR LF and have to appear in them.
QString CsvText(const TCsvWriter& csv) { return FromShiftJis(csv.Bytes()); }
// A receipt or memo text with its line feeds as the golden files keep them (CR LF).
QString Lines(const QString& text) { return QString(text).replace(u"\n"_s, u"\r\n"_s); }

// Builds small nights on a schema of its own and calls the reports' reading, table and text
// functions directly, without a form. The helpers hide how the tables code things, above all the
// signs of amounts.
class StoreListsTest : public TSchemaFixture {
protected:
    TPinnedClock Clock{At(Day2, 12, 0)};   // the printouts' printing time
    // A new builder at each call; a chain of calls works on the one builder that started it.
    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    // A positive amount puts money on account and a negative one collects it. A moment in
    // collected marks the receivable as settled then, but adds no collection: a settled debt takes
    // two calls, one for each row.
    void Bill(qint64 member, const QDateTime& at, int bill, const QDateTime& collected = {}, int classCode = 0)
    {
        Data().Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, member}, {u"DateTime"_s, at}, {u"Bill"_s, bill},
                                 {u"Tanto"_s, 0}, {u"DeleteFlag"_s, collected.isValid() ? 1 : 0},
                                 {u"DeleteTime"_s, collected.isValid() ? QVariant(collected) : QVariant()},
                                 {u"ClassCode"_s, classCode}});
    }
    // The person in charge is kept in the CompanyName column. Without one the column is left as
    // the builder made it, and such a member is found under 未指定.
    void Member(int number, const QString& name, const QVariant& tanto = {})
    {
        Data().Member({.Number = number, .Name = name});
        if (tanto.isValid())
            Data().Execute(u"UPDATE \"Member\" SET \"CompanyName\" = :P1 WHERE \"MemberNo\" = :P2"_s, {tanto, number});
    }
    // Takes the amount as a positive number and stores it negated with InOutCode 1, the way the
    // table keeps a payout.
    void Payout(const QDateTime& at, int kind, int amount, const QString& memo = {}, QVariant tanto = {}, int tax = 0)
    {
        Data().Row(u"Suitou"_s, {{u"DateTime"_s, at}, {u"InOutCode"_s, 1}, {u"Kind"_s, kind}, {u"Kingaku"_s, -amount},
                                {u"Memo"_s, memo}, {u"Tanto"_s, tanto}, {u"Tax"_s, tax}});
    }
};

// The cells as a reader would see them, each formatted by the kind of its column, so a row may not
// have more cells than the table has columns. The table's separate Totals are not included.
std::vector<QStringList> Texts(const TReportTable& table)
{
    std::vector<QStringList> rows;
    for (const TReportValues& row : table.Rows) {
        QStringList texts;
        for (size_t c = 0; c < row.size(); ++c) texts << CellText(table.Columns[c].Kind, row[c]);
        rows.push_back(texts);
    }
    return rows;
}

} // namespace

TEST_F(StoreListsTest, ReceivablesAreGroupedAndTotalledPerMemberNumber)
{
    Member(10, u"山田"_s);
    Member(11, u"山田"_s);   // the same name, another member
    Data().SeisanClass(150, u"VISA"_s);
    Bill(10, At(Day1, 21, 0), 12000, At(Day2, 20, 0));
    Bill(10, At(Day2, 20, 0), -12000, {}, 0);            // collected in cash
    Bill(11, At(Day1, 22, 0), 5000);                     // still open
    Bill(11, At(Day2, 3, 0), -2000, {}, 1);              // a transfer, before the day change
    Bill(11, At(Day2, 21, 0), -1000, {}, 150);           // by card
    Bill(11, At(Day2, 22, 0), -500, {}, 777);            // a class without a row

    // Two business days: from 06:00 on day 1 up to, but not including, 06:00 on day 3.
    const TReportPeriod period(Day1, Day2, Change);
    const std::vector<TUrikakeRow> rows = ReadUrikake(Db(), period, {});
    ASSERT_EQ(rows.size(), 6u);
    // The six records are turned into a flat list of lines, with the headings, totals and spacing
    // as rows of their own, so the indexes below count those too.
    const std::vector<QStringList> texts = Texts(UrikakeTable(rows));
    // Member 10: heading, two rows, total 0, spacing; member 11: heading, four rows, total 1,500, spacing.
    ASSERT_EQ(texts.size(), 5u + 7u);
    EXPECT_EQ(texts[0], (QStringList{u"10"_s, u"山田"_s, {}, {}, {}, {}}));
    // The amount stands beside the moment it was collected; the last column, the way of payment,
    // is filled for collections only.
    EXPECT_EQ(texts[1], (QStringList{{}, {}, u"2026/03/01 21:00"_s, u"12,000"_s, u"2026/03/02 20:00"_s, {}}));
    EXPECT_EQ(texts[2][5], u"現金"_s);
    // 12,000 less 12,000: a settled member is still listed, with a total of 0.
    EXPECT_EQ(texts[3], (QStringList{{}, u"合計"_s, {}, u"0"_s, {}, {}}));
    EXPECT_EQ(texts[5][0], u"11"_s) << "a second group for the second 山田";
    EXPECT_EQ(texts[7][5], u"振込"_s);
    EXPECT_EQ(texts[8][5], u"VISA"_s);
    EXPECT_EQ(texts[9][5], QString()) << "a class without a name";
    // The table ends with member 11's total after its rows; the spacing row follows it.
    const TReportTable table = UrikakeTable(rows);
    // 5,000 less 2,000, 1,000 and 500. The index 10 comes from five lines for member 10, then a
    // heading and four rows for member 11.
    EXPECT_EQ(CellText(rkCount, table.Rows[10][3]), u"1,500"_s);

    // Options: without the collected receivables, without the collections, both.
    const struct {
        TUrikakeOptions Options;
        size_t Rows;
        const char* Why;
    } cases[] = {
        {{.LeaveOutCollected = true}, 5, "member 10's collected 12,000 goes"},
        {{.LeaveOutCollections = true}, 2, "only the two amounts put on account"},
        {{true, true}, 1, "only member 11's open 5,000"},
    };
    // Of the six rows the first option drops one, as the collection of the 12,000 stays; the
    // second drops the four negative ones; both together leave a single row.
    for (const auto& c : cases) EXPECT_EQ(ReadUrikake(Db(), period, c.Options).size(), c.Rows) << c.Why;
    // Nothing happened on day 3, and an empty period gives an empty list.
    EXPECT_TRUE(ReadUrikake(Db(), TReportPeriod(Day3, Day3, Change), {}).empty());
}

TEST_F(StoreListsTest, UncollectedMoneyIsTheBalanceAtTheEndOfTheDay)
{
    Member(1, u"会員一"_s, u"佐藤"_s);
    Member(2, u"会員二"_s);                 // no person in charge
    Member(3, u"会員三"_s, u"佐藤"_s);
    Member(4, u"会員四"_s, u"佐藤"_s);
    Member(5, u"会員五"_s, u"佐藤"_s);
    // 1: 10,000 on day 1, settled on day 3 (after the chosen day 2): still owed on day 2.
    Bill(1, At(Day1, 21, 0), 10000, At(Day3, 21, 0));
    Bill(1, At(Day3, 21, 0), -10000);
    Bill(1, At(Day2, 22, 0), 3000);
    // 2: owes 4,000, found under 未指定 only.
    Bill(2, At(Day1, 23, 0), 4000);
    // 3: settled on day 2 (before the end of the day at 06:00 on day 3): not listed.
    Bill(3, At(Day1, 20, 0), 6000, At(Day3, 5, 59));
    Bill(3, At(Day3, 5, 59), -6000);
    // 4: a collection on day 1, but the receivable arises on day 3 only: owed nothing on day 2.
    Bill(4, At(Day1, 20, 0), 1000, At(Day1, 21, 0));
    Bill(4, At(Day1, 21, 0), -1000);
    Bill(4, At(Day3, 22, 0), 7000);
    // 5: put on account after the day's end (06:00 on day 3): not yet owed.
    Bill(5, At(Day1, 19, 0), 500, At(Day1, 20, 0));
    Bill(5, At(Day3, 6, 0), 2000);

    // Four members share 佐藤, yet the name is offered once.
    EXPECT_EQ(ReadTantous(Db()), (QStringList{Mishitei, u"佐藤"_s})) << "no person sorts first";
    const QDateTime at = MishuukinMoment(Day2, Change);
    // The last millisecond of the business day, so a collection at 05:59 on day 3 still counts for
    // day 2 and a bill at 06:00 does not.
    EXPECT_EQ(at, QDateTime(Day3, QTime(5, 59, 59, 999)));
    const std::vector<TMishuukinRow> sato = ReadMishuukin(Db(), at, u"佐藤"_s);
    ASSERT_EQ(sato.size(), 1u) << "3 settled by then, 4 and 5 owed nothing then";
    EXPECT_EQ(sato[0].MemberNo, 1);
    // The 10,000 counts although its row is marked as collected, because the mark is dated after
    // the chosen moment. A balance taken from the open rows alone would be 3,000.
    EXPECT_EQ(sato[0].RemainBill, Currency(13000)) << "10,000 settled later and 3,000 open";
    EXPECT_EQ(sato[0].LastBill, At(Day2, 22, 0));
    EXPECT_FALSE(sato[0].LastCollection.isValid()) << "the collection came after the day";
    // 未指定 selects the members without a person in charge; it does not mean everybody.
    const std::vector<TMishuukinRow> none = ReadMishuukin(Db(), at, Mishitei);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].MemberNo, 2);
    EXPECT_TRUE(ReadMishuukin(Db(), at, u"誰も"_s).empty());

    // On day 3 member 4 owes 7,000, with her last collection on day 1 and the last bill now.
    const std::vector<TMishuukinRow> day3 = ReadMishuukin(Db(), MishuukinMoment(Day3, Change), u"佐藤"_s);
    // The day now ends at 05:59 on the 4th. Member 1's settlement has happened and leaves 3,000,
    // members 4 and 5 have their new debts, and member 3 stays settled.
    ASSERT_EQ(day3.size(), 3u);
    EXPECT_EQ(day3[0].RemainBill, Currency(3000));
    EXPECT_EQ(day3[1].MemberNo, 4);
    EXPECT_EQ(day3[1].LastCollection, At(Day1, 21, 0));
    EXPECT_EQ(day3[2].RemainBill, Currency(2000));

    TCsvWriter csv;
    WriteCsv(csv, MishuukinTable(sato));
    // In the file the times have seconds, a missing date is an empty quoted text and the amount
    // has no thousands separator.
    ExpectGolden(CsvText(csv), u"\"会員番号\",\"氏名\",\"最終売掛日\",\"最終回収日\",\"未収残合計\"\r\n"
                               "1,\"会員一\",\"2026/03/02 22:00:00\",\"\",13000\r\n"_s);
    EXPECT_EQ(MishuukinCsvName(u"未指定"_s, Day2), u"担当者別未収金リスト(未指定 20260302).csv"_s);
    // The name is typed by people and a slash would split the path, so it is replaced by an
    // underscore.
    EXPECT_EQ(MishuukinCsvName(u"A/B"_s, Day2), u"担当者別未収金リスト(A_B 20260302).csv"_s);
}

TEST_F(StoreListsTest, PayoutsByDayAndKind)
{
    for (int code = 2; code <= 11; ++code) Data().Row(u"SuitouOutKind"_s, {{u"Code"_s, code}, {u"Name"_s, u"経費"_s + QString::number(code)}});
    // Kinds 1 (日払い), 2..11 and 98 (立替金) have columns: 12 kinds, the catch-all, 合計.
    Payout(At(Day1, 20, 0), 2, 1000);
    Payout(At(Day2, 5, 0), 2, 500);      // before the day change: day 1
    Payout(At(Day2, 21, 0), 11, 300);
    Payout(At(Day2, 22, 0), 0, 200);     // kind 0: the catch-all
    Payout(At(Day2, 23, 0), 55, 100);    // a kind without a row: the catch-all
    Payout(At(Day3, 6, 0), 98, 50);      // the change time itself opens day 3
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, At(Day2, 20, 0)}, {u"InOutCode"_s, 0}, {u"Kingaku"_s, 9999}});   // a cash in

    const THibetsuKeihi keihi = CalcKeihi(Db(), TReportPeriod(Day1, Day3, Change));
    // Twelve kinds, then the catch-all and the total, in this order; the amounts below are indexed
    // as [day][title].
    ASSERT_EQ(keihi.Titles.size(), 14u);
    EXPECT_EQ(keihi.Titles.front(), u"日払い"_s);
    EXPECT_EQ(keihi.Titles[11], u"立替金"_s);
    EXPECT_EQ(keihi.Titles[12], u"その他"_s);
    // Tells where the unknown kinds are added up: behind the last real kind, here at index 12.
    EXPECT_EQ(keihi.SonotaIx, 12);
    EXPECT_EQ(keihi.Titles[13], u"合計"_s);
    ASSERT_EQ(keihi.Dates.size(), 3u);
    // Kind 2 is at index 1: 1,000 in the evening and 500 at five the next morning, both on the
    // night of day 1.
    EXPECT_EQ(keihi.Kingaku[0][1], Currency(1500));
    EXPECT_EQ(keihi.Kingaku[1][10], Currency(300));
    // 200 of kind 0 and 100 of the unregistered kind 55.
    EXPECT_EQ(keihi.Kingaku[1][12], Currency(300));
    // 300 for kind 11 and 300 in the catch-all.
    EXPECT_EQ(keihi.Kingaku[1][13], Currency(600));
    EXPECT_EQ(keihi.Kingaku[2][11], Currency(50));
    // 1,500, 600 and 50.
    EXPECT_EQ(keihi.Totals()[13], Currency(2150)) << "the sum of the day totals; the cash in is no payout";

    // Two pages: kinds 1 to 10, then 11, 立替金, the catch-all and 合計 with blank slots.
    const TReportTable page2 = KeihiPage(keihi, 10);
    // The 10 passed above is the index of the page's first title. Column 0 holds the day, so title
    // 10 stands in column 1 and the total, title 13, in column 4.
    EXPECT_EQ(page2.Columns[1].Caption, u"経費11"_s);
    EXPECT_EQ(page2.Columns[4].Caption, u"合計"_s);
    // A page always has ten slots; those behind the last title get a blank caption.
    EXPECT_EQ(page2.Columns[5].Caption, u" "_s);
    EXPECT_EQ(CellText(rkCount, page2.Totals[0][4]), u"2,150"_s);
    EXPECT_EQ(page2.Rows.size(), 3u);

    // One document: each page the three days and the grey total row, under its ten titles.
    THibetsuKeihiGeppouBRForm layout(keihi, u"001:テスト店"_s, u"2026年3月1日～2026年3月3日"_s, u"印刷日時"_s);
    // The pages exist only after Prepare, so it has to come before they are counted or read.
    layout.BandReport1.Prepare();
    ASSERT_EQ(layout.BandReport1.BRPrinter()->PageCount(), 2);
    // Pages are numbered from 1.
    const auto page = [&](int n) { return PageTexts(*layout.BandReport1.BRPrinter()->GetPage(n)); };
    const QStringList first = page(1), second = page(2);
    EXPECT_TRUE(first.contains(u"経費10"_s) && first.contains(u"1,500"_s) && first.contains(u"3/3"_s));
    EXPECT_FALSE(first.contains(u"経費11"_s)) << "the eleventh column belongs to the next page";
    EXPECT_TRUE(second.contains(u"経費11"_s) && second.contains(u"立替金"_s) && second.contains(u"2,150"_s));
    // The days and the document's title are repeated on the second page, so it can be read without
    // the first.
    EXPECT_TRUE(second.contains(u"3/1"_s) && second.contains(u"合計"_s) && second.contains(u"日別経費出金月報"_s));
    EXPECT_FALSE(second.contains(u"経費10"_s));
    for (int n = 1; n <= 2; ++n) {
        const TMetafile metafile = *layout.BandReport1.BRPrinter()->GetPage(n);
        // The grey band is no text and cannot be found by PageTexts, so the page is drawn and its
        // pixels are looked at.
        const QImage image = TMetafilePlayer::Render(metafile, metafile.Size());
        QDir().mkpath(u"gallery"_s);
        image.save(u"gallery/HibetsuKeihiGeppouPage%1.png"_s.arg(n));
        int grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) grey += image.pixelColor(x, y) == KeihiTotalColor;
        // Counts only pixels of exactly the total row's colour. On an image 800 pixels wide more
        // than 400 are needed, too many for a few stray dots.
        EXPECT_GT(grey, image.width() / 2) << "page " << n << ": the total row stands on a grey band";
    }

    TCsvWriter csv;
    WriteCsv(csv, KeihiTable(keihi));
    ExpectGoldenFile(CsvText(csv), Golden(u"keihi.csv"_s));
    EXPECT_EQ(KeihiCsvName(Day1, Day3), u"日別経費出金月報(2026年3月1日-2026年3月3日).csv"_s);

    // 31 days at most: 3/1 to 3/31 is 30 days apart, 3/1 to 4/1 is refused.
    EXPECT_FALSE(KeihiRangeTooLong(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    EXPECT_TRUE(KeihiRangeTooLong(QDate(2026, 3, 1), QDate(2026, 4, 1)));
    // Both ends count, and days without a payout get their row too.
    EXPECT_EQ(CalcKeihi(Db(), TReportPeriod(QDate(2026, 3, 1), QDate(2026, 3, 31), Change)).Dates.size(), 31u);
}

TEST_F(StoreListsTest, AccountingJournalOfTwoDays)
{
    // The payouts below name these two by number: 7 is the cast member and 3 the staff member.
    Data().Cast({.Code = 7, .Name = u"ゆき"_s}).Staff({.Code = 3, .Name = u"田中"_s});
    Data().Uriage({.ReceiptNo = 1, .CheckInTime = At(Day1, 20, 0), .CheckOutTime = At(Day1, 22, 0)})
        .UriageSeisan(1, 0, 1, 12000)
        .UriageSeisan(1, 120, 1, 8000)
        .Uriage({.ReceiptNo = 2, .CheckInTime = At(Day2, 1, 0), .CheckOutTime = At(Day2, 2, 30)})   // day 1's night
        .UriageSeisan(2, 510, 1, 5000)
        .UriageSeisan(2, 700, 1, 1500)
        .UriageSeisan(2, 200, 1, 9000);   // on account: not in the journal
    // Money paid in, with a positive amount. The quotation marks in the memo have to get through
    // the file's own quoting.
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, At(Day1, 19, 0)}, {u"InOutCode"_s, 0}, {u"Kind"_s, 0}, {u"Kingaku"_s, 30000},
                            {u"Memo"_s, u"両替\"大\""_s}});
    // This payout and the next are both kind 1, but one goes to a cast member and the other to a
    // staff member with 10 of tax.
    Payout(At(Day1, 23, 0), 1, 5000, u"日払い"_s, 7);
    Payout(At(Day1, 23, 30), 1, 4000, u"日払いスタッフ"_s, 3, 10);
    Payout(At(Day2, 0, 30), 98, 2000, u"タクシー"_s, {}, 8);
    Payout(At(Day2, 4, 0), 0, 800, u"氷"_s);
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, At(Day2, 5, 0)}, {u"InOutCode"_s, 3}, {u"Kind"_s, -1}, {u"Kingaku"_s, -40000}});
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, At(Day2, 5, 1)}, {u"InOutCode"_s, 1}, {u"Kind"_s, -1}, {u"Kingaku"_s, -1}});

    TCsvWriter csv;
    // Written straight into the writer, unlike the lists here that go through a table and
    // WriteCsv, so only the golden file shows its layout.
    WriteKaikeiCsv(csv, Db(), TReportPeriod(Day1, Day2, Change));
    ExpectGoldenFile(CsvText(csv), Golden(u"kaikei.csv"_s));
    EXPECT_EQ(KaikeiCsvName(u"銀座/本店"_s), u"会計データ(銀座_本店).csv"_s);
}

TEST_F(StoreListsTest, DeletedReceiptsWithTheirJournalTexts)
{
    for (const auto& [code, name] : {std::pair{1001, u"来店取消"_s}, {1002, u"精算取消"_s}, {2009, u"伝票削除"_s}})
        Data().Row(u"ReigaiName"_s, {{u"Code"_s, code}, {u"Name"_s, name}}, {u"Code"_s});
    // Every Reigai row and every journal text here has SerialNo 1, so the time alone decides which
    // text belongs to which row.
    const auto reigai = [&](const QDateTime& at, int code, const QString& memo) {
        Data().Row(u"Reigai"_s, {{u"DateTime"_s, at}, {u"SerialNo"_s, 1}, {u"Code"_s, code}, {u"Tanto"_s, 1}, {u"Memo"_s, memo}});
    };
    const auto journal = [&](qint64 index, const QDateTime& at, const QString& text) {
        Data().Row(u"ReceiptJournal"_s, {{u"PrintIndex"_s, index}, {u"PrintDateTime"_s, at}, {u"SerialNo"_s, 1}, {u"PrintData"_s, text}});
    };
    reigai(At(Day1, 21, 0), 2009, u"伝票番号:1234 金額:15000"_s);
    journal(1, At(Day1, 21, 0, 1), u"削除\n"_s);                                 // one second after: found
    // A memo with many numbers, of which only those after 伝票番号 and 金額 may be taken: 88 and 9,800,
    // not the table, the time or the 2 persons.
    reigai(At(Day1, 22, 0), 1002, u"伝票番号:88 テーブル:3 会員番号:0 精算時刻( 21:40) 人数:2 金額:9800"_s);
    journal(2, At(Day1, 21, 59, 59), u"取消\n"_s);                               // one second before: found
    reigai(At(Day1, 23, 0), 1001, u"テーブル:5 来店時刻 22:10"_s);
    journal(3, At(Day1, 23, 0, 2), u"遅すぎ\n"_s);                               // two seconds after: not
    reigai(At(Day1, 23, 30), 2009, u"伝票番号:x12 金額:abc"_s);
    reigai(At(Day1, 23, 40), 1003, u"伝票番号:5"_s);                            // another code

    const std::vector<TDeleteReceipt> rows = ReadDeleteReceipts(Db(), TReportPeriod(Day1, Day1, Change));
    // Five rows were written; the one with code 1003 is not among the codes this list takes.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ReceiptNo, 1234);
    EXPECT_EQ(rows[0].Amount, Currency(15000));
    EXPECT_EQ(rows[0].PrintData.value_or(QString()), u"削除\n"_s);
    EXPECT_EQ(rows[1].ReceiptNo, 88);
    EXPECT_EQ(rows[1].Amount, Currency(9800));
    EXPECT_EQ(rows[1].PrintData.value_or(QString()), u"取消\n"_s);
    EXPECT_FALSE(rows[2].ReceiptEnable()) << "the journal text came two seconds later";
    // A number that cannot be read gives 0 and the row stays in the list, so one odd memo does not
    // hide a deletion.
    EXPECT_EQ(rows[3].ReceiptNo, 0) << "not a number";
    EXPECT_EQ(rows[3].Amount, Currency());
    const std::vector<QStringList> texts = Texts(DeleteReceiptTable(rows));
    // Once number and amount have columns of their own, the memo column stays empty.
    EXPECT_EQ(texts[0], (QStringList{u"2026/03/01 21:00"_s, u"伝票削除"_s, u"1234"_s, u"15,000"_s, {}}));
    // A cancelled visit has neither, so its memo is shown as it was written.
    EXPECT_EQ(texts[2], (QStringList{u"2026/03/01 23:00"_s, u"来店取消"_s, {}, {}, u"テーブル:5 来店時刻 22:10"_s}));
    EXPECT_EQ(ReceiptRetentionNote(3), u"＊表示できるレシートは過去3ヶ月です"_s);
}

TEST_F(StoreListsTest, TheReceiptViewerShowsPlainLines)
{
    // Kept apart from the literals: in "\x1bE1" the compiler would read E1 as further digits of
    // the hexadecimal escape.
    const QString esc(QChar(27));
    const QString printed = esc + u"|4C"_s + u"領収書\n"_s + esc + u"|2C"_s + u"倍幅\n"_s + esc + u"|3C"_s + u"倍高"_s
                            + esc + u"|1C"_s + u"\n"_s + esc + u"|2uC"_s + u"下線"_s + esc + u"|0uC"_s + u"\n"_s
                            + esc + u"E1太字"_s + esc + u"E0\n"_s + QChar(28) + u"p\x01\x02\n"_s + u"合計 1,000\n"_s
                            + esc + u"|100P"_s + QChar(24) + esc + u"=\x01"_s + esc + u"p0dd"_s;
    // Only the commands go. The line made of nothing but the FS p command disappears together with
    // its line feed, and the commands after the total leave nothing behind.
    EXPECT_EQ(ReceiptDisplayText(printed), u"領収書\n倍幅\n倍高\n下線\n太字\n合計 1,000\n"_s)
        << "double width too goes, so the text reads as plain lines";
}

TEST_F(StoreListsTest, IssuedFormalReceiptsAsCsv)
{
    // Takes the amounts as floating-point numbers, because one of the cases has a fraction.
    const auto issue = [&](qint64 serial, const QDateTime& at, qint64 receipt, double total, double amount) {
        Data().Row(u"ReceiptReissueLog"_s, {{u"SerialNo"_s, serial}, {u"PrintDateTime"_s, at}, {u"ReceiptNo"_s, receipt},
                                           {u"TotalAmount"_s, total}, {u"ReceiptAmount"_s, amount}, {u"Tanto"_s, 2}});
    };
    issue(1, At(Day1, 22, 5), 101, 32400, 32400);
    // The last second of day 1's night, so it must be listed; its half yen shows how the file
    // rounds.
    issue(2, At(Day2, 5, 59, 59), 102, 10000.5, 8000);
    issue(3, At(Day2, 6, 0), 103, 1, 1);   // the next business day

    const std::vector<TReceiptIssue> rows = ReadReceiptIssues(Db(), TReportPeriod(Day1, Day1, Change));
    ASSERT_EQ(rows.size(), 2u);
    // Shown() gives the table as the screen has it. The same table without it goes to the file
    // further down, with other formats.
    const std::vector<QStringList> texts = Texts(ReceiptIssueTable(rows).Shown());
    // On the screen the time stops at the minute, the numbers are padded to eight digits and the
    // amounts carry the yen sign.
    EXPECT_EQ(texts[0], (QStringList{u"2026/03/01 22:05"_s, u"00000001"_s, u"00000101"_s, u"\u00A532,400"_s, u"\u00A532,400"_s}));
    TCsvWriter csv;
    WriteCsv(csv, ReceiptIssueTable(rows));
    // The file has the seconds and plain numbers, and 10000.5 has become 10001.
    ExpectGolden(CsvText(csv), u"\"発行日時\",\"領収証番号\",\"伝票番号\",\"精算金額\",\"料集金額\"\r\n"
                               "\"2026/03/01 22:05:00\",1,101,32400,32400\r\n"
                               "\"2026/03/02 05:59:59\",2,102,10001,8000\r\n"_s);
    EXPECT_EQ(ReceiptIssueCsvName(Day1, Day2), u"領収証発行履歴(20260301～20260302).csv"_s);
}

TEST_F(StoreListsTest, StockTakeEditsByTheMomentOfTheChange)
{
    // The edits are dated by hand here: the stamping trigger would date them now.
    Exec(u"ALTER TRIGGER \"RealStockEditEdit\" INACTIVE"_s);
    // Only material 5 is registered; the edits of material 9 test the list without a name and
    // units.
    Data().Row(u"Material"_s, {{u"Code"_s, 5}, {u"Name"_s, u"ビール"_s}, {u"MaterialClass"_s, 0}, {u"UnitName"_s, u"ケース"_s}, {u"LooseName"_s, u"本"_s}});
    // The month of the stock-take and the moment of the edit are given separately, since only the
    // moment may decide whether a row is listed.
    const auto edit = [&](qint64 key, const QDateTime& at, int material, const QDate& month) {
        Data().Row(u"RealStockEdit"_s, {{u"KeyNo"_s, key}, {u"DataDate"_s, month}, {u"MaterialCode"_s, material},
                                       {u"OldUnitStock"_s, 2}, {u"OldLooseStock"_s, 3.5}, {u"NewUnitStock"_s, 4},
                                       {u"NewLooseStock"_s, 0}, {u"Renew"_s, at}});
    };
    edit(1, At(Day2, 5, 59), 5, QDate(2026, 1, 1));   // after midnight, before the change: listed
    edit(2, At(Day2, 6, 0), 5, QDate(2026, 3, 1));    // the change time: the next day
    edit(3, At(Day1, 5, 0), 9, QDate(2026, 2, 1));    // before the change: the day before the range
    edit(4, At(Day1, 20, 0), 9, QDate(2026, 2, 1));

    const std::vector<TRealStockEdit> rows = ReadRealStockEdits(Db(), TReportPeriod(Day1, Day1, Change));
    // The first and the fourth edit remain.
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<QStringList> texts = Texts(RealStockEditTable(rows));
    // Sorted by the moment, not by the key: the fourth edit comes first. Its unknown material
    // leaves the name and the units empty but keeps the figures.
    EXPECT_EQ(texts[0], (QStringList{u"03/01 20:00"_s, u"2026/02"_s, u"9"_s, {}, u"2"_s, {}, u"3.5"_s, {}, u"4"_s, {}, u"0"_s, {}}));
    EXPECT_EQ(texts[1], (QStringList{u"03/02 05:59"_s, u"2026/01"_s, u"5"_s, u"ビール"_s, u"2"_s, u"ケース"_s, u"3.5"_s,
                                     u"本"_s, u"4"_s, u"ケース"_s, u"0"_s, u"本"_s}));
}

TEST_F(StoreListsTest, ResultsSummaryTextsAtBothWidths)
{
    // Paired with the values by position. An empty caption with an empty value stands for a blank
    // line, and a caption without a value for a heading.
    const QStringList captions{u"集計開始日"_s, QString(), u"売上"_s, u"【顧客区分集計】"_s, u"キャスト売比率"_s};
    const QStringList values{u"2026/03/01"_s, QString(), u"123,456円"_s, QString(), u"--.-％"_s};
    ExpectGoldenFile(Lines(JissekiText(captions, values, 42) + u'\n'), Golden(u"jisseki-memo42.txt"_s));
    for (int width : {42, 48}) {
        const QString text = JissekiReceipt(captions, values, TReceiptText(width), u"テスト店"_s);
        const QStringList lines = text.split(u'\n');
        // The receipt ends with a line feed, so the last piece of the split is empty and the one
        // before it is the last printed line.
        EXPECT_EQ(ShiftJisLength(lines[lines.size() - 2]), width) << "every value line fills the printer's line";
        ExpectGoldenFile(Lines(text), Golden(u"jisseki-receipt%1.txt"_s.arg(width)));
    }
    TCsvWriter csv;
    WriteCsv(csv, JissekiTable(captions, values));
    // The blank line is left out of the file, while the heading keeps its row with an empty value.
    ExpectGolden(CsvText(csv), u"\"集計開始日\",\"2026/03/01\"\r\n\"売上\",\"123,456円\"\r\n\"【顧客区分集計】\",\"\"\r\n"
                               "\"キャスト売比率\",\"--.-％\"\r\n"_s);
}

TEST_F(StoreListsTest, ReferralDesksOnScreenAndOnTheReceiptPrinter)
{
    Data().Row(u"GuideMaster"_s, {{u"GuideNo"_s, 1}, {u"GuideName"_s, u"駅前案内所"_s}});
    Data().Row(u"GuideMaster"_s, {{u"GuideNo"_s, 2}, {u"GuideName"_s, u"北口"_s}});
    Data().MenuItem({.Code = 900, .Name = u"案内指名"_s, .Price = 1000});
    // The flag makes item 900 a referral item. Item 901 stays without it, and its three pieces in
    // every sale must not be counted.
    Data().Execute(u"UPDATE \"MenuItem\" SET \"GuideFlag\" = 1 WHERE \"Code\" = 900"_s);
    Data().MenuItem({.Code = 901, .Name = u"ビール"_s, .Price = 800});
    // The receipt number also serves as the minute of leaving, so 11 leaves at 21:11. This keeps
    // the sales in order and needs numbers below 60.
    const auto sale = [&](qint64 receipt, int guide, int persons, int charge, int items) {
        Data().Uriage({.ReceiptNo = receipt, .CheckInTime = At(Day1, 20, 0), .CheckOutTime = At(Day1, 21, int(receipt)),
                       .Person = persons})
            .UriageCharge(receipt, 1, 1, charge)
            .Execute(u"UPDATE \"Uriage\" SET \"GuideNo\" = :P1 WHERE \"ReceiptNo\" = :P2"_s, {guide, receipt});
        // Without referral items no order row is written at all, so the report must come to 0 from
        // missing rows.
        if (items) Data().UriageOrder(receipt, {.MenuCode = 900, .Quantity = items});
        Data().UriageOrder(receipt, {.MenuCode = 901, .Quantity = 3});
    };
    sale(11, 1, 3, 30000, 2);
    sale(12, 1, 2, 15001, 0);   // no referral items: 0
    sale(13, 2, 4, 40000, 1);
    sale(14, 0, 2, 9000, 1);    // no desk
    sale(15, 7, 2, 9000, 1);    // a desk missing from the register

    const std::vector<TGuideReceipt> rows = ReadGuideReport(Db(), TReportPeriod(Day1, Day1, Change));
    // The sales without a desk and with the unregistered desk 7 are both left out, without an
    // error.
    ASSERT_EQ(rows.size(), 3u);
    ExpectGoldenFile(Lines(GuideReportText(rows) + u'\n'), Golden(u"guide-memo.txt"_s));
    // The same rows at both printer widths, each with its own golden file, because the width
    // changes the layout of the lines.
    for (int width : {42, 48})
        ExpectGoldenFile(Lines(GuideReportReceipt(rows, TReceiptText(width), u"テスト店"_s, Day1, Day1)),
                         Golden(u"guide-receipt%1.txt"_s.arg(width)));
}
