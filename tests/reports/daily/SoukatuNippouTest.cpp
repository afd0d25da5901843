// The summary sales report's figures on a small night worked out by hand (a table of named
// cases: each figure with the sales it comes from), its edges (no parties, no card sales, the
// last millisecond of the day, no seat base, an empty department set), two terminals at once,
// and its receipt, mail and CSV texts against golden files.

#include "reports/daily/SoukatuNippouDataModule.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/db/TransactionScope.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "support/DatabaseRelations.h"
#include "reports/SoukatuFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <future>

using namespace Qt::StringLiterals;

namespace {

// Writes small sets of sales, cash book, staff and audit rows into a test database, builds the
// day's report from them and compares the result with expected figures or texts. Each report comes
// from a new data module and is a list of rows, looked up by group number and name. The same rows
// then feed the receipt, mail, CSV and A4 layout checks, so the data must be written before the
// report is built. The tests also depend on the global SystemPreset and, for printed times, on a
// pinned clock.
class SoukatuNippouTest : public TSoukatuFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the shift values below are the last ones written to the
        // global preset.
        TSoukatuFixture::SetUp();
        // The shift crosses midnight, its end being earlier on the clock than its start. The cases
        // of a clock-out at 02:30 and a clock-in at 03:30 fall on either side of that end.
        SystemPreset.StartTimeStaff = QTime(19, 0);
        SystemPreset.EndTimeStaff = QTime(3, 0);
        SystemPreset.PaymentBaseTimeStaff = 15;
    }

    // Writes one audit row. The report counts these by code within the day, and for code 2009 it
    // also reads the slip number and amount out of the memo text, so the memo's wording matters
    // there.
    void Audit(const QDateTime& at, int code, const QString& memo)
    {
        // The serial number is raised before use, so rows written at the same time still differ in
        // it.
        TTestDataBuilder(Db()).Row(u"Reigai"_s, {{u"DateTime"_s, at}, {u"SerialNo"_s, ++FSerial}, {u"Code"_s, code},
                                                 {u"Tanto"_s, 0}, {u"Memo"_s, memo}});
    }
    // The night of the case table.
    void WriteNight()
    {
        // The masters go in before the sales and cash book entries that use their codes.
        WriteMasters();
        WriteSales();   // the 1st's party, and the day's four sales
        TTestDataBuilder data(Db());
        data.UriageOrder(2, {.MenuCode = 2, .Quantity = 1, .Price = Currency(5000), .Tanto = 1, .DateTime = SaturdayAt(0, 18, 40)});

        // Cash book: carry-over 30,000, out 3,000 + the cast's advance 2,000, in 10,000; a kind
        // used only on the month's first day; the next day's change fund 30,000.
        CashBook(SaturdayAt(0, 6), 2, 0, 30000);
        // The second argument tells the direction (2 carry-over, 1 out, 0 in) and the third the
        // kind. Money going out is stored negative, so the cash balance is a plain sum: 60,000 −
        // 5,000 + 40,000 = 95,000.
        CashBook(SaturdayAt(0, 19), 1, 1, -3000, u"電球"_s);
        CashBook(SaturdayAt(0, 19, 30), 0, 1, 10000, u"両替"_s);
        // The last argument is the cast's code. It makes the item's label the memo with the cast's
        // name in brackets, 日払い(花子), where the other cash items are listed by memo alone.
        CashBook(SaturdayAt(0, 20), 1, 2, -2000, u"日払い"_s, 1);
        // Dated the 1st, so this kind has 0 for the day, −1,000 for the month and −500 as the
        // average over two business days.
        CashBook(SaturdayAt(-1, 20), 1, 7, -1000, u"タクシー"_s);
        // The fund is stored under the day it is set aside, not the day it is used, and is taken
        // off that day's cash: 95,000 − 30,000 = 65,000.
        data.Row(u"Junbikin"_s, {{u"DataDate"_s, Saturday}, {u"Kingaku"_s, 30000}});

        Audit(SaturdayAt(0, 19), 1001, u"来店取消"_s);
        // Appears twice in the report: as one deleted slip in the counts of group 7, and as a row
        // of group 8 named 1234 with 5,000 yen.
        Audit(SaturdayAt(0, 23, 40), 2009, u"伝票番号:1234 金額:5000"_s);
        Audit(SaturdayAt(-1, 23), 2009, u"伝票番号:99 金額:100"_s);

        WritePeopleAndCollections();
    }

    // Builds a new data module on each call, so a second call reads the database afresh and sees
    // rows written since the first.
    TSoukatuNippou2 Report(const QDate& day = Saturday, TBumonSet bumon = {})
    {
        return TSoukatuNippouDataModule(Db(), false, bumon).MakeNewReport(day);
    }

