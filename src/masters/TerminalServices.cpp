/*
 * Fills the bundle of values and callbacks that the settings screen works with. The mode, the
 * addresses, the program path and the process id are copied once, when the bundle is made, while
 * the callbacks ask the module again at each call. They hold the module by reference, so it must
 * outlive the bundle.
 */
#include "masters/TerminalServices.h"

#include "app/DataBaseModule.h"
#include "app/NamedSettings.h"
#include "schema/RestoreForm.h"

#include <QApplication>
#include <QNetworkInterface>
#include <QProcess>

using namespace Qt::StringLiterals;

TTerminalServices StandardTerminalServices(TDataBaseModule& module)
{
    TTerminalServices s;
    s.TerminalMode = module.TerminalMode();
    s.DatabaseName = [&module] { return module.DatabaseName(); };
    s.SetDatabaseName = [&module](const QString& name) { module.SetDatabaseName(name); };
    s.BackupPath = [&module] { return module.BackupPath(); };
    s.SetBackupPath = [&module](const QString& path) { module.SetBackupPath(path); };
    s.StyleName = [&module] { return module.StyleName(); };
    s.SetStyleName = [&module](const QString& name) { module.SetStyleName(name); };
    s.DownloadProtocol = [&module] { return module.LocalRegManager().GetRegFiler(u"DownloadProtocol"_s).AsInteger(); };
    s.SetDownloadProtocol = [&module](int protocol) {
        module.LocalRegManager().GetRegFiler(u"DownloadProtocol"_s).SetAsInteger(protocol);
    };
    s.BroadcastAddresses = module.BroadcastAddresses();
    s.OwnAddresses = QNetworkInterface::allAddresses();
    s.Restore = [](QWidget* owner) {
        TRestoreForm form(owner);
        return form.Execute() == QDialog::Accepted;
    };
    s.ProgramPath = QCoreApplication::applicationFilePath();
    s.ProcessId = QCoreApplication::applicationPid();
    s.StartDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // quit() only asks the event loop to end, and the program winds down after this returns; the
    // flag is therefore set first, so that it is in place by then.
    s.EndForUpdate = [&module] {
        module.SetDontStartup();
        QCoreApplication::quit();
    };
    return s;
}
