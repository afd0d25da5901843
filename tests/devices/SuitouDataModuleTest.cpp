// The cash book over business days built through the model: sales recorded by the sales
// module, cash movements written as the cash screens and the settlement write them, the
// register cash, the carry-over of the business start (with the days that had none) and the
// cash daily report on screen and on the receipt printer. Expected figures are worked out by
// hand beside each test.
#include "model/SalesFixture.h"

#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "support/TestPrinter.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QDate Day(2026, 3, 12);   // business day from 06:00 to 05:59:59.999 next morning

QDateTime At(const QDate& date, int hour, int minute, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

class SuitouTest : public TSalesFixture {
protected:
    // The devices from the devices file in the test's folder ("Devices.ini"), spooling there.
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TSalesFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void BeforeModules() override
    {
        TSalesFixture::BeforeModules();
        Data().Cast({.Code = 10, .Name = u"あかり"_s}).Staff({.Code = 3, .Name = u"佐藤"_s});
    }
    void AfterModules() override
    {
        TSalesFixture::AfterModules();
        Tenpo().TenpoName = u"銀座本店"_s;
    }
    // A receipt printer of lineChars columns on loopback; the terminal starts again with it.
    void UsePrinter(const TTestPrinter& printer, int lineChars)
    {
        QSettings ini(TempFolder() + u"/Devices.ini"_s, QSettings::IniFormat);
        ini.setValue(u"PRINTER/Port"_s, printer.PortText());
        ini.setValue(u"PRINTER/LineChars"_s, lineChars);
        ini.sync();
        RecreateModules();
    }

    TSuitouDataModule& Suitou() { return Modules().Suitou(); }

    // A visit of table rptr settled at checkOut with the given payment lines (code, price),
    // recorded by the sales module; the bill is emptied, as after the settlement. Returns the
    // receipt number.
    qint64 Settle(int rptr, const QDateTime& checkIn, const QDateTime& checkOut,
                  std::initializer_list<std::pair<int, int>> payments)
    {
        TClock::Pin(checkOut);
        Stay(rptr, checkIn, checkOut);
        Currency billed;
        for (auto [code, price] : payments) {
            Data().Seisan(rptr, code, 1, price);
            billed += Currency(price);
        }
        Data().Charge(rptr, 0, 1, billed);
        qint64 receipt = 0;
        {
            TTransactionScope settlement(Db());
            receipt = Modules().Sales().SaveUriageData(rptr, {}, false, billed);
            settlement.Commit();
        }
        for (const QString& table : {u"MeisaiCharge"_s, u"MeisaiSeisan"_s})
            Exec(u"DELETE FROM \"%1\" WHERE \"Rptr\" = :R"_s.arg(table), {{u"R"_s, rptr}});
        return receipt;
    }

    QDateTime Move(const TSuitouRow& row) { return Suitou().AddSuitou(row); }

    // The texts kept in the receipt journal, in order.
    QStringList Journal()
    {
        QStringList texts;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"PrintData\" FROM \"ReceiptJournal\" ORDER BY \"PrintIndex\""_s);
        q.Open();
        while (q.Next()) texts << q.Field(0).AsString();
        tr.Commit();
        return texts;
    }

    // The carry-over rows as "yyyy-MM-dd hh:mm amount".
    QStringList Kurikosi()
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"DateTime\", \"Kingaku\" FROM \"Suitou\" WHERE \"InOutCode\" = 2 ORDER BY 1"_s);
        q.Open();
        while (q.Next())
            rows << q.Field(0).AsDateTime().toString(u"yyyy-MM-dd hh:mm "_s) + q.Field(1).AsCurrency().ToString();
        tr.Commit();
        return rows;
    }

};

// A screen line of the report: time, type, memo padded to 20 bytes, amount in 10 columns.
QString Line(const QString& time, const QString& type, const QString& memo, const QString& amount)
{
    return time + u' ' + type + u' ' + memo + QString(20 - ShiftJisLength(memo), u' ') + u' '
           + QString(10 - amount.size(), u' ') + amount;
}

