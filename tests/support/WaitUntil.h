#pragma once
// Processes events until pred holds; false when it still does not after limitMs (so a fault
// fails the test instead of hanging it). The default limit is what a heavily loaded machine may
// need: a wait that holds ends as soon as its condition does. A short tick wakes the loop for
// what arrives outside Qt (a pseudo-terminal's master side, another process).

#include <QCoreApplication>
#include <QTimer>

template <class Pred>
bool WaitUntil(Pred pred, int limitMs = 60000)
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
