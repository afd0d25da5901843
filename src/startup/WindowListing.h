#pragma once
// For a whole program driven from outside (the first-night test): while on, the visible
// windows and their visible widgets are written to a file a few times a second, so that a
// driver sending real key and mouse events knows what is shown and where. Off unless the
// environment names the file ($ORVAN_WINDOW_LISTING).
//
// One line per entry, fields separated by tabs, tabs and line breaks in texts as spaces:
//   W  <window>  <class>  <object name>  <title>  <x,y,w,h>  <flags>
//   G  <window>  <class>  <object name>  <text>   <x,y,w,h>  <flags>
//   C  <window>  <view's object name>  <row,column>  <text>  <x,y,w,h>  <flags>
// A window is named by its X window id, which it keeps while it is shown.
// Rectangles are in screen pixels. Flags: A active window, M the active modal window,
// F has the keyboard focus, D disabled, S selected (cells, tabs). Tabs of a tab bar are
// G lines of class "tab"; the cells are those of item views that are on screen.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class TWindowListing : public QObject {
public:
    explicit TWindowListing(QString path, int intervalMs = 150);
    // A listing when $ORVAN_WINDOW_LISTING names a file, otherwise none.
    static std::unique_ptr<TWindowListing> FromEnvironment();

    // What is shown now, in the format above.
    static QByteArray Listing();

private:
    void Write();

    QString FPath;
    QByteArray FLast;
    QTimer FTimer;
};
