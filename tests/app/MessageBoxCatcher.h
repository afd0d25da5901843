#pragma once
// Runs an action that may show message boxes, closes every box it shows and returns their
// texts (line breaks as "\n"), so that error paths can be driven without a user.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

inline QStringList CatchMessageBoxes(const std::function<void()>& action)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->done(0);
        }
    });
    poll.start();
    action();
    poll.stop();
    return texts;
}
