/*
 * Checks that bytes form an enhanced metafile of consistent length and derives the page size from
 * the header's frame.
 */
#include "reportengine/Metafile.h"

#include "reportengine/BRError.h"
#include "reportengine/EmfRecords.h"

#include <cmath>

qint64 TMetafile::ImageLength(const QByteArray& Head)
{
    // The first 52 bytes are enough, so a caller can learn the full length before it has the rest.
    if (Head.size() < SizeFieldOffset + 4)
        return -1;
    const TEmfReader r(Head);
    if (r.U32(0) != EMR_HEADER || r.U32(40) != EmfSignature)
        return -1;
    const uint32_t recordSize = r.U32(4);
    const uint32_t length = r.U32(SizeFieldOffset);
    if (recordSize < MinHeaderSize || recordSize % 4 != 0 || length < recordSize)
        return -1;
    return length;
}

TMetafile::TMetafile(QByteArray Bytes) : FBytes(std::move(Bytes))
{
    if (ImageLength(FBytes) != FBytes.size() || FBytes.size() < MinHeaderSize)
        throw EBRError(QStringLiteral("Invalid metafile"));
    const TEmfReader r(FBytes);
    // rclFrame is in hundredths of a millimetre, inclusive.
    const auto toPixels = [](int32_t from, int32_t to) {
        // 21000 units give 21000 * 96 / 2540 = 793.7, so 794 pixels.
        return int(std::lround((double(to) - from) * ReferenceDpi / 2540.0));
    };
    FSize = QSize(toPixels(r.I32(24), r.I32(32)), toPixels(r.I32(28), r.I32(36)));
}
