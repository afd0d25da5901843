#pragma once
// What the transfers of this terminal have not delivered yet, kept in the database from before
// it is sent until the other side accepted it: the web posts ("PendingPost", in the order they
// were made) and the report mails and the sales data transfer ("PendingMail"). A program that
// ends or is killed before the server answered sends them at its next start; nothing is counted
// as delivered before the server took it. Each terminal sends only its own rows, so two
// terminals never send one row twice. Runs on the screens' thread (the workers never touch the
// database); database errors pass to the caller.
//
//     TPendingSends pending(db, terminal);
//     const qint64 key = pending.AddPost({0, u"set_kaikei"_s, 0, body, u"会計データ送信:"_s, u"会計データ送信"_s});
//     ... the server took it ...
//     pending.RemovePost(key);

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TDatabase;

struct TPendingPost {
    qint64 Key = 0;
    QString Command;     // appended to the service's address when it is sent
    qint64 JobKey = 0;   // the first post of the operation it belongs to; 0: itself
    QByteArray Body;
    QString SuccessText;   // the log line's text before the answer; empty: no line
    QString FailureText;   // the log line's text before "失敗[…]"
};

enum TPendingMailKind { pmMessage = 0, pmSalesData = 1 };

struct TPendingMail {
    qint64 Key = 0;
    TPendingMailKind Kind = pmMessage;
    QString LogPrefix;       // "売上通知：", "オーダーバック通知："
    QString RecipientText;   // as the settings held it, for the log
    QStringList To;          // the addresses the message goes to
    QByteArray Message;      // as composed
    QDate DataDate;          // of the sales data
};

class TPendingSends {
public:
    TPendingSends(TDatabase& db, QString terminal);

    qint64 AddPost(const TPendingPost& post);
    std::vector<TPendingPost> Posts();
    void RemovePost(qint64 key);

    qint64 AddMail(const TPendingMail& mail);
    // This terminal's kept mails of one kind, or of every kind (by kind, then as kept).
    std::vector<TPendingMail> Mails(TPendingMailKind kind);
    std::vector<TPendingMail> Mails();
    void RemoveMail(qint64 key);

private:
    std::vector<TPendingMail> ReadMails(int kind);   // -1: every kind

    TDatabase& FDb;
    QString FTerminal;
};
