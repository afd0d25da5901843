#pragma once
// The start-up of the program: the single-instance guard, the message font, the database
// module, the splash with the creation of the long-lived modules in their fixed order (the
// set of data modules, with the floor screen among them), the registration of every
// subsystem's screens, the message loop until the main form closes, and the release of
// everything in reverse order.

#include "app/DataBaseModule.h"
#include "app/SearchDatabaseServerForm.h"
#include "devices/DataModules.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TReportScreens;
struct TMainScreenServices;

// One creation step: the class name the splash shows, and the factory. The object lives
// until the program ends; Form is set when it is a window (the first one is the main form).
struct TCreatedModule {
    std::shared_ptr<void> Object;
    QWidget* Form = nullptr;
};
struct TCreationStep {
    QString ClassName;
    std::function<TCreatedModule()> Create;
};

// A step whose factory `make` returns a std::shared_ptr<T>.
template <class T, class Make>
TCreationStep CreationStep(const char* className, Make make)
{
    return {QString::fromLatin1(className), [make] {
                std::shared_ptr<T> object = make();
                TCreatedModule created{object, nullptr};
                if constexpr (std::is_base_of_v<QWidget, T>)
                    created.Form = object.get();
                return created;
            }};
}

// The start-up's steps: the set's creation steps, the floor screen's own between them.
std::vector<TCreationStep> StandardCreationSteps(TDataModules& modules);
// The creation steps the start-up runs, on the set it made on the database module's connection.
using TCreationSteps = std::function<std::vector<TCreationStep>(TDataModules& modules)>;
// What the set of data modules needs of the terminal, as the database module learnt it.
TDataModulesSettings StandardModulesSettings(TDataBaseModule& module);
// Every subsystem's screens in the registries, each given the modules it uses from the set;
// reports outlives what screens holds of it. creating hears the class of each long-lived module
// the registration makes (the splash's last steps).
void RegisterStandardScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules,
                             const std::function<void(const QString& className)>& creating = {});
// The real schema, backup, message boxes, server search and power control for the database
// module. search: the server search's ports and timing; it asks the database module's
// broadcast addresses unless it names its own.
TDataBaseModuleServices StandardDataBaseServices(TServerSearchSettings search = {});

class TStartup {
public:
    explicit TStartup(QStringList arguments,
                      TDataBaseModuleServices services = StandardDataBaseServices(),
                      TCreationSteps steps = StandardCreationSteps);
    ~TStartup();
    TStartup(const TStartup&) = delete;
    TStartup& operator=(const TStartup&) = delete;

    // Runs the start-up and the message loop; returns the exit code of the process.
    // Everything created is released when Run returns.
    int Run();

    // Shows an exception that reached the application (from an object, or from the creation
    // step of a class); from the main form's creation on it is written to the log first.
    void HandleException(const QObject* sender, const QString& message);
    void HandleException(const QString& className, const QString& message);

private:
    // SIGTERM or SIGINT: the open question is answered as cancelled, no further one is asked,
    // and the program closes as closing its main form does.
    void CloseBySignal();
    TDataBaseModuleServices ServicesWhileOpen() const;

    QStringList FArguments;
    TDataBaseModuleServices FServices;
    TCreationSteps FSteps;
    QWidget* FMainForm = nullptr;
    bool FClosing = false;
};

// The application object: an exception that escapes an event handler goes to the start-up's
// exception display instead of ending the program.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void SetExceptionHandler(std::function<void(const QObject*, const QString&)> handler);

private:
    std::function<void(const QObject*, const QString&)> FExceptionHandler;
};
