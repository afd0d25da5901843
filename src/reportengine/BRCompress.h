#pragma once
// The adaptive splay-tree code of the saved-page file: every coded byte moves towards the
// root of a 256-leaf tree, so frequent bytes get short codes. A coder lives for one page.
#include <QByteArray>
#include <array>
#include <cstdint>

class TBRCompress {
public:
    // Coding appends to Output; decoding reads Input from its beginning.
    static TBRCompress ForCoding(QByteArray& Output) { return TBRCompress(&Output, nullptr); }
    static TBRCompress ForDecoding(const QByteArray& Input) { return TBRCompress(nullptr, &Input); }

    void Compress(uint8_t Plain);
    // Throws EBRError when the input ends inside a code (a truncated page).
    uint8_t Expand();
    // Writes the partly filled last byte, if any (coding only).
    void Flush();
    // Bytes of the input consumed so far (decoding).
    qsizetype Consumed() const { return FInPos; }

private:
    TBRCompress(QByteArray* Output, const QByteArray* Input);
    void Splay(int Plain);

    uint8_t FBitPos;
    uint8_t FOutByte = 0;
    uint8_t FInByte = 0;
    QByteArray* FOutput;
    const QByteArray* FInput;
    qsizetype FInPos = 0;
    std::array<uint16_t, 256> FLeft;
    std::array<uint16_t, 256> FRight;
    std::array<uint8_t, 513> FUp;
};
