/*
 * Brings the program up and takes it down again. Run() admits one running copy, opens the database
 * module, works through a list of creation steps behind a splash window, then shows the main form
 * and stays in the event loop until it ends. The steps depend on their order, since a later module
 * is handed earlier ones, and the modules are released backwards for the same reason. Exceptions
 * from steps and from event handlers meet in HandleException(), and a close signal sets FClosing,
 * which the startup loop, the wrapped services and the wait for the main form all look at.
 */
#include "app/Startup.h"

#include "app/AppMainForm.h"
#include "app/AuthorityDataModule.h"
#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/ReigaiDataModule.h"
#include "app/SearchDatabaseServerForm.h"
#include "app/SocketDataModule.h"
#include "app/StartupForm.h"
#include "app/SystemPresetDataModule.h"
#include "app/Version.h"
#include "app/TerminalNotices.h"
#include "app/forms/VisualStyle.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PointCardModule.h"
#include "devices/ReceiptModule.h"
#include "devices/ReceiptPresetForm.h"
#include "devices/SuitouDataModule.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/DIODataModule.h"
#include "model/FloorEvents.h"
#include "model/KadouDataModule.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/CloseSignals.h"
#include "platform/PowerControl.h"
#include "platform/db/ClientShutdown.h"
#include "platform/SingleInstance.h"
#include "platform/devices/CardReaderWriter.h"
#include "reportengine/StandardPreview.h"
#include "schema/Backup.h"
#include "schema/BackupForm.h"
#include "schema/MasterInitializeModule.h"
#include "schema/UpgradeChain.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>

namespace {

// Every copy of the program has to ask for this same name, or two copies would not notice each
// other.
const QString MutexName = QStringLiteral("Global\\ORVAN_MUTEX");

// A module made on the program's one connection.
template <class T>
TCreationStep OnDatabase(const char* className)
{
    // The lambda asks for DataBaseModule() when the step runs, not when the list is built, so the
    // list can be made before the database module exists.
    return CreationStep<T>(className, [] { return std::make_shared<T>(DataBaseModule().Database()); });
}

// A module an earlier step created; its failure is this step's failure too.
template <class T>
T& Created(T* module, const char* className)
{
    // In a creation step the exception is caught by the loop in Run(), which reports it and goes
    // on. One failed module therefore also fails the steps that ask for it here, while steps that
    // need only the database still run.
    if (!module) throw std::runtime_error(std::string(className) + " does not exist");
    return *module;
}

// The fonts the forms name are not installed here: map them to the installed Japanese ones.
void SetMessageFont()
{
    InstallFontSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("Meiryo UI"), 16), "QMessageBox");
}

// The modules created so far, released in reverse order of creation.
class TModuleList {
public:
    // A vector's own destructor promises no order, so the modules are popped from the back one by
    // one. Later modules hold on to earlier ones: the order receipt module's menu services, for
    // instance, keep a reference to the menu item module, which has to go after it.
    ~TModuleList()
    {
        while (!FModules.empty()) FModules.pop_back();
    }
    // Takes over the module; it lives until the list goes out of scope at the end of Run()'s inner
    // block.
    void Add(TCreatedModule module) { FModules.push_back(std::move(module)); }

private:
    std::vector<TCreatedModule> FModules;
};

// This terminal's place among the print queues: only a counter terminal prints.
TPrintTerminal PrintTerminal(bool kitchen)
{
    const quint8 mode = DataBaseModule().TerminalMode();
    // The kitchen queue needs the loKitchenPrinter option on top of this: a lounge terminal
    // without it may print receipts, PrintTerminal(false), but not kitchen slips,
    // PrintTerminal(true). A pantry system prints neither, whatever its mode.
    const bool counter = (mode == tmNormal || mode == tmFront || mode == tmLounge) && LocalPreset.SystemType != stPantry;
    return {Created(SystemPresetDataModule(), "TSystemPresetDataModule").GetClientNo(),
            counter && (!kitchen || LocalPreset.OptionFlag[loKitchenPrinter])};
}

} // namespace

