#pragma once
// A window manager (openbox, as Debian ships it) on the test's X server while the object
// lives: it frames, places and activates the program's windows as on a terminal with a
// desktop. Started and ready, or Running() is false.
//
//     TWindowManager manager;
//     ASSERT_TRUE(manager.Running());

#include <QProcess>
#include <QTemporaryDir>

class TWindowManager {
public:
    TWindowManager();
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    bool Running() const { return FRunning; }

private:
    QTemporaryDir FFolder;
    QProcess FProcess;
    bool FRunning = false;
};
