/*
 * Stores report pages as a chain of records in one stream behind a header, and reads them back by
 * page number. A record holds its page number, a forward link to the next record, the payload and
 * a back link to its own start, so the chain can be walked both ways. AddRecord appends, Finish
 * writes the final page count into the header, and loading checks the whole chain before a page is
 * served. Between calls the stream must stand at a record start or at its end, because PositionOn
 * walks from there. Public methods hold FLock and some call others that take it again, so it must
 * be a recursive lock.
 */
#include "reportengine/BRPageList.h"

#include "reportengine/BRCompress.h"
#include "reportengine/BRError.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char HeaderSignature[4] = {3, 0, 60, 0};   // words 3 and 60
constexpr int HeaderCountOffset = 8;
constexpr int HeaderDateOffset = 16;
constexpr int HeaderCompressionOffset = 25;
constexpr int HeaderFillerOffset = 26;
constexpr int HeaderFillerSize = 100;
constexpr int RecordHeadSize = 8;                    // page number, forward link
constexpr int LinkSize = 4;
// The EMF signature letters lie 49 bytes after the header in a plain file.
constexpr int SignatureAfterHeader = 49;
// Last offset tried by the probe's scan. ReadHeaderAs accepts sizes from 0 to 128 only, so a hit
// is of use just from offset 49 to 177.
constexpr int ScanLimit = 1001;

EBRError Damaged() { return EBRError(QStringLiteral("The saved-page file is damaged")); }
EBRError NotAFile() { return EBRError(QStringLiteral("Not a saved-page file")); }

// Whole days since the epoch plus the time as a fraction of a day: 1 January 1900 at 06:00 gives
// 2.25.
double DaysSince1899(const QDateTime& Time)
{
    static const QDate Epoch(1899, 12, 30);
    return double(Epoch.daysTo(Time.date())) + Time.time().msecsSinceStartOfDay() / 86400000.0;
}

// Layout: the number of links, then for each one four edges, the length in UTF-16 units and the
// text, all little-endian. ReadPage parses the same layout, so both must change together.
QByteArray HyperlinkBlock(const std::vector<THyperlink>& Links)
{
    QByteArray out;
    auto put = [&out](int32_t v) { v = qToLittleEndian(v); out.append(reinterpret_cast<const char*>(&v), 4); };
    put(int32_t(Links.size()));
    for (const THyperlink& link : Links) {
        put(link.Area.left());
        put(link.Area.top());
        // QRect's right and bottom are inclusive, the stored edges exclusive: left 10 and width 20
        // give right() 29, stored as 30. ReadPage takes the 1 off again.
        put(link.Area.right() + 1);
        put(link.Area.bottom() + 1);
        put(int32_t(link.Link.size()));
        for (QChar c : link.Link) {
            const uint16_t u = qToLittleEndian(c.unicode());
            out.append(reinterpret_cast<const char*>(&u), 2);
        }
    }
    return out;
}

} // namespace

TBRPageList::~TBRPageList() = default;

void TBRPageList::SetStream(std::unique_ptr<TBRStream> Stream)
{
    QMutexLocker lock(&FLock);
    FStream = std::move(Stream);
    FHeaderSize = HeaderSize;
}

// Hands the stream to the caller and leaves the list without one: adding a page then throws, and
// reading a page returns nothing.
std::unique_ptr<TBRStream> TBRPageList::ReleaseStream()
{
    QMutexLocker lock(&FLock);
    return std::move(FStream);
}

int32_t TBRPageList::ReadInt()
{
    int32_t v;
    FStream->ReadBuffer(reinterpret_cast<char*>(&v), 4);
    return qFromLittleEndian(v);
}

void TBRPageList::WriteInt(int32_t Value)
{
    Value = qToLittleEndian(Value);
    FStream->Write(reinterpret_cast<const char*>(&Value), 4);
}

// A link must point at a record start inside the page area.
int32_t TBRPageList::ReadLink()
{
    const int32_t link = ReadInt();
    // A link equal to the stream size is valid, since the last record's forward link points at the
    // end.
    if (link < FHeaderSize || link > FStream->Size())
        throw Damaged();
    return link;
}

