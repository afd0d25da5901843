#pragma once
// Drives modal windows through their entry operation, as a user would: each step runs on
// the next modal window that becomes active (QApplication::activeModalWidget()) while the
// entry operation waits in its own event loop. A modal window that is still open when no
// step is left is closed and reported, so that a test never hangs on it.
//
//     const int result = DriveModal([&] { return form.SelectMonth(mon); },
//                                   {[](QWidget* w) { QTest::mouseClick(Button(w, u"SpeedButton3"), Qt::LeftButton); }});
//
// Where a test does not know how many windows come (error paths), DriveModals answers every
// one the same way, and CatchMessageBoxes closes every message box and returns the texts.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using TModalStep = std::function<void(QWidget* modal)>;

template <typename Entry>
auto DriveModal(Entry&& entry, std::deque<TModalStep> steps)
{
    QPointer<QWidget> handled;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled) return;
        handled = modal;
        if (steps.empty()) {
            ADD_FAILURE() << "an unexpected modal window was left open: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        TModalStep step = std::move(steps.front());
        steps.pop_front();
        // A modal window in front is the active one for the user's keys.
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        step(modal);
    });
    poll.start();
    struct TStop {
        QTimer& Poll;
        std::deque<TModalStep>& Steps;
        ~TStop()
        {
            Poll.stop();
            EXPECT_TRUE(Steps.empty()) << Steps.size() << " modal step(s) never ran";
        }
    } stop{poll, steps};
    return entry();
}

// The child of w named name (objectName), of type T; fails the test when it is missing.
template <typename T = QWidget>
T* Child(QWidget* w, const QString& name)
{
    T* child = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(child, nullptr) << "no child " << name.toStdString();
    return child;
}

// Runs action and answers every modal window it opens.
inline void DriveModals(const std::function<void()>& action, const TModalStep& answer)
{
    QTimer poll;   // lives until action returns, i.e. past every modal's own event loop
    poll.setInterval(5);
    QPointer<QWidget> answered;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != answered) {
            answered = modal;   // answered once, even if it takes a moment to close
            answer(modal);
        }
    });
    poll.start();
    action();
}

// Answers the next modal window, opened by a later call of the test.
inline void AnswerNextModal(TModalStep answer)
{
    auto* poll = new QTimer(qApp);   // outlives this call; freed once it has answered
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start();
}

// Runs action, closes every message box it shows and returns their texts (line breaks "\n").
inline QStringList CatchMessageBoxes(const std::function<void()>& action)
{
    QStringList texts;
    DriveModals(action, [&texts](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            box->done(0);
        }
    });
    return texts;
}
