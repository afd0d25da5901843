#pragma once
// The page store of a report run: every finished page as one record of the saved-page file
// layout in one page stream, found again through the records' forward and back links.
//
// File layout (all integers little-endian): a 128-byte header (word 3, word 60, page count
// at 8, write time at 16 as days since 1899-12-30, compression flag at 25, 100 bytes 0x48 at
// 26), then per page: int32 page number, int32 offset of the next record, the page image
// (plain, or its length and the splay-tree code of TBRCompress), int32 offset of the record.
#include "reportengine/BRStream.h"
#include "reportengine/Metafile.h"

#include <QDateTime>
#include <QMutex>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

struct THyperlink {
    QRect Area;
    QString Link;
};

class TBRPageList {
public:
    static constexpr int HeaderSize = 128;

    TBRPageList() = default;
    ~TBRPageList();
    TBRPageList(const TBRPageList&) = delete;
    TBRPageList& operator=(const TBRPageList&) = delete;

    // Counts no pages any more; the stream keeps its bytes.
    void Clear() { FPageCount = 0; }
    void LockList() { FLock.lock(); }
    void UnlockList() { FLock.unlock(); }

    bool Compression() const { return FCompression; }
    void SetCompression(bool Value) { FCompression = Value; }
    int PageCount() const { return FPageCount; }

    TBRStream* Stream() const { return FStream.get(); }
    void SetStream(std::unique_ptr<TBRStream> Stream);
    std::unique_ptr<TBRStream> ReleaseStream();

    // Appends the next page's record; the first page also writes the header (stamped Now).
    void AddPage(const TMetafile& Page, const QDateTime& Now);
    // The same with a hyperlink block after a plain image.
    void AddPageEx(const TMetafile& Page, const std::vector<THyperlink>& Hyperlinks, const QDateTime& Now);
    // Page N (1-based), or none when N is outside 1..PageCount. Throws EBRError on a damaged record.
    std::optional<TMetafile> GetPage(int PageNumber);
    // As GetPage for records written by AddPageEx; a compressed record leaves Hyperlinks alone.
    std::optional<TMetafile> GetPageEx(int PageNumber, std::vector<THyperlink>& Hyperlinks);
    // Writes the header with the current page count.
    void Finish(const QDateTime& Now);

    // Replace the page stream by a saved-page file; throw EBRError on a file that is not
    // one or is damaged.
    void LoadFromFile(const QString& FileName);
    void LoadFromStream(const QByteArray& Bytes);
    void SaveToStream(QByteArray& Bytes);
    void SaveToFile(const QString& FileName);
    void AddOutline(int Level, const QString& Caption, const QRect& Target, int PageNumber) {}

    // The header size a saved-page file was written with (128, or an older 124, 120 or 96).
    qint64 ProbeHeaderSize();

private:
    void AddRecord(const TMetafile& Page, const std::vector<THyperlink>* Hyperlinks, const QDateTime& Now);
    std::optional<TMetafile> ReadPage(int PageNumber, std::vector<THyperlink>* Hyperlinks);
    void WriteHeader(const QDateTime& Now);
    void ReadHeader();
    void ReadHeaderAs(qint64 Size);
    bool StartsWithSignature();
    void CheckChain();
    bool HasPageCount() const { return FHeaderSize == 128 || FHeaderSize == 124 || FHeaderSize == 120; }
    void PositionOn(int PageNumber);
    int32_t ReadInt();
    void WriteInt(int32_t Value);
    int32_t ReadLink();

    QRecursiveMutex FLock;
    bool FCompression = false;
    int FPageCount = 0;
    qint64 FHeaderSize = HeaderSize;
    std::unique_ptr<TBRStream> FStream;
};
