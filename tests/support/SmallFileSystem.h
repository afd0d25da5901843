#pragma once
// A folder where writes fail as they do on a club's machine: a file system of a few kilobytes
// that fills up, or one that cannot be written. It is a tmpfs mounted on a temporary folder
// (unmounted when the object goes), which needs the administrator. Without that, a folder that
// cannot be written is a folder without write permission (which binds every other user); a full
// one cannot be made, and Error() says why.
//
//     TSmallFileSystem full(64);
//     if (!full.Ready()) GTEST_SKIP() << full.Error().toStdString();

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <unistd.h>

class TSmallFileSystem {
public:
    enum class TMode { Writable, ReadOnly };

    explicit TSmallFileSystem(int kilobytes, TMode mode = TMode::Writable)
    {
        const QString options = QStringLiteral("size=%1k").arg(kilobytes)
                                + (mode == TMode::ReadOnly ? QStringLiteral(",ro") : QString());
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                              QStringLiteral("orvan-test"), FFolder.path()});
        FMounted = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        if (FMounted) return;
        if (mode == TMode::ReadOnly && ::geteuid() != 0) {
            FUnwritable = QFile::setPermissions(FFolder.path(), QFile::ReadOwner | QFile::ExeOwner);
            if (FUnwritable) return;
        }
        FError = QStringLiteral("no small file system: ") + QString::fromLocal8Bit(mount.readAll()).trimmed();
    }
    ~TSmallFileSystem()
    {
        if (FMounted) QProcess::execute(QStringLiteral("umount"), {FFolder.path()});
        if (FUnwritable) QFile::setPermissions(FFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    bool Ready() const { return FMounted || FUnwritable; }
    QString Error() const { return FError; }
    QString Path() const { return FFolder.path(); }

private:
    QTemporaryDir FFolder;
    bool FMounted = false;
    bool FUnwritable = false;
    QString FError;
};
