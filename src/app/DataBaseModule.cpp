#include "app/DataBaseModule.h"

#include "app/BackupRecord.h"
#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/Version.h"
#include "platform/Clock.h"
#include "platform/UserFolders.h"
#include "platform/db/DatabaseLocation.h"
#include "platform/db/TransactionScope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStringDecoder>
#include <utility>

namespace {

TDataBaseModule* GDataBaseModule = nullptr;

const QString ItemDatabaseName = QStringLiteral("DatabaseName");
const QString ItemSystemType = QStringLiteral("SystemType");
const QString ItemBackupPath = QStringLiteral("BackupPath");
const QString ItemStyleName = QStringLiteral("StyleName");
const QString ItemSitePassword = QStringLiteral("SitePassword");

// A name in any of the client's server forms names a database on a server; anything else is
// a file here.
bool IsServerPath(const QString& databaseName) { return ParseDatabaseLocation(databaseName).OnServer(); }

QString WithTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ExceptionText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->Message() + QStringLiteral("\r SQLCode=") + QString::number(db->SqlCode())
               + QStringLiteral(" IBErrorCode=") + QString::number(db->ErrorCode());
    return QString::fromUtf8(e.what());
}

// What a crash can leave of a settings file (NUL bytes, random bytes, a torn line) rather
// than settings text. The settings reader accepts nearly anything, and the first setting
// written back would replace the rest of the file.
bool IsDamagedSettingsFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return true;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') return true;
    return QSettings(fileName, QSettings::IniFormat).status() != QSettings::NoError;
}

// A backup that failed with nobody to read its message (at the end of business, say) is told at
// the next start, with the last one that succeeded.
void TellFailedBackup(const TDataBaseModuleServices& services, const QString& settingsFile)
{
    const QString notice = FailedBackupNotice(ReadBackupRecord(settingsFile));
    if (!notice.isEmpty()) services.WarningMessage(notice, mbOK);
}

} // namespace

const QString WrongPasswordText =
    QStringLiteral("データベースのパスワードが違います\rこの端末のローカル設定ファイルに、サーバーで決めたパスワードを設定してください");

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine result;
    for (const QString& argument : arguments) {
        const QString word = argument.toUpper();
        if (word == u"ORDER")
            result.TerminalMode = tmOrder;
        else if (word == u"BACK")
            result.TerminalMode = tmBack;
        else if (word == u"FRONT")
            result.TerminalMode = tmFront;
        else if (word == u"LOUNGE" || word == u"TABLE")
            result.TerminalMode = tmLounge;
        else if (word == u"TEST")
            result.TestStart = true;
        else
            result.Ignored << argument;
    }
    return result;
}

TDataBaseModule& DataBaseModule()
{
    if (!GDataBaseModule) throw std::logic_error("the database module does not exist");
    return *GDataBaseModule;
}

TDataBaseModule::TDataBaseModule(const QStringList& arguments, TDataBaseModuleServices services)
    : FServices(std::move(services))
{
    if (GDataBaseModule) throw std::logic_error("the database module exists already");
    GDataBaseModule = this;

    const TCommandLine commandLine = ParseCommandLine(arguments);
    FTerminalMode = commandLine.TerminalMode;
    FTestStart = commandLine.TestStart;
    FVersionNo = ProgramVersion();
    FProgramFolder = WithTrailingSlash(QCoreApplication::applicationDirPath());

    if (!PrepareDataFolder()) return;

    FLog = std::make_unique<TOperationLog>(FMyPath);
    SetOperationLog(FLog.get());
    FLog->SetLogFileName();
    for (const QString& word : commandLine.Ignored)
        FLog->WriteLogFile(QStringLiteral("起動パラメータを無視しました ") + word);

    FBroadcastAddresses = FServices.Udp.BroadcastAddresses.isEmpty() ? GetBroadcastAddresses()
                                                                     : FServices.Udp.BroadcastAddresses;
    try {
        if (!LoadLocalSettings()) return;
        FLog->DeleteLogFile();
        DeleteBackup();
        RemoveUnfinishedCreation();
        if (!FDontStartup) {
            const bool created = OpenDatabase();
            // A new database carries the current layout already: no upgrade in the same start.
            if (!created && !FDontStartup && FSystemType != stClient) UpdateSchema();
            if (!FDontStartup && FDatabase.Connected()) CheckLastEnd();
            if (!FDontStartup) TellFailedBackup(FServices, FLocalSettingsFileName);
        }
        StartUdpService();
        if (!FDontStartup && FSystemType != stClient) DeleteUnusedKintai();
        if (!FDontStartup && FUdpService) FUdpService->SendVersionNotice();
    } catch (const std::exception& e) {
        FServices.ShowException(ExceptionText(e));
    }

    // Whatever left the database unusable ends the start-up here: the modules created later
    // all work on this one connection.
    if (FDontStartup || !FDatabase.Connected()) {
        FDontStartup = true;
        FExitStatus = esEndStartup;
    }
}

