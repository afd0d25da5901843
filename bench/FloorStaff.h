#pragma once
// Staff at the floor's screens, for the programs that run the floor in-process (the round-trip
// bench, the night probe): the modal windows an action opens answered in turn, keys typed into
// the focus, and a whole visit of a table made through the screens as staff make it (来店,
// the order, 精算, 使用終了), with a mark at each step for a program that times the steps.
//
//     VisitThroughScreens(form, 22, marks);            // check-in, order, settlement
//     EndTableUse(form, 22);                           // 使用終了 in the table's menu

#include "startup/AppMainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

namespace FloorStaff {

using TModalStep = std::function<void(QWidget*)>;

// Runs entry and answers the modal windows it opens in turn, as staff would: each step runs
// on the next new modal window that becomes active (polled every millisecond).
inline void AnswerModals(const std::function<void()>& entry, std::deque<TModalStep> steps)
{
    // A window answered once is not the next one when it becomes active again (the check-in
    // screen, once its details window closes).
    std::vector<QPointer<QWidget>> handled;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || std::ranges::any_of(handled, [modal](const QPointer<QWidget>& w) { return w == modal; })) return;
        handled.emplace_back(modal);
        if (steps.empty()) {
            std::fprintf(stderr, "  an unexpected window: %s\n", modal->metaObject()->className());
            modal->close();
            return;
        }
        const TModalStep step = std::move(steps.front());
        steps.pop_front();
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        step(modal);
    });
    poll.start();
    entry();
    if (!steps.empty()) std::fprintf(stderr, "  %zu window(s) never came\n", steps.size());
}

// The screen w laid out and drawn now, as staff then see it: a path ends once it is. (At most
// one drawing more than the program's own, never one less; the work the program leaves for
// later, such as the next settlement form made ahead or the print queue's, stays for later.)
inline void Drawn(QWidget* w)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w->repaint();
}
// The program left to itself a moment, as between two keys of staff: what it shows is drawn
// and its work in the background (the print queue) goes on.
inline void Pause(int milliseconds = 100)
{
    const QDeadlineTimer pause(milliseconds);
    do QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (!pause.hasExpired());
}

// Keys typed into the widget that has the focus, as from the keyboard.
inline void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
inline void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
// The key or click goes once the present step has returned, so that the window it opens is
// the next step's.
inline void PressLater(Qt::Key key) { QTimer::singleShot(0, [key] { Press(key); }); }
inline void ClickLater(QAbstractButton* button) { QTimer::singleShot(0, button, [button] { button->click(); }); }
inline void ClickLater(QWidget* w, const char* name)
{
    auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button) std::fprintf(stderr, "  no button %s on %s\n", name, w->metaObject()->className());
    else ClickLater(button);
}

// Where a visit through the screens stands: Start as staff press the key or button of a step
// (the program paused before it, as staff take a moment), End once the screen it leads to is
// drawn and takes input.
struct TVisitMarks {
    std::function<void(const char* step, const char* goal)> Start = [](const char*, const char*) {};
    std::function<void()> End = [] {};
};

// The visit of a vacant table through the floor's screens, as staff make it: 来店 (F2), no
// member, two guests, the stay proposed, the table's number; 来店確定 on the details; two
// lines ordered by code (items 1 and 2) and 入力; then 精算 (F5), the table's number, the cash
// handed over, 精算 and 閉じる. The steps' marks: "F2 to the check-in screen", "the table's
// number to the details", "check-in, 来店確定 to the order screen", "one order, 入力 to the
// floor", "F5, the table's number to the settlement", "settlement commit, 精算 to the floor"
// (閉じる pressed at once: the floor shows the table settled).
inline void VisitThroughScreens(TAppMainForm& form, int rptr, const TVisitMarks& marks)
{
    const QString table = QString::number(rptr + 1);
    const auto start = [&](const char* step, const char* goal) {
        Pause();
        marks.Start(step, goal);
    };
    const auto end = [&](QWidget* shown) {
        Drawn(shown);
        marks.End();
    };
    start("F2 to the check-in screen", "");
    AnswerModals([&] { form.SpeedButtonClick(2); },
                 {[&](QWidget* checkIn) {
                      end(checkIn);
                      Press(Qt::Key_Return);   // member number 0: no member
                      Type(QStringLiteral("2"));
                      Press(Qt::Key_Return);
                      Press(Qt::Key_Return);   // the stay proposed
                      Press(Qt::Key_Return);
                      Type(table);
                      start("the table's number to the details", "");
                      PressLater(Qt::Key_Return);
                  },
                  [&](QWidget* details) {
                      end(details);
                      start("check-in, 来店確定 to the order screen", "20, 100 ms");
                      ClickLater(details, "ExecButton");
                  },
                  [&](QWidget* order) {
                      end(order);
                      for (const char* code : {"1", "2"}) {
                          QTest::mouseClick(order->findChild<QWidget*>(QStringLiteral("CodeEdit")), Qt::LeftButton);
                          Type(QString::fromLatin1(code));
                          Press(Qt::Key_Return);
                          Press(Qt::Key_Return);   // one of each
                      }
                      start("one order, 入力 to the floor", "20, 100 ms");
                      ClickLater(order, "EntryButton");
                  }});
    end(&form);
    AnswerModals([&] { form.SpeedButtonClick(5); },
                 {[&](QWidget*) {
                      Type(table);
                      start("F5, the table's number to the settlement", "20, 100 ms");
                      PressLater(Qt::Key_Return);
                  },
                  [&](QWidget* settlement) {
                      end(settlement);
                      auto* cash = settlement->findChild<QWidget*>(QStringLiteral("CashEdit"));
                      cash->setFocus();
                      Type(QStringLiteral("50000"));
                      start("settlement commit, 精算 to the floor", "20, 100 ms");
                      auto* commit = settlement->findChild<QAbstractButton*>(QStringLiteral("CheckOutButton"));
                      if (!commit->isEnabled()) std::fprintf(stderr, "  精算 is not enabled\n");
                      commit->click();
                      ClickLater(settlement, "CloseAfterButton");
                  }});
    end(&form);
}

// The table's menu from a touch on its tile, and the menu's button captioned action pressed.
inline void TableMenuAction(TAppMainForm& form, int rptr, const QString& action)
{
    AnswerModals([&] { form.RoomClick(form.GetRoomForm(rptr)); },
                 {[&](QWidget* menu) {
                     for (auto* b : menu->findChildren<QAbstractButton*>())
                         if (b->isVisible() && b->text() == action) {
                             ClickLater(b);
                             return;
                         }
                     std::fprintf(stderr, "  no %s in the table's menu\n", qPrintable(action));
                     menu->close();
                 }});
}

} // namespace FloorStaff
