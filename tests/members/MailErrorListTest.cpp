// The mails a check receives, each kept in its own unit: a notice puts its member on the error
// list once, a notice naming nobody known and every other mail are kept as received mails with
// their texts, and "全送信不可" stops the mail of every listed member.

#include "MemberFixture.h"

#include "members/MailErrorList.h"
#include "members/MailboxCheck.h"
#include "platform/MailTransport.h"
#include "platform/mail/MimeMessage.h"
#include "support/LineServer.h"
#include "support/WaitUntil.h"

using namespace Qt::StringLiterals;

namespace {

class MailErrorListTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        Data().Member({.Number = 7, .Name = u"花子"_s});
        Data().Member({.Number = 8, .Name = u"桃子"_s});
        Exec(u"UPDATE \"Member\" SET \"SendMail\" = 1, \"MailAddress\" = 'hanako@example.jp', \"Memo\" = 'VIP' "
             "WHERE \"MemberNo\" = 7"_s);
        Exec(u"UPDATE \"Member\" SET \"SendMail\" = 1, \"MailAddress\" = 'momoko@example.jp' WHERE \"MemberNo\" = 8"_s);
    }
    static QByteArray Notice(const char* address)
    {
        return QByteArray("From: MAILER-DAEMON@mx.example.jp\r\nSubject: Returned mail: see transcript\r\n"
                          "Date: Wed, 05 Aug 2026 21:00:00 +0900\r\n\r\nFinal-Recipient: RFC822; <")
            + address + ">\r\n";
    }
    const QDateTime Now{QDate(2026, 8, 5), QTime(21, 30)};
};

TEST_F(MailErrorListTest, ANoticeListsItsMemberOnce)
{
    TMailErrorList errors(Db());
    EXPECT_FALSE(errors.HandleReceivedMail(Notice("hanako@example.jp"), Now));
    EXPECT_FALSE(errors.HandleReceivedMail(Notice("hanako@example.jp"), Now)) << "a second notice of her";
    EXPECT_EQ(Column(u"SELECT \"MemberNo\" || ' ' || \"Name\" FROM \"MailError\""_s), QStringList{u"7 花子"_s});
    EXPECT_EQ(errors.CountMailErrors(), 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiveMail\""_s), 0);

    errors.MarkAllNotMailable();
    EXPECT_EQ(Column(u"SELECT \"MemberNo\" || ' ' || \"SendMail\" || ' ' || COALESCE(REPLACE(\"Memo\", ASCII_CHAR(13) || ASCII_CHAR(10), '/'), '') "
                     "FROM \"Member\" WHERE \"MemberNo\" IN (7, 8) ORDER BY 1"_s),
              (QStringList{u"7 0 VIP/eMail送信失敗"_s, u"8 1 "_s})) << "member 8 is not listed and keeps her mail";
    errors.ClearMailErrors();
    EXPECT_EQ(errors.CountMailErrors(), 0);
}