TDataBaseModule::~TDataBaseModule()
{
    Shutdown();
    SetSiteLogin({QStringLiteral("SYSDBA"), DefaultDatabasePassword});
    SetOperationLog(nullptr);
    GDataBaseModule = nullptr;
}

bool TDataBaseModule::PrepareDataFolder()
{
    const std::optional<TUserFolders> folders = LocateUserFolders();
    if (!folders) {
        EndStartup(QStringLiteral("データフォルダを作成できませんでした\r")
                   + UserDataHome() + QStringLiteral("/Orvan4"));
        return false;
    }
    FMyPath = folders->MyPath;
    FLocalSettingsFileName = folders->LocalSettingsFileName;
    // Every entry of the log, the settings file and a new database go into this folder.
    const QFileInfo folder(FMyPath);
    if (!folder.isDir() || !folder.isWritable()) {
        EndStartup(QStringLiteral("データフォルダに書き込めません\r") + FMyPath);
        return false;
    }
    FLocalRegManager = CreateLocalRegManager(FLocalSettingsFileName);
    return true;
}

bool TDataBaseModule::LoadLocalSettings()
{
    if (QFileInfo::exists(FLocalSettingsFileName) && !QFileInfo(FLocalSettingsFileName).isReadable()) {
        EndStartup(QStringLiteral("ローカル設定ファイルを読み込めません\r") + FLocalSettingsFileName);
        return false;
    }
    if (IsDamagedSettingsFile(FLocalSettingsFileName) && !SetAsideDamagedSettings()) return false;

    FStyleName = FLocalRegManager->GetRegFiler(ItemStyleName).AsString();
    LoadSitePassword();
    const int systemType = FLocalRegManager->GetRegFiler(ItemSystemType).AsInteger();
    FSystemType = (systemType >= stStandAlone && systemType <= stPantry) ? TSystemType(systemType) : stStandAlone;

    // The backups go to the configured folder, by default "Backup/" in the data folder. A
    // configured path that is no absolute path here (a drive-letter path of an older settings
    // file) cannot be used: the log says where the backups go instead.
    const QString configured = FLocalRegManager->GetRegFiler(ItemBackupPath).AsString();
    FBackupPath = QDir::isAbsolutePath(configured) ? configured : FMyPath + QStringLiteral("Backup/");
    if (!configured.isEmpty() && FBackupPath != configured)
        FLog->WriteLogFile(QStringLiteral("バックアップフォルダ ") + configured + QStringLiteral(" は使えないため ")
                           + FBackupPath + QStringLiteral(" に保存します"));
    QDir().mkpath(FBackupPath);

    FDatabaseName = FLocalRegManager->GetRegFiler(ItemDatabaseName).AsString();
    if (!FDatabaseName.isEmpty()) return true;

    if (FSystemType == stClient) {
        const QString found = FServices.SearchServer ? FServices.SearchServer() : QString();
        if (!found.isEmpty())
            SetDatabaseName(found);
        else if (!SetupAsServer())
            FDontStartup = true;
        return true;
    }
    QDir().mkpath(FMyPath + QStringLiteral("Data"));
    FDatabaseName = FMyPath + QStringLiteral("Data/")
                    + (FMyPath.contains(u"Orvan4") ? QStringLiteral("Orvan4.FDB") : QStringLiteral("Orvan3.FDB"));
    return true;
}