// Building the list creates nothing; each lambda does its work when Run() calls it. The order is a
// rule: a step may use Created() just for modules listed above it, and a module needed later by
// one above it has to be looked up at call time instead.
std::vector<TCreationStep> StandardCreationSteps()
{
    return {
        CreationStep<TSystemPresetDataModule>("TSystemPresetDataModule", [] {
            auto settings = std::make_shared<TSystemPresetDataModule>(DataBaseModule().Database(),
                                                                      DataBaseModule().LocalSettingsFileName());
            // The address source is in place before CheckClientNo() runs. Later steps copy the
            // result of GetClientNo() into their modules as they are made, so the number has to be
            // settled in this step.
            settings->SetSelfIPSource([] { return DataBaseModule().SelfIP(); });
            settings->CheckClientNo();
            return settings;
        }),
        CreationStep<TRoomPresetDataModule>("TRoomPresetDataModule", [] {
            return std::make_shared<TRoomPresetDataModule>(DataBaseModule().Database(),
                                                           Created(SystemPresetDataModule(), "TSystemPresetDataModule"));
        }),
        CreationStep<TRoomInfoDataModule>("TRoomInfoDataModule", [] {
            TRoomPresetDataModule& presets = Created(RoomPresetDataModule(), "TRoomPresetDataModule");
            // With 40 configured tables the last index handed over below is 39, because the tables
            // are counted from 0.
            auto rooms = std::make_shared<TRoomInfoDataModule>(DataBaseModule().Database(), presets);
            // The floor's loops end at the last tile; until the floor screen counts its tiles,
            // they are the leading configured tables.
            rooms->Events().SetLastRoomIndex(presets.GetMaxRoomCount() - 1);
            return rooms;
        }),
        OnDatabase<TReigaiDataModule>("TReigaiDataModule"),
        OnDatabase<TAuthorityDataModule>("TAuthorityDataModule"),
        OnDatabase<TKadouDataModule>("TKadouDataModule"),
        OnDatabase<TMemberDataModule>("TMemberDataModule"),
        OnDatabase<TMenuItemDataModule>("TMenuItemDataModule"),
        OnDatabase<TTicketDataModule>("TTicketDataModule"),
        OnDatabase<TKinkenDataModule>("TKinkenDataModule"),
        CreationStep<TTaxDataModule>("TTaxDataModule", [] {
            // Needs both the settings and the menu items, so it cannot move above the menu item
            // step.
            return std::make_shared<TTaxDataModule>(DataBaseModule().Database(),
                                                    Created(SystemPresetDataModule(), "TSystemPresetDataModule"),
                                                    Created(MenuItemDataModule(), "TMenuItemDataModule"));
        }),
        OnDatabase<TChargePresetDataModule>("TChargePresetDataModule"),
        CreationStep<TStockControlDataModule>("TStockControlDataModule", [] {
            TSystemPresetDataModule& settings = Created(SystemPresetDataModule(), "TSystemPresetDataModule");
            return std::make_shared<TStockControlDataModule>(DataBaseModule().Database(), settings, settings.GetClientNo());
        }),
        CreationStep<TPointDataModule>("TPointDataModule", [] {
            return std::make_shared<TPointDataModule>(DataBaseModule().Database(),
                                                      DataBaseModule().LocalSettingsFileName());
        }),
        CreationStep<TUriageDataModule>("TUriageDataModule", [] {
            // The rooms and the open bills need each other. The bill module gets the rooms in its
            // constructor, and the rooms get their way back to it through the callbacks below,
            // once it has been made.
            TRoomInfoDataModule& rooms = Created(RoomInfoDataModule(), "TRoomInfoDataModule");
            auto bill = std::make_shared<TUriageDataModule>(
                DataBaseModule().Database(), Created(MenuItemDataModule(), "TMenuItemDataModule"),
                Created(TaxDataModule(), "TTaxDataModule"), rooms,
                Created(RoomPresetDataModule(), "TRoomPresetDataModule"),
                Created(ChargePresetDataModule(), "TChargePresetDataModule"));
            // The restart of a settled visit: a new period of its last set's extension time,
            // the old bill removed, the nominations booked again.
            TRestartServices restart;
            // These callbacks are stored in the room module, which outlives the bill module. They
            // capture nothing and look the modules up on each call, so no pointer to a released
            // module is left behind in them; a call without the module throws from Created().
            restart.ExtendTime = [](int modeNo, int zoneNo, int chargeRank) {
                return Created(ChargePresetDataModule(), "TChargePresetDataModule")
                    .GetChargeExtendTime(modeNo, zoneNo, chargeRank);
            };
            restart.DeleteMeisai = [](int rptr) { Created(UriageDataModule(), "TUriageDataModule").DeleteMeisai(rptr); };
            restart.RestartMenuCode = [](int menuCode, int chargeRank) {
                const TMyMenuItem& item = Created(MenuItemDataModule(), "TMenuItemDataModule").GetMenuItem(menuCode);
                // Only an item marked opExtendObject is swapped, and only when it has a code for
                // this charge rank. If such an item has 205 for the rank, 205 is booked; if it has
                // 0, or lacks the mark, the original menu code stays.
                const int ext = item.OptionFlag.Has(opExtendObject) ? item.GetExtendMenuCode(chargeRank) : 0;
                return ext > 0 ? ext : menuCode;
            };
            restart.AddNominationOrder = [](int rptr, const QDateTime& at, int menuCode, int companionCode) {
                Created(UriageDataModule(), "TUriageDataModule").AddNominationOrder(rptr, at, menuCode, companionCode);
            };
            // Comes after the bill module's construction, so a constructor that throws leaves the
            // rooms without these callbacks.
            rooms.SetRestartServices(std::move(restart));
            bill->SetDiscounts(StandardBillDiscounts());
            return bill;
        }),
        // The recording of settled bills belongs with the open bills.
        CreationStep<TSalesRecordDataModule>("TSalesRecordDataModule", [] {
            return std::make_shared<TSalesRecordDataModule>(
                DataBaseModule().Database(), Created(RoomInfoDataModule(), "TRoomInfoDataModule"),
                Created(RoomPresetDataModule(), "TRoomPresetDataModule"),
                Created(SystemPresetDataModule(), "TSystemPresetDataModule").GetClientNo());
        }),
        CreationStep<TReserveDataModule>("TReserveDataModule", [] {
            TRoomInfoDataModule& rooms = Created(RoomInfoDataModule(), "TRoomInfoDataModule");
            // Both the event object and the pointer set below belong to the room module, which
            // therefore has to outlive this one; the backward release sees to that.
            auto reserve = std::make_shared<TReserveDataModule>(DataBaseModule().Database(), rooms.Events());
            reserve->SetRoomInfoDataModule(&rooms);
            return reserve;
        }),
        CreationStep<TDIODataModule>("TDIODataModule", [] {
            return std::make_shared<TDIODataModule>(LocalPreset, &Created(RoomInfoDataModule(), "TRoomInfoDataModule").Events());
        }),
        CreationStep<TAppMainForm>("TAppMainForm", [] { return std::make_shared<TAppMainForm>(); }),
        OnDatabase<TSuitouDataModule>("TSuitouDataModule"),
        CreationStep<TReceiptPresetForm>("TReceiptPresetForm", [] {
            // The file names are appended without a separator, so MyPath() has to end in one. The
            // point card step further down builds its path to Devices.ini the same way, and both
            // must name the same file.
            const QString folder = DataBaseModule().MyPath();
            return std::make_shared<TReceiptPresetForm>(
                Created(SystemPresetDataModule(), "TSystemPresetDataModule"), Created(SuitouDataModule(), "TSuitouDataModule"),
                TDeviceHostSettings{DataBaseModule().TerminalMode(), folder + QStringLiteral("Devices.ini"), folder + QStringLiteral("Spool")});
        }),
        CreationStep<TReceiptModule>("TReceiptModule", [] {
            // PrintTerminal() reads the client number from the settings module, so this step fails
            // when that module is absent, even on a terminal that would not print.
            return std::make_shared<TReceiptModule>(DataBaseModule().Database(),
                                                    Created(ReceiptPresetForm(), "TReceiptPresetForm"), PrintTerminal(false));
        }),
        CreationStep<TKitchenModule>("TKitchenModule", [] {
            return std::make_shared<TKitchenModule>(DataBaseModule().Database(),
                                                    Created(ReceiptPresetForm(), "TReceiptPresetForm"), PrintTerminal(true));
        }),
        CreationStep<TOrderReceiptModule>("TOrderReceiptModule", [] {
            // The two menu callbacks keep this reference after the step has returned. That holds
            // because the menu item module was created earlier and is released later than the
            // order receipt module.
            const TMenuItemDataModule& menu = Created(MenuItemDataModule(), "TMenuItemDataModule");
            TOrderReceiptServices services;
            services.Menu.MenuItem = [&menu](int code) {
                // Copies out the three things a slip needs, so the order receipt module does not
                // depend on TMyMenuItem.
                const TMyMenuItem& item = menu.GetMenuItem(code);
                return TOrderSlipItem{item.Name, item.OptionFlag.ToInt(), item.IncludePattern};
            };
            services.Menu.SetComponents = [&menu](int code) { return menu.GetSetMenuNameList(code); };
            // The messaging starts after this module: it is looked up when a slip goes out.
            services.SendOrderReceiptPrint = [](int rptr, int keyNo) {
                // Without a messaging module, because it has not started yet or its step failed,
                // the notice is dropped and the caller goes on.
                if (TSocketDataModule* sockets = SocketDataModule()) sockets->SendOrderReceiptPrint(rptr, keyNo);
            };
            return std::make_shared<TOrderReceiptModule>(
                DataBaseModule().Database(), Created(ReceiptPresetForm(), "TReceiptPresetForm"),
                Created(ReceiptModule(), "TReceiptModule"), Created(KitchenModule(), "TKitchenModule"),
                Created(RoomPresetDataModule(), "TRoomPresetDataModule"), Created(RoomInfoDataModule(), "TRoomInfoDataModule"),
                Created(SystemPresetDataModule(), "TSystemPresetDataModule").GetClientNo(),
                DataBaseModule().TerminalMode() == tmLounge, std::move(services));
        }),
        CreationStep<TCustomerDisplayModule>("TCustomerDisplayModule", [] {
            // This callback sits in an object outside the module list, so it can be called before
            // the display module exists or after it is gone; the lookup then gives null and
            // nothing happens.
            MainScreenServices().CustomerDisplayTime = [](int hour, int minute) {
                if (TCustomerDisplayModule* display = CustomerDisplayModule()) display->AdjustDisplayTime(hour, minute);
            };
            return std::make_shared<TCustomerDisplayModule>(Created(ReceiptPresetForm(), "TReceiptPresetForm"),
                                                            LocalPreset.CustomerDisplayType, ProgramVersion());
        }),
        // The card reader/writer: counter terminals only, on the device the devices file names.
        CreationStep<TPointCardModule>("TPointCardModule", [] {
            const QString folder = DataBaseModule().MyPath();
            // Wider than the test in PrintTerminal(): here every mode but tmBack counts, where
            // that function names the three modes it accepts. A change to one does not carry over
            // to the other.
            const bool counter = DataBaseModule().TerminalMode() != tmBack && LocalPreset.SystemType != stPantry;
            return std::make_shared<TPointCardModule>(
                Created(MemberDataModule(), "TMemberDataModule"), Created(PointDataModule(), "TPointDataModule"),
                MakeCardReaderWriter(folder + QStringLiteral("Devices.ini"), folder), counter);
        }),
        // The store information and the calendar are the logic behind their screens.
        CreationStep<TTenpoInfo>("TTenpoInfoForm", [] {
            // The step's name differs from the type made here. It is the text the splash window is
            // given and, if the step fails, the name that goes with the error.
            return std::make_shared<TTenpoInfo>(Created(SystemPresetDataModule(), "TSystemPresetDataModule"));
        }),
        OnDatabase<TCalendarPreset>("TCalendarPresetForm"),
        // The messaging starts once the main form and every module it reloads exist.
        CreationStep<TSocketDataModule>("TSocketDataModule", [] {
            auto sockets = std::make_shared<TSocketDataModule>(LocalPreset.SystemType, LocalPreset.ServerAddress);
            // Steps are not told what earlier ones made, so the main form is found among the
            // top-level windows. It stays null when that step failed, and the room module is
            // passed as a pointer that may be null as well: a missing one does not throw here, as
            // it would through Created().
            QWidget* mainForm = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<TAppMainForm*>(widget)) mainForm = widget;
            ConnectTerminalNotices(*sockets, RoomInfoDataModule(), mainForm);
            return sockets;
        }),
    };
}

