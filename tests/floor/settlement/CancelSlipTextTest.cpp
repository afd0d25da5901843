// The settlement cancel's slip in golden Shift-JIS bytes at 42 and 48 columns, and the lines
// that change with the kind of table, the guest and the advanced money.

#include "floor/settlement/SettlementReceipt.h"

#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A member's visit at table A1 from 23:50 to 1:20 after midnight (the hours print without a
// leading zero): two guests, a nomination and two beers, 3000 advanced for cigarettes and
// paid in cash.
TCancelSlip Slip()
{
    TCancelSlip s;
    s.ReceiptNumber = 123;
    s.Rptr = 0;
    s.RoomName = u"A1"_s;
    s.RoomNumber = 1;
    s.Persons = 2;
    s.MemberNumber = 12;
    s.MemberClassName = u"一般"_s;
    s.MemberName = u"山田"_s;
    // The stay crosses midnight, so it has to be counted over the dates as well: 23:50 to 1:20 is
    // 90 minutes, printed as "1:30".
    s.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(23, 50));
    s.CheckOutTime = QDateTime(QDate(2026, 8, 6), QTime(1, 20));
    // The second name is 14 full-width characters, 28 columns, too long for the name column at
    // either width, so both golden texts show it cut.
    s.Casts = {{u"キャスト7"_s, u"本指名"_s, 1}, {u"とても長い名前のキャストさん"_s, u"ビール"_s, 2}};
    // The last figure is the amount of the whole line, not the unit price: two beers make 1600.
    s.Orders = {{60, u"本指名"_s, 1, 3000}, {100, u"ビール"_s, 2, 1600}};
    // The charges add up to the bill: 10000 + 1600 + 3000 + 1460 = 16060. Keep Billed in step when
    // changing one.
    s.Charges = {{u"テーブル料"_s, 10000}, {u"ドリンク料"_s, 1600}, {u"指名料"_s, 3000}, {u"消費税等"_s, 1460}};
    s.Billed = 16060;
    s.TatekaeTotal = 3000;
    // The cash covers the bill and the advance, 16060 + 3000 = 19060; the negative line takes the
    // advance off again, so the payments net to Billed.
    s.Payments = {{u"現金"_s, 19060}, {u"立替金"_s, -3000}};
    return s;
}

// The title is printed double width, so its four characters take 16 columns and (42 - 16) / 2 = 13
// blanks centre it. Order amounts carry a single backslash, the byte Shift-JIS printers show as
// the yen sign. Charge lines give 22 columns to the label and 20 to the full-width amount.
const QString Golden42 = QString::fromUtf16(
    u"             \x1b|4C精算取消\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/06 01:31\n"
    u"No.00000123\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １  人数 ２名\n"
    u"会員番号 ００００００１２\n"
    u"会員区分 一般\n"
    u"山田 様\n"
    u"来店 23:50  精算 1:20  滞在 1:30\n"
    u"    【キャスト】\n"
    u"       キャスト7： 1：本指名\n"
    u"とても長い名前の： 2：ビール\n"
    u"\n"
    u"No.  商  品  名            数量     金  額\n"
    u"------------------------------------------\n"
    u"0060 本指名                   1     \\3,000\n"
    u"0100 ビール                   2     \\1,600\n"
    u"------------------------------------------\n"
    u"テーブル料            　　　￥１０，０００\n"
    u"ドリンク料            　　　　￥１，６００\n"
    u"指名料                　　　　￥３，０００\n"
    u"消費税等              　　　　￥１，４６０\n"
    u"------------------------------------------\n"
    u"請求金額              　　　￥１６，０６０\n"
    u"立替金                　　　　￥３，０００\n"
    u"現金                  　　　￥１９，０６０\n"
    u"立替金                　　　－￥３，０００\n"
    u"\x1b|100P");

