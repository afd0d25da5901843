#pragma once
// The tools of the terminal settings that talk to the local network: the search for the
// server's database ("ネットワーク上のサーバを検索") and the notice test ("通知テスト").
//
// The search asks the UDP service of every terminal (requests to the broadcast addresses),
// and every server answers with its database name in Base64. Each answer is listed with the
// server's address, so that the user chooses among several servers instead of the last
// answer winning; an empty or damaged answer is refused with its reason.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

class QUdpSocket;

// A server's answer: its address and its database; the connection string is what a client
// opens ("192.168.1.10:/srv/orvan/Orvan4.FDB").
struct TServerAnswer {
    QString Address;
    QString DatabaseName;
    QString ConnectionString() const { return Address + u':' + DatabaseName; }
    friend bool operator==(const TServerAnswer&, const TServerAnswer&) = default;
};

// A datagram that is a server's answer: the answer, or the reason it cannot be used. Other
// datagrams give nothing (std::monostate).
std::variant<std::monostate, TServerAnswer, QString> ReadServerAnswer(const QByteArray& datagram,
                                                                      const QHostAddress& sender);

class TServerSearch : public QObject {
    Q_OBJECT
public:
    explicit TServerSearch(QObject* parent = nullptr);
    ~TServerSearch() override;

    // Listens for answers on port (a client or pantry terminal); Close stops listening. A
    // port that cannot be had is reported by the first Search.
    void Open(quint16 port);
    void Close();
    bool IsOpen() const;
    quint16 LocalPort() const;
    // Answers from these addresses are this PC's own and are ignored.
    void SetOwnAddresses(QList<QHostAddress> addresses) { FOwnAddresses = std::move(addresses); }

    // Sends the request to port of every broadcast address (opening the socket on answerPort
    // first when it is closed). Throws std::runtime_error when the request cannot be sent.
    void Search(const QStringList& broadcastAddresses, quint16 port, quint16 answerPort);

signals:
    // A server's answer, once per server and database.
    void Answered(const TServerAnswer& answer);
    // An answer that cannot be used, with its reason.
    void Refused(const QString& message);

private:
    void ReadDatagrams();

    std::unique_ptr<QUdpSocket> FSocket;
    QList<QHostAddress> FOwnAddresses;
    QList<TServerAnswer> FAnswers;
};

// The notice test: "$$Confirm @@Test " to port of every broadcast address; every other
// terminal's UDP service shows where it came from. Throws std::runtime_error when it cannot
// be sent.
void SendNoticeTest(const QStringList& broadcastAddresses, quint16 port);