// The database module's way to dialogs, schema work, backup and power control, handed over as
// callbacks so that a caller can replace single ones. The lambdas capture nothing, so copies of
// the set stay valid; those that call DataBaseModule() need it to exist when they run.
TDataBaseModuleServices StandardDataBaseServices()
{
    TDataBaseModuleServices services;
    services.WarningMessage = [](const QString& text, int flags) { return WarningMessage(text, flags); };
    services.ShowException = [](const QString& text) {
        ShowMessageDialog(text, QStringLiteral("Orvan4"), mbOK | mbIconError);
    };
    // Asks the window system for the keys held down now. The state Qt keeps from past events would
    // be stale here, as the event loop may not have run yet.
    services.ShiftPressed = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    services.SearchServer = [] {
        TServerSearchSettings settings;
        settings.BroadcastAddresses = DataBaseModule().BroadcastAddresses();
        TSearchDatabaseServerForm form(nullptr, settings);
        QString found;
        // Any other way out of the dialog gives an empty string, which stands for no server
        // chosen.
        return form.Execute(found) == TSearchDatabaseServerForm::mrOk ? found : QString();
    };
    services.InitializeSchema = [](TDatabase& db) {
        TMasterInitializeModule module(db, [](const QString& message) { ErrorMessage(message); });
        module.ExecInitialize();
    };
    // Differs from the first set-up above in that the update's progress lines go to the log file;
    // errors still open a message.
    services.UpdateSchema = [](TDatabase& db) {
        TMasterInitializeModule module(db, [](const QString& message) { ErrorMessage(message); });
        module.ExecUpdate([](const QString& line) { OperationLog().WriteLogFile(line); });
    };
    services.DataVersion = [](TDatabase& db) { return ReadDataVersion(db); };
    services.DeleteBackup = [](const QString& backupPath) { DeleteOldBackups(backupPath); };
    services.Backup = [] {
        TBackupForm form(nullptr);
        form.Backup(btNormal);
    };
    services.PowerControl = [](bool powerOff, QString& errorText) {
        // False means reboot, not leave running. The result tells whether the command was
        // accepted, and errorText is passed on to be filled in.
        return powerOff ? PowerOffSystem(RunDetachedCommand, &errorText) : RebootSystem(RunDetachedCommand, &errorText);
    };
    return services;
}

