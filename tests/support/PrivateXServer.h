#pragma once
// An X server of the test binary's own (Xvfb, on a display number it picks itself), for the
// tests of what a real window system does with the program's windows: which window holds the
// keyboard, what a window manager's frame takes. Made before the QApplication, it ends with
// the binary. Nothing reaches the user's display.
//
//     TPrivateXServer x(1366, 768);
//     qputenv("DISPLAY", x.Display());

#include <QByteArray>

#include <sys/types.h>

class TPrivateXServer {
public:
    TPrivateXServer(int width, int height);
    ~TPrivateXServer();
    TPrivateXServer(const TPrivateXServer&) = delete;
    TPrivateXServer& operator=(const TPrivateXServer&) = delete;

    // ":n"; empty when the server did not start.
    const QByteArray& Display() const { return FDisplay; }

private:
    pid_t FPid = -1;
    QByteArray FDisplay;
};