TEST_F(MailErrorListTest, OtherMailsAreKeptWithTheirTexts)
{
    TMailErrorList errors(Db());
    EXPECT_TRUE(errors.HandleReceivedMail(Notice("nobody@example.jp"), Now)) << "a notice of an unknown address is kept";
    const QByteArray ordinary =
        "From: Taro <taro@example.jp>\r\nSubject: =?ISO-2022-JP?B?GyRCJCIbKEI=?=\r\n"
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1B$B$3$s$K$A$O\x1B(B\r\n"
        "--b\r\nContent-Type: image/png; name=photo.png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0=\r\n--b--\r\n";
    EXPECT_TRUE(errors.HandleReceivedMail(ordinary, Now));
    EXPECT_EQ(errors.CountMailErrors(), 0);
    // The notice's date in this machine's time.
    const QString sent = QDateTime::fromString(u"Wed, 05 Aug 2026 21:00:00 +0900"_s, Qt::RFC2822Date)
                             .toLocalTime().toString(u"yyyy-MM-dd hh:mm:ss.0000"_s);
    EXPECT_EQ(Column(u"SELECT CAST(\"ReceiveTime\" AS VARCHAR(24)) || '|' || CAST(\"Subject\" AS VARCHAR(80)) || '|' || "
                     "CAST(\"FromAddress\" AS VARCHAR(80)) FROM \"ReceiveMail\" ORDER BY \"SerialNo\""_s),
              (QStringList{sent + u"|Returned mail: see transcript|MAILER-DAEMON@mx.example.jp"_s,
                           u"2026-08-05 21:30:00.0000|=?ISO-2022-JP?B?GyRCJCIbKEI=?=|Taro <taro@example.jp>"_s}))
        << "the date of the mail, or the time received without one; the header values as written";
    EXPECT_EQ(Column(u"SELECT CAST(\"Body\" AS VARCHAR(200)) FROM \"ReceiveMail\" ORDER BY \"SerialNo\" DESC ROWS 1"_s),
              QStringList{u"\n======================\nこんにちは\n\n=========== photo.png ==========="_s});
}

// A check of the mailbox on its worker, as the screen runs it: each mail kept in its unit,
// then deleted; what the check ended with.
struct TCheckOutcome {
    bool NormalMail = false;
    std::optional<EMailTransportError> Failure;
};
TCheckOutcome RunCheck(TMailErrorList& errors, int port)
{
    TCheckOutcome outcome;
    bool done = false;
    TMailboxCheck check({u"127.0.0.1"_s, port, u"club"_s, u"pw"_s, false},
                        {.Mail = [&](const QByteArray& mail) {
                             outcome.NormalMail = errors.HandleReceivedMail(mail, QDateTime(QDate(2026, 8, 5), QTime(21, 30)))
                                                  || outcome.NormalMail;
                             return true;
                         },
                         .Done = [&](const std::optional<EMailTransportError>& failure) {
                             outcome.Failure = failure;
                             done = true;
                         }});
    check.Start();
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    return outcome;
}

// The server's commands of a check, without the login.
QList<QByteArray> Commands(TTestLineServer& server)
{
    QList<QByteArray> sent;
    for (const QByteArray& line : server.Lines)
        if (!line.startsWith("CAPA") && !line.startsWith("USER") && !line.startsWith("PASS")) sent << line;
    server.Lines.clear();
    return sent;
}

// A mailbox of a notice and an ordinary mail: both handled, each deleted after its unit, then
// the sign-off. When the server refuses the second mail, the first stays handled and deleted
// (the sign-off still comes) and the second stays on the server.
TEST_F(MailErrorListTest, TheMailboxIsHandledMailByMail)
{
    const QList<QByteArray> box{Notice("hanako@example.jp"), "From: Taro <taro@example.jp>\r\nSubject: hi\r\n\r\nhello\r\n"};
    bool failSecond = false;
    TTestLineServer server("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line.startsWith("DELE") || line == "NOOP") return "+OK\r\n";
        if (line == "STAT") return "+OK 2 100\r\n";
        if (line == "RETR 1" || (line == "RETR 2" && !failSecond)) return "+OK\r\n" + box[line.back() - '1'] + ".\r\n";
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR no such message\r\n";
    });
    TMailErrorList errors(Db());
    const TCheckOutcome first = RunCheck(errors, server.Port);
    EXPECT_FALSE(first.Failure);
    EXPECT_TRUE(first.NormalMail) << "an ordinary mail came";
    EXPECT_EQ(Commands(server), (QList<QByteArray>{"STAT", "RETR 1", "NOOP", "DELE 1", "RETR 2", "NOOP", "DELE 2", "QUIT"}));
    EXPECT_EQ(errors.CountMailErrors(), 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiveMail\""_s), 1);

    failSecond = true;
    const TCheckOutcome second = RunCheck(errors, server.Port);
    EXPECT_TRUE(second.Failure);
    EXPECT_EQ(Commands(server), (QList<QByteArray>{"STAT", "RETR 1", "NOOP", "DELE 1", "RETR 2", "QUIT"}))
        << "the mail in hand is not deleted";
    EXPECT_EQ(errors.CountMailErrors(), 1) << "the notice's member stays listed once";
}

