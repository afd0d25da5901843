#include "platform/PowerControl.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
QString Systemctl() { return QStandardPaths::findExecutable(QStringLiteral("systemctl")); }

bool RunSystemctl(const QString& verb, const TCommandRunner& run)
{
    const QString program = Systemctl();
    return !program.isEmpty() && run(program, {verb});
}
}

bool RunDetachedCommand(const QString& Program, const QStringList& Arguments)
{
    return QProcess::startDetached(Program, Arguments);
}

bool EnableShutdownPrivilege() { return !Systemctl().isEmpty(); }

bool PowerOffSystem(const TCommandRunner& Run) { return RunSystemctl(QStringLiteral("poweroff"), Run); }

bool RebootSystem(const TCommandRunner& Run) { return RunSystemctl(QStringLiteral("reboot"), Run); }