void TDataBaseModule::LoadSitePassword()
{
    // A club that has not chosen its own password keeps the fixed one.
    FSitePassword = FLocalRegManager->GetRegFiler(ItemSitePassword).AsString();
    SetSiteLogin({QStringLiteral("SYSDBA"), FSitePassword.isEmpty() ? DefaultDatabasePassword : FSitePassword});
    if (FSitePassword.isEmpty()) return;
    // The password opens every sale of the club: its file is for this terminal's user alone.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions asUser = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;   // this user's view
    if ((QFile::permissions(FLocalSettingsFileName) & ~asUser) != own) {
        if (QFile::setPermissions(FLocalSettingsFileName, own))
            FLog->WriteLogFile(QStringLiteral("ローカル設定ファイルを本人だけが読めるようにしました ") + FLocalSettingsFileName);
        else
            FLog->WriteLogFile(QStringLiteral("ローカル設定ファイルの読み取りを制限できません ") + FLocalSettingsFileName);
    }
}

bool TDataBaseModule::SetAsideDamagedSettings()
{
    // The damaged file is kept for a look, the user is told, and only the user chooses to
    // go on with the initial settings (a lost server name must not silently become a new
    // local database).
    const QString aside = FLocalSettingsFileName + QLatin1Char('.')
                          + TClock::Now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".damaged");
    if (!QFile::rename(FLocalSettingsFileName, aside)) {
        EndStartup(QStringLiteral("ローカル設定ファイルを読み込めません\r") + FLocalSettingsFileName);
        return false;
    }
    FLog->WriteLogFile(QStringLiteral("壊れたローカル設定ファイルを退避 ") + aside);
    if (FServices.WarningMessage(QStringLiteral("ローカル設定ファイルが壊れています。\r") + aside
                                     + QStringLiteral("\rに退避しました。\r初期設定で起動しますか？"),
                                 mbYesNo) != idYes) {
        EndStartup(QStringLiteral("ローカル設定ファイルを読み込めません\r") + FLocalSettingsFileName);
        return false;
    }
    return true;
}

bool TDataBaseModule::OpenDatabase()
{
    try {
        FDatabase.Attach(FDatabaseName);
    } catch (const EDatabaseError& e) {
        return OpenFailed(e);
    }
    return !IsFinished() && RecreateUnfinished();
}

bool TDataBaseModule::OpenFailed(const EDatabaseError& e)
{
    switch (e.ErrorCode()) {
    case FbCode::IoError:
        // Only a file that is really missing is offered for creation; an existing file
        // that cannot be opened (a folder, no access) is reported like any other error.
        if (IsServerPath(FDatabaseName) || !QFileInfo::exists(FDatabaseName)) {
            if (FSystemType != stClient) {
                if (FServices.WarningMessage(QStringLiteral("データベースが存在しません。\r新規に作成しますか？"),
                                             mbYesNo) != idYes) {
                    EndStartup(QStringLiteral("指定されたデータベースが存在しません"));
                    return false;
                }
                return CreateNewDatabase();
            }
            const QString found = FServices.SearchServer ? FServices.SearchServer() : QString();
            if (!found.isEmpty()) {
                ReopenAt(found);
                return false;
            }
            FDontStartup = true;
            // A role and name accepted here take effect at the next start.
            SetupAsServer();
            return false;
        }
        break;
    case FbCode::Unavailable:
        EndStartup(QStringLiteral("データベースがインストールされていないか停止中です"));
        return false;
    case FbCode::Login:
        EndStartup(WrongPasswordText);
        return false;
    case FbCode::NetworkError: {
        const QString found = FServices.SearchServer ? FServices.SearchServer() : QString();
        if (!found.isEmpty()) {
            ReopenAt(found);
            return false;
        }
        break;
    }
    default:
        break;
    }
    EndStartup(ExceptionText(e));
    return false;
}

bool TDataBaseModule::IsFinished()
{
    if (!FServices.DataVersion) return true;
    try {
        FStoredVersion = FServices.DataVersion(FDatabase);
        return !FStoredVersion->isEmpty();
    } catch (const EDatabaseError& e) {
        // Without even the settings table the creation stopped early.
        FLog->WriteLogFile(ExceptionText(e));
        return false;
    }
}

