#include "app/forms/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class TKeyboardReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A window that held the keyboard is going (the window system has not heard of it yet:
        // popups and tool tips never hold it).
        if (e->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* closing = static_cast<QWidget*>(watched);
            if (closing->isWindow() && closing->windowHandle() && closing->windowHandle() == QGuiApplication::focusWindow())
                GiveBack(closing);
        }
        return false;
    }

private:
    static void GiveBack(QWidget* closing)
    {
        QWidget* to = QApplication::activeModalWidget();
        if (to == closing) to = nullptr;
        if (!to && closing->parentWidget()) to = closing->parentWidget()->window();
        if (to && to != closing && to->isVisible()) to->activateWindow();
    }
};

} // namespace

void KeepKeyboardAfterDialogs()
{
    static QPointer<TKeyboardReturn> installed;
    if (installed || !qApp) return;
    installed = new TKeyboardReturn(qApp);
    qApp->installEventFilter(installed);
}
