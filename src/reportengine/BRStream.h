#pragma once
// The page stream: bytes in memory until they pass a limit, then, once and for all, in a
// temporary file ("BRP…" in the temporary folder), so that long reports do not exhaust memory.
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <memory>

class QIODevice;
class QTemporaryFile;

class TBRStream {
public:
    explicit TBRStream(qint64 MemoryLimit);
    // An in-memory copy of a whole file; the file itself is left alone. The limit is the
    // file's size + 1000.
    static std::unique_ptr<TBRStream> CreateFromFile(const QString& FileName);
    ~TBRStream();
    TBRStream(const TBRStream&) = delete;
    TBRStream& operator=(const TBRStream&) = delete;

    void LockStream() { FLock.lock(); }
    void UnlockStream() { FLock.unlock(); }

    qint64 Write(const char* Data, qint64 Count);
    void Write(const QByteArray& Data) { Write(Data.constData(), Data.size()); }
    qint64 Read(char* Data, qint64 Count);
    // Reads exactly Count bytes or throws EBRError "Stream read error".
    void ReadBuffer(char* Data, qint64 Count);
    QByteArray ReadBytes(qint64 Count);
    void Seek(qint64 Position);
    void SeekEnd() { Seek(Size()); }
    qint64 Position() const;
    qint64 Size() const;
    void SaveToDevice(QIODevice& Device);

    bool InMemory() const { return FInMemory; }
    QString FileName() const { return FFilename; }
    qint64 MemoryLimit() const { return FMemoryLimit; }

private:
    void MoveToFile();

    mutable QRecursiveMutex FLock;
    QByteArray FMemory;
    qint64 FMemoryPos = 0;
    QString FFilename;
    std::unique_ptr<QTemporaryFile> FFile;
    bool FInMemory = true;
    qint64 FMemoryLimit;
};
