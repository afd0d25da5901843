#pragma once
// The settlement's floor (floor/settlement/SettlementFixture.h) on the binary's own X server,
// worked with real keys: xdotool sends them through the server to whichever window holds the
// keyboard, as a keyboard would. A screen is worked by steps while it is open: each waits,
// bounded, for what it needs, then acts; screens its actions open run inside, so a step never
// blocks. A step that does not come fails the case and closes what is open.

#include "floor/settlement/SettlementFixture.h"

#include "app/MainScreenServices.h"
#include "floor/FloorScreens.h"
#include "floor/settlement/SettlementScreens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTimer>

#include <functional>
#include <vector>

class TDeskFixture : public TSettlementFixture {
protected:
    static constexpr int Bound = 10000;   // ms for the window system to answer

    void SetUp() override
    {
        TSettlementFixture::SetUp();
        RegisterFloorScreens(MainScreenServices(), Modules());
        RegisterSettlementScreens(MainScreenServices(), Modules());
    }
    // Key names as xdotool knows them ("F1", "Return", "Escape").
    static void Keys(const QStringList& keys)
    {
        Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
    }
    static void Type(const QString& text)
    {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    struct TStep {
        QString What;                    // what is waited for, named in a failure
        std::function<bool()> Until;
        std::function<void()> Then = {};
    };
    // open() with steps worked through while it runs; what open() returns.
    static int WhileOpen(const std::function<int()>& open, const std::vector<TStep>& steps)
    {
        size_t at = 0;
        bool busy = false;
        QElapsedTimer since;
        since.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (busy) return;
            const QScopedValueRollback<bool> guard(busy, true);
            if (at < steps.size() && steps[at].Until()) {
                const std::function<void()>& then = steps[at++].Then;
                since.restart();
                if (then) then();
            } else if (since.elapsed() > Bound) {
                // A step that does not come, or a screen the last step left open.
                ADD_FAILURE() << "not within " << Bound << " ms: "
                              << (at < steps.size() ? steps[at].What.toStdString() : "the screen closed") << " (on top: "
                              << Name(QApplication::activeModalWidget()) << ", holding the keyboard: "
                              << Name(QApplication::activeWindow()) << ')';
                at = steps.size();
                since.restart();
                while (QWidget* left = QApplication::activeModalWidget()) left->close();
            }
        });
        poll.start();
        const int result = open();
        if (at < steps.size()) ADD_FAILURE() << "closed before: " << steps[at].What.toStdString();
        return result;
    }

private:
    static std::string Name(const QWidget* w) { return w ? w->objectName().toStdString() : "none"; }
    static void Xdotool(const QStringList& arguments)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(u' ').toStdString();
    }
};
