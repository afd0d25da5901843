#include "startup/Startup.h"

#include "app/PracticeMode.h"
#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/SearchDatabaseServerForm.h"
#include "app/SocketListen.h"
#include "app/forms/VisualStyle.h"
#include "devices/DeviceScreens.h"
#include "external/ExternalServices.h"
#include "floor/FloorScreens.h"
#include "floor/settlement/SettlementScreens.h"
#include "masters/MasterScreens.h"
#include "members/MemberScreens.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/TenpoInfo.h"
#include "model/UncleanEndCheck.h"
#include "model/forms/ModelScreens.h"
#include "platform/CloseSignals.h"
#include "platform/PowerControl.h"
#include "platform/SingleInstance.h"
#include "platform/db/ClientShutdown.h"
#include "platform/db/EmbeddedEngine.h"
#include "reportengine/BRXPreviewInterface.h"
#include "reportengine/StandardPreview.h"
#include "reports/ReportScreens.h"
#include "reports/cast/CastReportScreens.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "schema/Backup.h"
#include "schema/BackupForm.h"
#include "schema/MasterInitializeModule.h"
#include "schema/UpgradeChain.h"
#include "staff/StaffScreens.h"
#include "startup/AppMainForm.h"
#include "startup/DataModuleSteps.h"
#include "startup/StartupForm.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QTimer>
#include <optional>

namespace {

const QString MutexName = QStringLiteral("Global\\ORVAN_MUTEX");

// The fonts the forms name are not installed here: map them to the installed Japanese ones.
void SetMessageFont()
{
    InstallFontSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("Meiryo UI"), 16), "QMessageBox");
}

// The objects the steps created so far, released in reverse order of creation.
class TModuleList {
public:
    ~TModuleList()
    {
        while (!FModules.empty()) FModules.pop_back();
    }
    void Add(TCreatedModule module) { FModules.push_back(std::move(module)); }

private:
    std::vector<TCreatedModule> FModules;
};

// A step of the set: the module it made stays in the set, and leaves it when the start-up
// releases the step's object.
TCreationStep ModuleStep(TDataModules& modules, TDataModuleStep step)
{
    return {step.ClassName, [&modules, create = std::move(step.Create)] {
                void* module = create();
                return TCreatedModule{std::shared_ptr<void>(module, [&modules](void* m) { modules.Release(m); }), nullptr};
            }};
}

// The registries hold the subsystems' screens while the program runs, and nothing after it.
class TRegisteredScreens {
public:
    TRegisteredScreens(TDataModules& modules, const std::function<void(const QString& className)>& creating)
    {
        RegisterStandardScreens(MainScreenServices(), FReports, modules, creating);
    }
    ~TRegisteredScreens()
    {
        MainScreenServices() = {};
    }
    TRegisteredScreens(const TRegisteredScreens&) = delete;
    TRegisteredScreens& operator=(const TRegisteredScreens&) = delete;

private:
    // The menus in MainScreenServices() open these; emptied there first.
    TReportScreens FReports;
};

} // namespace

std::vector<TCreationStep> StandardCreationSteps(TDataModules& modules)
{
    std::vector<TCreationStep> steps;
    for (TDataModuleStep& step : StepsBeforeMainForm(modules)) steps.push_back(ModuleStep(modules, std::move(step)));
    steps.push_back(CreationStep<TAppMainForm>("TAppMainForm", [&modules] { return std::make_shared<TAppMainForm>(modules); }));
    for (TDataModuleStep& step : StepsAfterMainForm(modules)) steps.push_back(ModuleStep(modules, std::move(step)));
    return steps;
}

TDataModulesSettings StandardModulesSettings(TDataBaseModule& module)
{
    TDataModulesSettings settings;
    settings.LocalSettingsFileName = module.LocalSettingsFileName();
    settings.DataFolder = module.MyPath();
    settings.TerminalMode = module.TerminalMode();
    settings.SelfIP = [&module] { return module.SelfIP(); };
    settings.MessagingOptions.SitePassword = module.SitePassword();
    if (module.SystemType() == stServer)
        settings.MessagingOptions.ListenAddress = ImpliedListenAddress(
            module.LocalRegManager().GetRegFiler(QStringLiteral("ListenAddress")).AsString(), module.DatabaseName());
    return settings;
}

void RegisterStandardScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules,
                             const std::function<void(const QString& className)>& creating)
{
    // A screen whose modules did not come up stays unregistered: its command stays disabled.
    if (modules.Find<TCalendarPreset>() && modules.Find<TChargePresetDataModule>() && modules.Find<TTenpoInfo>())
        RegisterModelScreens(screens, modules.Calendar(), modules.Charges(), modules.Tenpo(),
                             modules.Find<TSocketDataModule>());
    RegisterDeviceScreens(screens, modules);
    RegisterFloorScreens(screens, modules);
    RegisterSettlementScreens(screens, modules);
    RegisterMasterScreens(screens, modules);
    RegisterStaffScreens(screens, reports, modules);
    RegisterMemberScreens(screens, reports, modules);
    RegisterReportMenus(screens, reports);
    RegisterDailyReportScreens(screens, reports, modules);
    RegisterMonthlyReportScreens(reports, modules);
    RegisterCastReportScreens(reports, modules);
    RegisterExternalServices(screens, modules, creating);
}

TDataBaseModuleServices StandardDataBaseServices(TServerSearchSettings search)
{
    TDataBaseModuleServices services;
    services.WarningMessage = [](const QString& text, int flags) { return WarningMessage(text, flags); };
    services.ShowException = [](const QString& text) {
        ShowMessageDialog(text, QStringLiteral("Orvan4"), mbOK | mbIconError);
    };
    services.ShiftPressed = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    services.SearchServer = [search] {
        TServerSearchSettings settings = search;
        if (settings.BroadcastAddresses.isEmpty()) settings.BroadcastAddresses = DataBaseModule().BroadcastAddresses();
        TSearchDatabaseServerForm form(nullptr, settings);
        QString found;
        return form.Execute(found) == TSearchDatabaseServerForm::mrOk ? found : QString();
    };
    services.InitializeSchema = [](TDatabase& db) {
        TMasterInitializeModule module(db, [](const QString& message) { ErrorMessage(message); });
        module.ExecInitialize();
    };
    services.UpdateSchema = [](TDatabase& db, const std::optional<QString>& storedVersion) {
        TMasterInitializeModule module(db, [](const QString& message) { ErrorMessage(message); });
        module.ExecUpdate([](const QString& line) { OperationLog().WriteLogFile(line); }, storedVersion);
    };
    services.DataVersion = [](TDatabase& db) { return ReadDataVersion(db); };
    services.CheckAfterUncleanEnd = &CheckAfterUncleanEnd;
    services.DeleteBackup = [](const QString& backupPath) { DeleteOldBackups(backupPath); };
    services.Backup = [] {
        TBackupForm form(nullptr);
        form.Backup(btNormal);
    };
    services.PowerControl = [](bool powerOff, QString& errorText) {
        return powerOff ? PowerOffSystem(RunDetachedCommand, &errorText) : RebootSystem(RunDetachedCommand, &errorText);
    };
    return services;
}

TStartup::TStartup(QStringList arguments, TDataBaseModuleServices services, TCreationSteps steps)
    : FArguments(std::move(arguments))
    , FServices(std::move(services))
    , FSteps(std::move(steps))
{
}

TStartup::~TStartup() = default;

