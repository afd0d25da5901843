#pragma once
// Record types and little-endian field access of the enhanced-metafile format, shared by
// the recorder and the player.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <QtEndian>

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
};

constexpr uint32_t EmfSignature = 0x464D4520;   // " EMF"

// Reads little-endian fields of a byte block; offsets are checked by the caller.
class TEmfReader {
public:
    explicit TEmfReader(const QByteArray& Bytes, qsizetype Base = 0) : FData(Bytes.constData() + Base) {}
    uint32_t U32(qsizetype At) const { uint32_t v; std::memcpy(&v, FData + At, 4); return qFromLittleEndian(v); }
    int32_t I32(qsizetype At) const { return int32_t(U32(At)); }
    uint16_t U16(qsizetype At) const { uint16_t v; std::memcpy(&v, FData + At, 2); return qFromLittleEndian(v); }
    uint8_t U8(qsizetype At) const { return uint8_t(FData[At]); }
    const char* At(qsizetype Offset) const { return FData + Offset; }

private:
    const char* FData;
};

// Appends little-endian fields.
inline void PutU32(QByteArray& Out, uint32_t V) { V = qToLittleEndian(V); Out.append(reinterpret_cast<const char*>(&V), 4); }
inline void PutI32(QByteArray& Out, int32_t V) { PutU32(Out, uint32_t(V)); }
inline void PutU16(QByteArray& Out, uint16_t V) { V = qToLittleEndian(V); Out.append(reinterpret_cast<const char*>(&V), 2); }
inline void SetU32(QByteArray& Out, qsizetype At, uint32_t V) { V = qToLittleEndian(V); std::memcpy(Out.data() + At, &V, 4); }

constexpr uint32_t EmfTransparent = 1;            // SETBKMODE
constexpr uint32_t EmfTextAlignBaseline = 24;     // TA_BASELINE | TA_LEFT
constexpr uint32_t EmfGraphicsModeCompatible = 1;
constexpr uint32_t EmfRegionCopy = 5;             // RGN_COPY
constexpr int ExtTextOutFixedSize = 68;           // EMR_EXTTEXTOUTW after type and size, up to the string
constexpr int StretchDibFixedSize = 72;           // EMR_STRETCHDIBITS after type and size, up to the bitmap
constexpr int BitmapInfoHeaderSize = 40;
