/*
 * Adds a test failure when a modal window or a prompt appears while a unit of work is open.
 * EnableModalInUnitCheck installs an application-wide event filter for windows and an observer for
 * prompts. Both report through Check, which looks at the connection set by WatchUnitsOf, or at any
 * connection when none is set.
 */
#include "support/ModalInUnitCheck.h"

#include "app/PromptObserver.h"
#include "platform/db/OpenUnits.h"
#include "platform/db/TransactionScope.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool GEnabled = false;
const TDatabase* GWatched = nullptr;

bool UnitOpen() { return GWatched ? TTransactionScope::InUnit(*GWatched) : AnyUnitOfWorkOpen(); }

void Check(const char* kind, const QString& text)
{
    if (!GEnabled || !UnitOpen()) return;
    ADD_FAILURE() << kind << " opened while a unit of work is open: " << text.toStdString();
}

class TModalWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal()) {
                const auto* box = qobject_cast<QMessageBox*>(w);
                Check("a modal window", QString::fromLatin1(w->metaObject()->className()) + u' '
                                            + (box ? box->text() : w->windowTitle()));
            }
        }
        // False lets the event go on to its window, so watching does not change what the test
        // sees.
        return false;
    }
};

} // namespace

void WatchUnitsOf(const TDatabase* db) { GWatched = db; }

void EnableModalInUnitCheck()
{
    // A second filter would report the same window twice.
    if (GEnabled) return;
    GEnabled = true;
    qApp->installEventFilter(new TModalWatch(qApp));
    SetPromptObserver([](const QString& text) { Check("a prompt", text); });
}
