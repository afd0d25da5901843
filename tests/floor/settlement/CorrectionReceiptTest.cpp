// The printouts of a settlement correction in golden Shift-JIS bytes at 42 and 48 columns:
// the correction receipt of a member's sale re-paid by card with a refund, and the cash slip
// of the difference, cash out and cash in.

#include "floor/settlement/CorrectionReceipt.h"

#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "floor/settlement/StampStandIn.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A member's sale at table A1 with an inclusive tax, paid with a voucher of 5000 and cash; the
// card re-entry paid all of it by card, so 5000 goes back to the guest.
TCorrectionReceipt Correction()
{
    // The figures have to agree with one another, since the receipt prints them side by side: the
    // charges 10000 + 1600 + 3000 make the billed 14600, and the payments 5000 + 14600 make the
    // 19600 printed as the earlier total. Change one and the others, and both golden receipts,
    // must follow.
    TCorrectionReceipt r;
    r.ReceiptNumber = 123;
    r.RoomName = u"A1"_s;
    r.RoomNumber = 1;
    r.Persons = 2;
    r.MemberNumber = 12;
    r.MemberClassName = u"一般"_s;
    r.MemberName = u"山田"_s;
    r.CheckInText = u"20:00"_s;
    r.CheckOutText = u"21:30"_s;
    // Printed as it stands, so the leading blank is part of the value: it keeps the stay five
    // columns wide, like "**:**" in Variants.
    r.StayText = u" 1:30"_s;
    // The count comes last here but is printed before the nomination: "キャスト7： 1：本指名".
    r.Casts = {{u"キャスト7"_s, u"本指名"_s, 1}};
    // The amount is that of the whole line, not of one piece: two beers print as quantity 2 and
    // 1,600. The code is padded to four digits, 60 to "0060".
    r.Orders = {{60, u"本指名"_s, 1, 3000}, {100, u"ビール"_s, 2, 1600}};
    r.Charges = {{u"テーブル料"_s, 10000}, {u"ドリンク料"_s, 1600}, {u"指名料"_s, 3000}};
    r.Billed = 14600;
    r.TaxRate = 10;
    // The tax contained in the bill, rounded down: 14600 * 10 / 110 = 1327.27, so 1327.
    r.TaxInclude = 1327;
    r.Payments = {{u"商品券"_s, 5000}, {u"ＶＩＳＡ"_s, 14600}};
    // Billed less paid, 14600 - 19600; below zero the money goes back to the guest.
    r.Difference = -5000;
    return r;
}

// The escape sequences are part of the expected text but take no columns. ESC|4C doubles the
// title's width, so its 6 columns count as 12 and (42 - 12) / 2 = 15 blanks centre it; ESC|1C
// returns to normal size. The closing ESC|100P is the full cut handed in by the test. The
// half-width yen sign is written as a backslash, the character whose code shows as a yen sign in
// Japanese single-byte sets; the full-width one is a character of its own.
const QString CorrectionGolden42 = QString::fromUtf16(
    u"STAMP\n"
    u"               \x1b|4C明細書\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"No.00000123\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １　　人数 ２名\n"
    u"会員番号 ００００００１２\n"
    u"会員区分 一般\n"
    u"山田 様\n"
    u"\n"
    u"来店 20:00  精算 21:30  滞在  1:30\n"
    u"\n"
    u"    【キャスト】\n"
    u"       キャスト7： 1：本指名\n"
    u"\n"
    u"No.  商  品  名            数量     金  額\n"
    u"------------------------------------------\n"
    u"0060 本指名                   1     \\3,000\n"
    u"0100 ビール                   2     \\1,600\n"
    u"------------------------------------------\n"
    u"\n"
    u"テーブル料            　　　￥１０，０００\n"
    u"ドリンク料            　　　　￥１，６００\n"
    u"指名料                　　　　￥３，０００\n"
    u"------------------------------------------\n"
    u"請求金額              　　　￥１４，６００\n"
    u"                  (消費税分10%     \\1,327)\n"
    u"\n"
    u"商品券                　　　　￥５，０００\n"
    u"ＶＩＳＡ              　　　￥１４，６００\n"
    u"------------------------------------------\n"
    u"前回お預かり合計      　　　￥１９，６００\n"
    u"\n"
    u"返金                  　　　　￥５，０００\n"
    u"\n"
    u"ご利用ありがとうございました。\n"
    u"\n"
    u"\x1b|100P");

