/*
 * Broadcasts a request over UDP and turns the datagrams that come back into server answers. Search
 * makes sure the socket is bound, forgets earlier answers and sends; ReadDatagrams then runs on
 * the socket's readyRead signal, filters what arrived, has ReadServerAnswer decode it and emits
 * Answered or Refused. The notice test shares only the sending routine and uses a short-lived
 * socket of its own.
 */
#include "masters/ServerSearch.h"

#include "platform/NetworkScope.h"

#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QByteArray AnswerMarker = QByteArrayLiteral("$$DatabaseName ");
constexpr int MaxDatagramSize = 1024;

void SendTo(QUdpSocket& socket, const QByteArray& datagram, const QStringList& addresses, quint16 port)
{
    // Addresses that MayReach rejects are skipped without an error. The first failed or incomplete
    // send throws, and the addresses after it are not tried.
    for (const QString& address : addresses)
        if (MayReach(QHostAddress(address)) && socket.writeDatagram(datagram, QHostAddress(address), port) != datagram.size())
            throw std::runtime_error((u"UDP送信エラー "_s + address + u' ' + socket.errorString()).toStdString());
}

} // namespace

std::variant<std::monostate, TServerAnswer, QString> ReadServerAnswer(const QByteArray& datagram,
                                                                      const QHostAddress& sender)
{
    const qsizetype marker = datagram.indexOf(AnswerMarker);
    if (marker < 0) return std::monostate{};
    const QString address = QHostAddress(sender.toIPv4Address()).toString();
    QByteArray base64 = datagram.mid(marker + AnswerMarker.size());
    // Line breaks inside the Base64 text are removed, because the strict decoding below fails on
    // any foreign character.
    base64.replace('\r', QByteArray()).replace('\n', QByteArray());
    if (base64.trimmed().isEmpty()) return address + u"からの応答にデータベース名がありません"_s;
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString name = bytes ? QString(utf8.decode(*bytes)) : QString();
    // Bad Base64, invalid UTF-8, a blank name and an embedded null character are all reported as a
    // damaged answer.
    if (!bytes || utf8.hasError() || name.trimmed().isEmpty() || name.contains(QChar(0)))
        return address + u"からの応答を読めませんでした（データベース名が壊れています）"_s;
    return TServerAnswer{address, name};
}

TServerSearch::TServerSearch(QObject* parent) : QObject(parent) {}

TServerSearch::~TServerSearch() = default;

void TServerSearch::Open(quint16 port)
{
    // An open socket stays on its present port, even when another one is asked for.
    if (IsOpen()) return;
    FSocket = std::make_unique<QUdpSocket>();
    // A failed bind is not reported here; Search notices it through IsOpen and throws.
    FSocket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    connect(FSocket.get(), &QUdpSocket::readyRead, this, &TServerSearch::ReadDatagrams);
}

void TServerSearch::Close()
{
    FSocket.reset();
    FAnswers.clear();
}

bool TServerSearch::IsOpen() const
{
    return FSocket && FSocket->state() == QAbstractSocket::BoundState;
}

quint16 TServerSearch::LocalPort() const
{
    return FSocket ? FSocket->localPort() : 0;
}

void TServerSearch::Search(const QStringList& broadcastAddresses, quint16 port, quint16 answerPort)
{
    if (!IsOpen()) {
        // Drops a socket whose bind failed, so that Open starts with a new one.
        Close();
        Open(answerPort);
    }
    if (!IsOpen())
        throw std::runtime_error((u"UDPポート "_s + QString::number(answerPort) + u" を開けませんでした "_s
                                  + FSocket->errorString()).toStdString());
    // A new search lists the servers afresh.
    FAnswers.clear();
    SendTo(*FSocket, QByteArrayLiteral("$$Request @@DatabaseName "), broadcastAddresses, port);
}

void TServerSearch::ReadDatagrams()
{
    // FSocket is tested on each pass because a receiver of the signals below may call Close.
    while (FSocket && FSocket->hasPendingDatagrams()) {
        // One byte above the limit is requested so that a longer datagram can be told from one of
        // exactly 1024 bytes, which is still accepted.
        const QNetworkDatagram datagram = FSocket->receiveDatagram(MaxDatagramSize + 1);
        if (datagram.data().size() > MaxDatagramSize) continue;
        const QHostAddress sender(datagram.senderAddress().toIPv4Address());
        if (FOwnAddresses.contains(sender)) continue;
        const auto read = ReadServerAnswer(datagram.data(), sender);
        if (const auto* answer = std::get_if<TServerAnswer>(&read)) {
            // A server may answer more than once; the same address and database are announced once
            // until the next search.
            if (FAnswers.contains(*answer)) continue;
            FAnswers.append(*answer);
            emit Answered(*answer);
        } else if (const auto* refusal = std::get_if<QString>(&read)) {
            emit Refused(*refusal);
        }
    }
}

void SendNoticeTest(const QStringList& broadcastAddresses, quint16 port)
{
    QUdpSocket socket;
    SendTo(socket, QByteArrayLiteral("$$Confirm @@Test "), broadcastAddresses, port);
}