private:
    // GoogleTest makes a new fixture object for each test, so the numbering starts again at 1 in
    // every test.
    qint64 FSerial = 0;
};

} // namespace

// The report is built only after the extra audit rows are in. The same night is then used for the
// order of the groups, the cast pay check and the database check.
TEST_F(SoukatuNippouTest, TheNightsFiguresAreThoseWorkedOutByHand)
{
    WriteNight();
    // Each audit code counted on its own row: two charges stopped, three settlements cancelled
    // (one more on the day before, not counted).
    for (int minute : {5, 10}) Audit(SaturdayAt(0, 21, minute), 1005, u"課金停止"_s);
    for (int minute : {5, 10, 15}) Audit(SaturdayAt(0, 22, minute), 1002, u"精算取消"_s);
    Audit(SaturdayAt(-1, 22), 1002, u"精算取消"_s);
    const TSoukatuNippou2 rows = Report();
    // Each case gives a description, the group, the row's name, an optional class and three
    // figures. In most groups these are day, month and average, but group 14 holds minutes: 390
    // worked, in at 1200 (20:00), out at 150 (02:30). Many figures tie together: 60,000 + 20,500 +
    // 3,000 = 83,500 in sales, and 60,500 cast sales + 23,000 free sales give the same total.
    const std::vector<TFigure> figures{
        {"sales: every payment of the day (83,500), month +30,800, ÷ 2 business days", 1, u"売上"_s, {}, Yen("83500"), Yen("114300"), Yen("57150")},
        {"cash: 40,000 + 9,900 + the lounge's 10,100", 1, u"現金"_s, {}, Yen("60000"), Yen("90800"), Yen("45400")},
        {"cards", 1, u"カード"_s, {}, Yen("20500"), Yen("20500"), Yen("10250")},
        {"vouchers", 1, u"金券"_s, {}, Yen("3000"), Yen("3000"), Yen("1500")},
        {"guests: floor tables only (3 + 1), month +2", 1, u"客数"_s, {}, Yen("4"), Yen("6"), Yen("3")},
        {"parties: an average of 1.5", 1, u"組数"_s, {}, Yen("2"), Yen("3"), Yen("1.5")},
        {"sales per guest, all sales over the floor's guests", 1, u"客単価"_s, {}, Yen("20875"), Yen("19050"), Blank},
        {"sales per party", 1, u"組単価"_s, {}, Yen("41750"), Yen("38100"), Blank},
        {"table charges of the floor and the front", 2, u"テーブル売上"_s, {}, Yen("40000"), Yen("60000"), Yen("30000")},
        {"the lounge's food is not in the breakdown", 2, u"フード売上"_s, {}, Yen("0"), Yen("0"), Yen("0")},
        {"the front's goods are", 2, u"物販売上"_s, {}, Yen("3000"), Yen("3000"), Yen("1500")},
        {"bottles", 2, u"ボトル売上"_s, {}, Yen("10000"), Yen("10000"), Yen("5000")},
        {"discounts: member −2,000 and ticket −1,000", 2, u"割引"_s, {}, Yen("-3000"), Yen("-3000"), Yen("-1500")},
        {"tax", 2, u"消費税"_s, {}, Yen("6400"), Yen("9200"), Yen("4600")},
        {"a cash-out kind", 3, u"消耗品"_s, {}, Yen("-3000"), Yen("-3000"), Yen("-1500")},
        {"a kind used only earlier in the month still has its row", 3, u"交通費"_s, {}, Yen("0"), Yen("-1000"), Yen("-500")},
        {"cash out", 3, u"出金合計"_s, {}, Yen("-5000"), Blank, Blank},
        {"the cast's advance", 3, u"キャスト日払い合計"_s, {}, Yen("-2000"), Blank, Blank},
        {"carry-over", 4, u"前日繰越"_s, {}, Yen("30000"), Blank, Blank},
        {"cash in by kind", 4, u"釣銭入金"_s, {}, Yen("10000"), Yen("10000"), Yen("5000")},
        {"cash in with the carry-over", 4, u"入金合計"_s, {}, Yen("40000"), Blank, Blank},
        {"the next day's change fund", 4, u"翌日繰越金"_s, {}, Yen("30000"), Blank, Blank},
        {"60,000 − 5,000 + 40,000 = 95,000, less the fund", 4, u"差引現金"_s, {}, Yen("65000"), Blank, Blank},
        {"a card class", 5, u"VISA"_s, 1, Yen("20500"), Yen("20500"), Yen("10250")},
        {"card total", 5, u"クレジット合計"_s, 1, Yen("20500"), Blank, Blank},
        {"a voucher class", 6, u"商品券"_s, 1, Yen("3000"), Yen("3000"), Yen("1500")},
        {"voucher count", 6, u"合計件数"_s, {}, Yen("1"), Yen("1"), Yen("0.5")},
        {"visits cancelled", 7, u"来店取消回数"_s, {}, Yen("1"), Blank, Blank},
        {"charges stopped", 7, u"課金停止回数"_s, {}, Yen("2"), Blank, Blank},
        {"settlements cancelled on the day", 7, u"精算取消回数"_s, {}, Yen("3"), Blank, Blank},
        {"slips deleted on the day", 7, u"伝票削除回数"_s, {}, Yen("1"), Blank, Blank},
        {"the deleted slip of the memo", 8, u"1234"_s, {}, Yen("5000"), Blank, Blank},
        {"staff on duty", 9, u"スタッフ出勤数"_s, {}, Yen("2"), Blank, Blank},
        {"sales per staff", 9, u"スタッフ売上単価"_s, {}, Yen("41750"), Blank, Blank},
        {"casts on duty", 9, u"キャスト出勤数"_s, {}, Yen("1"), Blank, Blank},
        {"guests per seat: 4 ÷ 8", 9, u"回転数"_s, {}, Yen("0.5"), Blank, Blank},
        {"average stay of the floor: 100 and 90 minutes", 9, u"平均利用時間"_s, {}, Yen("95"), Blank, Blank},
        {"members: new on the day, all", 10, u"会員登録数"_s, {}, Yen("1"), Yen("3"), Blank},
        {"member discount", 11, u"会員区分割引"_s, {}, Blank, Blank, Yen("-2000")},
        {"a discount row with nothing", 11, u"ポイント割引"_s, {}, Blank, Blank, Yen("0")},
        {"the ticket used, by its name", 11, u"早割"_s, {}, Blank, Blank, Yen("-1000")},
        {"a cash-out item by its memo", 12, u"電球"_s, {}, Blank, Blank, Yen("-3000")},
        {"an advance by the cast's name", 12, u"日払い(花子)"_s, {}, Blank, Blank, Yen("-2000")},
        {"a cash-in item", 13, u"両替"_s, {}, Blank, Blank, Yen("10000")},
        {"20:00 to 02:30 in the shift 19:00-03:00: 6:30", 14, u"山田"_s, {}, Yen("390"), Yen("1200"), Yen("150")},
        {"clocked in only: 0:00 and no clock-out", 14, u"佐藤"_s, {}, Yen("0"), Yen("1260"), Blank},
        {"18:30-20:10: arrived before 19:00 and present", 15, u"～18:59"_s, {}, Yen("1"), Yen("1"), Blank},
        {"present in the hour of 19", 15, u"19:00～19:59"_s, {}, Yen("0"), Yen("1"), Blank},
        {"the front sale's arrival, two present", 15, u"20:00～20:59"_s, {}, Yen("1"), Yen("2"), Blank},
        {"nobody after midnight", 15, u"00:00～00:59"_s, {}, Yen("0"), Yen("0"), Blank},
        {"sets: 4 today, 5 in the month", 16, u"総セット数"_s, {}, Yen("4"), Yen("5"), Blank},
        {"extension rate 25 % and 20 %", 16, u"延長率"_s, {}, Yen("25"), Yen("20"), Blank},
        {"cast sales: the nominated receipt's charges", 17, u"キャスト売上"_s, {}, Yen("60500"), Blank, Blank},
        {"free sales", 17, u"フリー売上"_s, {}, Yen("23000"), Blank, Blank},
        {"the cast's pay of the day, net", 17, u"キャスト給"_s, {}, Yen("12000"), Blank, Blank},
        {"sales less the pay", 17, u"差額"_s, {}, Yen("71500"), Blank, Blank},
        {"pay ÷ sales × 100, four decimals", 17, u"比率"_s, {}, Yen("14.3713"), Blank, Blank},
        {"free parties: 3 guests' parties less 1 nominated", 17, u"総フリー客数"_s, {}, Yen("2"), Blank, Blank},
        {"receivable collected in cash", 18, u"現金"_s, 1, Yen("5000"), Blank, Blank},
        {"receivable collected by card", 18, u"VISA"_s, 1, Yen("8000"), Blank, Blank},
        {"credit total: card sales and card collections", 19, u"合計"_s, 2, Yen("28500"), Blank, Blank},
    };
    ExpectFigures(rows, figures);
    // The report is handed over as a callable, so it is built when the helper asks for it and does
    // not reuse the rows above.
    ExpectCastPayOfThePeriod(Saturday, Saturday, [this] { return Report(); });

    // The groups run 1 to 19 in order; only the month's first day's slip is not listed.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.GroupID < b.GroupID; }));
    // Slip 99 was deleted at 23:00 on the 1st. It would show up here if the list took the whole
    // month instead of the day.
    EXPECT_EQ(Find(rows, 8, u"99"_s), nullptr);
    ExpectRelationsKept(Db(), [&] { Report(); });
}