// The day of these tests, in time order:
//   18:00 business start: carry-over 0 (an empty database has no register cash yesterday)
//   18:05 change fund +30000; 19:00 wage advance of cast 10 −10000; 19:10 of staff 3 −2000
//   21:30 table A1 (20:00-21:30) pays 13500 in cash; the settlement advanced 1500 for it (−1500)
//   22:10 cash in +5000; 22:20 cash out −3000 (10 % tax)
//   23:00 table A2 (20:30-23:00) pays 15000 by card and 5000 in cash; table C1 (21:00-23:00)
//         paid an advance of 10000 at check-in and gets 2000 back from it
//   23:30 table A1 takes new guests who pay an advance of 3000 (still seated)
class CashDayTest : public SuitouTest {
protected:
    void SetUp() override
    {
        SuitouTest::SetUp();
        TClock::Pin(At(Day, 18, 0));
        ASSERT_TRUE(Suitou().KurikosiCheck());
        Move({.DateTime = At(Day, 18, 5), .InOutCode = icIn, .Kind = ikTurisen, .Tanto = 0, .Kingaku = 30000,
              .Memo = u"釣り銭"_s});
        Move({.DateTime = At(Day, 19, 0), .InOutCode = icOut, .Kind = okHibarai, .Tanto = 10, .Kingaku = -10000,
              .Memo = u"日払い"_s});
        Move({.DateTime = At(Day, 19, 10), .InOutCode = icOut, .Kind = okHibarai, .Tanto = 3, .Kingaku = -2000,
              .Memo = u"スタッフ日払い"_s});
        FA1 = Settle(0, At(Day, 20, 0), At(Day, 21, 30), {{0, 13500}});
        Move({.InOutCode = icOut, .Kind = okTatekae, .Kingaku = -1500, .Memo = QString::number(FA1)});   // now: 21:30
        Move({.DateTime = At(Day, 22, 10), .InOutCode = icIn, .Kind = ikOther, .Kingaku = 5000, .Memo = u"両替"_s});
        Move({.DateTime = At(Day, 22, 20), .InOutCode = icOut, .Kind = okOther, .Kingaku = -3000, .Memo = u"氷代"_s,
              .Tax = 10});
        Settle(1, At(Day, 20, 30), At(Day, 23, 0), {{101, 15000}, {0, 5000}});
        Settle(2, At(Day, 21, 0), At(Day, 23, 0), {{800, 10000}, {700, -2000}});
        Stay(0, At(Day, 23, 30), At(Day, 23, 30));
        Data().Seisan(0, 800, 1, 3000);
        Exec(u"UPDATE \"RoomInfo\" SET \"Condition\" = 1 WHERE \"Rptr\" = 0"_s);   // as check-in stores it
        TClock::Pin(At(Day, 23, 45));
    }
    qint64 FA1 = 0;
};

TEST_F(CashDayTest, RegisterCashAndTheSharedSums)
{
    // Book 0 + 30000 − 10000 − 2000 − 1500 + 5000 − 3000 = 18500; cash-like sales
    // 13500 + 5000 + 10000 − 2000 = 26500 (the card payment is not cash).
    EXPECT_EQ(Suitou().CalcRegiCash(Day), Currency(45000));
    EXPECT_EQ(Suitou().CashSum(TCashSum::Suitou, Day), Currency(18500));
    EXPECT_EQ(Suitou().CashSum(TCashSum::UriageCash, Day), Currency(26500));
    EXPECT_EQ(Suitou().CashSum(TCashSum::UriageTotal, Day), Currency(41500));
    EXPECT_EQ(Suitou().CashSum(TCashSum::UriageCredit, Day), Currency(15000));
    EXPECT_EQ(Suitou().CashSum(TCashSum::Turisen, Day), Currency(30000));
    EXPECT_EQ(Suitou().CashSum(TCashSum::InCash, Day), Currency(5000));      // + the carry-over of 0
    EXPECT_EQ(Suitou().CashSum(TCashSum::OutCash, Day), Currency(-16500));   // wages, advance, ice
    const std::vector<TSeisanDetail> cards = Suitou().CreditDetail(Day);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].SeisanCode, 101);
    EXPECT_EQ(cards[0].Kingaku, Currency(15000));
    EXPECT_EQ(cards[0].Kensuu, 1);
    // The day before and after hold nothing.
    EXPECT_EQ(Suitou().CalcRegiCash(Day.addDays(-1)), Currency());
    EXPECT_EQ(Suitou().CalcRegiCash(Day.addDays(1)), Currency());
}

