#pragma once
// A networked receipt printer on loopback for the tests: it accepts ESC/POS on a TCP port,
// answers the real-time status requests, and decodes what it is sent back into lines (text
// in Shift-JIS with markers where the character size, bold, underline or alignment change),
// paper cuts, drawer kicks and logos. It can be switched to answer paper out, cover open or
// offline, to stay silent, to answer garbage, or to drop the connection in the middle of a text.

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// Decodes ESC/POS bytes: every line feed ends a line; "<2C>" … "<4C>", "<1C>" mark size
// changes, "<b1>"/"<b0>" bold, "<u2>"/"<u0>" underline, "<a1>" alignment; "<CUT>", "<KICK>",
// "<LOGO n>" (a stored picture) and "<NVLOGO>" (the newer logo store) stand on lines of their own.
class TEscPosDecoder {
public:
    // Takes bytes; returns the status request numbers met (DLE EOT n), in order.
    std::vector<int> Feed(const QByteArray& Bytes);
    const QStringList& Lines() const { return FLines; }
    int Cuts() const { return int(FLines.count(QStringLiteral("<CUT>"))); }
    int Kicks() const { return int(FLines.count(QStringLiteral("<KICK>"))); }

private:
    void Flush();
    void Mark(const QString& marker);
    void EndLine();
    void Item(const QString& item);

    QByteArray FPending;   // bytes of an unfinished command
    QByteArray FText;      // Shift-JIS text of the line so far, not yet decoded
    QString FLine;
    QStringList FLines;
};

class TTestPrinter {
public:
    enum TMode { Ready, PaperOut, CoverOpen, Offline, Silent, Garbage, DropMidText };

    TTestPrinter();    // listens on 127.0.0.1, any free port
    ~TTestPrinter();
    TTestPrinter(const TTestPrinter&) = delete;
    TTestPrinter& operator=(const TTestPrinter&) = delete;

    quint16 Port() const { return FPort; }
    // "tcp:127.0.0.1:<port>", for a devices file.
    QString PortText() const;
    void SetMode(TMode Mode) { FMode = Mode; }
    // Runs out of paper after Count more texts: the next text is not printed and its closing
    // status request answers paper out.
    void PaperOutAfterTexts(int Count) { FTextsLeft = Count; }

    QStringList Lines() const;
    int Cuts() const;
    int Kicks() const;
    int Connections() const { return FConnections; }

private:
    void Run();
    void Serve(int client);

    int FListen = -1;
    quint16 FPort = 0;
    std::atomic<TMode> FMode{Ready};
    std::atomic<bool> FStop{false};
    std::atomic<int> FConnections{0};
    std::atomic<int> FTextsLeft{-1};   // texts until paper out; -1 no limit
    mutable std::mutex FMutex;
    TEscPosDecoder FDecoder;
    std::thread FThread;
};