// Overwrites the start of the stream and leaves the position just behind the header, so callers
// must seek to the end before appending.
void TBRPageList::WriteHeader(const QDateTime& Now)
{
    QByteArray header(HeaderSize, '\0');
    std::memcpy(header.data(), HeaderSignature, 4);
    const int32_t count = qToLittleEndian(int32_t(FPageCount));
    std::memcpy(header.data() + HeaderCountOffset, &count, 4);
    const double days = DaysSince1899(Now);
    // The double goes through an integer so that its bytes can be put into little-endian order on
    // every platform.
    uint64_t bits;
    std::memcpy(&bits, &days, 8);
    bits = qToLittleEndian(bits);
    std::memcpy(header.data() + HeaderDateOffset, &bits, 8);
    header[HeaderCompressionOffset] = FCompression ? 1 : 0;
    std::memset(header.data() + HeaderFillerOffset, 0x48, HeaderFillerSize);
    FStream->Seek(0);
    FStream->Write(header);
}

void TBRPageList::AddPage(const TMetafile& Page, const QDateTime& Now)
{
    AddRecord(Page, nullptr, Now);
}

void TBRPageList::AddPageEx(const TMetafile& Page, const std::vector<THyperlink>& Hyperlinks, const QDateTime& Now)
{
    AddRecord(Page, &Hyperlinks, Now);
}

void TBRPageList::AddRecord(const TMetafile& Page, const std::vector<THyperlink>* Hyperlinks, const QDateTime& Now)
{
    QMutexLocker lock(&FLock);
    if (!FStream)
        throw EBRError(QStringLiteral("No page stream"));
    ++FPageCount;
    // The first page writes the header to reserve its space, so that the first record starts right
    // behind it. The count in it stays 1 until Finish writes the real one.
    if (FPageCount == 1)
        WriteHeader(Now);
    FStream->SeekEnd();
    const qint64 start = FStream->Position();
    QByteArray record;
    record.reserve(Page.Bytes().size() + 64);
    auto put = [&record](int32_t v) { v = qToLittleEndian(v); record.append(reinterpret_cast<const char*>(&v), 4); };
    put(FPageCount);
    put(0);   // forward link, known once the payload is written
    if (FCompression) {
        // The uncompressed length goes first because the decoder has to be told how many bytes to
        // expand.
        put(int32_t(Page.Bytes().size()));
        TBRCompress coder = TBRCompress::ForCoding(record);
        for (char c : Page.Bytes())
            coder.Compress(uint8_t(c));
        // Must come before the back link is appended, so that the coder's last output still
        // belongs to the payload.
        coder.Flush();
    } else {
        record.append(Page.Bytes());
        // Only plain records carry links. AddPage writes no block at all, not even a zero count,
        // so GetPageEx on a plain record needs a page added by AddPageEx.
        if (Hyperlinks)
            record.append(HyperlinkBlock(*Hyperlinks));
    }
    put(int32_t(start));
    // Computed after the back link is in the record, so it covers all of it: a plain first page of
    // 1000 bytes without links starts at 128, takes 8 + 1000 + 4 = 1012 bytes and links forward to
    // 1140.
    const int32_t end = qToLittleEndian(int32_t(start + record.size()));
    std::memcpy(record.data() + 4, &end, 4);
    FStream->Write(record);
}

void TBRPageList::Finish(const QDateTime& Now)
{
    QMutexLocker lock(&FLock);
    if (!FStream)
        return;
    // Replaces the header written with the first page, now that the count is final; a list without
    // pages gets a header alone.
    WriteHeader(Now);
    FStream->SeekEnd();
}

