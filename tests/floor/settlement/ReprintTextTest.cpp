// The printouts of a recorded receipt in golden Shift-JIS bytes at 42 and 48 columns (golden/): its
// reprint "明細書", its deletion slip "伝票削除" and the copies of a formal receipt split
// between persons.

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

// A member's visit at table A1 on its third period, settled with 20000 handed over for the
// bill and 1000 advanced for the guest (15688 in cash, so 4312 back): two beers, an item whose
// code is beyond four digits and one the menu lost its name for; two extension sets of rank 2;
// the tax of the sale at its own rate of 8 %.
TReprintReceipt Reprint()
{
    TReprintReceipt p;
    p.Azukari = 20000;
    TSettlementReceipt& r = p.Sale;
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
    r.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(20, 5));
    r.CheckOutTime = QDateTime(QDate(2026, 8, 5), QTime(21, 35));
    r.Casts = {{u"キャスト7"_s, u"本指名"_s, 1}};
    r.Orders = {{100, u"ビール"_s, 2, 1600}, {1234, u"特製カクテル"_s, 1, 1500}, {300, QString(), 1, 500}};
    r.ExtensionSets = {{u"ランク２"_s, 2, 10000}};
    r.Charges = {{0, u"テーブル料"_s, 10000}, {10, u"ドリンク料"_s, 3600}, {9998, u"消費税等"_s, 1088}};
    r.Billed = 14688;
    r.TaxRate = 8;
    r.TaxObject = 13600;
    r.TaxExclude = 1088;
    r.Payments = {{u"現金"_s, 15688}, {u"立替金"_s, -1000}};
    p.CashPaid = 15688;
    return p;
}

// The same sale deleted from the front counter, the money handed over never recorded: the cash
// line prints as recorded, no tendered amount and no change.
TReprintReceipt DeleteSlip()
{
    TReprintReceipt p = Reprint();
    p.DeleteSlip = true;
    p.Azukari = -99999;
    p.Sale.Rptr = 128;
    p.Sale.RoomNumber = 0;
    p.Sale.Aiban = false;
    p.Sale.MemberNumber = 0;
    p.Sale.Casts = {};
    p.Sale.ExtensionSets = {};
    p.Sale.Payments = {{u"現金"_s, 14688}};
    p.CashPaid = 14688;
    return p;
}

// The third of three copies of a formal receipt of 10000: 3334 with the remainder, the tax of
// the whole receipt divided by three.
TFormalReceipt ThirdCopy()
{
    TFormalReceipt f;
    f.Serial = 44;
    f.ReceiptNumber = 123;
    f.Copy = 3;
    f.Addressee = u"山田商事"_s;
    f.Note = u"会議費として"_s;
    f.Amount = 3334;
    f.TaxRate = 10;
    f.TaxObject = Currency(9091).MulDiv(1, 3);
    f.TaxInclude = Currency(909).MulDiv(1, 3);
    f.Date = QDate(2026, 8, 5);
    f.TenpoName = u"クラブ銀座"_s;
    f.Addr1 = u"東京都中央区銀座1-1"_s;
    f.TelNo = u"03-1234-5678"_s;
    f.RegistrationNo = u"事業者登録番号:T1234567890123"_s;
    return f;
}

class ReprintTextTest : public ::testing::Test {
protected:
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 6), QTime(0, 40))};
};

// The reprint, the deletion slip and the third formal-receipt copy, byte for byte, against
// golden/reprint_*.txt.
TEST_F(ReprintTextTest, GoldenShiftJisBytes)
{
    const auto golden = [](const QString& name, int width) {
        return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + u"%1_%2.txt"_s.arg(name).arg(width);
    };
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        const TReceiptText text(width);
        ExpectGoldenReceiptFile(ReprintReceiptText(Reprint(), text, Stamp, PosEsc::FullCut), golden(u"reprint"_s, width));
        ExpectGoldenReceiptFile(ReprintReceiptText(DeleteSlip(), text, Stamp, PosEsc::FullCut),
                                golden(u"reprint_delete"_s, width));
        ExpectGoldenReceiptFile(FormalReceiptText(ThirdCopy(), text, PosEsc::FullCut), golden(u"reprint_formal"_s, width));
    }
}