bool TDataBaseModule::RecreateUnfinished()
{
    // A creation that was stopped part-way left a database without its data version: it is
    // offered for creation again, and the unfinished file is kept aside, not deleted.
    FLog->WriteLogFile(QStringLiteral("データバージョンのないデータベース ") + FDatabaseName);
    CloseQuietly();
    if (FSystemType == stClient || IsServerPath(FDatabaseName)) {
        EndStartup(QStringLiteral("データベースの作成が完了していません\r") + FDatabaseName);
        return false;
    }
    if (FServices.WarningMessage(QStringLiteral("データベースの作成が完了していません。\r新規に作成しますか？"), mbYesNo)
        != idYes) {
        EndStartup(QStringLiteral("指定されたデータベースの作成が完了していません"));
        return false;
    }
    const QString aside = FDatabaseName + QLatin1Char('.') + TClock::Now().toString(QStringLiteral("yyyyMMddhhmmss"))
                          + QStringLiteral(".incomplete");
    if (!QFile::rename(FDatabaseName, aside)) {
        EndStartup(QStringLiteral("作成途中のデータベースを移動できませんでした\r") + FDatabaseName);
        return false;
    }
    FLog->WriteLogFile(QStringLiteral("作成途中のデータベースを退避 ") + aside);
    return CreateNewDatabase();
}

void TDataBaseModule::RemoveUnfinishedCreation()
{
    // The file of a creation the program did not live to finish; a new one starts afresh.
    if (IsServerPath(FDatabaseName) || !QFileInfo(CreationFileName()).isFile()) return;
    if (QFile::remove(CreationFileName()))
        FLog->WriteLogFile(QStringLiteral("作成途中のデータベースを削除 ") + CreationFileName());
}

void TDataBaseModule::ReopenAt(const QString& databaseName)
{
    SetDatabaseName(databaseName);
    try {
        FDatabase.Attach(FDatabaseName);
    } catch (const EDatabaseError& e) {
        EndStartup(ExceptionText(e));
    }
}

void TDataBaseModule::CloseQuietly()
{
    try {
        FDatabase.Detach();
    } catch (...) {
        // A connection that fails to close is given up; nothing else can be done with it.
    }
}

bool TDataBaseModule::CreateNewDatabase()
{
    // A local database is built under a temporary name and moved into place only when
    // complete: a start stopped part-way never leaves a half-made file under the real name.
    // (A server's file cannot be moved from here; its data version tells it unfinished.)
    const bool local = !IsServerPath(FDatabaseName);
    const QString building = local ? CreationFileName() : FDatabaseName;
    try {
        FDatabase.Create(building);
        TWaitCursor wait;
        FServices.InitializeSchema(FDatabase);
        if (local) {
            FDatabase.Detach();
            if (!QFile::rename(building, FDatabaseName))
                throw std::runtime_error("the new database could not be moved to " + FDatabaseName.toStdString());
            FDatabase.Attach(FDatabaseName);
        }
        return true;
    } catch (const std::exception& e) {
        // The half-made database goes again, so that the next start offers the creation anew.
        FLog->WriteLogFile(ExceptionText(e));
        if (!local && FDatabase.Connected()) {
            try {
                FDatabase.Drop();
            } catch (const EDatabaseError&) {
            }
        }
        CloseQuietly();
        if (local && QFileInfo(building).isFile()) QFile::remove(building);
        EndStartup(QStringLiteral("指定されたデータベースを作成できませんでした"));
        return false;
    }
}

bool TDataBaseModule::SetupAsServer()
{
    FServices.WarningMessage(QStringLiteral("データベースが見つかりません\rサーバーの起動を確認して、再度実行してください。"), mbOK);
    if (!(FServices.ShiftPressed && FServices.ShiftPressed())) return false;
    if (FServices.WarningMessage(QStringLiteral("この端末をサーバーとして設定しますか？"), mbYesNo) != idYes) return false;
    QDir().mkpath(FMyPath + QStringLiteral("Data"));
    SetDatabaseName(FMyPath + QStringLiteral("Data/Orvan4.FDB"));
    SetSystemType(stServer);
    FLog->WriteLogFile(QStringLiteral("データベースが見つからないためシステム運用形態をサーバーに変更"));
    return true;
}

