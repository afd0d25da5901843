// The settlement's printouts in golden Shift-JIS bytes at 42 and 48 columns: the settlement
// receipt (member, points, split bill, change, advanced money, the service line carrying the
// card fee, the subtotals, the number line with the extension and the co-serving mark), the
// bill with its cast block, and the formal receipt.

#include "floor/settlement/SettlementReceipt.h"

#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "floor/settlement/StampStandIn.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A member's visit at table A1 on its third period: two guests, two beers and a nomination,
// service 2000 with a card fee of 500 printed inside it, 3000 advanced for cigarettes.
TSettlementReceipt Receipt()
{
    TSettlementReceipt r;
    r.ReceiptNumber = 123;
    r.Rptr = 0;
    r.ReStartCount = 2;
    r.Aiban = true;
    r.RoomName = u"A1"_s;
    r.RoomNumber = 1;
    r.Persons = 2;
    r.MemberNumber = 12;
    r.MemberClassName = u"一般"_s;
    r.MemberName = u"山田"_s;
    r.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(20, 0));
    r.CheckOutTime = QDateTime(QDate(2026, 8, 5), QTime(21, 30));
    r.LeaveTime = r.CheckOutTime;
    r.StayText = u" 1:30"_s;
    r.GuideEnabled = true;
    r.GuideName = u"駅前案内所"_s;
    r.Orders = {{60, u"本指名"_s, 1, 3000}, {100, u"ビール"_s, 2, 1600}};
    r.ExtensionSets = {{u"ランク２"_s, 2, 10000}};
    r.Charges = {{0, u"テーブル料"_s, 10000}, {10, u"ドリンク料"_s, 1600}, {52, u"サービス料"_s, 2000},
                 {53, u"指名料"_s, 3000}, {54, u"Ｃ手数料"_s, 500}, {9998, u"消費税等"_s, 1710}};
    r.UnPrintCardFee = true;
    r.Billed = 18810;
    r.TaxRate = 10;
    r.TaxObject = 17100;
    r.TaxExclude = 1710;
    r.Tatekae = {{u"タバコ"_s, 3000}};
    r.TatekaeTotal = 3000;
    r.Payments = {{u"現金"_s, 21810}, {u"立替金"_s, -3000}};
    r.Remaining = 0;
    r.Cash = 30000;
    r.Change = 8190;
    r.Split = 10905;
    r.SplitRemainder = 0;
    r.PrintPoints = true;
    r.SeisanPoint = 1234;
    return r;
}

// The same visit's bill before the commit: the casts in charge, no payments yet.
TSettlementReceipt Bill()
{
    TSettlementReceipt r = Receipt();
    r.Kind = stBill;
    r.ReceiptNumber = 0;
    r.ReStartCount = 0;
    r.Aiban = false;
    r.FirstSets = {{u"ランク２"_s, 2, 10000}};
    r.ExtensionSets = {};
    r.Casts = {{u"キャスト7"_s, u"本指名"_s, 1}, {u"とても長い名前のキャストさん"_s, u"ビール"_s, 2}};
    r.Payments = {};
    r.Remaining = 21810;
    r.Cash = 0;
    r.Change = 0;
    return r;
}

TFormalReceipt Formal()
{
    TFormalReceipt f;
    f.Serial = 42;
    f.ReceiptNumber = 123;
    f.Amount = 18810;
    f.TaxRate = 10;
    f.TaxObject = 17100;
    f.TaxExclude = 1710;
    f.Credit = 5000;
    f.Date = QDate(2026, 8, 5);
    f.TenpoName = u"クラブ銀座"_s;
    f.Addr1 = u"東京都中央区銀座1-1"_s;
    f.TelNo = u"03-1234-5678"_s;
    f.RegistrationNo = u"T1234567890123"_s;
    return f;
}

// The settlement receipts' golden files, in golden/ beside this test.
QString Golden(const QString& name) { return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name; }

class ReceiptTextTest : public ::testing::Test {
protected:
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(21, 31))};
};

// The settlement receipt, the bill and the formal receipt of the same visit, byte for byte.
TEST_F(ReceiptTextTest, GoldenShiftJisBytes)
{
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        const TReceiptText text(width);
        const QString suffix = u"_%1.txt"_s.arg(width);
        ExpectGoldenReceiptFile(SettlementReceiptText(Receipt(), text, Stamp, PosEsc::FullCut), Golden(u"receipt"_s + suffix));
        ExpectGoldenReceiptFile(SettlementReceiptText(Bill(), text, Stamp, PosEsc::FullCut), Golden(u"bill"_s + suffix));
        ExpectGoldenReceiptFile(FormalReceiptText(Formal(), text, PosEsc::FullCut), Golden(u"formal"_s + suffix));
    }
}

// The variants the golden visit does not show, line by line.
TEST_F(ReceiptTextTest, Variants)
{
    struct Case {
        const char* why;
        std::function<void(TSettlementReceipt&)> change;
        QStringList present;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"practice", [](TSettlementReceipt& r) { r.Practice = true; }, {u"練習モード"_s}, {u"No.00000123 延長２ [[@@]]"_s}},
        {"front sale", [](TSettlementReceipt& r) { r.Rptr = 128; r.DateLine = true; },
         {u"フロント販売  精算時人数 ２名"_s, u"No.00000123"_s, u"精算日 2026/08/05"_s}, {u"テーブル名　 A1"_s}},
        {"lounge table", [](TSettlementReceipt& r) { r.Rptr = 1003; r.RoomNumber = 4; r.DateLine = true;
                                                     r.LeaveTime = r.CheckInTime.addSecs(3600); },
         {u"テーブル番号 ４ 精算時人数 ２名"_s, u"来店 20:00  精算 21:00  滞在  1:30"_s}, {u"テーブル名　 A1"_s}},
        {"no check-out time", [](TSettlementReceipt& r) { r.NoPrintCheckOutTime = true; }, {},
         {u"来店 20:00  精算 21:30  滞在  1:30"_s}},
        {"the card fee printed", [](TSettlementReceipt& r) { r.UnPrintCardFee = false; },
         {u"Ｃ手数料              　　　　　　￥５００"_s, u"サービス料            　　　　￥２，０００"_s}, {}},
        {"no member, no points, no split print", [](TSettlementReceipt& r) {
             r.MemberNumber = 0; r.PrintPoints = false; r.PrintWarikan = false; },
         {u"上  様"_s}, {u"会員区分 一般"_s, u"割り勘（一人分）      　　　￥１０，９０５"_s}},
        {"no advanced money", [](TSettlementReceipt& r) { r.TatekaeTotal = 0; }, {}, {u"【立替金】"_s}},
    };
    const TReceiptText text(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSettlementReceipt r = Receipt();
        c.change(r);
        const QStringList lines = SettlementReceiptText(r, text, Stamp, PosEsc::FullCut).split(u'\n');
        for (const QString& line : c.present) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString& line : c.absent) EXPECT_FALSE(lines.contains(line)) << line.toStdString();
    }
}

} // namespace