// The slip carries no stamp and nothing of the table or member, as it is built from the receipt
// number and the amount alone. The title takes 8 columns when doubled, hence (42 - 8) / 2 = 17
// blanks.
const QString CashOutGolden42 = QString::fromUtf16(
    u"                 \x1b|4C出金\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"       出金  　　　￥５，０００\n"
    u"\n"
    u"\n"
    u"       摘要【精算修正】\n"
    u"\n"
    u"   ﾚｼｰﾄ番号  ０００００１２３\n"
    u"\n"
    u"\n"
    u"\x1b|100P");

// Differs from the cash-out slip just in the two places naming the direction and in the amount.
const QString CashInGolden42 = QString::fromUtf16(
    u"                 \x1b|4C入金\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"       入金  　　　￥１，２００\n"
    u"\n"
    u"\n"
    u"       摘要【精算修正】\n"
    u"\n"
    u"   ﾚｼｰﾄ番号  ０００００１２３\n"
    u"\n"
    u"\n"
    u"\x1b|100P");

// The six extra columns go into the gap before the quantity or the amount, so the right edge moves
// out to 48 while the labels stay at the left. The title's indent grows by half of that, 15 to 18;
// the print date keeps its 7 blanks.
const QString CorrectionGolden48 = QString::fromUtf16(
    u"STAMP\n"
    u"                  \x1b|4C明細書\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"No.00000123\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １　　人数 ２名\n"
    u"会員番号 ００００００１２\n"
    u"会員区分 一般\n"
    u"山田 様\n"
    u"\n"
    u"来店 20:00  精算 21:30  滞在  1:30\n"
    u"\n"
    u"    【キャスト】\n"
    u"           キャスト7： 1：本指名\n"
    u"\n"
    u"No.  商  品  名                  数量     金  額\n"
    u"------------------------------------------------\n"
    u"0060 本指名                         1     \\3,000\n"
    u"0100 ビール                         2     \\1,600\n"
    u"------------------------------------------------\n"
    u"\n"
    u"テーブル料                  　　　￥１０，０００\n"
    u"ドリンク料                  　　　　￥１，６００\n"
    u"指名料                      　　　　￥３，０００\n"
    u"------------------------------------------------\n"
    u"請求金額                    　　　￥１４，６００\n"
    u"                  (消費税分10%           \\1,327)\n"
    u"\n"
    u"商品券                      　　　　￥５，０００\n"
    u"ＶＩＳＡ                    　　　￥１４，６００\n"
    u"------------------------------------------------\n"
    u"前回お預かり合計            　　　￥１９，６００\n"
    u"\n"
    u"返金                        　　　　￥５，０００\n"
    u"\n"
    u"ご利用ありがとうございました。\n"
    u"\n"
    u"\x1b|100P");

// Title, direction, memo and receipt number each move right by 3, half the extra width; the print
// date does not move.
const QString CashOutGolden48 = QString::fromUtf16(
    u"                    \x1b|4C出金\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"          出金  　　　￥５，０００\n"
    u"\n"
    u"\n"
    u"          摘要【精算修正】\n"
    u"\n"
    u"      ﾚｼｰﾄ番号  ０００００１２３\n"
    u"\n"
    u"\n"
    u"\x1b|100P");

const QString CashInGolden48 = QString::fromUtf16(
    u"                    \x1b|4C入金\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 21:31\n"
    u"          入金  　　　￥１，２００\n"
    u"\n"
    u"\n"
    u"          摘要【精算修正】\n"
    u"\n"
    u"      ﾚｼｰﾄ番号  ０００００１２３\n"
    u"\n"
    u"\n"
    u"\x1b|100P");

class CorrectionReceiptTest : public ::testing::Test {
protected:
    // The goldens contain the print time 2026/08/05 21:31, so the clock must stand still at that
    // minute while the texts are built. It is one minute past the sale's check-out at 21:30, so
    // the two times cannot be mistaken for each other.
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(21, 31))};
};

