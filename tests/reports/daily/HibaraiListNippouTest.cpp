// The wage advance and advanced-money reports of one day: the receipt at 48 and 42 columns,
// the memo and the CSV file against golden copies, a day without advances, the staff list,
// and the advanced money of two receipts, one of them a non-member's with two items.

#include "reports/daily/HibaraiListNippou.h"
#include "reports/daily/TatekaekinNippou.h"
#include "reports/ReportForm.h"

#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/ReceiptReport.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

using namespace Qt::StringLiterals;

namespace {

// Seeds one Saturday with advances for three casts and one staff member, plus a larger one for the
// next day, and checks how the day is read and written out. The tests read rows with ReadHibarai
// or ReadTatekaekin and hand the same rows to the receipt, memo or CSV builders, so a wrong row
// shows up in each output. Long texts are compared with golden copies, short ones with literals.
// The advanced-money test adds its own receipts on top of the seed.
class HibaraiListNippouTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the builders below write through Db().
        TSchemaFixture::SetUp();
        TTestDataBuilder data(Db());
        // Code 2 is entered before code 1, here and in the advances below, so the expected code
        // order cannot come from the order of insertion.
        data.Cast({.Code = 2, .Name = u"さくら"_s}).Cast({.Code = 1, .Name = u"あゆみ"_s});
        data.Cast({.Code = 3, .Name = u"名前が二十二バイトより長いキャスト"_s});
        data.Staff({.Code = 7, .Name = u"田中"_s});
        Advance(u"Hibarai"_s, u"CompanionCode"_s, 2, 5000, Saturday);
        Advance(u"Hibarai"_s, u"CompanionCode"_s, 1, 12000, Saturday);
        Advance(u"Hibarai"_s, u"CompanionCode"_s, 3, 3000, Saturday);
        // If the day filter slipped, this amount would give a fourth row and a total of 119999
        // instead of 20000.
        Advance(u"Hibarai"_s, u"CompanionCode"_s, 1, 99999, Saturday.addDays(1));
        Advance(u"StaffHibarai"_s, u"StaffCode"_s, 7, 8000, Saturday);
    }
    void Advance(const QString& table, const QString& codeColumn, int code, double amount, const QDate& date)
    {
        TTestDataBuilder(Db()).Row(table, {{u"DataDate"_s, date}, {codeColumn, code}, {u"Amount"_s, amount}});
    }
    static void Golden(const QString& text, const QString& name)
    {
        // The builders part lines with a bare \n, while the golden comparison gets \r\n. A builder
        // that already wrote \r\n would come out as \r\r\n and fail.
        ExpectDailyGolden(QString(text).replace(u"\n"_s, u"\r\n"_s), name);
    }
    // Made with the fixture, before SetUp runs, so the time stands still for the whole test.
    TPinnedClock FClock{QDateTime(Saturday.addDays(1), QTime(5, 10))};
};

} // namespace

TEST_F(HibaraiListNippouTest, CastAdvancesOnReceiptMemoAndCsv)
{
    const std::vector<THibaraiRow> rows = ReadHibarai(Db(), Saturday, hkCast);
    ASSERT_EQ(rows.size(), 3u);   // the day's advances in code order, tomorrow's not
    EXPECT_EQ(rows[0].Name, u"あゆみ"_s);
    for (int width : {48, 42}) {
        const QString text = HibaraiReceiptText(TReceiptText(width), rows, hkCast, Saturday);
        Golden(text, u"hibarai%1.txt"_s.arg(width));
        // The long name is cut at its field: every line keeps the printer's width.
        for (const QString& line : text.split(u'\n').mid(4)) EXPECT_LE(ShiftJisLength(line), width) << line.toStdString();
    }
    Golden(HibaraiMemoText(rows, hkCast), u"hibarai-memo.txt"_s);
    TCsvWriter csv;
    WriteCsv(csv, HibaraiDayTable(rows, hkCast));
    // The long name stands here in full, unlike on the receipt. The total row leaves its code
    // empty: 12000 + 5000 + 3000 = 20000.
    EXPECT_EQ(csv.Bytes(), ToShiftJis(u"\"コード\",\"キャスト名\",\"金額\"\r\n1,\"あゆみ\",12000\r\n2,\"さくら\",5000\r\n"
                                      u"3,\"名前が二十二バイトより長いキャスト\",3000\r\n,\"合計\",20000\r\n"_s));
    EXPECT_EQ(HibaraiCsvFileName(Saturday), u"日払いリスト日報(20250802).csv"_s);
}

