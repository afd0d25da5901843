// The Japanese texts of received mails: encoded words of the four character sets to Shift_JIS
// bytes, the JIS escapes and half-width katakana, UTF-8 through the code page 932 table with
// its lowest-code rule, and the small decoders under them.

#include "platform/mail/MailDecoding.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

struct THeaderCase {
    const char* Why;
    QByteArray Header;
    QByteArray ShiftJis;   // after DecodeMimeHeader and JisToShiftJis, as the list shows it
};

class MailHeaderTest : public ::testing::TestWithParam<THeaderCase> {};

TEST_P(MailHeaderTest, DecodesToShiftJis)
{
    // Both sides are compared as spaced hex, so a mismatch prints as 82 a0 and not as unreadable
    // bytes. The two calls are checked as one chain: JIS escapes left by the first are resolved by
    // the second, and Shift_JIS bytes have to pass the second unchanged.
    EXPECT_EQ(JisToShiftJis(DecodeMimeHeader(GetParam().Header)).toHex(' '), GetParam().ShiftJis.toHex(' '))
        << GetParam().Why;
}

const THeaderCase HeaderCases[] = {
    // ESC $B, the JIS pair 24 22 (あ), ESC (B.
    {"ISO-2022-JP in B", "=?ISO-2022-JP?B?GyRCJCIbKEI=?=", Hex("82a0")},
    {"UTF-8 in B: E3 81 82 is あ", "=?UTF-8?B?44GC?=", Hex("82a0")},
    {"Shift_JIS in Q", "=?SHIFT_JIS?Q?=82=A0?=", Hex("82a0")},
    // EUC-JP A4 A2 is あ: Base64 "pKI=".
    {"EUC-JP in B, through the JIS escapes", "=?EUC-JP?B?pKI=?=", Hex("82a0")},
    {"names and letters in any case", "=?utf-8?b?44GC?=", Hex("82a0")},
    {"the blank between two words stays", "=?SHIFT_JIS?Q?=82=A0?= =?SHIFT_JIS?Q?=82=A2?=", Hex("82a02082a2")},
    {"text around a word is copied", "Re: =?SHIFT_JIS?Q?=82=A0?=!", QByteArray("Re: \x82\xA0!")},
    {"no marker: unchanged", "Returned mail: see transcript", "Returned mail: see transcript"},
    {"another character set stays encoded", "=?ISO-8859-1?Q?caf=E9?=", "=?ISO-8859-1?Q?caf=E9?="},
    {"Q: lower-case digits stay as written", "=?SHIFT_JIS?Q?=82=a0?=", QByteArray("\x82=a0")},
    {"Q: an underscore is a blank in a word", "=?SHIFT_JIS?Q?a_b?=", "a b"},
    {"a word left open at the end is decoded", "=?SHIFT_JIS?Q?=82=A0", Hex("82a0")},
};
// Test names come from the row's position, counted from 0, since the texts in Why hold blanks and
// signs that gtest does not accept in a name. A row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, MailHeaderTest, ::testing::ValuesIn(HeaderCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MailDecodingTest, JisPairsAndEscapes)
{
    EXPECT_EQ(JisPairToShiftJis(0x30, 0x21), Hex("889f")) << "亜, an odd first byte";
    // Two JIS rows share one lead byte: (0x24 - 0x21) / 2 + 0x81 = 0x82. For an even first byte
    // the second gets 0x7E added, so 0x22 becomes 0xA0.
    EXPECT_EQ(JisPairToShiftJis(0x24, 0x22), Hex("82a0")) << "あ, an even first byte";
    // 0x60 + 0x1F would be 0x7F, which Shift_JIS does not use as a second byte, so the result
    // moves up to 0x80.
    EXPECT_EQ(JisPairToShiftJis(0x21, 0x60), Hex("8180")) << "an odd first byte skips 0x7F";
    // (0x60 - 0x21) / 2 + 0x81 gives 0xA0, past the first range of lead bytes, so 0x40 more is
    // added.
    EXPECT_EQ(JisPairToShiftJis(0x60, 0x21), Hex("e09f")) << "rows above 0x5E go to 0xE0";
    EXPECT_EQ(JisPairToShiftJis(0x0D, 0x0A), Hex("0d0a")) << "not a JIS pair: unchanged";
    // Half-width katakana by shift out and in, then the state from before.
    EXPECT_EQ(JisToShiftJis(QByteArray("A\x0E\x31\x5F\x0F" "B")), QByteArray("A\x83\x41\x81\x4B" "B"));
    // Shift in returns to the two-byte state that ESC $B had set, not to ASCII: the 24 24 after it
    // is い. The expected literal is split before C, which would otherwise be read as a further
    // digit of \xA2.
    EXPECT_EQ(JisToShiftJis(QByteArray("\x1B$B\x24\x22\x0E\x31\x0F\x24\x24\x1B(BC")), QByteArray("\x82\xA0\x83\x41\x82\xA2" "C"));
    EXPECT_EQ(JisToShiftJis(QByteArray("\x1B(I\x31\x1B(BC")), QByteArray("\x83\x41" "C"));
    EXPECT_EQ(JisToShiftJis(QByteArray("\x1B$B\x24")), QByteArray("\x24")) << "a last byte alone is copied";
    // A4 A2 without the high bits is 24 22, and neighbouring pairs share one run that closes with
    // ESC (J. The 0x8E at the end announces a half-width kana that does not follow, so it is
    // dropped.
    EXPECT_EQ(EucToJis(QByteArray("a\xA4\xA2\xA4\xA4" "b\x8E")), QByteArray("a\x1B$B\x24\x22\x24\x24\x1B(Jb"));
    EXPECT_EQ(HankakuToZenkakuKana(0xDF), Hex("814b")) << "゜";
    EXPECT_EQ(HankakuToZenkakuKana(0xA1), Hex("8142")) << "。";
}

