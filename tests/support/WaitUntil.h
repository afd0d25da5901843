#pragma once
// Processes events until pred holds; false when it still does not after limitMs (so a fault
// fails the test instead of hanging it). A short tick wakes the loop for what arrives outside
// Qt (a pseudo-terminal's master side, another process).

#include <QCoreApplication>
#include <QTimer>

template <class Pred>
bool WaitUntil(Pred pred, int limitMs = 10000)
{
    QTimer limit, tick;
    limit.setSingleShot(true);
    limit.start(limitMs);
    tick.start(5);
    bool done = pred();
    while (!done && limit.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        done = pred();
    }
    return done;
}
