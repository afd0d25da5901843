#pragma once
// The database module: the first object of the program and the last to go. When created it
// reads the command line, fixes the per-user data folder and the local settings file, starts
// the day's log, loads the connection settings and opens (or creates) the shared database,
// having the schema created or brought up to date. When destroyed it closes the connection,
// runs the backup the close query ordered and powers the PC off or restarts it.
//
// The schema, the backup and the server search live in layers above this one; the start-up
// hands them in through TDataBaseModuleServices, together with the message boxes, so that a
// test can answer them.

#include "app/SystemPreset.h"
#include "app/UdpService.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TOperationLog;
class TRegManager;

// Terminal modes chosen on the command line (TerminalMode).
constexpr quint8 tmNormal = 0, tmOrder = 1, tmBack = 2, tmFront = 3, tmLounge = 4;
// ExitStatus: what happens at exit, or that start-up must end now.
constexpr quint8 esNothing = 0, esRestart = 1, esPowerOff = 2, esEndStartup = 3;

// The words of the command line: mode words ("ORDER", "BACK", "FRONT", "LOUNGE", "TABLE")
// and "TEST", in any case, the last mode word winning. Other arguments land in Ignored.
struct TCommandLine {
    quint8 TerminalMode = tmNormal;
    bool TestStart = false;
    QStringList Ignored;
};
TCommandLine ParseCommandLine(const QStringList& arguments);

// The start's message when the server refuses this terminal's database password.
extern const QString WrongPasswordText;

struct TDataBaseModuleServices {
    // A warning box (text, box flags of the common procedures) returning the pressed button.
    std::function<int(const QString& text, int flags)> WarningMessage;
    // The application's display of an error that ends a step of the start-up.
    std::function<void(const QString& text)> ShowException;
    // Whether the Shift key is held down right now.
    std::function<bool()> ShiftPressed;
    // The server search on the network: the server's connection string, empty when none answered.
    std::function<QString()> SearchServer;
    // A new database: every table, the initial rows and the data version. Throws on failure.
    std::function<void(TDatabase&)> InitializeSchema;
    // The upgrade chain of an existing database; storedVersion: the data version the open has
    // just read, when it did (the upgrade then need not read it again).
    std::function<void(TDatabase&, const std::optional<QString>& storedVersion)> UpdateSchema;
    // The data version stored in a database, empty when it has none; the version is stored
    // last, so a database without one was never finished.
    std::function<QString(TDatabase&)> DataVersion;
    // After a start that found the program had not ended in order the last time: what the
    // club's figures say about the work of that run (started at `since`), one line per fault
    // found. Throws EDatabaseError.
    std::function<QStringList(TDatabase&, const QDateTime& since)> CheckAfterUncleanEnd;
    // Deletes the backup files older than 15 days from the backup folder.
    std::function<void(const QString& backupPath)> DeleteBackup;
    // A normal backup of the (closed) database at exit.
    std::function<void()> Backup;
    // Asks the system to power off (false: restart); true when the request was accepted,
    // otherwise the system's reason in errorText (written to the log).
    std::function<bool(bool powerOff, QString& errorText)> PowerControl;
    // The UDP service's ports and where its notices go: the directed broadcast addresses of
    // this machine's interfaces unless BroadcastAddresses names others. Tests keep it on the
    // loopback.
    TUdpServiceSettings Udp;
};

class TDataBaseModule {
public:
    // Runs the whole start-up of the module; a failure is shown through the services and
    // leaves DontStartup (and, where start-up must end, ExitStatus 3) set.
    TDataBaseModule(const QStringList& arguments, TDataBaseModuleServices services);
    // Closes the connection, then (unless DontStartup) the marked backup and the power-off
    // or restart by ExitStatus.
    ~TDataBaseModule();
    TDataBaseModule(const TDataBaseModule&) = delete;
    TDataBaseModule& operator=(const TDataBaseModule&) = delete;

    TDatabase& Database() { return FDatabase; }