// The six extra columns go to the names and labels: the cast's name is cut after ten characters
// instead of eight, and the charge label takes 28 columns. The title's indent becomes (48 - 16) /
// 2 = 16, while the print date and the cast heading keep theirs.
const QString Golden48 = QString::fromUtf16(
    u"                \x1b|4C精算取消\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/06 01:31\n"
    u"No.00000123\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １  人数 ２名\n"
    u"会員番号 ００００００１２\n"
    u"会員区分 一般\n"
    u"山田 様\n"
    u"来店 23:50  精算 1:20  滞在 1:30\n"
    u"    【キャスト】\n"
    u"           キャスト7： 1：本指名\n"
    u"とても長い名前のキャ： 2：ビール\n"
    u"\n"
    u"No.  商  品  名                  数量     金  額\n"
    u"------------------------------------------------\n"
    u"0060 本指名                         1     \\3,000\n"
    u"0100 ビール                         2     \\1,600\n"
    u"------------------------------------------------\n"
    u"テーブル料                  　　　￥１０，０００\n"
    u"ドリンク料                  　　　　￥１，６００\n"
    u"指名料                      　　　　￥３，０００\n"
    u"消費税等                    　　　　￥１，４６０\n"
    u"------------------------------------------------\n"
    u"請求金額                    　　　￥１６，０６０\n"
    u"立替金                      　　　　￥３，０００\n"
    u"現金                        　　　￥１９，０６０\n"
    u"立替金                      　　　－￥３，０００\n"
    u"\x1b|100P");

class CancelSlipTextTest : public ::testing::Test {
protected:
    // Gives the printing time 01:31 in the golden texts, eleven minutes after the settlement, so
    // the two times cannot be mistaken for each other. As a member it is in place before each test
    // body runs.
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 6), QTime(1, 31))};
};

// The whole slip, byte for byte, on both printer widths.
TEST_F(CancelSlipTextTest, GoldenShiftJisBytes)
{
    for (const auto& [width, golden] : {std::pair{42, &Golden42}, std::pair{48, &Golden48}}) {
        SCOPED_TRACE(width);
        ExpectGolden(CancelSlipText(Slip(), TReceiptText(width), PosEsc::FullCut), *golden);
    }
}

// The variants the golden visit does not show, line by line.
TEST_F(CancelSlipTextTest, Variants)
{
    struct Case {
        const char* why;
        std::function<void(TCancelSlip&)> change;
        QStringList present;
        QStringList absent;
    };
    // Each change touches as little as it can. The front sale and the lounge table keep RoomName
    // "A1", so it is Rptr that drops the name line; without a member number the class and name are
    // still filled in but must not print. The long stay starts 36300 seconds before 1:20, at 15:15
    // the day before.
    const std::vector<Case> cases = {
        // The front sale has no table line: the persons follow on the same line.
        {"front sale", [](TCancelSlip& s) { s.Rptr = 128; }, {u"フロント販売   人数 ２名"_s}, {u"テーブル名　 A1"_s}},
        {"lounge table", [](TCancelSlip& s) { s.Rptr = 1003; s.RoomNumber = 4; }, {u"テーブル番号 ４  人数 ２名"_s},
         {u"テーブル名　 A1"_s}},
        {"no member", [](TCancelSlip& s) { s.MemberNumber = 0; }, {u"上  様"_s}, {u"会員区分 一般"_s, u"山田 様"_s}},
        {"a member without a name", [](TCancelSlip& s) { s.MemberName.clear(); }, {u"会員区分 一般"_s, u"上  様"_s}, {}},
        {"no advanced money", [](TCancelSlip& s) { s.TatekaeTotal = 0; s.Payments.pop_back(); },
         {u"請求金額              　　　￥１６，０６０"_s}, {u"立替金                　　　　￥３，０００"_s}},
        {"no casts, no orders", [](TCancelSlip& s) { s.Casts.clear(); s.Orders.clear(); }, {},
         {u"    【キャスト】"_s, u"No.  商  品  名            数量     金  額"_s}},
        {"a stay of ten hours", [](TCancelSlip& s) { s.CheckInTime = s.CheckOutTime.addSecs(-600 * 60 - 5 * 60); },
         {u"来店 15:15  精算 1:20  滞在 10:05"_s}, {}},
    };
    // The expected lines are padded for 42 columns; another width would need other blanks.
    const TReceiptText text(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh slip for each case, so that no change carries over to the next.
        TCancelSlip s = Slip();
        c.change(s);
        const QStringList lines = CancelSlipText(s, text, PosEsc::FullCut).split(u'\n');
        // The list is searched for whole lines, so blanks and full-width characters must match
        // exactly.
        for (const QString& line : c.present) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString& line : c.absent) EXPECT_FALSE(lines.contains(line)) << line.toStdString();
    }
}

} // namespace