TEST_F(CashDayTest, ScreenListShowsEveryMovementInTimeOrder)
{
    QStringList list;
    std::vector<std::pair<int, int>> progress;
    Suitou().SetSuitouListTable(Day, &list, [&](int done, int all) { progress.push_back({done, all}); });
    const QString rule(42, u'-');
    // The settlement's advanced money and table A1's sale meet at 21:30:00.000: both stay, the
    // cash book's row first. Table C1's refund leaves at 23:00 like
    // A2's sale, so it is shown 2 seconds later (pointer 2); its advance at check-in + 2 s.
    // The total adds the seated table's advance of 3000 to the register cash of 45000.
    const QStringList expected{
        u"時 刻 種別 摘  要                   金  額"_s,
        rule,
        Line(u"18:00"_s, u"繰越"_s, {}, u"0"_s),
        Line(u"18:05"_s, u"入金"_s, u"釣り銭"_s, u"30,000"_s),
        Line(u"19:00"_s, u"出金"_s, u"日払い(あかり)"_s, u"-10,000"_s),
        Line(u"19:10"_s, u"出金"_s, u"日払い(佐藤)"_s, u"-2,000"_s),
        Line(u"21:00"_s, u"前受"_s, u"テーブル3"_s, u"10,000"_s),
        Line(u"21:30"_s, u"出金"_s, u"立替金"_s, u"-1,500"_s),
        Line(u"21:30"_s, u"売上"_s, u"テーブル1"_s, u"13,500"_s),
        Line(u"22:10"_s, u"入金"_s, u"両替"_s, u"5,000"_s),
        Line(u"22:20"_s, u"出金"_s, u"氷代"_s, u"-3,000"_s),
        Line(u"23:00"_s, u"売上"_s, u"テーブル2"_s, u"5,000"_s),
        Line(u"23:00"_s, u"返金"_s, u"テーブル3"_s, u"-2,000"_s),
        Line(u"23:30"_s, u"前受"_s, u"テーブル1"_s, u"3,000"_s),
        rule,
        QString(11, u' ') + u"レジ内現金"_s + QString(10, u' ') + u"     48,000"_s,
    };
    EXPECT_EQ(list, expected) << list.join(u'\n').toStdString();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), (std::pair{0, 12}));
    EXPECT_EQ(progress.back(), (std::pair{12, 12}));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SuitouTemp\""_s), 0) << "the list is made in memory";
}

TEST_F(CashDayTest, PrintedListGoesToTheJournal)
{
    Suitou().SetSuitouListTable(Day, nullptr);
    const QStringList journal = Journal();
    ASSERT_EQ(journal.size(), 2);   // the business start, then the list
    const QString text = journal[1];
    EXPECT_TRUE(text.contains(u"現金出納日報"_s));
    EXPECT_TRUE(text.contains(u"銀座本店\n2026年 3月 12日分\n\n時 刻 種別 "_s));
    EXPECT_EQ(text.count(Modules().Receipts().ReceiptSeparator()), 2);
    EXPECT_TRUE(text.contains(Line(u"23:30"_s, u"前受"_s, u"テーブル1"_s, u"3,000"_s) + u'\n'));
    EXPECT_TRUE(text.contains(u"レジ内現金"_s + QString(10, u' ') + u"     48,000\n\n\n"_s));
}

TEST_F(CashDayTest, PrintedAt48ColumnsEveryLineFillsTheWidth)
{
    TTestPrinter printer;
    UsePrinter(printer, 48);
    Suitou().SetSuitouListTable(Day, nullptr);
    const QStringList lines = Journal().back().split(u'\n');
    // Time 6 + type 4 + memo 27 + amount 11; the header and the total line are as wide.
    const QStringList items = lines.filter(QRegularExpression(u"^\\d\\d:\\d\\d "_s));
    EXPECT_EQ(items.size(), 12);
    for (const QString& line : items) EXPECT_EQ(ShiftJisLength(line), 48) << line.toStdString();
    EXPECT_TRUE(lines.contains(u"時 刻 種別 摘  要"_s + QString(20, u' ') + u"     金  額"_s));
    EXPECT_TRUE(lines.contains(QString(11, u' ') + u"レジ内現金"_s + QString(16, u' ') + u"     48,000"_s));
    // The business start on the same printer indents by four.
    TClock::Pin(At(Day.addDays(1), 10, 0));
    ASSERT_TRUE(Suitou().KurikosiCheck());
    EXPECT_TRUE(Journal().back().contains(u"\n      前日繰越  "_s));
}

