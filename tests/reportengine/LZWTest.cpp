// The LZW coder against hand-packed code streams, and round trips through the 12-bit limit.
#include "reportengine/LZW.h"

#include "reportengine/BRError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

struct TCode {
    int Code;
    int Width;
};

// Packs codes most significant bit first, the last byte padded with zeros.
QByteArray Pack(std::initializer_list<TCode> Codes)
{
    QByteArray out;
    uint32_t accu = 0;
    int bits = 0;
    for (TCode c : Codes) {
        accu = (accu << c.Width) | uint32_t(c.Code);
        bits += c.Width;
        while (bits >= 8) {
            bits -= 8;
            out.append(char(accu >> bits));
        }
    }
    if (bits > 0)
        out.append(char(accu << (8 - bits)));
    return out;
}

// Reads a code stream back the way a PDF reader does, noting the width of every clear code.
std::vector<TCode> Unpack(const QByteArray& Stream)
{
    std::vector<TCode> codes;
    int width = 9, next = 258, bits = 0;
    uint64_t accu = 0;
    qsizetype pos = 0;
    for (;;) {
        while (bits < width) {
            accu = (accu << 8) | uint8_t(Stream.at(pos++));
            bits += 8;
        }
        bits -= width;
        const int code = int((accu >> bits) & ((1u << width) - 1));
        codes.push_back({code, width});
        if (code == 257)
            return codes;
        if (code == 256) {
            width = 9;
            next = 258;
        } else if (++next == 512 || next == 1024 || next == 2048) {
            ++width;
        }
    }
}

QByteArray Encode(const QByteArray& Source)
{
    QByteArray out;
    LZWEncode(Source, out);
    return out;
}

QString DecodeError(const QByteArray& Stream)
{
    QByteArray out;
    try {
        LZWDecode(Stream, out);
    } catch (const EBRError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(LZWTest, EmptySourceIsClearAndEndCodeInThreeBytes)
{
    EXPECT_EQ(Encode({}), Pack({{256, 9}, {257, 9}}));
    EXPECT_EQ(Encode({}).size(), 3);
}

TEST(LZWTest, ABABABAGivesTheFilterTextbookCodes)
{
    // A, B, then AB (258) and ABA (260, completed with its own first byte).
    const QByteArray expected = Pack({{256, 9}, {65, 9}, {66, 9}, {258, 9}, {260, 9}, {257, 9}});
    EXPECT_EQ(Encode("ABABABA"), expected);
    QByteArray back;
    LZWDecode(expected, back);
    EXPECT_EQ(back, "ABABABA");
}

TEST(LZWTest, LongInputReachesTwelveBitsAndClearsThere)
{
    QByteArray source(200000, Qt::Uninitialized);
    QRandomGenerator random(16);
    for (char& c : source)
        c = char(random.bounded(16) + 'a');
    const QByteArray coded = Encode(source);
    const std::vector<TCode> codes = Unpack(coded);
    // A clear in the middle of the stream is written at 12 bits, and the next code is 9 bits wide.
    bool clearedAtTwelve = false;
    for (size_t i = 1; i + 1 < codes.size(); ++i)
        if (codes[i].Code == 256 && codes[i].Width == 12 && codes[i + 1].Width == 9)
            clearedAtTwelve = true;
    EXPECT_TRUE(clearedAtTwelve);
    QByteArray back;
    LZWDecode(coded, back);
    EXPECT_EQ(back, source);
}

TEST(LZWTest, RoundTripOfRepetitiveAndBinaryData)
{
    QByteArray source;
    for (int i = 0; i < 5000; ++i)
        source.append(char(i % 7)).append("abcabcabc").append(char(255));
    QByteArray back;
    LZWDecode(Encode(source), back);
    EXPECT_EQ(back, source);
}

TEST(LZWTest, DamagedStreamsRaiseTheFilterMessages)
{
    const QByteArray whole = Encode("ABABABA");
    EXPECT_EQ(DecodeError(whole.left(whole.size() - 2)), QStringLiteral("LZWDecode: End of stream"));
    EXPECT_EQ(DecodeError({}), QStringLiteral("LZWDecode: End of stream"));
    // Code 300 while the table ends at 258.
    EXPECT_EQ(DecodeError(Pack({{256, 9}, {65, 9}, {300, 9}, {257, 9}})), QStringLiteral("LZWDecode: code>=idxCodeTable"));
}

TEST(LZWTest, StreamRunningPastTheTableIsRefused)
{
    // 4000 single-byte codes at the widths the table implies, never a clear code.
    QByteArray stream;
    uint64_t accu = 0;
    int bits = 0, width = 9, next = 258;
    auto put = [&](int code) {
        accu = (accu << width) | uint32_t(code);
        bits += width;
        while (bits >= 8) {
            bits -= 8;
            stream.append(char(accu >> bits));
        }
    };
    put(256);
    for (int i = 0; i < 4000; ++i) {
        put('x');
        if (++next == 512 || next == 1024 || next == 2048)
            ++width;
    }
    EXPECT_EQ(DecodeError(stream), QStringLiteral("LZWDecode: code>=idxCodeTable"));
}