void TDataBaseModule::UpdateSchema()
{
    TWaitCursor wait;
    FServices.UpdateSchema(FDatabase, std::exchange(FStoredVersion, std::nullopt));
}

void TDataBaseModule::DeleteUnusedKintai()
{
    // Attendance rows made for a day but never stamped, older than yesterday. Most starts find
    // none: a read in the connection's kept read transaction tells, and only rows found open a
    // writing unit (its start and commit are two round trips more across a LAN).
    const QString unused = QStringLiteral(
        "\"StartTime\" IS NULL AND \"EndTime\" IS NULL AND \"OutTime\" IS NULL AND \"InTime\" IS NULL AND \"DataDate\" < ");
    const QDate limit = TClock::Today().addDays(-1);
    try {
        {
            TTransactionScope scope(FDatabase, {.ReadOnly = true});
            TQuery found(scope.Transaction(),
                         QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM \"Kintai\" WHERE ") + unused
                             + QStringLiteral(":DT) OR EXISTS (SELECT 1 FROM \"StaffKintai\" WHERE ") + unused
                             + QStringLiteral(":DT)"));
            found.Param(QStringLiteral("DT")).SetDate(limit);
            const bool any = found.OpenFirst();
            found.Close();
            scope.Commit();
            if (!any) return;
        }
        // Both tables in one statement: one round trip across a LAN.
        TTransactionScope scope(FDatabase);
        QString body;
        for (const QString& table : {QStringLiteral("Kintai"), QStringLiteral("StaffKintai")})
            body += QStringLiteral("DELETE FROM \"") + table + QStringLiteral("\" WHERE ") + unused + QStringLiteral(":\"DT\"; ");
        TQuery query(scope.Transaction(), QStringLiteral("EXECUTE BLOCK (\"DT\" DATE = :DT) AS BEGIN ") + body + QStringLiteral("END"));
        query.Param(QStringLiteral("DT")).SetDate(limit);
        query.Execute();
        scope.Commit();
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(QStringLiteral("未使用の勤怠データ削除")));
    }
}

void TDataBaseModule::EndStartup(const QString& message)
{
    FDontStartup = true;
    FExitStatus = esEndStartup;
    FServices.ShowException(message);
}

void TDataBaseModule::DeleteBackup()
{
    if (FServices.DeleteBackup) FServices.DeleteBackup(FBackupPath);
}

void TDataBaseModule::StartUdpService()
{
    if (FSystemType == stStandAlone) return;
    TUdpServiceSettings settings = FServices.Udp;
    settings.SystemType = FSystemType;
    settings.DatabaseName = FDatabaseName;
    settings.BackupPath = FBackupPath;
    settings.VersionNo = FVersionNo;
    settings.BroadcastAddresses = FBroadcastAddresses;
    FUdpService = std::make_unique<TUdpService>(settings);
    // The modules created next number this terminal by its own address.
    FUdpService->WaitForSelfIP(1000);
}

QString TDataBaseModule::SelfIP() const
{
    return FUdpService ? FUdpService->SelfIP() : QStringLiteral("0.0.0.0");
}

void TDataBaseModule::CheckLastEnd()
{
    QFile marker(RunMarkerFileName());
    if (marker.exists()) {
        QDateTime since;
        if (marker.open(QIODevice::ReadOnly)) since = QDateTime::fromString(QString::fromLatin1(marker.readAll()).trimmed(), Qt::ISODateWithMs);
        marker.close();
        if (!since.isValid()) since = QFileInfo(marker).lastModified();
        FLog->WriteLogFile(QStringLiteral("前回は正常に終了していません 起動 ") + since.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
        if (FServices.CheckAfterUncleanEnd) {
            try {
                const QStringList faults = FServices.CheckAfterUncleanEnd(FDatabase, since);
                for (const QString& fault : faults) FLog->WriteLogFile(QStringLiteral("異常終了後の点検 ") + fault);
                FLog->WriteLogFile(QStringLiteral("異常終了後の点検 不整合%1件").arg(faults.size()));
                if (!faults.isEmpty())
                    FServices.WarningMessage(QStringLiteral("前回は正常に終了していません。\r点検で不整合が%1件見つかりました。\r")
                                                     .arg(faults.size())
                                                 + faults.first() + QStringLiteral("\r詳しくはログをご覧ください。"),
                                             mbOK);
            } catch (const EDatabaseError& e) {
                FLog->WriteLogFile(e.FailureText(QStringLiteral("異常終了後の点検")));
            }
        }
    }
    // Written at every start: a run that ends in order removes it again.
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        marker.write(TClock::Now().toString(Qt::ISODateWithMs).toLatin1());
        FRunMarkerWritten = marker.flush();
        marker.close();
    }
}