// Just stores what it is given. The steps cannot run yet, because they work on the database module
// that Run() creates.
TStartup::TStartup(QStringList arguments, TDataBaseModuleServices services, std::vector<TCreationStep> steps)
    : FArguments(std::move(arguments))
    , FServices(std::move(services))
    , FSteps(std::move(steps))
{
}

TStartup::~TStartup() = default;

// Returns the event loop's result. It is 0 when the program never got that far: another copy is
// running, the mutex failed, startup was ended early, or no step supplied a main form.
int TStartup::Run()
{
    SetMessageFont();
    // Every report's preview opens in the standard preview window.
    TBRStandardPreviewInterface::Install();
    TCloseSignals closeSignals;
    // The lambda uses this object, and the connection ends with closeSignals, a local of Run(), so
    // it cannot fire after Run() has returned.
    QObject::connect(&closeSignals, &TCloseSignals::CloseRequested, [this](int) { CloseBySignal(); });
    DeferClientShutdownOnSignals(&TCloseSignals::Request);

    // Lives until Run() returns, longer than the inner block, so the modules and the database are
    // closed before another copy can take the name.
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
    // Null when the program runs under a plain QApplication; exceptions from event handlers are
    // then not routed to HandleException().
    auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance());
    if (application)
        application->SetExceptionHandler([this](const QObject* sender, const QString& message) {
            HandleException(sender, message);
        });

    int result = 0;
    {
        // The embedded engine keeps its lock files where this user can write.
        PrepareEmbeddedEngine();
        // Gets the wrapped services, so a warning it raises after a close signal is answered
        // without a dialog.
        TDataBaseModule dataBaseModule(FArguments, ServicesWhileOpen());
        // Installs the close handlers again now that the database module is made, so that a
        // handler set during its construction does not stay in their place.
        closeSignals.Reinstall();
        ApplyVisualStyle(dataBaseModule.StyleName());
        // A signal may have arrived while the database module was being opened. Leaving here
        // destroys it before any other module has been made.
        if (dataBaseModule.ExitStatus() == esEndStartup || FClosing) return 0;

        // Declared after the database module and so destroyed before it: the modules work on its
        // connection.
        TModuleList modules;
        {
            // The splash has a block of its own, so it is gone before the main form is shown.
            TStartupForm splash;
            splash.SetProgressMax(int(FSteps.size()));
            splash.show();
            // Paints at once; an ordinary update would wait for the event loop, which starts only
            // after the steps.
            splash.repaint();
            for (const TCreationStep& step : FSteps) {
                // Checked between steps: a step already under way is finished, then no further one
                // starts.
                if (FClosing) break;
                splash.DispCount(step.ClassName);
                try {
                    TCreatedModule created = step.Create();
                    // The first step that yields a form decides the main form, so in the list no
                    // such step may come before the main form's. This has to be read before the
                    // next line moves the module away.
                    if (created.Form && !FMainForm) FMainForm = created.Form;
                    modules.Add(std::move(created));
                } catch (const std::exception& e) {
                    // A failed step does not end the startup. The next one is tried, and the
                    // program opens as long as a main form was made.
                    HandleException(step.ClassName, QString::fromUtf8(e.what()));
                }
            }
            splash.DispCount(QString());
        }
        if (FMainForm && !FClosing) {
            FMainForm->show();
            result = QCoreApplication::exec();
        }
        // Cleared while the form still exists, just before the modules are released, so nothing
        // that runs during the release reaches for a form being destroyed. From here on
        // HandleException() shows errors without logging them.
        FMainForm = nullptr;
    }
    if (application) application->SetExceptionHandler({});
    return result;
}

