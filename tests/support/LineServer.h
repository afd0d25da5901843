#pragma once
// A line server of the tests on a free loopback port (the mail protocols' stand-in): it serves
// connections one after another on its own thread, sends its greeting, keeps each line the
// client sends (without CR LF) and answers it with the test's answer (nothing for an empty
// answer; setting close ends the connection after the answer).
//
//     TTestLineServer pop("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray { … });
//     TPop3Session session({u"127.0.0.1"_s, pop.Port, …});

#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class TTestLineServer {
public:
    using TAnswer = std::function<QByteArray(const QByteArray& line, bool& close)>;
    TTestLineServer(QByteArray greeting, TAnswer answer) : FGreeting(std::move(greeting)), FAnswer(std::move(answer))
    {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        listen(FListen, 4);
        FThread = std::thread([this] { Serve(); });
    }
    ~TTestLineServer()
    {
        shutdown(FListen, SHUT_RDWR);
        close(FListen);
        FThread.join();
    }

    int Port = 0;
    QList<QByteArray> Lines;
    int Connections = 0;

private:
    void Serve()
    {
        for (;;) {
            const int client = accept(FListen, nullptr, nullptr);
            if (client < 0) return;
            ++Connections;
            Talk(client);
            close(client);
        }
    }
    // A client gone in the middle of an answer ends it without a signal.
    static void Say(int client, const QByteArray& reply) { (void)!send(client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL); }
    void Talk(int client)
    {
        Say(client, FGreeting);
        QByteArray pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) return;
            pending.append(buffer, n);
            qsizetype end;
            while ((end = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                Lines << line;
                bool closing = false;
                const QByteArray reply = FAnswer(line, closing);
                if (!reply.isEmpty()) Say(client, reply);
                if (closing) return;
            }
        }
    }

    QByteArray FGreeting;
    TAnswer FAnswer;
    int FListen;
    std::thread FThread;
};
