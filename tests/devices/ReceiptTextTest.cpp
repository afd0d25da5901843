// The title block, separators and centring of the receipt-printer printouts, in Shift-JIS
// bytes at 42 and 48 characters.
#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/devices/PosText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime PrintTime(QDate(2026, 12, 12), QTime(21, 5, 30));

struct THeaderCase {
    const char* Name;
    int Width;
    QString Title;
    QString FirstLine;   // the title line without its line feeds
};

class ReceiptHeader : public ::testing::TestWithParam<THeaderCase> {};

TEST_P(ReceiptHeader, TitleLine)
{
    TPinnedClock pin(PrintTime);
    const TReceiptText text(GetParam().Width);
    EXPECT_EQ(text.ReceiptHeaderString(GetParam().Title, false),
              GetParam().FirstLine + u"\n\n       印刷日時  2026/12/12 21:05\n"_s);
}

const QString X4 = u"\x1b|4C"_s, X3 = u"\x1b|3C"_s, X1 = u"\x1b|1C"_s;

INSTANTIATE_TEST_SUITE_P(
    Widths, ReceiptHeader,
    ::testing::Values(
        // 10 bytes on 42: (42 - 20) / 2 = 11 blanks, then double size
        THeaderCase{"TenBytesOn42", 42, u"ABCDEFGHIJ"_s, QString(11, u' ') + X4 + u"ABCDEFGHIJ"_s + X1},
        // 12 bytes (six full-width) on 48: (48 - 24) / 2 = 12 blanks
        THeaderCase{"FullWidthOn48", 48, u"精算レシート"_s, QString(12, u' ') + X4 + u"精算レシート"_s + X1},
        // exactly half the line: double size with no blanks
        THeaderCase{"HalfLine", 42, QString(21, u'A'), X4 + QString(21, u'A') + X1},
        // one byte more: double height only, (42 - 22) / 2 = 10 blanks
        THeaderCase{"OneByteOverHalf", 42, QString(22, u'A'), QString(10, u' ') + X3 + QString(22, u'A') + X1},
        // wider than the line: no negative indent, the title starts at the margin
        THeaderCase{"WiderThanLine", 42, QString(50, u'A'), X3 + QString(50, u'A') + X1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReceiptHeaderTest, GoldenShiftJisBytesAt42)
{
    TPinnedClock pin(PrintTime);
    const QByteArray expected = QByteArray(9, ' ') + "\x1b|4C" + QByteArray::fromHex("90b88e5a838c8356815b8367") + "\x1b|1C\n\n"
                                + QByteArray(7, ' ') + QByteArray::fromHex("88f38dfc93fa8e9e") + "  2026/12/12 21:05\n";
    EXPECT_EQ(ToShiftJis(TReceiptText(42).ReceiptHeaderString(u"精算レシート"_s, true)), expected);
}

TEST(ReceiptHeaderTest, BusinessDateOnlyWhenAskedAndSet)
{
    // 03:00 lies before the 06:00 day change: the business date is the day before
    TPinnedClock pin(QDateTime(QDate(2026, 12, 12), QTime(3, 0)));
    const TSystemPreset saved = SystemPreset;
    SystemPreset.UpdateTime = QTime(6, 0);
    const TReceiptText text(42);
    EXPECT_TRUE(text.ReceiptHeaderString(u"領収証"_s, true).endsWith(u"       印刷日時  2026/12/12 03:00\n"_s));
    SystemPreset.OptionFlag[spNoPrintCheckOutTime - spDoubleReceipt] = true;
    EXPECT_TRUE(text.ReceiptHeaderString(u"領収証"_s, true).endsWith(u"          印刷日付  2026/12/11\n"_s));
    EXPECT_TRUE(text.ReceiptHeaderString(u"領収証"_s, false).endsWith(u"印刷日時  2026/12/12 03:00\n"_s));
    SystemPreset = saved;
}

TEST(ReceiptTextTest, SeparatorsAndStamp)
{
    EXPECT_EQ(TReceiptText(48).ReceiptSeparator(), QString(48, u'-') + u'\n');
    EXPECT_EQ(TReceiptText::ReceiptSeparator42(), QString(42, u'-') + u'\n');
    EXPECT_EQ(TReceiptText::TantoStamp(), QString());
}

struct TCenterCase {
    const char* Name;
    int Width;
    QString Text;
    QString Expected;
};

class Centering : public ::testing::TestWithParam<TCenterCase> {};

TEST_P(Centering, Line)
{
    EXPECT_EQ(TReceiptText(GetParam().Width).Centering(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Centering,
    ::testing::Values(
        // full-width blanks become blanks and are trimmed: (42 - 3) / 2 = 19
        TCenterCase{"FullWidthBlanks", 42, u"　ABC　"_s, QString(19, u' ') + u"ABC"_s},
        // full-width text counts two bytes a character: (48 - 8) / 2 = 20
        TCenterCase{"FullWidthOn48", 48, u"御会計表"_s, QString(20, u' ') + u"御会計表"_s},
        // as wide as the line or wider: no blanks
        TCenterCase{"TooWide", 42, QString(43, u'A'), QString(43, u'A')}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cash-in receipt as the printer receives it: the text of the receipt functions, in
// Shift-JIS, with the escape sequences turned into ESC/POS.
struct TPrintoutCase {
    const char* Name;
    int Width;
    int TitleIndent;   // (Width - 8) / 2: "入金" at double size is 8 bytes wide
    int Pad;           // four blanks on a 48 line, one otherwise
};

class CashInPrintout : public ::testing::TestWithParam<TPrintoutCase> {};

TEST_P(CashInPrintout, GoldenEscPosBytes)
{
    TPinnedClock pin(PrintTime);
    const TPrintoutCase& c = GetParam();
    const TReceiptText text(c.Width);
    const QString pad(c.Pad, u' ');
    const QString printout = text.ReceiptHeaderString(u"入金"_s, false) + u"\n"_s
                             + pad + AnsiFormat(u"%10s  "_s, {u"入金"_s}) + ToZenkaku(AnsiFormat(u"%9.0m"_s, {Currency(12000)}))
                             + u"\n\n"_s + pad + AnsiFormat(u"%10s【"_s, {u"摘要"_s}) + u"両替用"_s + u"】\n\n\n"_s
                             + TReceiptText::TantoStamp() + u"\n\n\n"_s + PosEsc::FullCut;

    const QByteArray nyukin = QByteArray::fromHex("93fc8be0");                     // 入金
    const QByteArray expected =
        QByteArray("\x1b@\x1c&\x1c\x43\x01", 7)                                  // initialise, Kanji in Shift-JIS
        + QByteArray(c.TitleIndent, ' ') + QByteArray("\x1d!\x11", 3) + nyukin + QByteArray("\x1d!\x00", 3) + "\n\n"
        + QByteArray(7, ' ') + QByteArray::fromHex("88f38dfc93fa8e9e") + "  2026/12/12 21:05\n\n"   // 印刷日時
        // "%10s" of a 4-byte text: 6 blanks; "%9.0m" of 12000 is "  ¥12,000", all full width
        + QByteArray(c.Pad + 6, ' ') + nyukin + "  "
        + QByteArray::fromHex("81408140818f825082518143824f824f824f") + "\n\n"
        + QByteArray(c.Pad + 6, ' ') + QByteArray::fromHex("93459776" "8179" "97bc91d69770" "817a") + "\n\n\n"   // 摘要【両替用】
        + "\n\n\n" + QByteArray("\x1dV\x00", 3);                                    // the full cut
    EXPECT_EQ(EscPosFromPosText(printout), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, CashInPrintout,
    ::testing::Values(TPrintoutCase{"At42", 42, 17, 1}, TPrintoutCase{"At48", 48, 20, 4}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