// Does not use WriteNight, so the few rows written here are the whole input. The averages are
// expected to be 0 even with 16,000 in the month, which is what Quotient gives for a divisor of 0.
TEST_F(SoukatuNippouTest, EdgesOfTheDay)
{
    TTestDataBuilder data(Db());
    // Only a lounge sale: no floor parties.
    Sale({1, 130, SaturdayAt(0, 20), SaturdayAt(0, 21), 2, {{20, 5000}}, {{0, 5000}}});
    // A floor sale in the day's last millisecond, and one at the next day's first instant.
    Sale({2, 1, SaturdayAt(1, 5), SaturdayAt(1, 5, 59, 59, 999), 1, {{1, 7000}}, {{0, 7000}}});
    // In and out are both at 06:00, where the next business day begins. Its 9,000 must stay out of
    // Saturday's 12,000 and be the whole of Sunday's sales.
    Sale({3, 1, SaturdayAt(1, 6), SaturdayAt(1, 6), 1, {{1, 9000}}, {{101, 9000}}});
    // A card payment earlier in the month only.
    Sale({4, 1, SaturdayAt(-1, 20), SaturdayAt(-1, 21), 1, {{1, 4000}}, {{102, 4000}}});
    // The seat base is the divisor of guests per seat (4 ÷ 8 on the worked night). With 0 the row
    // must still be there and show 0 turns.
    SystemPreset.FillRateBase = 0;
    // A rest longer than the time worked, and a clock-in after the shift's end: no time, where
    // the arithmetic of minutes of the day would give a negative time or 23:30.
    data.Staff({.Code = 1, .Name = u"休憩長"_s}).Staff({.Code = 2, .Name = u"時間外"_s});
    // One hour worked less a rest from 19:00 to 22:00 is 60 − 180 = −120 minutes, to be shown as
    // 0. The clock times themselves, 1200 and 1260, are still reported.
    data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Saturday}, {u"StaffCode"_s, 1}, {u"StartTime"_s, SaturdayAt(0, 20)},
                                {u"EndTime"_s, SaturdayAt(0, 21)}, {u"OutTime"_s, SaturdayAt(0, 19)}, {u"InTime"_s, SaturdayAt(0, 22)}});
    // In at 03:30 (210), while the shift ends at 03:00 (180): 180 − 210 = −30, which wrapped round
    // a day of 1,440 minutes would read 23:30.
    data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Saturday}, {u"StaffCode"_s, 2}, {u"StartTime"_s, SaturdayAt(1, 3, 30)},
                                {u"EndTime"_s, SaturdayAt(1, 4)}});
    // An advance to a cast of a 20-character name keeps its whole label of 25 characters; a
    // memo without numbers gives slip 0 of 0 yen.
    const QString longName = QString(20, QChar(u'長'));
    data.Cast({.Code = 5, .Name = longName});
    // The advance is booked under kind 8, whose master row is deleted further down. Its own label
    // in group 12 comes from the memo and the cast's name, so it is not affected by that.
    CashBook(SaturdayAt(0, 20), 1, 8, -700, u"日払い"_s, 5);
    const QString longMemo = u"日払い("_s + longName + u")"_s;
    Audit(SaturdayAt(0, 21), 2009, u"伝票番号:abc 金額:"_s);
    // A cash-out kind without a name (the advance's too), and a receivable collected by bank transfer.
    data.Execute(u"DELETE FROM \"SuitouOutKind\" WHERE \"Code\" = 8"_s);
    // Shares kind 8 with the advance of 700, so both fall into the one row **不明**: −700 − 300 =
    // −1,000.
    CashBook(SaturdayAt(0, 21), 1, 8, -300, u"謎"_s);
    // A collection lowers what the member owes, so the log holds −4,000 while the report shows
    // 4,000 collected.
    data.Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 1}, {u"DateTime"_s, SaturdayAt(0, 22)}, {u"Bill"_s, -4000},
                            {u"Tanto"_s, 0}, {u"ClassCode"_s, 1}});

    const TSoukatuNippou2 rows = TSoukatuNippouDataModule(Db(), false).MakeNewReport(Saturday);
    const std::vector<TFigure> figures{
        {"the last millisecond is in the sales", 1, u"売上"_s, {}, Yen("12000"), Yen("16000"), Yen("0")},
        {"and in the guests", 1, u"客数"_s, {}, Yen("1"), Yen("2"), Yen("0")},
        {"and in the breakdown", 2, u"テーブル売上"_s, {}, Yen("7000"), Yen("11000"), Yen("0")},
        {"no seat base: 0 turns", 9, u"回転数"_s, {}, Yen("0"), Blank, Blank},
        {"no pay: no ratio", 17, u"比率"_s, {}, Yen("0"), Blank, Blank},
        {"the four discount rows are always there", 11, u"テーブル料割引"_s, {}, Blank, Blank, Yen("0")},
        {"a rest longer than the work: 0:00", 14, u"休憩長"_s, {}, Yen("0"), Yen("1200"), Yen("1260")},
        {"clocked in after the shift: 0:00", 14, u"時間外"_s, {}, Yen("0"), Yen("210"), Yen("240")},
        {"a label longer than the old column", 12, longMemo, {}, Blank, Blank, Yen("-700")},
        {"a memo without numbers", 8, u"0"_s, {}, Yen("0"), Blank, Blank},
        {"a kind without a name", 3, u"**不明**"_s, {}, Yen("-1000"), Yen("-1000"), Yen("0")},
        {"a receivable paid by transfer", 18, u"振込"_s, 1, Yen("4000"), Blank, Blank},
    };
    ExpectFigures(rows, figures);
    // No card sale today: no card total, though the month had one; the voucher count is there.
    EXPECT_EQ(Find(rows, 5, u"クレジット合計"_s), nullptr);
    // The voucher count differs from the card total: its row is expected even on a day with no
    // vouchers.
    EXPECT_NE(Find(rows, 6, u"合計件数"_s), nullptr);
    // The group 19 total covers card sales and card collections. Today has neither, as the only
    // collection came by bank transfer.
    EXPECT_EQ(Find(rows, 19, u"合計"_s), nullptr);

    // A day of lounge sales only has no parties: 0 per guest and per party.
    const TSoukatuNippou2 quiet = TSoukatuNippouDataModule(Db(), false).MakeNewReport(Saturday.addDays(-5));
    // Must stay after the report above. That one is the same date with no sales at all, and is
    // checked at the end of the test for its fixed rows.
    Sale({5, 130, SaturdayAt(-5, 20), SaturdayAt(-5, 21), 2, {{20, 5000}}, {{0, 5000}}});
    const TSoukatuNippou2 loungeOnly = TSoukatuNippouDataModule(Db(), false).MakeNewReport(Saturday.addDays(-5));
    EXPECT_EQ(Find(loungeOnly, 1, u"売上"_s)->Amount, Yen("5000"));
    // The lounge's two guests are not counted, so the divisor is 0 and the quotient must come out
    // as 0.
    EXPECT_EQ(Find(loungeOnly, 1, u"客単価"_s)->Amount, Yen("0"));
    EXPECT_EQ(Find(loungeOnly, 1, u"組単価"_s)->Amount, Yen("0"));
    // The 5,000 of lounge food is in total sales but not in the breakdown, so this row stays at 0.
    EXPECT_EQ(Find(loungeOnly, 2, u"フード売上"_s)->Amount, Yen("0"));

    // The next day starts with the sale at its first instant.
    const TSoukatuNippou2 next = Report(Saturday.addDays(1));
    EXPECT_EQ(Find(next, 1, u"売上"_s)->Amount, Yen("9000"));
    // A front-sale terminal computes nothing.
    EXPECT_TRUE(Report(Saturday, TBumonSet::ForTerminal(true)).empty());
    // A day without sales still has every fixed row.
    EXPECT_EQ(Find(quiet, 1, u"客単価"_s)->Amount, Yen("0"));
    // The discount rows do not depend on a discount having been given, so code that looks them up
    // by name finds them on an empty day too.
    EXPECT_NE(Find(quiet, 11, u"ポイント割引"_s), nullptr);
}

