#include "platform/Clock.h"
#include "platform/ClockFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <mutex>

namespace {
std::mutex Guard;
QDateTime PinnedAt;   // invalid: the system clock

// The clock file: the instant last read from it and the real time since.
struct TClockFile {
    QString Path;
    QByteArray Text;            // the file's content when last read
    QDateTime Base;             // invalid until a time was read
    QElapsedTimer SinceBase;
    QElapsedTimer SinceCheck;
};
TClockFile File;

void CheckClockFile()
{
    if (File.SinceCheck.isValid() && File.SinceCheck.elapsed() < ClockFileRecheck) return;
    File.SinceCheck.start();
    QFile file(File.Path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.readAll().trimmed();
    if (text == File.Text) return;
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    if (!at.isValid()) return;   // half written: read again at the next look
    File.Text = text;
    File.Base = at;
    File.SinceBase.start();
}
}

QDateTime TClock::Now()
{
    {
        std::lock_guard lock(Guard);
        if (PinnedAt.isValid()) return PinnedAt;
        if (!File.Path.isEmpty()) {
            CheckClockFile();
            if (File.Base.isValid()) return File.Base.addMSecs(File.SinceBase.elapsed());
        }
    }
    return QDateTime::currentDateTime();
}

void TClock::Pin(const QDateTime& at)
{
    std::lock_guard lock(Guard);
    PinnedAt = at;
}

void TClock::Advance(qint64 milliseconds)
{
    std::lock_guard lock(Guard);
    if (PinnedAt.isValid()) PinnedAt = PinnedAt.addMSecs(milliseconds);
}

void TClock::Release()
{
    std::lock_guard lock(Guard);
    PinnedAt = QDateTime();
}

bool TClock::Pinned()
{
    std::lock_guard lock(Guard);
    return PinnedAt.isValid();
}

void FollowClockFile(const QString& path)
{
    std::lock_guard lock(Guard);
    File = TClockFile();
    File.Path = path;
}

void FollowClockFileFromEnvironment()
{
    const QString path = qEnvironmentVariable("ORVAN_CLOCK_FILE");
    if (!path.isEmpty()) FollowClockFile(path);
}
