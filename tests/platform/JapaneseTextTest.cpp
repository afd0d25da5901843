#include "platform/JapaneseText.h"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace Qt::StringLiterals;

namespace {
QString Q(const char16_t* s) { return QString::fromUtf16(s); }
}

TEST(ShiftJis, RoundTripAndByteLengths)
{
    // Half-width katakana are one byte, kanji and full-width forms two: the printer's columns.
    const QString text = Q(u"ｶﾞｽ代 ¥1,000 ～");
    const QByteArray bytes = ToShiftJis(text);
    EXPECT_EQ(bytes.size(), 2 + 1 + 2 + 1 + 1 + 5 + 1 + 2);
    EXPECT_EQ(ShiftJisLength(Q(u"髙橋①")), 6);   // vendor extensions of code page 932
    // The yen sign is byte 0x5C in the Japanese code page.
    EXPECT_EQ(ToShiftJis(Q(u"¥")), QByteArray("\x5C"));
    EXPECT_EQ(FromShiftJis(ToShiftJis(Q(u"会計伝票ｱｲｳ"))), Q(u"会計伝票ｱｲｳ"));
    // Every ASCII character is its own byte, and reads back as itself.
    QString ascii;
    QByteArray asciiBytes;
    for (int c = 0; c < 0x80; ++c) {
        ascii += QChar(c);
        asciiBytes += char(c);
    }
    EXPECT_EQ(ToShiftJis(ascii), asciiBytes);
    EXPECT_EQ(FromShiftJis(asciiBytes), ascii);
}

TEST(ShiftJis, UnmappableAndBrokenInputBecomeQuestionMarks)
{
    // A character outside the code page must not vanish or shift the columns after it.
    EXPECT_EQ(ToShiftJis(Q(u"a€b😀c")), QByteArray("a?b?c"));
    // Half a surrogate pair on its own is one "?" too, and does not take the next character with it.
    const struct {
        QString Text;
        QByteArray Bytes;
    } halves[] = {
        {QString(QChar(0xD83D)) + u'a', "?a"},
        {u'a' + QString(QChar(0xD83D)), "a?"},
        {u'a' + QString(QChar(0xDE00)) + u"ソ"_s, "a?\x83\x5C"},
        {QString(QChar(0xDE00)) + QChar(0xD83D), "??"},
        {QString(QChar(0xD83D)) + Q(u"😀"), "??"},
    };
    for (const auto& c : halves) EXPECT_EQ(ToShiftJis(c.Text), c.Bytes) << c.Bytes.toStdString();
    // A lead byte without its trail byte at the end of a buffer.
    EXPECT_EQ(FromShiftJis(QByteArray("ab\x82")), QStringLiteral("ab?"));
    // A stray lead byte does not swallow the line feed after it.
    EXPECT_EQ(FromShiftJis(QByteArray("a\x82\nb")), QStringLiteral("a?\nb"));
}

// Each character of the basic plane is written as the platform's converter writes it, or "?"
// where the code page lacks it; a text is its characters' bytes one after another.
TEST(ShiftJis, EveryCharacterAsThePlatformConvertsIt)
{
    const iconv_t platform = iconv_open("CP932", "UTF-8");
    ASSERT_NE(platform, iconv_t(-1));
    QString all;
    QByteArray allBytes;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c)) continue;
        const QString text = QChar(char16_t(c));
        QByteArray utf8 = text.toUtf8();
        char out[8];
        char* src = utf8.data();
        char* dst = out;
        size_t srcLeft = size_t(utf8.size()), dstLeft = sizeof out;
        const bool converted = iconv(platform, &src, &srcLeft, &dst, &dstLeft) != size_t(-1);
        const QByteArray expected = converted ? QByteArray(out, dst - out) : QByteArray("?");
        ASSERT_EQ(ToShiftJis(text), expected) << "U+" << std::hex << unsigned(c);
        all += text;
        allBytes += expected;
    }
    iconv_close(platform);
    EXPECT_EQ(ToShiftJis(all), allBytes);
    QByteArray appended("a\"");
    AppendShiftJis(appended, all);
    EXPECT_EQ(appended, "a\"" + allBytes);
}