TEST_F(HibaraiListNippouTest, StaffAndEmptyDays)
{
    const std::vector<THibaraiRow> staff = ReadHibarai(Db(), Saturday, hkStaff);
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_EQ(staff[0].Amount, Currency(8000));
    EXPECT_TRUE(HibaraiMemoText(staff, hkStaff).startsWith(AnsiFormat(u"%-22.22s%20s"_s, {u"スタッフ名"_s, u"金　額"_s})));

    // A day without advances: the column line, two separators, a zero total; the CSV holds the
    // header and the total row.
    const std::vector<THibaraiRow> none = ReadHibarai(Db(), Saturday.addDays(-1), hkCast);
    EXPECT_TRUE(none.empty());
    // Four pieces also mean that no line break follows the total.
    EXPECT_EQ(HibaraiMemoText(none, hkCast).split(u'\n').size(), 4);
    EXPECT_TRUE(HibaraiMemoText(none, hkCast).endsWith(AnsiFormat(u"%22s%20s"_s, {u"合計金額"_s, u"￥０"_s})));
    TCsvWriter csv;
    // The empty cast rows serve for staff too: with no rows, the kind shows just in the name
    // column's caption.
    WriteCsv(csv, HibaraiDayTable(none, hkStaff));
    EXPECT_EQ(csv.Bytes(), ToShiftJis(u"\"コード\",\"スタッフ名\",\"金額\"\r\n,\"合計\",0\r\n"_s));
}

TEST_F(HibaraiListNippouTest, AdvancedMoneyPerReceipt)
{
    TTestDataBuilder data(Db());
    data.Member({.Number = 1234, .Name = u"山田太郎"_s});
    data.TatekaeKind(1, u"タクシー代"_s).TatekaeKind(2, u"たばこ"_s);
    data.Uriage({.ReceiptNo = 15, .Rptr = 1, .CheckInTime = QDateTime(Saturday, QTime(20, 0)),
                 .CheckOutTime = QDateTime(Saturday, QTime(22, 5)), .MemberNo = 1234});
    // Checked out at 01:30 on Sunday, which still belongs to Saturday because the report day turns
    // at 06:00.
    data.Uriage({.ReceiptNo = 16, .Rptr = 2, .CheckInTime = QDateTime(Saturday, QTime(21, 0)),
                 .CheckOutTime = QDateTime(Saturday.addDays(1), QTime(1, 30))});
    data.Uriage({.ReceiptNo = 17, .Rptr = 3, .CheckInTime = QDateTime(Saturday.addDays(1), QTime(20, 0)),
                 .CheckOutTime = QDateTime(Saturday.addDays(1), QTime(21, 0))});
    // Each advance carries Saturday 22:00, even the one on receipt 17. That one must therefore
    // drop out by its receipt's times, not by its own.
    const auto advance = [&](qint64 serial, qint64 receipt, int kind, double amount) {
        data.Row(u"Tatekaekin"_s, {{u"SerialNo"_s, serial}, {u"ReceiptNo"_s, receipt}, {u"KindCode"_s, kind},
                                   {u"DateTime"_s, QDateTime(Saturday, QTime(22, 0))}, {u"Amount"_s, amount}});
    };
    advance(1, 15, 1, 3000);
    advance(2, 16, 1, 2000);
    advance(3, 16, 2, 600);
    advance(4, 17, 2, 600);   // the next day's
    const std::vector<TTatekaekinRow> rows = ReadTatekaekin(Db(), TReportPeriod::Day(Saturday, QTime(6, 0)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].MemberName, u"山田太郎"_s);
    EXPECT_EQ(rows[1].MemberNo, 0);
    EXPECT_EQ(rows[1].MemberName, QString());
    for (int width : {48, 42}) {
        TReceiptReport r{TReceiptText(width)};
        // The caller writes the heading and two blank lines first; the rows are then added to this
        // same report, so each width needs a fresh one.
        r.Header(u"立替金日報"_s, u"クラブ オルヴァン"_s, Saturday).Empty().Empty();
        Golden(TatekaekinReceiptText(rows, r).Result(), u"tatekaekin%1.txt"_s.arg(width));
    }
}
