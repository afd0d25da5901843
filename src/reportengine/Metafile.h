#pragma once
// One report page as an enhanced metafile: the serialised records, header first. The bytes
// are what the page store, the saved-page file and the clipboard hold; TMetafileCanvas
// records them and TMetafilePlayer draws them.
#include <QByteArray>
#include <QSize>

class TMetafile {
public:
    static constexpr int HeaderSize = 108;       // EMR_HEADER with its pixel-format and micrometre parts
    static constexpr int MinHeaderSize = 88;     // the oldest header layout
    static constexpr int SizeFieldOffset = 48;   // nBytes: the whole image's length
    static constexpr double ReferenceDpi = 96.0; // the recorder's logical unit is a 96-dpi pixel

    TMetafile() = default;
    // Takes an enhanced-metafile image; throws EBRError when the bytes are not one.
    explicit TMetafile(QByteArray Bytes);

    const QByteArray& Bytes() const { return FBytes; }
    bool IsEmpty() const { return FBytes.isEmpty(); }
    // The page's size in reference pixels, from the header's frame.
    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize Size() const { return FSize; }

    // The image length an EMF header announces, or -1 when the first bytes are no header.
    static qint64 ImageLength(const QByteArray& Head);

private:
    QByteArray FBytes;
    QSize FSize;
};
