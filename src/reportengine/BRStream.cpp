/*
 * Holds a run of bytes behind one read and write position, which is FMemoryPos while the bytes are
 * in memory and the file's own position after MoveToFile. Write alone triggers that move, and
 * nothing moves the bytes back. The lock is recursive because ReadBytes and SaveToDevice hold it
 * while they call Size, Seek or Read, which lock again.
 */
#include "reportengine/BRStream.h"

#include "reportengine/BRError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstring>

namespace {
constexpr qint64 CopyBlock = 10240;

EBRError ReadError() { return EBRError(QStringLiteral("Stream read error")); }
EBRError WriteError(const QString& Name) { return EBRError(QStringLiteral("Stream write error: %1").arg(Name)); }
} // namespace

TBRStream::TBRStream(qint64 MemoryLimit) : FMemoryLimit(MemoryLimit) {}

std::unique_ptr<TBRStream> TBRStream::CreateFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EBRError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    // The margin lets a loaded copy grow a little before it moves to disk: a file of 2000 bytes
    // gets a limit of 3000.
    auto stream = std::make_unique<TBRStream>(file.size() + 1000);
    stream->FMemory = file.readAll();
    // readAll has no error result of its own, so a short array is the sign of a failed read.
    if (stream->FMemory.size() != file.size())
        throw ReadError();
    return stream;
}

TBRStream::~TBRStream()
{
    QMutexLocker lock(&FLock);
    FFile.reset();   // removes the temporary file
    if (!FFilename.isEmpty() && QFile::exists(FFilename))
        QFile::remove(FFilename);
}

qint64 TBRStream::Write(const char* Data, qint64 Count)
{
    QMutexLocker lock(&FLock);
    if (!FInMemory) {
        if (FFile->write(Data, Count) != Count)
            throw WriteError(FFilename);
        return Count;
    }
    const qint64 end = FMemoryPos + Count;
    // The array only grows: with 100 bytes, writing 20 at position 40 overwrites in place, while
    // writing 20 at position 90 extends it to 110.
    if (end > FMemory.size())
        FMemory.resize(end);
    std::memcpy(FMemory.data() + FMemoryPos, Data, size_t(Count));
    FMemoryPos = end;
    if (FMemory.size() > FMemoryLimit)
        MoveToFile();
    return Count;
}

// Runs under the lock taken by Write. The members change only after the bytes are written, so an
// exception leaves the memory copy in use.
void TBRStream::MoveToFile()
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/BRPXXXXXX.tmp"));
    if (!file->open())
        throw EBRError(QStringLiteral("Cannot create a temporary file in %1. %2").arg(QDir::tempPath(), file->errorString()));
    if (file->write(FMemory) != FMemory.size())
        throw WriteError(file->fileName());
    // Writing left the file at its end; after an earlier Seek the memory position may lie before
    // that.
    file->seek(FMemoryPos);
    FFilename = file->fileName();
    FFile = std::move(file);
    FMemory = QByteArray();
    FMemoryPos = 0;
    FInMemory = false;
}

qint64 TBRStream::Read(char* Data, qint64 Count)
{
    QMutexLocker lock(&FLock);
    if (!FInMemory)
        return std::max<qint64>(0, FFile->read(Data, Count));
    // A position past the end yields 0 bytes rather than a negative count.
    const qint64 n = std::clamp<qint64>(FMemory.size() - FMemoryPos, 0, Count);
    std::memcpy(Data, FMemory.constData() + FMemoryPos, size_t(n));
    FMemoryPos += n;
    return n;
}

void TBRStream::ReadBuffer(char* Data, qint64 Count)
{
    if (Count < 0 || Read(Data, Count) != Count)
        throw ReadError();
}

QByteArray TBRStream::ReadBytes(qint64 Count)
{
    QMutexLocker lock(&FLock);
    // Checked before the array is allocated, so an oversized count fails without claiming memory.
    if (Count < 0 || Count > Size() - Position())
        throw ReadError();
    QByteArray bytes(Count, Qt::Uninitialized);
    ReadBuffer(bytes.data(), Count);
    return bytes;
}

void TBRStream::Seek(qint64 Position)
{
    QMutexLocker lock(&FLock);
    if (FInMemory)
        FMemoryPos = std::max<qint64>(0, Position);
    else
        FFile->seek(Position);
}

qint64 TBRStream::Position() const
{
    QMutexLocker lock(&FLock);
    return FInMemory ? FMemoryPos : FFile->pos();
}

qint64 TBRStream::Size() const
{
    QMutexLocker lock(&FLock);
    return FInMemory ? FMemory.size() : FFile->size();
}

void TBRStream::SaveToDevice(QIODevice& Device)
{
    QMutexLocker lock(&FLock);
    Seek(0);
    QByteArray block(CopyBlock, Qt::Uninitialized);
    // 25000 bytes go out as blocks of 10240, 10240 and 4520; the position is left at the end.
    for (qint64 n; (n = Read(block.data(), CopyBlock)) > 0;)
        if (Device.write(block.constData(), n) != n)
            throw EBRError(QStringLiteral("Stream write error: %1").arg(Device.errorString()));
}
