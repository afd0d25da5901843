/*
 * Finds systemctl on the PATH at each call and hands its full path with one verb to the caller's
 * runner. True means that the command was started, not that it succeeded.
 */
#include "platform/PowerControl.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
QString Systemctl() { return QStandardPaths::findExecutable(QStringLiteral("systemctl")); }

bool RunSystemctl(const QString& verb, const TCommandRunner& run, QString* errorText)
{
    const QString program = Systemctl();
    QString reason;
    if (program.isEmpty())
        reason = QStringLiteral("systemctl is not installed");
    else if (!run(program, {verb}))
        reason = QStringLiteral("systemctl ") + verb + QStringLiteral(" could not be started");
    // Written on success too, which clears a reason left from an earlier call; an empty reason is
    // what counts as success.
    if (errorText) *errorText = reason;
    return reason.isEmpty();
}
}

bool RunDetachedCommand(const QString& Program, const QStringList& Arguments)
{
    return QProcess::startDetached(Program, Arguments);
}

bool EnableShutdownPrivilege() { return !Systemctl().isEmpty(); }

bool PowerOffSystem(const TCommandRunner& Run, QString* ErrorText)
{
    return RunSystemctl(QStringLiteral("poweroff"), Run, ErrorText);
}

bool RebootSystem(const TCommandRunner& Run, QString* ErrorText)
{
    return RunSystemctl(QStringLiteral("reboot"), Run, ErrorText);
}
