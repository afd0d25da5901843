// The splay-tree code: golden bits from the initial tree, adaptation, and round trips.
#include "reportengine/BRCompress.h"

#include "reportengine/BRError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray Code(const QByteArray& Plain, bool Flush = true)
{
    QByteArray out;
    TBRCompress coder = TBRCompress::ForCoding(out);
    for (char c : Plain)
        coder.Compress(uint8_t(c));
    if (Flush)
        coder.Flush();
    return out;
}

QByteArray Decode(const QByteArray& Coded, int Length)
{
    QByteArray out;
    TBRCompress decoder = TBRCompress::ForDecoding(Coded);
    for (int i = 0; i < Length; ++i)
        out.append(char(decoder.Expand()));
    return out;
}

} // namespace

TEST(BRCompressTest, FirstCodesComeFromTheInitialTree)
{
    // Byte 0 is leaf 256: seven left turns from the root, then the right child of node 127;
    // bits go out least significant first, so the last (1) lands in bit 7.
    EXPECT_EQ(Code(QByteArray(1, '\0')), QByteArray(1, char(0x80)));
    // Byte 254 is leaf 510, the right-most leaf at depth 8: all right turns.
    EXPECT_EQ(Code(QByteArray(1, char(254))), QByteArray(1, char(0xFF)));
    // Byte 255 is leaf 511 at depth 9, reached by left turns only: nine zero bits.
    EXPECT_EQ(Code(QByteArray(1, char(255))), QByteArray::fromHex("0000"));
}

TEST(BRCompressTest, RepeatedByteGetsNoLongerCode)
{
    // After one 'a' the second costs at most 8 bits: nothing flushed after one byte's worth
    // means the whole second code fits the bits left.
    QByteArray out;
    TBRCompress coder = TBRCompress::ForCoding(out);
    coder.Compress('a');
    const qsizetype afterFirst = out.size();
    coder.Compress('a');
    coder.Compress('a');
    coder.Flush();
    EXPECT_EQ(afterFirst, 1);
    EXPECT_LE(out.size(), 2);
}

TEST(BRCompressTest, FlushWritesTheLastPartialByteOnly)
{
    // Byte 255 costs 9 bits: one full byte goes out at once, the ninth bit with the flush.
    QByteArray out;
    TBRCompress coder = TBRCompress::ForCoding(out);
    coder.Compress(255);
    EXPECT_EQ(out.size(), 1);
    coder.Flush();
    EXPECT_EQ(out.size(), 2);
    coder.Flush();
    EXPECT_EQ(out.size(), 2);   // nothing pending: no extra byte
}

TEST(BRCompressTest, RoundTripOfTextAndRandomBytes)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text.append("report page ").append(QByteArray::number(i));
    EXPECT_EQ(Decode(Code(text), int(text.size())), text);
    QByteArray noise(20000, Qt::Uninitialized);
    QRandomGenerator random(6112);
    for (char& c : noise)
        c = char(random.bounded(256));
    EXPECT_EQ(Decode(Code(noise), int(noise.size())), noise);
}

TEST(BRCompressTest, TruncatedCodeIsAReadError)
{
    const QByteArray coded = Code("truncated page image");
    EXPECT_THROW(Decode(coded.left(coded.size() / 2), 20), EBRError);
}
