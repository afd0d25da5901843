#include "support/ModalInUnitCheck.h"

#include "app/PromptObserver.h"
#include "platform/db/OpenUnits.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool GEnabled = false;

// Still asked inside the settlement's unit; moved out of it by its own change.
bool KnownCase(const QString& text) { return text.startsWith(u"その会員は他の端末で登録中です。"_s); }

void Check(const char* kind, const QString& text)
{
    if (!GEnabled || !AnyUnitOfWorkOpen() || KnownCase(text)) return;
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
        return false;
    }
};

} // namespace

void EnableModalInUnitCheck()
{
    if (GEnabled) return;
    GEnabled = true;
    qApp->installEventFilter(new TModalWatch(qApp));
    SetPromptObserver([](const QString& text) { Check("a prompt", text); });
}