void TDataBaseModule::Shutdown()
{
    CloseQuietly();
    if (FRunMarkerWritten) QFile::remove(RunMarkerFileName());
    FUdpService.reset();
    if (FDontStartup) return;
    if (FDoBackup && FServices.Backup) FServices.Backup();
    if (!FServices.PowerControl) return;
    QString refusal;
    bool accepted = true;
    if (FExitStatus == esRestart)
        accepted = FServices.PowerControl(false, refusal);
    else if (FExitStatus == esPowerOff && FTerminalMode != tmBack && !FTestStart)
        accepted = FServices.PowerControl(true, refusal);
    // A machine left running after the end of business shows why in the day's log.
    if (!accepted && FLog) FLog->WriteLogFile(refusal);
}

void TDataBaseModule::SetDatabaseName(const QString& value)
{
    FDatabaseName = value;
    FLocalRegManager->GetRegFiler(ItemDatabaseName).SetAsString(value);
}

void TDataBaseModule::SetBackupPath(const QString& value)
{
    FBackupPath = value;
    FLocalRegManager->GetRegFiler(ItemBackupPath).SetAsString(value);
}

void TDataBaseModule::SetSystemType(TSystemType value)
{
    FSystemType = value;
    FLocalRegManager->GetRegFiler(ItemSystemType).SetAsInteger(int(value));
}

void TDataBaseModule::SetStyleName(const QString& value)
{
    FStyleName = value;
    FLocalRegManager->GetRegFiler(ItemStyleName).SetAsString(value);
}

bool TDataBaseModule::WithoutBNominate() const { return FLocalRegManager->GetRegFiler(QStringLiteral("WithoutBNominate")).AsBoolean(); }
void TDataBaseModule::SetWithoutBNominate(bool value) { FLocalRegManager->GetRegFiler(QStringLiteral("WithoutBNominate")).SetAsBoolean(value); }
bool TDataBaseModule::WithSalseB() const { return FLocalRegManager->GetRegFiler(QStringLiteral("WithSalesB")).AsBoolean(); }
void TDataBaseModule::SetWithSalseB(bool value) { FLocalRegManager->GetRegFiler(QStringLiteral("WithSalesB")).SetAsBoolean(value); }
bool TDataBaseModule::SumDiscount() const { return FLocalRegManager->GetRegFiler(QStringLiteral("SumDiscount")).AsBoolean(); }
void TDataBaseModule::SetSumDiscount(bool value) { FLocalRegManager->GetRegFiler(QStringLiteral("SumDiscount")).SetAsBoolean(value); }
bool TDataBaseModule::DisplayShoji() const { return FLocalRegManager->GetRegFiler(QStringLiteral("DisplayShoji")).AsBoolean(); }
void TDataBaseModule::SetDisplayShoji(bool value) { FLocalRegManager->GetRegFiler(QStringLiteral("DisplayShoji")).SetAsBoolean(value); }
bool TDataBaseModule::DisplayHourlyWage() const { return FLocalRegManager->GetRegFiler(QStringLiteral("DisplayHourlyWage")).AsBoolean(); }
void TDataBaseModule::SetDisplayHourlyWage(bool value) { FLocalRegManager->GetRegFiler(QStringLiteral("DisplayHourlyWage")).SetAsBoolean(value); }
int TDataBaseModule::OrderPaperCount() const { return FLocalRegManager->GetRegFiler(QStringLiteral("OrderPaperCount")).AsInteger(); }
void TDataBaseModule::SetOrderPaperCount(int value) { FLocalRegManager->GetRegFiler(QStringLiteral("OrderPaperCount")).SetAsInteger(value); }
