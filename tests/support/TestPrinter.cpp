/*
 * Turns a byte stream from a TCP client into printed lines and status replies. A background thread
 * started by the constructor runs Run(), which accepts clients one at a time and hands each to
 * Serve(); that reads chunks, feeds them to the decoder and answers the status requests Feed()
 * returns. The decoded lines build up across connections and are shared with the test's thread, so
 * both sides lock FMutex around the decoder. Mode, stop flag and counters are atomics instead.
 */
#include "support/TestPrinter.h"

#include "platform/JapaneseText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr char ESC = 0x1b, GS = 0x1d, FS = 0x1c, DLE = 0x10, LF = 0x0a;
}

void TEscPosDecoder::Flush()
{
    // Decoding waits until a marker or line end, so a two-byte character split between two Feed()
    // calls is whole by then.
    FLine += FromShiftJis(FText);
    FText.clear();
}

void TEscPosDecoder::Mark(const QString& marker)
{
    Flush();
    FLine += marker;
}

void TEscPosDecoder::EndLine()
{
    Flush();
    FLines.append(FLine);
    FLine.clear();
}

void TEscPosDecoder::Item(const QString& item)
{
    Flush();
    // A line holding only markers counts as unfinished too and is ended first; an empty one adds
    // no blank line.
    if (!FLine.isEmpty()) EndLine();
    FLines.append(item);
}

std::vector<int> TEscPosDecoder::Feed(const QByteArray& Bytes)
{
    std::vector<int> statusRequests;
    FPending += Bytes;
    qsizetype i = 0;
    // Breaking out when a command is short leaves i at its first byte, so the whole command stays
    // in FPending and is parsed again with the next bytes.
    auto need = [&](qsizetype n) { return i + n <= FPending.size(); };
    // Unsigned, so a parameter of 200 does not turn negative where char is signed.
    auto at = [&](qsizetype k) { return quint8(FPending[i + k]); };
    while (i < FPending.size()) {
        const char c = FPending[i];
        qsizetype used = 1;
        if (c == LF) {
            EndLine();
        } else if (c == ESC) {
            if (!need(2)) break;
            const char op = FPending[i + 1];
            if (op == '@') {   // initialising drops a line not yet printed
                FText.clear();
                FLine.clear();
                used = 2;
            } else if (op == 'p') {
                if (!need(5)) break;
                Item(u"<KICK>"_s);
                used = 5;
            } else if (op == 'd') {
                if (!need(3)) break;
                // The first pass ends the current line and the rest add blanks: n = 3 after
                // "Total" gives "Total", "", "".
                for (int n = 0; n < at(2); ++n) EndLine();
                used = 3;
            } else {   // ESC with one parameter: E, -, a, =
                if (!need(3)) break;
                if (op == 'E') Mark(u"<b%1>"_s.arg(at(2)));
                if (op == '-') Mark(u"<u%1>"_s.arg(at(2)));
                if (op == 'a') Mark(u"<a%1>"_s.arg(at(2)));
                used = 3;
            }
        } else if (c == GS) {
            if (!need(3)) break;
            const char op = FPending[i + 1];
            if (op == '!') {
                const int size = at(2);
                Mark(size == 0x10 ? u"<2C>"_s : size == 0x01 ? u"<3C>"_s : size == 0x11 ? u"<4C>"_s : u"<1C>"_s);
                used = 3;
            } else if (op == 'V') {
                Item(u"<CUT>"_s);
                used = 3;
            } else if (op == '(') {
                if (!need(5)) break;
                // The length is low byte first: 44 and 1 mean 300 data bytes, 305 for the whole
                // command.
                const qsizetype length = at(3) + 256 * at(4);
                if (!need(5 + length)) break;
                Item(u"<NVLOGO>"_s);
                used = 5 + length;
            } else {
                used = 3;
            }
        } else if (c == FS) {
            if (!need(2)) break;
            const char op = FPending[i + 1];
            if (op == 'p') {
                if (!need(4)) break;
                Item(u"<LOGO %1>"_s.arg(at(2)));
                used = 4;
            } else if (op == 'C') {
                if (!need(3)) break;
                used = 3;
            } else {
                used = 2;   // FS "&", FS "."
            }
        } else if (c == DLE) {
            if (!need(3)) break;
            statusRequests.push_back(at(2));
            // Shift-JIS trail bytes start at 0x40, so none is taken for a control code above;
            // other control bytes are dropped.
            used = 3;
        } else if (quint8(c) >= 0x20) {
            FText.append(c);
        }
        i += used;
    }
    FPending.remove(0, i);
    return statusRequests;
}

TTestPrinter::TTestPrinter()
{
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one and getsockname reads it back.
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(FListen, 4) < 0
        || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) < 0)
        throw std::runtime_error("test printer: cannot listen");
    FPort = ntohs(address.sin_port);
    // Started last, once the socket listens and FPort is set.
    FThread = std::thread([this] { Run(); });
}

TTestPrinter::~TTestPrinter()
{
    FStop = true;
    // The thread polls FListen, so it must end before the socket is closed; its 50 ms poll
    // timeouts let it notice FStop.
    FThread.join();
    ::close(FListen);
}

QString TTestPrinter::PortText() const
{
    return u"tcp:127.0.0.1:%1"_s.arg(FPort);
}

QStringList TTestPrinter::Lines() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.Lines();
}

int TTestPrinter::Cuts() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.Cuts();
}

int TTestPrinter::Kicks() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.Kicks();
}

void TTestPrinter::Run()
{
    while (!FStop) {
        pollfd p{FListen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++FConnections;
        Serve(client);
        ::close(client);
    }
}

void TTestPrinter::Serve(int client)
{
    while (!FStop) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        QByteArray bytes(buffer, n);
        // the text that meets the end of the paper is not printed
        const bool runsOut = bytes.contains("\x1b@") && FTextsLeft >= 0 && FTextsLeft-- == 0;
        // With FTextsLeft at 2, two texts pass and the third gets here, leaving -1, no limit. The
        // mode stays PaperOut until SetMode changes it.
        if (runsOut) FMode = PaperOut;
        // Read once, so a SetMode during this chunk cannot mix two behaviours in its replies.
        const TMode mode = FMode;
        if (mode == DropMidText && bytes.contains("\x1b@")) {
            // the connection breaks a few bytes into a text
            std::lock_guard lock(FMutex);
            FDecoder.Feed(bytes.left(bytes.indexOf("\x1b@") + 8));
            return;
        }
        std::vector<int> requests;
        if (runsOut) {
            // A throwaway decoder still finds the status requests, while the lost text never
            // reaches Lines().
            requests = TEscPosDecoder().Feed(bytes);
        } else {
            std::lock_guard lock(FMutex);
            requests = FDecoder.Feed(bytes);
        }
        QByteArray reply;
        for (int request : requests) {
            // Each request gets one byte, in order; PaperOut answers request 2 with 0x32 and
            // request 4 with 0x72.
            quint8 status = 0x12;
            if (mode == Offline && request == 1) status |= 0x08;
            if (mode == CoverOpen && request == 2) status |= 0x04;
            if (mode == PaperOut && request == 2) status |= 0x20;
            if (mode == PaperOut && request == 4) status |= 0x60;
            reply.append(mode == Garbage ? char(0xff) : char(status));
        }
        // MSG_NOSIGNAL keeps a client that has already closed from ending the test process with
        // SIGPIPE.
        if (mode != Silent && !reply.isEmpty()) ::send(client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    }
}