TEST(Width, ToZenkakuAndBack)
{
    struct Case { const char16_t* half; const char16_t* full; };
    const Case cases[] = {
        {u"Abc 123", u"Ａｂｃ　１２３"},
        {u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", u"！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～"},
        {u"¥1,234", u"￥１，２３４"},
        {u"ｱｲｳｴｵｰｯｬ", u"アイウエオーッャ"},
        {u"｡｢｣､･ｦﾝ", u"。「」、・ヲン"},
        // A voiced or semi-voiced mark joins the kana before it into one character.
        {u"ｶﾞｷﾞﾀﾞﾄﾞﾊﾞﾎﾟｳﾞ", u"ガギダドバポヴ"},
        {u"ﾊﾟｰﾃｨｰ", u"パーティー"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToZenkaku(Q(c.half)), Q(c.full)) << QString::fromUtf16(c.half).toStdString();
        EXPECT_EQ(ToHankaku(Q(c.full)), Q(c.half)) << QString::fromUtf16(c.full).toStdString();
    }
}

TEST(Width, MarksThatCannotJoinStayApart)
{
    // ｱ has no voiced form: the mark becomes the full-width mark on its own.
    EXPECT_EQ(ToZenkaku(Q(u"ｱﾞﾏﾟ")), Q(u"ア゛マ゜"));
    // Kanji, hiragana and text already in the target width pass through.
    EXPECT_EQ(ToZenkaku(Q(u"漢字ひらがなＡ")), Q(u"漢字ひらがなＡ"));
    EXPECT_EQ(ToHankaku(Q(u"漢字ひらがなA")), Q(u"漢字ひらがなA"));
}

TEST(AnsiTruncate, NeverCutsADoubleByteCharacter)
{
    struct Case { const char16_t* text; int bytes; const char16_t* expected; };
    const Case cases[] = {
        {u"あいうえお", 5, u"あい"},      // byte 5 starts a character: cut before it
        {u"あいうえお", 6, u"あいう"},
        {u"aあいう", 4, u"aあ"},
        {u"aあいう", 5, u"aあい"},
        {u"ｱｲｳｴｵ", 3, u"ｱｲｳ"},            // half-width kana are single bytes
        {u"abc", 10, u"abc"},             // shorter texts come back unchanged
        {u"abc", 0, u""},
        {u"abc", -1, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiTruncate(Q(c.text), c.bytes), Q(c.expected)) << c.bytes;
}

TEST(AnsiFormat, WidthsCountShiftJisBytes)
{
    // The cash-book header: two full-width labels in 20 and 11 byte columns.
    const QString line = AnsiFormat(u"%-20s%11s"_s, {Q(u"摘  要"), Q(u"金  額")});
    EXPECT_EQ(line, Q(u"摘  要") + QString(14, u' ') + QString(5, u' ') + Q(u"金  額"));
    EXPECT_EQ(ShiftJisLength(line), 31);
    EXPECT_EQ(AnsiFormat(u"%10s  "_s, {Q(u"前日繰越")}), Q(u"  前日繰越  "));
    // A precision cut never halves a character; the width still fills the column.
    EXPECT_EQ(AnsiFormat(u"%-5.5s|"_s, {Q(u"あいうえ")}), Q(u"あい |"));
    EXPECT_EQ(AnsiFormat(u"%*s|"_s, {4, Q(u"ア")}), Q(u"  ア|"));
}

TEST(AnsiFormat, NumbersAndMoney)
{
    struct Case { const char16_t* format; TFormatArg arg; const char16_t* expected; };
    const Case cases[] = {
        {u"%d", 42, u"42"},
        {u"%5d", -42, u"  -42"},
        {u"%-5d|", 7, u"7    |"},
        {u".%3d名", 4, u".  4名"},
        {u"%.3d", 7, u"007"},                    // precision of %d = minimum digits
        {u"No.%8.8d", 1234, u"No.00001234"},
        {u"%x", 255, u"FF"},
        {u"%.2f", 3.14159, u"3.14"},
        {u"%f", 2.5, u"2.50"},
        // Money: currency sign, thousands separators, no decimals unless asked.
        {u"%9.0m", Currency(1234), u"   ¥1,234"},
        {u"%m", Currency(1234567), u"¥1,234,567"},
        {u"%.0m", Currency(-500), u"-¥500"},
        {u"%.0m", Currency::FromScaled(12345000), u"¥1,235"},   // 1234.5 rounds half away from zero
        {u"%.0m", Currency::FromScaled(-4000), u"¥0"},          // -0.4 rounds to zero without a sign
        {u"%.2m", Currency::FromScaled(12345), u"¥1.23"},
        {u"%10.0n", Currency(1234567), u" 1,234,567"},
        {u"%n", 1000, u"1,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiFormat(Q(c.format), {c.arg}), Q(c.expected)) << QString::fromUtf16(c.format).toStdString();
}

TEST(AnsiFormat, MismatchedArgumentsAreErrors)
{
    EXPECT_EQ(AnsiFormat(u"100%%"_s, {}), u"100%"_s);
    EXPECT_THROW(AnsiFormat(u"%d"_s, {}), EFormatError);
    EXPECT_THROW(AnsiFormat(u"%d"_s, {u"x"_s}), EFormatError);
    EXPECT_THROW(AnsiFormat(u"%s"_s, {5}), EFormatError);
    EXPECT_THROW(AnsiFormat(u"%q"_s, {5}), EFormatError);
}

// The screens' yen texts are the money format's, without reading one.
TEST(AnsiFormat, YenTextIsTheMoneyFormat)
{
    for (const Currency c : {Currency(0), Currency(7), Currency(-500), Currency(1234567), Currency(-1234567),
                             Currency::FromScaled(12345000), Currency::FromScaled(-4000), Currency::FromScaled(-25000)})
        EXPECT_EQ(YenText(c), AnsiFormat(u"%.0m"_s, {c}));
}

// Every fixed-width format the receipt and report lines use, over zero, negatives, grouping
// and names mixing half- and full-width characters.
TEST(AnsiFormat, ReportFormats)
{
    struct Case { const char16_t* format; TFormatArg arg; const char16_t* expected; };
    const Case cases[] = {
        {u"%.0n", Currency(0), u"0"},
        {u"%.0n", Currency(1234567), u"1,234,567"},
        {u"%.0n", Currency(-1234567), u"-1,234,567"},
        {u"%8.2n", 1234.5, u"1,234.50"},
        {u"%8.2n", -3.0, u"   -3.00"},
        {u"%.0m", Currency(0), u"¥0"},
        {u"%.0m", Currency(-1234567), u"-¥1,234,567"},
        {u"%8.0m", Currency(1234567), u"¥1,234,567"},   // wider than the field: never cut
        {u"%8.0m", Currency(-12), u"    -¥12"},
        {u"%.d", 0, u"0"},                         // an empty precision is 0, and 0 still prints
        {u"%.d", -1234567, u"-1234567"},
        {u"%11.0d", 1234567, u"    1234567"},
        {u"%11.0d", 0, u"          0"},
        {u"%0.7d", 42, u"0000042"},
        {u"%0.7d", -42, u"-0000042"},
        {u"%5.1f%%", 12.34, u" 12.3%"},
        {u"%5.1f%%", 0.0, u"  0.0%"},
        {u"%5.1f%%", -5.0, u" -5.0%"},
        // Halves are rounded away from zero, on the value as stored: 0.125 and 2.5 are exact
        // halves; 2.675 is stored just below its half and goes down.
        {u"%.0f", 2.5, u"3"},
        {u"%.0f", -2.5, u"-3"},
        {u"%.2f", 0.125, u"0.13"},
        {u"%.2f", 2.675, u"2.67"},
        {u"%.0n", 1234567.5, u"1,234,568"},
        {u"%.0m", Currency::FromScaled(-25000), u"-¥3"},
        {u"%.0f", -0.4, u"0"},
        {u"%-18.18s|", Q(u"ﾏｲｸ田中ﾀﾛｳ様ABC"), u"ﾏｲｸ田中ﾀﾛｳ様ABC   |"},   // 15 bytes, three blanks
        {u"%-18.18s|", Q(u"ABCDEFGHIJKLMNOPQ漢字"), u"ABCDEFGHIJKLMNOPQ |"},   // no half character
        {u"%-18.18s|", Q(u"シャンパン・ドンペリニヨン"), u"シャンパン・ドンペ|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiFormat(Q(c.format), {c.arg}), Q(c.expected)) << QString::fromUtf16(c.format).toStdString();
    EXPECT_EQ(AnsiFormat(u"%*s|"_s, {6, Q(u"ｱｲ")}), Q(u"    ｱｲ|"));
}

// A receipt row of the 48-column and the 42-column paper keeps its byte sum whatever the name.
TEST(AnsiFormat, ReceiptRowsKeepTheirByteSums)
{
    const QString names[] = {Q(u""), Q(u"ﾋﾞｰﾙ"), Q(u"ドンペリニヨン・ロゼ・ヴィンテージ"), Q(u"A列ﾋﾞｰﾙ大瓶ｾｯﾄ(ﾎﾞﾄﾙ)")};
    for (const QString& name : names) {
        const QString wide = AnsiFormat(u"%-18.18s%5d%10.0n%15.0m"_s, {name, -12, Currency(-1234567), Currency(1234567)});
        EXPECT_EQ(ShiftJisLength(wide), 48) << wide.toStdString();
        const QString narrow = AnsiFormat(u"%-16.16s%4d%11.0n%11.0m"_s, {name, 0, Currency(0), Currency(-9999)});
        EXPECT_EQ(ShiftJisLength(narrow), 42) << narrow.toStdString();
    }
}
