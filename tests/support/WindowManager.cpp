/*
 * Runs openbox from constructor to destructor, taking a file touched by its start-up command as
 * the sign that it is ready.
 */
#include "support/WindowManager.h"

#include "support/WaitUntil.h"

#include <QFile>

TWindowManager::TWindowManager()
{
    const QString ready = FFolder.filePath(QStringLiteral("ready"));
    // Its start-up command runs once it manages the screen; its own settings stay in the folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), FFolder.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FFolder.path());
    FProcess.setProcessEnvironment(env);
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    FProcess.start(QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    // The wait also ends if the process exits, so an early failure does not use up the whole
    // limit; the last state check tells that exit from readiness.
    FRunning = FProcess.waitForStarted(10000) && WaitUntil([&] {
                   return QFile::exists(ready) || FProcess.state() == QProcess::NotRunning;
               }) && FProcess.state() == QProcess::Running;
}

TWindowManager::~TWindowManager()
{
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.terminate();
    // After 10 seconds without an exit it is killed; the second wait lets it end before FProcess,
    // then FFolder, are destroyed.
    if (!FProcess.waitForFinished(10000)) FProcess.kill();
    FProcess.waitForFinished(10000);
}