// Copies the services and replaces the two that would open a dialog; the rest stay as given. Each
// wrapper holds its own copy of the original function, so it does not call itself, and it uses
// this object, so it must not outlive it.
TDataBaseModuleServices TStartup::ServicesWhileOpen() const
{
    TDataBaseModuleServices services = FServices;
    services.WarningMessage = [this, show = FServices.WarningMessage](const QString& text, int flags) {
        // Cancel is the answer while closing, whatever buttons the flags offer.
        return FClosing ? idCancel : show(text, flags);
    };
    services.ShowException = [this, show = FServices.ShowException](const QString& text) {
        if (FClosing) {
            // With the program closing there is nobody to dismiss a message, so the text is kept
            // in the log instead.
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
    // Set before the dialogs are rejected, so that warnings raised by their code are answered by
    // the wrapper and open no new dialog. It also turns a second signal into nothing. During
    // startup there may be no main form yet; the flag alone then stops Run() before its event
    // loop.
    FClosing = true;
    OperationLog().WriteLogFile(QStringLiteral("終了のシグナルを受けて終了します"));
    // Every open dialog ends as cancelled; a dialog that refuses to close stops the loop here.
    for (int guard = 0; guard < 16; ++guard) {
        // A rejected dialog is hidden at once, so the next pass finds the one beneath it: with
        // three stacked, the fourth pass finds none and leaves the loop.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }
    // The floor screen closes without its questions: the floor is saved, nothing powered off.
    if (auto* floor = qobject_cast<TAppMainForm*>(FMainForm)) floor->CloseQuietly();
    else if (FMainForm) FMainForm->close();
}

void TStartup::HandleException(const QObject* sender, const QString& message)
{
    // The main form's handler, which also logs, exists from the main form's creation on.
    if (FMainForm) OperationLog().WriteLogFile(UnhandledExceptionText(sender, message));
    FServices.ShowException(message);
}

// The variant for a creation step that failed, where there is no sending object and the step's
// name takes its place.
void TStartup::HandleException(const QString& className, const QString& message)
{
    if (FMainForm) OperationLog().WriteLogFile(UnhandledExceptionText(className, message));
    FServices.ShowException(message);
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

// Qt passes each event through here, so an exception from a handler is caught around the innermost
// event and the loop goes on. Only types derived from std::exception are caught.
bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // Without a handler the exception travels on unchanged, as it would in a plain
        // QApplication.
        if (!FExceptionHandler) throw;
        FExceptionHandler(receiver, QString::fromUtf8(e.what()));
        // The event counts as not handled, since its handler broke off halfway.
        return false;
    }
}

void TApplication::SetExceptionHandler(std::function<void(const QObject*, const QString&)> handler)
{
    // An empty function removes the handler, and notify() then passes exceptions on again.
    FExceptionHandler = std::move(handler);
}