// The connection lost in the middle of the second mail: the half mail is not kept and no new
// login goes on in its place; with no sign-off the first mail's deletion never took effect, so
// the next check finds it again. It is recognised, not kept twice, and this time deleted; the
// second mail is read.
TEST_F(MailErrorListTest, AMailKeptBeforeALostConnectionIsNotKeptTwice)
{
    const QList<QByteArray> box{"From: Taro <taro@example.jp>\r\nSubject: one\r\n\r\nfirst\r\n",
                                "From: Jiro <jiro@example.jp>\r\nSubject: two\r\n\r\nsecond\r\n"};
    bool drop = true;
    TTestLineServer server("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line.startsWith("DELE") || line == "NOOP") return "+OK\r\n";
        if (line == "STAT") return "+OK 2 100\r\n";
        if (line == "RETR 2" && drop) {
            close = true;   // half the mail, then the line goes dead
            return "+OK\r\nFrom: Jiro";
        }
        if (line.startsWith("RETR ")) return "+OK\r\n" + box[line.back() - '1'] + ".\r\n";
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR\r\n";
    });
    TMailErrorList errors(Db());
    const TCheckOutcome lost = RunCheck(errors, server.Port);
    ASSERT_TRUE(lost.Failure);
    EXPECT_EQ(Commands(server), (QList<QByteArray>{"STAT", "RETR 1", "NOOP", "DELE 1", "RETR 2"}))
        << "no sign-off, and no new login, on a dead line";
    EXPECT_EQ(Column(u"SELECT CAST(\"Subject\" AS VARCHAR(20)) FROM \"ReceiveMail\""_s), QStringList{u"one"_s})
        << "the half mail is not kept";

    drop = false;
    const TCheckOutcome next = RunCheck(errors, server.Port);
    EXPECT_FALSE(next.Failure);
    EXPECT_EQ(Commands(server), (QList<QByteArray>{"STAT", "RETR 1", "NOOP", "DELE 1", "RETR 2", "NOOP", "DELE 2", "QUIT"}));
    EXPECT_EQ(Column(u"SELECT CAST(\"Subject\" AS VARCHAR(20)) FROM \"ReceiveMail\" ORDER BY \"SerialNo\""_s),
              (QStringList{u"one"_s, u"two"_s}))
        << "the first mail once";
}

// A server that floods a mail without end fails the check in the staff's words once a mail
// could be no bigger, and keeps nothing of it; one that keeps silent holds the check only until
// it is cancelled. Neither mail is deleted: it stays on the server.
TEST_F(MailErrorListTest, AFloodingOrSilentServerEndsTheCheckAndKeepsNothing)
{
    const QByteArray flood = "+OK\r\n" + QByteArray(TPop3Session::MaxMailBytes / 63 + 1, '\0').replace('\0', QByteArray(61, 'x') + "\r\n");
    TTestLineServer flooding("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line == "NOOP") return "+OK\r\n";
        if (line == "STAT") return "+OK 1 100\r\n";
        if (line == "RETR 1") return flood;   // no end of the mail
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR\r\n";
    });
    TMailErrorList errors(Db());
    const TCheckOutcome flooded = RunCheck(errors, flooding.Port);
    ASSERT_TRUE(flooded.Failure);
    EXPECT_EQ(flooded.Failure->Text(), u"メールが大きすぎるため受信できませんでした"_s);
    EXPECT_FALSE(flooding.Lines.contains("DELE 1"));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiveMail\""_s), 0);

    TTestLineServer silent("", [](const QByteArray&, bool&) { return QByteArray(); });
    bool done = false;
    std::optional<EMailTransportError> failure;
    TMailboxCheck check({u"127.0.0.1"_s, silent.Port, u"club"_s, u"pw"_s, false},
                        {.Mail = [](const QByteArray&) { return true; },
                         .Done = [&](const std::optional<EMailTransportError>& f) {
                             failure = f;
                             done = true;
                         }});
    check.Start();
    ASSERT_TRUE(WaitUntil([&] { return silent.Connections > 0; }));
    EXPECT_TRUE(check.Running());
    check.Cancel();
    ASSERT_TRUE(WaitUntil([&] { return done; })) << "the cancel ends the exchange under way";
    EXPECT_FALSE(check.Running());
    EXPECT_TRUE(failure) << "the check did not read the mailbox";
}

} // namespace