TEST_F(SuitouTest, EmptyDayPrintsHeaderSeparatorsAndZero)
{
    Suitou().SetSuitouListTable(Day, nullptr);
    const QStringList journal = Journal();
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].count(Modules().Receipts().ReceiptSeparator()), 2);
    EXPECT_TRUE(journal[0].contains(u"レジ内現金"_s + QString(10, u' ') + u"          0\n"_s));
}

TEST_F(CashDayTest, StartAfterSkippedDaysFillsEachDayFromTheOneBefore)
{
    // The 13th never starts but pays 5000 out; the 14th never starts and pays out 50000.
    TClock::Pin(At(Day.addDays(1), 21, 0));
    Move({.DateTime = At(Day.addDays(1), 21, 0), .InOutCode = icOut, .Kingaku = -5000, .Memo = u"修理"_s});
    Move({.DateTime = At(Day.addDays(2), 21, 0), .InOutCode = icOut, .Kingaku = -50000, .Memo = u"家賃"_s});
    TClock::Pin(At(Day.addDays(3), 12, 0));
    ASSERT_TRUE(Suitou().KurikosiCheck());
    // 13th from the 12th: 45000. 14th from the 13th: 45000 − 5000 = 40000. Today from the
    // 14th: 40000 − 50000 is below zero, carried as 0.
    EXPECT_EQ(Kurikosi(), (QStringList{u"2026-03-12 18:00 0"_s, u"2026-03-13 06:00 45000"_s,
                                       u"2026-03-14 06:00 40000"_s, u"2026-03-15 12:00 0"_s}));
    EXPECT_FALSE(Suitou().KurikosiCheck());   // once a business day
    EXPECT_EQ(Kurikosi().size(), 4);
    // The carry-over has no memo and still counts as cash in.
    EXPECT_EQ(Suitou().CashSum(TCashSum::InCash, Day.addDays(1)), Currency(45000));
}