// Currency counts in ten-thousandths, so FromScaled(3333) is 0.3333. The half-unit case tells this
// rounding from the common one: 0.5 of a unit goes to 0, where rounding halves away from zero
// would give 1. The case of 1.5 units gives 2 either way.
TEST(SoukatuQuotient, FourDecimalsHalvesToEven)
{
    struct TCase {
        const char* Case;
        Currency Dividend, Divisor, Quotient;
    };
    // In the last case the pay is multiplied by 100 before dividing: 1,200,000 ÷ 83,500 = 14.3713.
    // Dividing first would keep four decimals of the fraction, 0.1437, and leave only 14.37 per
    // cent.
    const std::vector<TCase> cases{
        {"a third", Currency(1), Currency(3), Currency::FromScaled(3333)},
        {"two thirds round up", Currency(2), Currency(3), Currency::FromScaled(6667)},
        {"half a unit to the even 0", Currency::FromScaled(1), Currency(2), Currency::FromScaled(0)},
        {"half a unit to the even 2", Currency::FromScaled(3), Currency(2), Currency::FromScaled(2)},
        {"negative halves to even too", Currency::FromScaled(-3), Currency(2), Currency::FromScaled(-2)},
        {"no business days: 0", Currency(114300), Currency(0), Currency(0)},
        {"a rate", Currency(1200000), Currency(83500), Currency::FromScaled(143713)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(Quotient(c.Dividend, c.Divisor), c.Quotient);
    }
}

// Both runs read one database file through separate connections. The two days differ in sales and
// in guests, so a figure taken from the other run would show.
TEST_F(SoukatuNippouTest, TwoTerminalsRunningAtOnceGetTheirOwnDays)
{
    Sale({1, 1, SaturdayAt(0, 20), SaturdayAt(0, 21), 2, {{1, 10000}}, {{0, 10000}}});
    Sale({2, 1, SaturdayAt(-1, 20), SaturdayAt(-1, 21), 3, {{1, 20000}}, {{0, 20000}}});
    // Declared before the futures, so it is destroyed after them. A future from std::async waits
    // for its thread when destroyed, so the connection outlives its use even if the test ends
    // early.
    TDatabase second;
    second.Attach(DatabasePath());
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    // The shared future is captured by value, giving each thread its own copy to wait on. The
    // report is built five times to make it likelier that the runs overlap.
    const auto run = [start](TDatabase& db, const QDate& day) {
        start.wait();
        TSoukatuNippou2 rows;
        for (int i = 0; i < 5; ++i) rows = TSoukatuNippouDataModule(db, false).MakeNewReport(day);
        return rows;
    };
    // The async policy forces a real thread; a deferred run would start only at get(), one after
    // the other. std::ref is needed because std::async otherwise copies its arguments.
    auto first = std::async(std::launch::async, run, std::ref(Db()), Saturday);
    auto other = std::async(std::launch::async, run, std::ref(second), Saturday.addDays(-1));
    // Opens the gate for both threads together, so that neither has finished before the other
    // starts.
    go.set_value();
    const TSoukatuNippou2 mine = first.get(), theirs = other.get();
    EXPECT_EQ(Find(mine, 1, u"売上"_s)->Amount, Yen("10000"));
    EXPECT_EQ(Find(mine, 1, u"客数"_s)->Amount, Yen("2"));
    EXPECT_EQ(Find(theirs, 1, u"売上"_s)->Amount, Yen("20000"));
    EXPECT_EQ(Find(theirs, 1, u"客数"_s)->Amount, Yen("3"));
    // Both threads have ended by now, so this run is alone. Comparing all rows catches differences
    // that the four figures above would miss.
    EXPECT_EQ(mine, TSoukatuNippouDataModule(Db(), false).MakeNewReport(Saturday));
}

TEST_F(SoukatuNippouTest, ReceiptMailAndCsvTexts)
{
    WriteNight();
    const TSoukatuNippou2 rows = Report();
    // Fixes the current time at 05:10 on the 3rd, since a printed time taken from the real clock
    // would differ from the golden files on each run.
    TPinnedClock clock(SaturdayAt(1, 5, 10));
    // The receipt text has bare line feeds and the golden file CRLF, so the ends are converted
    // before comparing. The mail text below is compared as it is.
    ExpectDailyGolden(SoukatuReceiptText(rows, TReceiptText(48), u"クラブ オルヴァン"_s, Saturday).replace(u"\n"_s, u"\r\n"_s),
                        u"soukatu48.txt"_s);
    ExpectDailyGolden(SoukatuReceiptText(rows, TReceiptText(42), u"クラブ オルヴァン"_s, Saturday).replace(u"\n"_s, u"\r\n"_s),
                        u"soukatu42.txt"_s);
    const QString mail = SoukatuMailText(rows, 48);
    ExpectDailyGolden(mail, u"soukatu-mail.txt"_s);
    EXPECT_FALSE(mail.contains(u"売上総括日報"_s));
    EXPECT_FALSE(mail.contains(u"オルヴァン"_s));
    // With every CRLF pair removed, a line feed still left would be a bare one. The removal works
    // on a copy because it changes the string.
    EXPECT_FALSE(QString(mail).remove(u"\r\n"_s).contains(u'\n'));

    TCsvWriter csv;
    WriteSoukatuCsv(csv, rows);
    // The CSV bytes are Shift-JIS and are decoded first, so the comparison is between texts.
    ExpectDailyGolden(FromShiftJis(csv.Bytes()), u"soukatu.csv"_s);
    EXPECT_EQ(SoukatuCsvFileName(QDate(2025, 8, 1)), u"売上総括日報(2025-08-01).csv"_s);
}

TEST_F(SoukatuNippouTest, TheA4LayoutOfTheNightAndItsMonthlyCaptions)
{
    WriteNight();
    const TSoukatuNippou2 rows = Report();
    TPinnedClock clock(SaturdayAt(1, 5, 10));
    // Prepare lays out the pages and has to come before the page count is read. Pages are numbered
    // from 1, and the texts of all pages go into one flat list.
    const auto pageTexts = [](TSoukatuNippou2BRForm& layout) {
        layout.BandReport1.Prepare();
        QStringList texts;
        for (int page = 1; page <= layout.BandReport1.BRPrinter()->PageCount(); ++page)
            texts << PageTexts(*layout.BandReport1.BRPrinter()->GetPage(page));
        return texts;
    };
    TSoukatuNippou2BRForm daily(rows, SoukatuDataDateText(Saturday), u"クラブ オルヴァン"_s);
    // The checks below match a whole label, so padding counts, as in " 0.50". The stay of 95
    // minutes reads 1時間 35分, and the missing clock-out reads --:--.
    const QStringList texts = pageTexts(daily);
    // The captions of the groups, the times of the staff, the stay, the turns and the rates.
    for (const QString& t : {u"2025年 8月 2日 （土）"_s, u"印刷日時 2025/08/03 05:10"_s, u"削除伝票番号"_s, u"削除金額"_s,
                             u"男子勤務時間"_s, u"勤務H"_s, u"6:30"_s, u"20:00"_s, u"--:--"_s, u"1時間 35分"_s, u" 0.50"_s,
                             u"25.00%"_s, u"14.37%"_s, u"83,500"_s, u"114,300"_s, u"57,150"_s, u"-3,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(u"合計金額"_s));
    // The PDF is written only when this variable names a folder, so a normal run leaves no file
    // behind.
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) daily.Output(TSoukatuNippou2BRForm::Pdf, dir + u"/SoukatuNippou.pdf"_s);

    // The monthly report's captions over the same layout.
    TSoukatuNippou2BRForm monthly(rows, SoukatuDataDateText(Saturday), u"クラブ オルヴァン"_s, true);
    const QStringList monthTexts = pageTexts(monthly);
    for (const QString& t : {u"合計金額"_s, u"平均来客数"_s, u"当月平均"_s, u"1.00"_s})
        EXPECT_TRUE(monthTexts.contains(t)) << t.toStdString();
    // Together with the check on 合計金額 above, this shows that the monthly flag swaps captions and
    // does not just add some.
    EXPECT_FALSE(monthTexts.contains(u"在客数"_s));
}
