#pragma once
// What the system settings screen needs of this terminal beyond the data modules: the
// database module's connection settings (each setter stores its item in the local settings
// file at once), where the server search and the notice test go, the restore screen and the
// start of the program updater. StandardTerminalServices fills it from the database module;
// tests give their own.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDataBaseModule;
class QWidget;

struct TTerminalServices {
    quint8 TerminalMode = 0;                       // tmNormal, tmOrder …

    std::function<QString()> DatabaseName;
    std::function<void(const QString&)> SetDatabaseName;
    std::function<QString()> BackupPath;
    std::function<void(const QString&)> SetBackupPath;
    std::function<QString()> StyleName;
    std::function<void(const QString&)> SetStyleName;
    // The program update's way of downloading: 0 active FTP, 1 passive FTP, 2 HTTP.
    std::function<int()> DownloadProtocol;
    std::function<void(int)> SetDownloadProtocol;

    // The server search and the notice test: requests go to RequestPort of every broadcast
    // address, servers answer to AnswerPort; answers from OwnAddresses are this PC's own.
    QStringList BroadcastAddresses;
    quint16 RequestPort = 12347;
    quint16 AnswerPort = 22347;
    QList<QHostAddress> OwnAddresses;

    // The restore screen; true after a successful restore.
    std::function<bool(QWidget* owner)> Restore;

    // The program update: this program's file and process, the start of a program that
    // outlives this one (true when it started), and the end of this one without its
    // end-of-business work.
    QString ProgramPath;
    qint64 ProcessId = 0;
    std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;
    std::function<void()> EndForUpdate;
};

// The services of the running program, on its database module.
TTerminalServices StandardTerminalServices(TDataBaseModule& module);
