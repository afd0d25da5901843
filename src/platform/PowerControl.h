#pragma once
// Powering the machine off or restarting it after the end of business, through systemd.

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program with its arguments and returns whether it could be started.
using TCommandRunner = std::function<bool(const QString& Program, const QStringList& Arguments)>;

// The runner the program uses: starts the command detached from this process.
bool RunDetachedCommand(const QString& Program, const QStringList& Arguments);

// True when this machine can be powered off from here (systemctl is installed).
bool EnableShutdownPrivilege();

// "systemctl poweroff" and "systemctl reboot" through Run; false when it could not start,
// with the reason in ErrorText for the caller's log line.
bool PowerOffSystem(const TCommandRunner& Run = RunDetachedCommand, QString* ErrorText = nullptr);
bool RebootSystem(const TCommandRunner& Run = RunDetachedCommand, QString* ErrorText = nullptr);
