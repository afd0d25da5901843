#include "platform/SingleInstance.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TSingleInstance::~TSingleInstance() { Release(); }

QString TSingleInstance::LockFileName(const QString& MutexName)
{
    static const QString global = QStringLiteral("Global\\");
    QString folder = QDir::tempPath();   // shared by every user of the machine
    if (!MutexName.startsWith(global)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty()) folder = runtime;
    }
    QString name = MutexName;
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

TSingleInstance::TResult TSingleInstance::Acquire(const QString& MutexName)
{
    Release();
    const QByteArray path = QFile::encodeName(LockFileName(MutexName));
    // Readable by everyone: another user's copy must be able to open it to find it locked.
    // An existing file is opened without O_CREAT, which protected /tmp refuses for files
    // of other users.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return TResult::CreateFailed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? TResult::AlreadyRunning : TResult::CreateFailed;
    }
    FHandle = fd;
    return TResult::Acquired;
}

void TSingleInstance::Release()
{
    if (FHandle < 0) return;
    ::close(FHandle);   // closing the only descriptor drops the lock
    FHandle = -1;
}