// The receipt and both cash slips byte for byte; the refund reads without a sign.
TEST_F(CorrectionReceiptTest, GoldenShiftJisBytes)
{
    // Holds references to the golden strings above, which live as long as the program; each width
    // must be paired with the texts laid out for it.
    struct Case {
        int width;
        const QString& receipt;
        const QString& cashOut;
        const QString& cashIn;
    };
    for (const Case& c : {Case{42, CorrectionGolden42, CashOutGolden42, CashInGolden42},
                          Case{48, CorrectionGolden48, CashOutGolden48, CashInGolden48}}) {
        SCOPED_TRACE(c.width);
        const TReceiptText text(c.width);
        ExpectGolden(CorrectionReceiptText(Correction(), text, Stamp, PosEsc::FullCut), c.receipt);
        // The sign of the amount alone chooses the slip: -5000 gives "出金" and 1200 gives "入金",
        // both printed without a sign.
        ExpectGolden(CorrectionCashSlipText(123, -5000, text, PosEsc::FullCut), c.cashOut);
        ExpectGolden(CorrectionCashSlipText(123, 1200, text, PosEsc::FullCut), c.cashIn);
    }
}

// What the golden sale does not show, line by line.
TEST_F(CorrectionReceiptTest, Variants)
{
    // Both lists hold whole lines, padding included. A misspelt absent line would pass unnoticed,
    // so take it from CorrectionGolden42, where the unchanged sale is shown to print it.
    struct Case {
        const char* name;
        std::function<void(TCorrectionReceipt&)> change;
        QStringList present, absent;
    };
    // Each case changes as little as it can, to show what a line depends on. Member number 0 is
    // enough to replace the name, though "山田" is still set; a difference of 0 drops the refund but
    // keeps the earlier total; without payments that total goes too, though the difference is
    // still -5000.
    const std::vector<Case> cases = {
        {"GuestWithoutMember",
         [](TCorrectionReceipt& r) { r.MemberNumber = 0; },
         {u"上  様"_s},
         {u"会員番号 ００００００１２"_s, u"山田 様"_s}},
        {"MemberWithoutName", [](TCorrectionReceipt& r) { r.MemberName.clear(); }, {u"上  様"_s}, {u"山田 様"_s}},
        {"Practice", [](TCorrectionReceipt& r) { r.Practice = true; }, {u"練習モード"_s}, {u"No.00000123"_s}},
        {"NothingToGiveBack",
         [](TCorrectionReceipt& r) { r.Difference = 0; },
         {u"前回お預かり合計      　　　￥１９，６００"_s},
         {u"返金                  　　　　￥５，０００"_s}},
        {"ExclusiveTaxOnly",
         [](TCorrectionReceipt& r) { r.TaxInclude = 0; },
         {},
         {u"                  (消費税分10%     \\1,327)"_s}},
        {"NoPrintedOrdersNoCasts",
         [](TCorrectionReceipt& r) {
             // The charges stay, so the table charge must still print when the order table and its
             // heading are gone.
             r.Orders.clear();
             r.Casts.clear();
         },
         {u"テーブル料            　　　￥１０，０００"_s},
         {u"No.  商  品  名            数量     金  額"_s, u"    【キャスト】"_s}},
        {"NoPaymentsLeft",
         [](TCorrectionReceipt& r) { r.Payments.clear(); },
         {},
         {u"前回お預かり合計      　　　￥１９，６００"_s}},
        {"StayBeforeCheckIn", [](TCorrectionReceipt& r) { r.StayText = u"**:**"_s; },
         {u"来店 20:00  精算 21:30  滞在 **:**"_s}, {}},
    };
    // The expected lines are padded for 42 columns and would not match at another width.
    const TReceiptText text(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sale for each case, so that no change carries over into the next.
        TCorrectionReceipt r = Correction();
        c.change(r);
        // Split into lines because the list's contains() compares whole entries: a line with other
        // padding or extra text does not count as present.
        const QStringList lines = CorrectionReceiptText(r, text, Stamp, PosEsc::FullCut).split(u'\n');
        for (const QString& line : c.present) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString& line : c.absent) EXPECT_FALSE(lines.contains(line)) << line.toStdString();
    }
}

} // namespace
