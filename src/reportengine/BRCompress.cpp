/*
 * Codes bytes as bit paths through a binary tree and decodes them again. Compress sends the path
 * from the root to a byte's leaf, Expand walks it bit by bit, and both then call Splay, so coder
 * and decoder change their trees alike. Decoding therefore has to follow the coding order from a
 * fresh object, and coding ends with Flush.
 */
#include "reportengine/BRCompress.h"

#include "reportengine/BRError.h"

namespace {
constexpr int Root = 0;
constexpr int FirstLeaf = 256;
} // namespace

// Decoding starts at bit 7, the mark of a used-up byte, so the first Expand fetches one.
TBRCompress::TBRCompress(QByteArray* Output, const QByteArray* Input)
    : FBitPos(Output ? 0 : 7), FOutput(Output), FInput(Input)
{
    for (int i = 0; i < 256; ++i) {
        FLeft[i] = uint16_t(2 * i + 1);
        FRight[i] = uint16_t(2 * i + 2);
    }
    // Parents are inner nodes, 0 to 255, so they fit a uint8_t: the last leaf, 512, gets 255.
    FUp[0] = 0;
    for (int n = 1; n <= 512; ++n)
        FUp[n] = uint8_t((n - 1) / 2);
}

// Each round swaps node a with its parent's sibling e, then goes on from the grandparent d. In a
// new tree, byte 0 (leaf 256) moves from node 127 up to 63, and node 128 takes its place under
// 127.
void TBRCompress::Splay(int Plain)
{
    int a = Plain + FirstLeaf;
    do {
        const int c = FUp[a];
        if (c == Root)
            break;
        const int d = FUp[c];
        int e = FLeft[d];
        if (e == c) {
            e = FRight[d];
            FRight[d] = uint16_t(a);
        } else {
            FLeft[d] = uint16_t(a);
        }
        if (a == FLeft[c])
            FLeft[c] = uint16_t(e);
        else
            FRight[c] = uint16_t(e);
        FUp[a] = uint8_t(d);
        FUp[e] = uint8_t(c);
        a = d;
    } while (a != Root);
}

void TBRCompress::Compress(uint8_t Plain)
{
    // The path is noted from the leaf up and sent from the root down.
    std::array<bool, 520> path;
    int depth = 0;
    for (int node = Plain + FirstLeaf; node != Root;) {
        const int up = FUp[node];
        path[depth++] = FRight[up] == node;
        node = up;
    }
    while (depth > 0) {
        if (path[--depth])
            FOutByte |= uint8_t(1u << FBitPos);
        if (FBitPos == 7) {
            FOutput->append(char(FOutByte));
            FOutByte = 0;
            FBitPos = 0;
        } else {
            ++FBitPos;
        }
    }
    Splay(Plain);
}

uint8_t TBRCompress::Expand()
{
    int node = Root;
    do {
        if (FBitPos == 7) {
            if (FInPos >= FInput->size())
                throw EBRError(QStringLiteral("Stream read error"));
            FInByte = uint8_t((*FInput)[FInPos++]);
            FBitPos = 0;
        } else {
            ++FBitPos;
        }
        node = (FInByte & (1u << FBitPos)) ? FRight[node] : FLeft[node];
    } while (node < FirstLeaf);
    // Node 512 has no byte: only a damaged stream leads there.
    if (node > FirstLeaf + 255)
        throw EBRError(QStringLiteral("Damaged compressed page"));
    const int plain = node - FirstLeaf;
    Splay(plain);
    return uint8_t(plain);
}

void TBRCompress::Flush()
{
    // At bit 0 the last byte is already in the output; otherwise its unused high bits go out as
    // zeros.
    if (FOutput && FBitPos != 0) {
        FOutput->append(char(FOutByte));
        FOutByte = 0;
        FBitPos = 0;
    }
}