TEST_F(CashDayTest, BusinessStartReceiptCarriesTheRegisterCash)
{
    TClock::Pin(At(Day.addDays(1), 10, 0));
    ASSERT_TRUE(Suitou().KurikosiCheck());
    const QStringList journal = Journal();
    ASSERT_EQ(journal.size(), 2);
    const QString text = journal[1];
    // "%9.0m" of 45000 is "  ¥45,000", turned full width.
    const QString amount = u"　　￥４５，０００"_s;
    EXPECT_TRUE(text.startsWith(QChar(24))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"営業開始"_s));
    EXPECT_TRUE(text.contains(u"   前日繰越  "_s + amount + u"\n\n\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u" レジ内現金  "_s + amount + u"\n\n"_s));
}

TEST_F(SuitouTest, FirstStartOnAnEmptyDatabaseWritesOnlyToday)
{
    TClock::Pin(At(Day, 5, 0));   // before the day change: the business day of the 11th
    ASSERT_TRUE(Suitou().KurikosiCheck());
    EXPECT_EQ(Kurikosi(), QStringList{u"2026-03-12 05:00 0"_s});
    EXPECT_EQ(Suitou().SuitouRows(Day.addDays(-1), icKurikosi).size(), 1u);
}

TEST_F(SuitouTest, TwoTerminalsWritingInTheSameInstantBothKeepTheirRow)
{
    TPinnedClock pin(At(Day, 21, 0));
    TDatabase other;
    other.Attach(DatabasePath());
    TSuitouDataModule second(other, Modules().RoomPresets(), Modules().Menu());   // the other terminal's module
    const QDateTime first = Suitou().AddSuitou({.InOutCode = icIn, .Kingaku = 1000, .Memo = u"入金A"_s});
    const QDateTime next = second.AddSuitou({.InOutCode = icOut, .Kingaku = -400, .Memo = u"出金B"_s});
    EXPECT_EQ(first, At(Day, 21, 0));
    EXPECT_EQ(next, At(Day, 21, 0).addMSecs(1));
    EXPECT_EQ(Suitou().CalcRegiCash(Day), Currency(600));
    // The same while the first terminal's unit of work is still open.
    {
        TTransactionScope open(Db());
        Suitou().AddSuitou({.InOutCode = icIn, .Kingaku = 50, .Memo = u"入金C"_s});
        EXPECT_EQ(second.AddSuitou({.InOutCode = icIn, .Kingaku = 70, .Memo = u"入金D"_s}), At(Day, 21, 0).addMSecs(3));
        open.Commit();
    }
    EXPECT_EQ(Suitou().CalcRegiCash(Day), Currency(720));
    other.Detach();
}

TEST_F(SuitouTest, CashInKeepsRowsWithoutMemo)
{
    TPinnedClock pin(At(Day, 21, 30));
    // A carry-over and a cash in typed without a description both have no memo.
    Move({.DateTime = At(Day, 6, 0), .InOutCode = icKurikosi, .Kingaku = 20000});
    Move({.DateTime = At(Day, 20, 0), .InOutCode = icIn, .Kingaku = 3000});
    Move({.DateTime = At(Day, 20, 5), .InOutCode = icIn, .Kind = ikTurisen, .Kingaku = 10000, .Memo = u"釣り銭"_s});
    Move({.DateTime = At(Day, 21, 0), .InOutCode = icOut, .Kingaku = -700});
    EXPECT_EQ(Suitou().CashSum(TCashSum::InCash, Day), Currency(23000));
    EXPECT_EQ(Suitou().CashSum(TCashSum::OutCash, Day), Currency(-700));
    EXPECT_EQ(Suitou().CashSum(TCashSum::Turisen, Day), Currency(10000));
}

TEST_F(CashDayTest, CancelAfterTheDayChangeRemovesTheAdvancedMoney)
{
    Move({.DateTime = At(Day, 22, 30), .InOutCode = icOut, .Kind = okTatekae, .Kingaku = -800, .Memo = u"999"_s});
    TClock::Pin(At(Day.addDays(1), 7, 0));   // the next business day
    Suitou().DeleteTatekae(FA1);
    // Only A1's advanced money goes: 45000 + 1500.
    EXPECT_EQ(Suitou().CalcRegiCash(Day), Currency(46500 - 800));
    Suitou().DeleteTatekae(FA1);   // nothing left to delete
    EXPECT_EQ(Suitou().CalcRegiCash(Day), Currency(45700));
}

TEST_F(SuitouTest, MovementAgainstItsDirectionIsRefused)
{
    EXPECT_THROW(Move({.InOutCode = icIn, .Kingaku = -1}), std::invalid_argument);
    EXPECT_THROW(Move({.InOutCode = icKurikosi, .Kingaku = -1}), std::invalid_argument);
    EXPECT_THROW(Move({.InOutCode = icOut, .Kingaku = 1}), std::invalid_argument);
    EXPECT_THROW(Move({.InOutCode = 4, .Kingaku = 0}), std::invalid_argument);
    EXPECT_THROW(Suitou().CalcRegiCash(QDate()), std::invalid_argument);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\""_s), 0);
    // An amount of 0 is a movement like any other.
    Move({.InOutCode = icIn, .Kingaku = 0});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\""_s), 1);
}

// A row dated far from the business day (a mistyped year) is refused with the reason, and
// nothing is stored; the day before and after are still taken (the day change).
TEST_F(SuitouTest, RowFarFromTheBusinessDayIsRefused)
{
    TPinnedClock pin(At(Day, 21, 0));
    for (const QDateTime& far : {At(QDate(2199, 1, 1), 0, 0), At(Day.addDays(2), 12, 0), At(Day.addDays(-2), 12, 0)}) {
        try {
            Move({.DateTime = far, .InOutCode = icIn, .Kingaku = 1000});
            ADD_FAILURE() << far.toString().toStdString();
        } catch (const ESuitouError& e) {
            EXPECT_TRUE(e.Message().contains(far.date().toString(u"yyyy/MM/dd"_s))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(u"2026/03/12"_s)) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\""_s), 0);
    Move({.DateTime = At(Day, 5, 59), .InOutCode = icIn, .Kingaku = 100});            // the 11th
    Move({.DateTime = At(Day.addDays(2), 5, 59), .InOutCode = icIn, .Kingaku = 100}); // the 13th
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\""_s), 2);
}

