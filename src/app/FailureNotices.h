#pragma once
// The messages of actions that run by themselves (the floor's minute work, say) while they
// fail: one box per action, shown at its first failure and kept (not one more per retry,
// none stacked over it), closed by itself as soon as that action goes through again. The
// box blocks nothing: the work behind it goes on retrying, and a modal box would hold a
// nested event loop in which the next retry fails into yet another box.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

class QWidget;

class TFailureNotices : public QObject {
    Q_OBJECT
public:
    // The boxes belong to owner's window and go with it.
    explicit TFailureNotices(QWidget* owner);

    // Runs action's work: a failure (an exception) is logged and shown once until the work
    // succeeds, which closes the box.
    void Run(const QString& action, const std::function<void()>& work);

private:
    void Failed(const QString& action, const QString& message);
    void Succeeded(const QString& action);

    QWidget* FOwner;
    // The failing actions and their boxes. A box the operator closed is not shown again
    // while its action keeps failing.
    std::map<QString, QPointer<QMessageBox>> FFailing;
};
