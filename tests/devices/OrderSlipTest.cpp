// The order slips: the list slip and the one-item and set-component slips, character for
// character and in Shift-JIS bytes; and the module's routing of slots to printers.
#include "devices/OrderSlip.h"
#include "devices/ReceiptText.h"
#include "devices/OrderSlipBits.h"
#include "platform/JapaneseText.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const std::map<int, TOrderSlipItem> Menu{
    {1, {u"ビール"_s, OrderBit, 0}},
    {2, {u"枝豆"_s, OrderBit, 0}},
    {5, {u"ウーロン茶"_s, OrderBit, 0}},
    {7, {u"ラーメン"_s, Kitchen1Bit, 0}},
    {10, {u"宴会セット"_s, 0, ipSetMenu}},
};

TOrderSlipMenu SlipMenu()
{
    return {[](int code) { return Menu.count(code) ? Menu.at(code) : TOrderSlipItem{}; },
            [](int code) {
                return code == 10 ? std::vector<std::pair<QString, uint32_t>>{{u"唐揚げ"_s, Kitchen1Bit}, {u"刺身"_s, OrderBit}}
                                  : std::vector<std::pair<QString, uint32_t>>{};
            }};
}

const QDateTime Now(QDate(2026, 12, 12), QTime(21, 5));
const QString Cut = u"\n\n\n\n"_s + PosEsc::FullCut;
const QString W = PosEsc::DoubleWide, N = PosEsc::Normal;

TOrderSlip Slip(int rptr = 0, int remain = 45, bool net = false, bool lounge = false)
{
    return TOrderSlip({rptr, 1, u"A1"_s, remain, 3}, Now, SlipMenu(), net, lounge);
}

const std::vector<TOrderGroup> Order{
    {1, 2, Currency(600), {}},
    {2, 1, Currency(1200), {}},
    {5, -1, Currency(800), u"氷なし"_s},
    {7, 1, Currency(500), {}},
};

TEST(OrderSlipTest, ListSlipOfAFollowingOrder)
{
    // the logo, its line feed and "人数 ３名" fill 14 of the 18 bytes: four blanks
    const QString expected = u"\x1cp\x01\x02\n人数 ３名    12/12 21:05\n"_s
                             + W + u"テーブル１"_s + N + u"\nテーブル名 A1\n\n"_s
                             + W + u"残り時間 あと４５分"_s + N + u"\n"_s
                             + u"\n"_s + W + u"《追加》"_s + N + u"\n"_s
                             + u"□001 ビール                2      1,200\n"_s
                             + u"□002 枝豆                  1      1,200\n"_s
                             + u"\n"_s + W + u"《取消》"_s + N + u"\n"_s
                             // a cancellation shows its comment in place of the name
                             + u"■005 氷なし               -1       -800\n"_s
                             + QString(20, QChar(0x2500)) + u"\n"_s
                             + W + u"      小計     1,600\n"_s
                             + W + u"      合計     3,000\n"_s
                             + u"\n\n"_s + Cut;
    EXPECT_EQ(Slip().ListSlip(1, Order, false, Currency(3000), Cut), expected);
}

TEST(OrderSlipTest, ListLineIsFortyShiftJisBytes)
{
    const QString slip = Slip().ListSlip(1, Order, true, Currency(3000), Cut);
    const QString line = slip.section(u'\n', 7, 7);
    EXPECT_EQ(ToShiftJis(line), QByteArray::fromHex("81a0303031208372815b838b") + QByteArray(14, ' ') + "  2      1,200");
    // a first order has no "《追加》" heading
    EXPECT_FALSE(slip.contains(u"《追加》"_s));
}

struct TTableCase {
    const char* Name;
    int Rptr;
    int Remain;
    bool Net;
    bool Lounge;
    QString TableLines;   // what follows the first line of a list slip, up to the additions
};

class ListSlipTable : public ::testing::TestWithParam<TTableCase> {};

TEST_P(ListSlipTable, Lines)
{
    const TTableCase& c = GetParam();
    const QString slip = TOrderSlip({c.Rptr, 1, u"A1"_s, c.Remain, 3}, Now, SlipMenu(), c.Net, c.Lounge)
                             .ListSlip(1, {{1, 1, Currency(600), {}}}, true, Currency(600), Cut);
    const qsizetype start = slip.indexOf(u"21:05\n"_s) + 6;
    EXPECT_EQ(slip.mid(start, slip.indexOf(u"\n□"_s) - start), c.TableLines);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ListSlipTable,
    ::testing::Values(
        // 60 minutes still shows the remaining time, in full-width digits
        TTableCase{"SixtyMinutesLeft", 0, 60, false, false,
                   W + u"テーブル１"_s + N + u"\nテーブル名 A1\n\n"_s + W + u"残り時間 あと６０分"_s + N + u"\n"_s},
        // above an hour: no remaining-time line
        TTableCase{"SeventyFiveMinutesLeft", 0, 75, false, false, W + u"テーブル１"_s + N + u"\nテーブル名 A1\n\n"_s},
        TTableCase{"TimeUp", 0, 0, false, false,
                   W + u"テーブル１"_s + N + u"\nテーブル名 A1\n\n"_s + W + u"残り時間 なし"_s + N + u"\n"_s},
        TTableCase{"LoungeTerminal", 0, 30, false, true, W + u"テーブル１"_s + N + u"\n"_s},
        TTableCase{"FrontSale", 128, 0, false, false, u"フロント販売\n"_s},
        TTableCase{"LoungeTable", 1000, 0, false, false, u"テーブル番号：１\n"_s},
        TTableCase{"LoungeTableForAnotherTerminal", 1000, 0, true, false, u"テーブル１\n"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OrderSlipTest, OneSlipPerItemAndPerSetComponent)
{
    const std::vector<TOrderGroup> order{{7, 1, Currency(500), {}}, {10, 2, Currency(3000), {}}};
    const std::vector<QString> slips = Slip().ItemSlips(3, order, Cut);
    const QString head = u"人数 ３名         12/12 21:05\n"_s + W + u"テーブル１"_s + N + u"\nテーブル名 A1\n\n"_s;
    ASSERT_EQ(slips.size(), 2u);
    EXPECT_EQ(slips[0], head + W + u"追加"_s + N + W + u"　　１"_s + N + u"\n"_s + W + u"ラーメン            "_s + N
                            + u"\nコード：0007  単価：       500\n\n"_s + Cut);
    // only the component printed at this slot; the set's quantity in four full-width places
    EXPECT_EQ(slips[1], head + W + u"追加"_s + N + W + u"　　　２"_s + N + u"\n"_s + W + u"唐揚げ              "_s + N
                            + u"\n親商品：0010：宴会セット          "_s + Cut);
}

TEST(OrderSlipTest, AddedAndCancelledInOneOrderPrintsADeleteSlip)
{
    const std::vector<QString> slips = Slip().ItemSlips(1, {{2, 0, Currency(1200), {}}}, Cut);
    ASSERT_EQ(slips.size(), 1u);
    EXPECT_TRUE(slips[0].contains(W + u"削除"_s + N + W + u"　　０"_s + N)) << slips[0].toStdString();
    // and no list line: neither an addition nor a cancellation
    EXPECT_FALSE(Slip().ListSlip(1, {{2, 0, Currency(1200), {}}}, false, Currency(0), Cut).contains(u"枝豆"_s));
}

} // namespace
