#pragma once
// The time of a time server (SNTP, RFC 4330): one request over UDP and its answer.

#include <QDateTime>
#include <QString>
#include <optional>

// The server's transmit time as local time; nullopt when the server does not answer in time,
// or answers with something that is no server's time (wrong mode, stratum 0).
std::optional<QDateTime> SntpTime(const QString& host, quint16 port = 123, int timeoutMs = 3000);