TEST(MailDecodingTest, UnicodeToShiftJisTakesTheLowestCode)
{
    // Code page 932 has U+2252 at both 81E0 and 8790, and U+2170 at both EEEF and FA40; the
    // smaller code is expected for both.
    EXPECT_EQ(UnicodeToShiftJis(0x2252), 0x81E0) << "≒: the JIS row wins over NEC row 13";
    EXPECT_EQ(UnicodeToShiftJis(0x2170), 0xEEEF) << "ⅰ: the NEC-selected code wins over the IBM one";
    EXPECT_EQ(UnicodeToShiftJis(0x3042), 0x82A0);
    EXPECT_EQ(UnicodeToShiftJis(0xFF71), 0xB1) << "half-width ｱ is one byte";
    EXPECT_EQ(UnicodeToShiftJis(0x41), 0x41);
    EXPECT_EQ(UnicodeToShiftJis(0x0100), 0) << "Ā: no code";
    EXPECT_EQ(UnicodeToShiftJis(0x1F600), 0) << "above U+FFFF";
    EXPECT_EQ(Utf8ToShiftJis(QByteArray("a\xE3\x81\x82")), QByteArray("a\x82\xA0"));
    EXPECT_EQ(Utf8ToShiftJis(QByteArray("\xE3\x81\x82\xE3\x81")), QByteArray("\x82\xA0\xE3\x81")) << "cut short at the end";
    EXPECT_EQ(Utf8ToShiftJis(QByteArray("\xC4\x80")), QByteArray("\xC4\x80")) << "no code: its own bytes";
    int used = 0;
    EXPECT_EQ(Utf8CharToShiftJis(QByteArray("\xEF\xBD\xB1z"), used), QByteArray("\xB1"));
    EXPECT_EQ(used, 3);
}

TEST(MailDecodingTest, Base64AndQuotedPrintable)
{
    EXPECT_EQ(DecodeBase64Text("44GC"), Hex("e38182"));
    EXPECT_EQ(DecodeBase64Text("44\r\nG C"), Hex("e38182")) << "line breaks and blanks skipped";
    EXPECT_EQ(DecodeBase64Text("QUI="), "AB") << "three values give two bytes";
    EXPECT_EQ(DecodeBase64Text("QQ=="), "A") << "two values give one";
    EXPECT_EQ(DecodeBase64Text("QUJDR"), "ABC") << "a single value left gives nothing";
    // =3D is the one complete escape here; =4 lacks its second digit and is copied. In a Q word
    // the underscore would have become a blank.
    EXPECT_EQ(DecodeQuotedPrintableText("a=3Db=\r\nc_=4"), "a=b=\r\nc_=4") << "the body keeps = at a line end and _";
    EXPECT_EQ(DecodeByEncoding('x', "=41"), "=41");
}

} // namespace
