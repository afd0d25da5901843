#pragma once
// SIGTERM and SIGINT as a request to close the program in order. The handler only writes a
// byte to a pipe; the event loop reads it and reports the request like any other event, so
// the close itself runs on the main thread with everything a normal close has.

#include <QObject>
#include <memory>

class QSocketNotifier;

class TCloseSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers of both signals (one object at a time).
    explicit TCloseSignals(QObject* parent = nullptr);
    // Gives both signals their default actions back.
    ~TCloseSignals() override;

    // Installs the handlers again: a library that installed its own in the meantime (the
    // database client does so when it first connects) loses them to ours.
    void Reinstall();
    // Raises the request as the signal would; safe from any thread and from a signal handler.
    static void Request(int signal);

signals:
    void CloseRequested(int signal);

private:
    void ReadPipe();

    int FPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
};
