/*
 * Builds the percentage menu and reports a choice by the action's object name, so the caption can
 * change without touching the receivers.
 */
#include "reportengine/ZoomMenu.h"

#include <QMenu>
#include <QToolButton>

QMenu* AddZoomMenu(QWidget* owner, QToolButton* pick, std::function<void(const QString& name)> chosen)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("Zoommenu"));
    for (int z = 50; z <= 200; z += 10) {
        QAction* item = menu->addAction(QStringLiteral("%1%").arg(z));
        item->setObjectName(QStringLiteral("N%1").arg(z));
        QObject::connect(item, &QAction::triggered, owner, [item, chosen] { chosen(item->objectName()); });
    }
    // popup returns at once, so the choice arrives later through the triggered connections.
    QObject::connect(pick, &QToolButton::clicked, owner,
                     [menu, pick] { menu->popup(pick->mapToGlobal(pick->rect().center())); });
    return menu;
}
