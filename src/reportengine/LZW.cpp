/*
 * Packs bytes into LZW codes of growing width and unpacks them again. The encoder looks for the
 * longest known run at the current position, writes its code through a bit buffer and records that
 * run plus one byte as a new entry. The decoder rebuilds the same table from the codes alone, so
 * both sides must add entries, widen codes and clear at the same points. Source and Dest must be
 * different arrays, as output is appended while input is still being read.
 */
#include "reportengine/LZW.h"

#include "reportengine/BRError.h"

#include <array>
#include <vector>

namespace {

constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int FirstFreeCode = 258;
constexpr int TableSize = 4096;
constexpr int OutBufferSize = 8192;
// One Write adds at most two bytes (7 waiting bits plus a 12-bit code make 19), so flushing above
// 8186 keeps the buffer within its reserved 8192.
constexpr int OutFlushAt = 8186;

class TBitWriter {
public:
    explicit TBitWriter(QByteArray& Dest) : FDest(Dest) { FBuffer.reserve(OutBufferSize); }

    void Write(int Code, int Width)
    {
        FAccu = (FAccu << Width) | uint32_t(Code);
        FBits += Width;
        while (FBits > 7) {
            FBits -= 8;
            FBuffer.push_back(char(FAccu >> FBits));
        }
        if (FBuffer.size() > OutFlushAt)
            Flush();
    }
    void Finish()
    {
        if (FBits > 0)
            FBuffer.push_back(char(FAccu << (8 - FBits)));
        FBits = 0;
        Flush();
    }

private:
    void Flush()
    {
        FDest.append(FBuffer.data(), qsizetype(FBuffer.size()));
        FBuffer.clear();
    }
    QByteArray& FDest;
    std::vector<char> FBuffer;
    uint32_t FAccu = 0;
    int FBits = 0;
};

// The encoder's table: each entry is a (start, length) view into the source, since an
// entry is always a run of source bytes; per first byte the entries ordered by length.
class TEncoder {
public:
    TEncoder(const QByteArray& Source, QByteArray& Dest) : FSource(Source), FOut(Dest) {}

    void Run()
    {
        Clear();
        qsizetype pos = 0;
        const qsizetype size = FSource.size();
        while (pos < size) {
            const qsizetype look = std::min<qsizetype>(FLongest, size - pos);
            if (FNext > TableSize - 1)
                Clear();
            else if (FNext - 1 >= FirstFreeCode)
                ++FEntries[FNext - 1].Length;   // the previous entry gets its final byte
            // For "AAAA" the codes are 256, 65, 258, 65, 257: the second pass completes entry 258
            // as "AA" before this search, so it can be used at once.
            const Match m = Longest(pos, look);
            FOut.Write(m.Code, FWidth);
            AddEntry(pos, m.Length + 1);
            pos += m.Length;
        }
        FOut.Write(EndCode, FWidth);
        FOut.Finish();
    }

private:
    struct Entry {
        qsizetype Start = 0;
        int Length = 0;
    };
    struct Match {
        int Code;
        int Length;
    };

    void Clear()
    {
        // The clear code itself still goes out at the old width, so it is written before the width
        // returns to 9.
        FOut.Write(ClearCode, FWidth);
        for (auto& list : FIndex)
            list.clear();
        FWidth = 9;
        FNext = FirstFreeCode;
        FLongest = 1;
    }

    Match Longest(qsizetype pos, qsizetype look) const
    {
        const auto first = uint8_t(FSource[pos]);
        const auto& list = FIndex[first];
        const char* src = FSource.constData();
        // The lists run from short to long, so the first hit from the back is the longest.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const Entry& e = FEntries[*it];
            if (e.Length <= look && std::equal(src + pos, src + pos + e.Length, src + e.Start))
                return {*it, e.Length};
        }
        return {first, 1};
    }

    void AddEntry(qsizetype start, int length)
    {
        // The entry's last byte is the first byte of the next match, which the next pass adds.
        FEntries[FNext] = {start, length - 1};
        auto& list = FIndex[uint8_t(FSource[start])];
        auto at = list.end();
        while (at != list.begin() && FEntries[*(at - 1)].Length > length)
            --at;
        list.insert(at, FNext);
        FLongest = std::max(FLongest, length);
        // Once entry 511 exists codes take ten bits, though 511 itself would fit nine; the decoder
        // makes the same step when next reaches 512.
        if (FNext == 511 || FNext == 1023 || FNext == 2047)
            ++FWidth;
        ++FNext;
    }

    const QByteArray& FSource;
    TBitWriter FOut;
    std::array<Entry, TableSize> FEntries{};
    std::array<std::vector<int>, 256> FIndex;
    int FWidth = 9;
    int FNext = FirstFreeCode;
    int FLongest = 1;
};

} // namespace

void LZWEncode(const QByteArray& Source, QByteArray& Dest)
{
    TEncoder(Source, Dest).Run();
}

void LZWDecode(const QByteArray& Source, QByteArray& Dest)
{
    std::vector<QByteArray> table(TableSize);
    int next = FirstFreeCode;
    int width = 9;
    auto reset = [&] {
        for (int i = 0; i < 256; ++i)
            table[i] = QByteArray(1, char(i));
        next = FirstFreeCode;
        width = 9;
    };
    reset();
    uint32_t accu = 0;
    int bits = 0;
    qsizetype pos = 0;
    auto readCode = [&] {
        while (bits < width) {
            if (pos >= Source.size())
                throw EBRError(QStringLiteral("LZWDecode: End of stream"));
            accu = (accu << 8) | uint8_t(Source[pos++]);
            bits += 8;
        }
        bits -= width;
        return int((accu >> bits) & ((1u << width) - 1));
    };
    for (int code = readCode(); code != EndCode; code = readCode()) {
        if (code == ClearCode) {
            reset();
            continue;
        }
        // Also keeps out entries left from before a clear code, which reset does not erase.
        if (code >= next)
            throw EBRError(QStringLiteral("LZWDecode: code>=idxCodeTable"));
        // The pending entry ends with the first byte of this run. It must be completed before the
        // output, because code may be that very entry: 65 then 258 gives "A", then "AA".
        if (next - 1 >= FirstFreeCode)
            table[next - 1].append(table[code][0]);
        Dest.append(table[code]);
        // A stream that runs past the table without a clear code is refused rather than
        // written beyond it.
        if (next >= TableSize)
            throw EBRError(QStringLiteral("LZWDecode: code>=idxCodeTable"));
        table[next] = table[code];
        ++next;
        if (next == 512 || next == 1024 || next == 2048)
            ++width;
    }
}
