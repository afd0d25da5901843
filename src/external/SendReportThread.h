#pragma once
// One report mail on its way: one connection to the SMTP server (after the POP login for POP
// before SMTP) and its messages in order, each to the addresses of one recipient text. Every
// outcome is one log line, prefixed by the mail's kind ("売上通知：", "オーダーバック通知："):
// "<recipient>へ送信", "送信失敗(recipient) error", "ＰＯＰ認証に失敗 error",
// "送信サーバーへの接続に失敗 error". A refused recipient does not stop the next one; nothing
// is retried. Everything it uses is copied when it is made (SetParam), so it runs on a worker
// while the screens go on.

#include "members/MailAccount.h"

#include <QRunnable>
#include <QStringList>
#include <functional>
#include <vector>

struct TReportMailMessage {
    QString RecipientText;   // as the settings hold it, for the log
    QStringList To;          // its addresses
    QByteArray Bytes;        // the message as composed
};

class TSendReportThread : public QRunnable {
public:
    using TWriteLog = std::function<void(const QString& line)>;
    TSendReportThread(QString logPrefix, std::vector<TReportMailMessage> messages);

    // The server settings and the sender, copied.
    void SetParam(const TMailAccount& account) { FAccount = account; }
    // Where the log lines go (the pool hands them to the log's thread).
    void SetWriteLog(TWriteLog writeLog) { FWriteLog = std::move(writeLog); }
    // Milliseconds between the POP login and the SMTP connection.
    int PopWaitMs = 2000;

    void run() override;

private:
    void WriteLog(const QString& line) const;

    TMailAccount FAccount;
    QString FLogPrefix;
    std::vector<TReportMailMessage> FMessages;
    TWriteLog FWriteLog;
};