// Leaves the stream at the start of the wanted record, walking the links from the current
// position. Reading pages in sequence needs no walk, as ReadPage ends at the start of the next
// record.
void TBRPageList::PositionOn(int PageNumber)
{
    if (PageNumber == 1) {
        FStream->Seek(FHeaderSize);
        return;
    }
    if (FStream->Position() >= FStream->Size()) {
        // At the end of the stream the last four bytes are the last record's back link, which
        // leads to its start.
        FStream->Seek(FStream->Size() - LinkSize);
        FStream->Seek(ReadLink());
    }
    const qint64 here = FStream->Position();
    const int current = ReadInt();
    FStream->Seek(here);
    // Every step moves strictly forward or backward, so a walk ends within PageCount steps.
    for (int steps = 0; steps <= FPageCount; ++steps) {
        const qint64 start = FStream->Position();
        const int number = ReadInt();
        if (number == PageNumber) {
            FStream->Seek(start);
            return;
        }
        // The direction follows from the page the walk began on. From page 5 to page 3, the link
        // just before record 5 leads to record 4, and the one before that to record 3.
        if (PageNumber > current) {
            const int32_t next = ReadLink();
            if (next <= start || next >= FStream->Size())
                throw Damaged();
            FStream->Seek(next);
        } else {
            // The first record has no predecessor; the four bytes before it belong to the header
            // and are no link.
            if (start - LinkSize < FHeaderSize)
                throw Damaged();
            FStream->Seek(start - LinkSize);
            const int32_t previous = ReadLink();
            if (previous >= start)
                throw Damaged();
            FStream->Seek(previous);
        }
    }
    throw Damaged();
}

std::optional<TMetafile> TBRPageList::GetPage(int PageNumber)
{
    return ReadPage(PageNumber, nullptr);
}

std::optional<TMetafile> TBRPageList::GetPageEx(int PageNumber, std::vector<THyperlink>& Hyperlinks)
{
    return ReadPage(PageNumber, &Hyperlinks);
}

// A page number out of range or a missing stream gives no page, while a record that breaks the
// layout throws.
std::optional<TMetafile> TBRPageList::ReadPage(int PageNumber, std::vector<THyperlink>* Hyperlinks)
{
    if (PageNumber > FPageCount || PageNumber < 1)
        return std::nullopt;
    QMutexLocker lock(&FLock);
    if (!FStream)
        return std::nullopt;
    PositionOn(PageNumber);
    const qint64 start = FStream->Position();
    if (ReadInt() != PageNumber)
        throw Damaged();
    const int32_t next = ReadLink();
    // The payload ends where the back link begins, four bytes before the next record.
    const qint64 payloadEnd = qint64(next) - LinkSize;
    if (payloadEnd < FStream->Position())
        throw Damaged();
    std::optional<TMetafile> page;
    if (FCompression) {
        const int32_t length = ReadInt();
        const QByteArray coded = FStream->ReadBytes(payloadEnd - FStream->Position());
        // Every byte takes at least one bit of code.
        if (length < 0 || length > coded.size() * qint64(8))
            throw Damaged();
        // The length comes from the file, so it has to pass the check above before memory is taken
        // for it: 10 coded bytes allow at most 80.
        QByteArray image(length, Qt::Uninitialized);
        TBRCompress decoder = TBRCompress::ForDecoding(coded);
        for (int32_t i = 0; i < length; ++i)
            image[i] = char(decoder.Expand());
        // The coded bytes were taken as the whole payload, so the decoder must have used them all.
        if (decoder.Consumed() != coded.size())
            throw Damaged();
        page = TMetafile(image);
    } else {
        const qint64 available = payloadEnd - FStream->Position();
        const qint64 here = FStream->Position();
        // The image's own header tells its length, which marks where a link block may begin. Only
        // the head is read for this, then the position goes back to read the whole image.
        const qint64 length = TMetafile::ImageLength(FStream->ReadBytes(std::min<qint64>(available, TMetafile::MinHeaderSize)));
        if (length < 0 || length > available)
            throw Damaged();
        FStream->Seek(here);
        page = TMetafile(FStream->ReadBytes(length));
        if (Hyperlinks) {
            Hyperlinks->clear();
            const int32_t count = ReadInt();
            for (int32_t i = 0; i < count; ++i) {
                // The fixed part of a link is five integers of four bytes.
                if (payloadEnd - FStream->Position() < 20)
                    throw Damaged();
                THyperlink link;
                const int32_t l = ReadInt(), t = ReadInt(), r = ReadInt(), b = ReadInt();
                link.Area = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
                const int32_t chars = ReadInt();
                // Each unit takes two bytes; dividing the remaining space avoids an overflow that
                // doubling the count could cause.
                if (chars < 0 || chars > (payloadEnd - FStream->Position()) / 2)
                    throw Damaged();
                const QByteArray text = FStream->ReadBytes(qint64(chars) * 2);
                link.Link.resize(chars);
                for (int32_t c = 0; c < chars; ++c)
                    link.Link[c] = QChar(qFromLittleEndian<uint16_t>(text.constData() + 2 * c));
                Hyperlinks->push_back(std::move(link));
            }
        }
    }
    // The payload must be used up exactly, and the back link must name this record. Reading it
    // also leaves the stream at the next record or at the end, as PositionOn expects.
    if (FStream->Position() != payloadEnd || ReadInt() != start)
        throw Damaged();
    return page;
}