// The rows the cash screens keep: a cash-book row corrected in place or removed by its
// instant, the day's change fund and closing count by denomination, the next day's float.
TEST_F(SuitouTest, CashScreensReadAndRewriteTheirRows)
{
    TPinnedClock pin(At(Day, 18, 5));
    const QDateTime at = Move({.InOutCode = icIn, .Kind = ikTurisen, .Tanto = 0, .Kingaku = 30000, .Memo = u"釣り銭"_s});
    EXPECT_TRUE(Suitou().UpdateSuitou(at, {.InOutCode = icIn, .Kind = ikTurisen, .Tanto = 0, .Kingaku = 35000,
                                           .Memo = u"釣り銭"_s}));
    const std::optional<TSuitouRow> row = Suitou().GetSuitou(at);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->DateTime, at);
    EXPECT_EQ(row->Kingaku, Currency(35000));
    EXPECT_EQ(row->Tanto, 0);
    EXPECT_EQ(Suitou().CashSum(TCashSum::Turisen, Day), Currency(35000));
    // A cash out rewritten as cash in of a negative amount goes against its direction.
    EXPECT_THROW(Suitou().UpdateSuitou(at, {.InOutCode = icIn, .Kingaku = -1}), std::invalid_argument);
    EXPECT_FALSE(Suitou().UpdateSuitou(at.addSecs(1), {.InOutCode = icIn, .Kingaku = 1}));
    EXPECT_TRUE(Suitou().DeleteSuitou(at));
    EXPECT_FALSE(Suitou().DeleteSuitou(at));
    EXPECT_FALSE(Suitou().GetSuitou(at));

    EXPECT_FALSE(Suitou().GetTurisenIn(Day));
    TKinshuCount count{.DataDate = Day, .ExecTime = at, .Kinshu = {2, 1, 0, 4, 1, 3, 0, 5, 0, 2}};
    Suitou().SaveTurisenIn(count);
    count.Kinshu[0] = 3;   // a re-entry replaces the day's count
    Suitou().SaveTurisenIn(count);
    const std::optional<TKinshuCount> stored = Suitou().GetTurisenIn(Day);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ExecTime, at);
    EXPECT_EQ(stored->Kinshu, count.Kinshu);
    // 30000 + 5000 + 4000 + 500 + 300 + 50 + 2
    EXPECT_EQ(stored->Total(), Currency(39852));
    EXPECT_FALSE(Suitou().GetSimeShukkin(Day));
    count.Kinshu[9] = 1000;   // four digits
    EXPECT_THROW(Suitou().SaveSimeShukkin(count), ESuitouError);
    count.Kinshu[9] = 999;
    Suitou().SaveSimeShukkin(count);
    EXPECT_EQ(Suitou().GetSimeShukkin(Day)->Kinshu[9], 999);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Tanto\" FROM \"SimeShukkin\""_s), 0);
    // The greatest count of every denomination.
    count.Kinshu.fill(999);
    EXPECT_EQ(count.Total(), Currency(18647334));
    count.DataDate = QDate(2199, 1, 1);
    EXPECT_THROW(Suitou().SaveTurisenIn(count), ESuitouError);

    EXPECT_FALSE(Suitou().GetJunbikin(Day));
    Suitou().SaveJunbikin(Day, 20000);
    Suitou().SaveJunbikin(Day, 25000);
    EXPECT_EQ(Suitou().GetJunbikin(Day), Currency(25000));
    EXPECT_THROW(Suitou().SaveJunbikin(Day, -1), ESuitouError);
    EXPECT_THROW(Suitou().SaveJunbikin(QDate(2199, 1, 1), 1), ESuitouError);
}

TEST_F(CashDayTest, DataClearEmptiesEveryCashTable)
{
    Exec(u"INSERT INTO \"Junbikin\" (\"DataDate\", \"Kingaku\") VALUES ('2026-03-12', 30000)"_s);
    Exec(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES ('2026-03-12', 10, 10000)"_s);
    Exec(u"INSERT INTO \"StaffHibarai\" (\"DataDate\", \"StaffCode\", \"Amount\") VALUES ('2026-03-12', 3, 2000)"_s);
    for (const QString& table : {u"TurisenIn"_s, u"SimeShukkin"_s})
        Exec(u"INSERT INTO \"%1\" VALUES ('2026-03-12', '2026-03-12 18:05', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"_s.arg(table));
    Suitou().AddExchangeLog(QDateTime(), dsExchange);
    Suitou().DeleteSuitouData();
    Suitou().DeleteTurisenData();
    Suitou().DeleteSimeShukkinData();
    Suitou().DeleteJunbikinData();
    Suitou().DeleteHibarai();
    Suitou().DeleteExchangeData();
    for (const QString& table : {u"Suitou"_s, u"TurisenIn"_s, u"SimeShukkin"_s, u"Junbikin"_s, u"Hibarai"_s,
                                u"StaffHibarai"_s, u"ExchangeLog"_s})
        EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"%1\""_s.arg(table)), 0) << table.toStdString();
}

}   // namespace
