#pragma once
// The zoom menu both previews drop from their "Zoom" button: 50% to 200% in steps of 10, the
// actions named "N50" … "N200" (the name tells the preview the zoom chosen).

#include <functional>

class QMenu;
class QString;
class QToolButton;
class QWidget;

// Makes the menu on owner, popped up at pick's centre when pick is clicked; chosen gets the
// name of the action chosen.
QMenu* AddZoomMenu(QWidget* owner, QToolButton* pick, std::function<void(const QString& name)> chosen);
