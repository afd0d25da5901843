#pragma once
// What a test reads off the standard preview window once its pages are made.
#include "reportengine/BRPreview.h"
#include "reportengine/StandardPreview.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <functional>

struct TPreviewShown {
    bool Maximized = false, Fitted = false, ThumbsFocused = false;
    QStringList Buttons;   // of print, printer set-up, save, load and close, the visible ones
    QString Exit;
};

inline TPreviewShown ReadPreview(TBRStandardPreview* window)
{
    TPreviewShown shown;
    shown.Maximized = window->windowState() & Qt::WindowMaximized;
    shown.Fitted = window->Preview()->ZoomState() == TBRZoomState::brZoomToFit;
    shown.ThumbsFocused = window->focusWidget() == window->findChild<QWidget*>(QStringLiteral("ThumbGrid"));
    for (const char* name : {"Print", "PrintSetup", "SaveReport", "LoadReport", "ExitButton"})
        if (window->findChild<QToolButton*>(QLatin1StringView(name))->isVisible()) shown.Buttons << QLatin1StringView(name);
    shown.Exit = window->findChild<QToolButton*>(QStringLiteral("ExitButton"))->text();
    return shown;
}

// Once poll runs (the caller starts it when it asks for the preview), hands the first preview
// window whose pages are made to seen and stops: its print button is enabled then, shown or not.
inline void WhenPreviewMade(QTimer& poll, std::function<void(TBRStandardPreview*)> seen)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, seen = std::move(seen)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TBRStandardPreview*>(widget);
            if (!window || !window->isVisible() || !window->findChild<QToolButton*>(QStringLiteral("Print"))->isEnabled()) continue;
            poll.stop();
            QApplication::processEvents();
            seen(window);
            return;
        }
    });
}