qint64 TBRPageList::ProbeHeaderSize()
{
    QMutexLocker lock(&FLock);
    const qint64 saved = FStream->Position();
    // Puts the position back on every way out, an exception included.
    struct TRestore {
        TBRStream& S;
        qint64 P;
        ~TRestore() { S.Seek(P); }
    } restore{*FStream, saved};
    auto lettersAt = [this](qint64 offset) {
        char letters[3];
        FStream->Seek(offset);
        FStream->ReadBuffer(letters, 3);
        return std::memcmp(letters, "EMF", 3) == 0;
    };
    // In an EMF header the signature is a space and EMF at offset 40, so the E is at 41; with the
    // 8-byte record head that makes 49. For a 128-byte header the letters are looked for at 177.
    for (qint64 size : {124, 120, 96, 128})
        if (lettersAt(size + SignatureAfterHeader))
            return size;
    const qint64 last = std::min<qint64>(ScanLimit, FStream->Size() - 4);
    for (qint64 offset = 0; offset <= last; ++offset)
        if (lettersAt(offset))
            return offset - SignatureAfterHeader;
    return HeaderSize;
}

bool TBRPageList::StartsWithSignature()
{
    char head[4] = {};
    FStream->Seek(0);
    return FStream->Read(head, 4) == 4 && std::memcmp(head, HeaderSignature, 4) == 0;
}

// A file that starts with the signature words is first read as a 128-byte header: the probe
// could take coded pages for an older header. Only when that reading finds no sound chain of
// records is the probe asked (a 124-byte header starts with the same words).
void TBRPageList::ReadHeader()
{
    if (StartsWithSignature()) {
        try {
            ReadHeaderAs(HeaderSize);
            return;
        } catch (const EBRError&) {
            const qint64 probed = ProbeHeaderSize();
            // The probe came to the size that has just failed, so the first error is passed on.
            if (probed == HeaderSize)
                throw;
            ReadHeaderAs(probed);
            return;
        }
    }
    ReadHeaderAs(ProbeHeaderSize());
}