// The variants the golden texts do not show, line by line.
TEST_F(ReprintTextTest, Variants)
{
    struct Case {
        const char* why;
        std::function<void(TReprintReceipt&)> change;
        QStringList present;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        // Practice mode replaces the date and number lines; the table line follows at once.
        {"practice", [](TReprintReceipt& p) { p.Sale.Practice = true; }, {u"練習モード"_s, u"テーブル名　 A1"_s},
         {u"精算日付  2026/08/05"_s, u"No.00000123  延長２ [[@@]]"_s}},
        {"lounge table", [](TReprintReceipt& p) { p.Sale.Rptr = 1003; p.Sale.RoomNumber = 4; },
         {u"テーブル番号 ４  人数 ２名"_s, u"No.00000123 "_s}, {u"テーブル名　 A1"_s}},
        {"no check-out time", [](TReprintReceipt& p) { p.Sale.NoPrintCheckOutTime = true; }, {},
         {u"来店 20:05  精算 21:35  滞在 1:30"_s}},
        {"first visit, no co-serving", [](TReprintReceipt& p) { p.Sale.ReStartCount = 0; p.Sale.Aiban = false; },
         {u"No.00000123 "_s}, {}},
        // Nothing handed over beyond the cash part: no change line.
        {"exact cash", [](TReprintReceipt& p) { p.Azukari = 15688; }, {u"現金お預かり          　　　￥１５，６８８"_s},
         {u"おつり                　　　　￥４，３１２"_s}},
        {"no tax", [](TReprintReceipt& p) { p.Sale.TaxObject = 0; p.Sale.TaxExclude = 0; }, {},
         {u"                     (8%対象額    \\13,600)"_s}},
    };
    const TReceiptText text(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TReprintReceipt p = Reprint();
        c.change(p);
        const QStringList lines = ReprintReceiptText(p, text, Stamp, PosEsc::FullCut).split(u'\n');
        for (const QString& line : c.present) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString& line : c.absent) EXPECT_FALSE(lines.contains(line)) << line.toStdString();
    }
}

// The reprint ends as the settlement's receipt did: every payment line, the cash line among
// them, then the money handed over and the change on the cash part, also where the cash is not
// the whole bill.
TEST_F(ReprintTextTest, TheChangeIsWhatWasHandedOverBeyondTheCashLine)
{
    struct Case {
        const char* why;
        Currency billed;
        std::vector<TReceiptAmount> payments;   // as recorded, by code
        Currency cashLine, handed;
        QString tail;                           // from "請求金額" to the cut
    };
    const std::vector<Case> cases = {
        // 8000 settled in cash with 10000 handed over (2000 back), then corrected to 6000 in
        // cash and 2000 by card: the card's 2000 went back in cash too, 4000 in all.
        {"corrected to cash and card", 8000, {{u"現金"_s, 6000}, {u"ＶＩＳＡ"_s, 2000}}, 6000, 10000,
         QString::fromUtf16(u"請求金額              　　　　￥８，０００\n"
                            u"\n"
                            u"現金                  　　　　￥６，０００\n"
                            u"ＶＩＳＡ              　　　　￥２，０００\n"
                            u"\n"
                            u"現金お預かり          　　　￥１０，０００\n"
                            u"おつり                　　　　￥４，０００\n"
                            u"\n"
                            u"\x1b|100P")},
        // 14500 split: 5000 by card, the other 9500 in cash out of 10000 handed over: 500 back.
        {"split between card and cash", 14500, {{u"現金"_s, 9500}, {u"ＶＩＳＡ"_s, 5000}}, 9500, 10000,
         QString::fromUtf16(u"請求金額              　　　￥１４，５００\n"
                            u"\n"
                            u"現金                  　　　　￥９，５００\n"
                            u"ＶＩＳＡ              　　　　￥５，０００\n"
                            u"\n"
                            u"現金お預かり          　　　￥１０，０００\n"
                            u"おつり                　　　　　　￥５００\n"
                            u"\n"
                            u"\x1b|100P")},
        // All by card, nothing handed over: no cash lines at all.
        {"card only", 8000, {{u"ＶＩＳＡ"_s, 8000}}, 0, 0,
         QString::fromUtf16(u"請求金額              　　　　￥８，０００\n"
                            u"\n"
                            u"ＶＩＳＡ              　　　　￥８，０００\n"
                            u"\x1b|100P")},
    };
    const TReceiptText text(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TReprintReceipt p = Reprint();
        p.Sale.Billed = c.billed;
        p.Sale.TaxObject = p.Sale.TaxExclude = Currency();
        p.Sale.Payments = c.payments;
        p.CashPaid = c.cashLine;
        p.Azukari = c.handed;
        const QString printed = ReprintReceiptText(p, text, Stamp, PosEsc::FullCut);
        EXPECT_EQ(printed.mid(printed.indexOf(u"請求金額"_s)), c.tail);
    }
}

// A formal receipt's addressee: up to 16 characters double size, 17 to 32 double height only,
// none leaves the blanks before "様"; a single copy carries no "-n".
TEST_F(ReprintTextTest, FormalReceiptAddresseeAndCopy)
{
    const TReceiptText text(42);
    TFormalReceipt f = ThirdCopy();
    f.Copy = 0;
    f.Addressee = u"株式会社山田商事東京支店営業部第一課"_s;   // 18 characters
    QStringList lines = FormalReceiptText(f, text, PosEsc::FullCut).split(u'\n');
    EXPECT_TRUE(lines.contains(u"伝票No.00000123"_s));
    EXPECT_TRUE(lines.contains(u"   \x1b|2uC\x1b|3C株式会社山田商事東京支店営業部第一課様\x1b|1C\x1b|0uC"_s));
    f.Addressee.clear();
    lines = FormalReceiptText(f, text, PosEsc::FullCut).split(u'\n');
    EXPECT_TRUE(lines.contains(u"   \x1b|2uC\x1b|4C"_s + QString(16, u' ') + u"様\x1b|1C\x1b|0uC"_s));
}

} // namespace