int TStartup::Run()
{
    SetMessageFont();
    // Every report's preview opens in the standard preview window.
    TBRStandardPreviewInterface::Install();
    // And a report document opens in the document viewer.
    TBRXMLStandardPreviewInterface::Install();
    TCloseSignals closeSignals;
    QObject::connect(&closeSignals, &TCloseSignals::CloseRequested, [this](int) { CloseBySignal(); });
    DeferClientShutdownOnSignals(&TCloseSignals::Request);

    TSingleInstance instance;
    switch (instance.Acquire(MutexName)) {
    case TSingleInstance::TResult::CreateFailed:
        FServices.WarningMessage(QStringLiteral("Mutexの作成に失敗しました"), mbOK);
        return 0;
    case TSingleInstance::TResult::AlreadyRunning:
        FServices.WarningMessage(QStringLiteral("既に起動しています"), mbOK);
        return 0;
    case TSingleInstance::TResult::Acquired:
        break;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Orvan4"));
    auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance());
    if (application)
        application->SetExceptionHandler([this](const QObject* sender, const QString& message) {
            HandleException(sender, message);
        });

    int result = 0;
    {
        // The embedded engine keeps its lock files where this user can write.
        PrepareEmbeddedEngine();
        TDataBaseModule dataBaseModule(FArguments, ServicesWhileOpen());
        closeSignals.Reinstall();
        ApplyVisualStyle(dataBaseModule.StyleName());
        if (dataBaseModule.ExitStatus() == esEndStartup || FClosing) return 0;

        TDataModules modules(dataBaseModule.Database(), StandardModulesSettings(dataBaseModule));
        TModuleList created;
        std::optional<TRegisteredScreens> screens;
        {
            const std::vector<TCreationStep> steps = FSteps(modules);
            TStartupForm splash;
            splash.SetProgressMax(int(steps.size()) + ExternalModuleCount);
            splash.show();
            splash.repaint();
            for (const TCreationStep& step : steps) {
                if (FClosing) break;
                splash.DispCount(step.ClassName);
                try {
                    TCreatedModule object = step.Create();
                    if (object.Form && !FMainForm) FMainForm = object.Form;
                    created.Add(std::move(object));
                } catch (const std::exception& e) {
                    HandleException(step.ClassName, QString::fromUtf8(e.what()));
                }
            }
            // The report mails and the web reporting are made with the screens that use them.
            screens.emplace(modules, [&splash](const QString& className) { splash.DispCount(className); });
            splash.DispCount(QString());
        }
        if (FMainForm && !FClosing) {
            AskPracticeMode(modules.Terminal().LocalSettingsFileName, modules.Find<TReigaiDataModule>());
            FMainForm->show();
            result = QCoreApplication::exec();
        }
        FMainForm = nullptr;
    }
    if (application) application->SetExceptionHandler({});
    return result;
}

namespace {
// Every open dialog ends as cancelled; a dialog that refuses to close stops the loop here.
void EndModalWindows()
{
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }
}
} // namespace

TDataBaseModuleServices TStartup::ServicesWhileOpen() const
{
    TDataBaseModuleServices services = FServices;
    services.WarningMessage = [this, show = FServices.WarningMessage](const QString& text, int flags) {
        return FClosing ? idCancel : show(text, flags);
    };
    services.ShowException = [this, show = FServices.ShowException](const QString& text) {
        if (FClosing) {
            OperationLog().WriteLogFile(text);
        } else {
            show(text);
        }
    };
    return services;
}

void TStartup::CloseBySignal()
{
    if (FClosing) return;
    FClosing = true;
    OperationLog().WriteLogFile(QStringLiteral("終了のシグナルを受けて終了します"));
    EndModalWindows();
    // A box that comes up while the program closes (the close's records cannot be written with
    // the database server away, say) has nobody to answer it: it ends as cancelled too.
    auto* unattended = new QTimer(qApp);
    QObject::connect(unattended, &QTimer::timeout, [] { EndModalWindows(); });
    unattended->start(20);
    // The floor screen closes without its questions: the floor is saved, nothing powered off.
    if (auto* floor = qobject_cast<TAppMainForm*>(FMainForm)) floor->CloseQuietly();
    else if (FMainForm) FMainForm->close();
    // A signal taken while an action's box was up closes the floor inside that box's loop,
    // where the closed window does not end the program: it ends here, every loop with it.
    if (FMainForm && !FMainForm->isVisible()) QCoreApplication::exit(0);
}

void TStartup::HandleException(const QObject* sender, const QString& message)
{
    // The main form's handler, which also logs, exists from the main form's creation on.
    if (FMainForm) OperationLog().WriteLogFile(UnhandledExceptionText(sender, message));
    FServices.ShowException(message);
}

void TStartup::HandleException(const QString& className, const QString& message)
{
    if (FMainForm) OperationLog().WriteLogFile(UnhandledExceptionText(className, message));
    FServices.ShowException(message);
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (!FExceptionHandler) throw;
        FExceptionHandler(receiver, QString::fromUtf8(e.what()));
        return false;
    }
}

void TApplication::SetExceptionHandler(std::function<void(const QObject*, const QString&)> handler)
{
    FExceptionHandler = std::move(handler);
}