// Brings older headers into the 128-byte layout in memory, so that the fields can be read at the
// usual offsets, then checks the records.
void TBRPageList::ReadHeaderAs(qint64 Size)
{
    FHeaderSize = HeaderSize;
    FPageCount = 0;
    // The scan can yield a negative size: letters found at offset 30 give -19.
    if (Size < 0 || Size > HeaderSize)
        throw NotAFile();
    FStream->Seek(0);
    QByteArray header = FStream->ReadBytes(Size);
    header.resize(HeaderSize, '\0');
    if (Size == 124) {
        // The unaligned layout: date at 12, the two bytes at 20 and 21, filler from 22.
        QByteArray moved = header;
        std::memcpy(moved.data() + 16, header.constData() + 12, 8);
        moved[24] = header[20];
        moved[25] = header[21];
        // With the date moved from 12 to 16, the rest shifts by four as well: byte 21 becomes the
        // compression flag at 25, and bytes 22 to 122 land on 26 to 126.
        std::memcpy(moved.data() + 26, header.constData() + 22, 101);
        moved[127] = 0;
        header = moved;
    }
    // Must be set before CheckChain, which starts at this offset and whose ReadLink rejects links
    // below it.
    FHeaderSize = Size;
    // The 120-byte layout keeps the count one byte early, as a little-endian integer; the
    // oldest layouts keep none, and the records are counted instead.
    const int countAt = Size == 120 ? 5 : HeaderCountOffset;
    FPageCount = HasPageCount() ? qFromLittleEndian<int32_t>(header.constData() + countAt) : 0;
    FCompression = header[HeaderCompressionOffset] == 1;
    if (FPageCount < 0)
        throw Damaged();
    CheckChain();
    FStream->Seek(FHeaderSize);
}

// Every record must follow the previous one with the next page number, link forward to the
// next record and back to itself; a header without a count takes the number of records up
// to the end of the file, a counted header needs at least its count of records.
void TBRPageList::CheckChain()
{
    const qint64 size = FStream->Size();
    qint64 start = FHeaderSize;
    int records = 0;
    const bool counted = HasPageCount();
    while (start < size && (!counted || records < FPageCount)) {
        FStream->Seek(start);
        if (ReadInt() != records + 1)
            throw Damaged();
        const int32_t next = ReadLink();
        // A record takes at least 12 bytes, so one at 128 must link to 140 or later. This also
        // makes the walk move forward each time and so come to an end.
        if (next < start + RecordHeadSize + LinkSize)
            throw Damaged();
        FStream->Seek(next - LinkSize);
        if (ReadInt() != start)
            throw Damaged();
        start = next;
        ++records;
    }
    if (counted ? records != FPageCount : start != size)
        throw Damaged();
    // A run cancelled before its header was mended counts fewer pages than its chain holds:
    // the file opens with the pages its header counts, and the rest is left behind.
    if (start < size) {
        // The tail has to go, as PositionOn takes the last four bytes of the stream for the back
        // link of the last counted page. With a count of 1 and a chain of 5, the copy ends where
        // record 2 began.
        auto kept = std::make_unique<TBRStream>(FStream->MemoryLimit());
        FStream->Seek(0);
        kept->Write(FStream->ReadBytes(start));
        FStream = std::move(kept);
    }
    FPageCount = records;
}

void TBRPageList::LoadFromFile(const QString& FileName)
{
    QMutexLocker lock(&FLock);
    // The old pages are dropped before the file is opened, so a failure to open it leaves the list
    // empty.
    FStream.reset();
    FPageCount = 0;
    FStream = TBRStream::CreateFromFile(FileName);
    ReadHeader();
    if (FPageCount > 0)
        GetPage(FPageCount);
}

void TBRPageList::LoadFromStream(const QByteArray& Bytes)
{
    QMutexLocker lock(&FLock);
    FStream.reset();
    FPageCount = 0;
    FStream = std::make_unique<TBRStream>(Bytes.size());
    FStream->Write(Bytes);
    ReadHeader();
}

// Without a stream the caller's bytes stay as they were; otherwise they are replaced by the header
// and all records.
void TBRPageList::SaveToStream(QByteArray& Bytes)
{
    QMutexLocker lock(&FLock);
    if (!FStream)
        return;
    Bytes.clear();
    FStream->Seek(0);
    Bytes = FStream->ReadBytes(FStream->Size());
}

void TBRPageList::SaveToFile(const QString& FileName)
{
    QMutexLocker lock(&FLock);
    // Written aside and renamed, so a failed save leaves no half-written file.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EBRError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    // Without a stream the file is still committed, with nothing in it.
    if (FStream)
        FStream->SaveToDevice(file);
    if (!file.commit())
        throw EBRError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, file.errorString()));
    // Saving moves the position, and PositionOn needs it at a record start or at the end.
    if (FStream)
        FStream->SeekEnd();
}