    quint8 TerminalMode() const { return FTerminalMode; }
    bool TestStart() const { return FTestStart; }
    quint8 ExitStatus() const { return FExitStatus; }
    void SetExitStatus(quint8 value) { FExitStatus = value; }
    bool DontStartup() const { return FDontStartup; }
    void SetDontStartup() { FDontStartup = true; }       // once set it stays set
    bool DoBackup() const { return FDoBackup; }
    void SetDoBackup(bool value) { FDoBackup = value; }

    QString MyPath() const { return FMyPath; }            // per-user data folder, trailing '/'
    QString LocalSettingsFileName() const { return FLocalSettingsFileName; }
    QString ProgramFolder() const { return FProgramFolder; }
    QString VersionNo() const { return FVersionNo; }
    QString VersionCaption() const { return QStringLiteral("Ver") + FVersionNo; }

    // Connection settings of the local settings file; the setters store the item too.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& value);
    QString BackupPath() const { return FBackupPath; }
    void SetBackupPath(const QString& value);
    TSystemType SystemType() const { return FSystemType; }
    void SetSystemType(TSystemType value);
    QString StyleName() const { return FStyleName; }      // applied by the main form
    // The site's own database password ("SitePassword"), empty while the club keeps the fixed
    // one. Set, it is also the key terminals prove they belong with on the notice channel.
    QString SitePassword() const { return FSitePassword; }
    void SetStyleName(const QString& value);

    // Report options of the local settings file.
    bool WithoutBNominate() const;
    void SetWithoutBNominate(bool value);
    bool WithSalseB() const;
    void SetWithSalseB(bool value);
    bool SumDiscount() const;
    void SetSumDiscount(bool value);
    bool DisplayShoji() const;
    void SetDisplayShoji(bool value);
    bool DisplayHourlyWage() const;
    void SetDisplayHourlyWage(bool value);
    int OrderPaperCount() const;
    void SetOrderPaperCount(int value);

    // The directed broadcast addresses of this machine's interfaces, learnt at start.
    QStringList BroadcastAddresses() const { return FBroadcastAddresses; }
    // This terminal's own address as the UDP service learnt it; "0.0.0.0" until then and on a
    // stand-alone terminal.
    QString SelfIP() const;

    TRegManager& LocalRegManager() { return *FLocalRegManager; }

    // Deletes the backup files older than 15 days.
    void DeleteBackup();

private:
    bool PrepareDataFolder();
    bool LoadLocalSettings();
    void LoadSitePassword();
    bool OpenDatabase();
    bool OpenFailed(const EDatabaseError& e);
    bool IsFinished();
    bool RecreateUnfinished();
    bool CreateNewDatabase();
    QString CreationFileName() const { return FDatabaseName + QStringLiteral(".creating"); }
    void RemoveUnfinishedCreation();
    bool SetAsideDamagedSettings();
    void ReopenAt(const QString& databaseName);
    void CloseQuietly();
    bool SetupAsServer();
    void UpdateSchema();
    void DeleteUnusedKintai();
    void EndStartup(const QString& message);
    void Shutdown();
    void StartUdpService();
    // The run marker in the data folder: written once the database is open, removed at an
    // orderly end. Found at start, it tells that the last run ended without one.
    QString RunMarkerFileName() const { return FMyPath + QStringLiteral("Orvan4.run"); }
    void CheckLastEnd();

    TDataBaseModuleServices FServices;
    TDatabase FDatabase;
    std::unique_ptr<TOperationLog> FLog;
    std::unique_ptr<TRegManager> FLocalRegManager;

    quint8 FTerminalMode = tmNormal;
    bool FTestStart = false;
    quint8 FExitStatus = esNothing;
    bool FDontStartup = false;
    bool FDoBackup = false;
    bool FRunMarkerWritten = false;

    QString FMyPath;
    QString FLocalSettingsFileName;
    QString FProgramFolder;
    QString FVersionNo;
    QString FDatabaseName;
    std::optional<QString> FStoredVersion;   // as the open read it, for the upgrade that follows
    QString FBackupPath;
    TSystemType FSystemType = stStandAlone;
    QString FStyleName;
    QString FSitePassword;
    QStringList FBroadcastAddresses;
    std::unique_ptr<TUdpService> FUdpService;
};

// The one database module of the program (valid while it exists).
TDataBaseModule& DataBaseModule();
