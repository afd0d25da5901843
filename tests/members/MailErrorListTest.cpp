// The mails a check receives, each kept in its own unit: a notice puts its member on the error
// list once, a notice naming nobody known and every other mail are kept as received mails with
// their texts, and "全送信不可" stops the mail of every listed member.

#include "MemberFixture.h"

#include "members/MailErrorList.h"
#include "platform/MailTransport.h"
#include "platform/mail/MimeMessage.h"
#include "support/LineServer.h"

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

// A mailbox of a notice and an ordinary mail: both handled, each deleted after its unit, then
// the sign-off. When the server fails the second mail, the first stays handled and deleted and
// the second stays on the server.
TEST_F(MailErrorListTest, TheMailboxIsHandledMailByMail)
{
    const QList<QByteArray> box{Notice("hanako@example.jp"), "From: Taro <taro@example.jp>\r\nSubject: hi\r\n\r\nhello\r\n"};
    bool failSecond = false;
    TTestLineServer server("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line.startsWith("DELE")) return "+OK\r\n";
        if (line == "STAT") return "+OK 2 100\r\n";
        if (line == "RETR 1" || (line == "RETR 2" && !failSecond)) return "+OK\r\n" + box[line.back() - '1'] + ".\r\n";
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR no such message\r\n";
    });
    const auto commands = [&] {
        QList<QByteArray> sent;
        for (const QByteArray& line : server.Lines)
            if (!line.startsWith("CAPA") && !line.startsWith("USER") && !line.startsWith("PASS")) sent << line;
        server.Lines.clear();
        return sent;
    };
    TMailErrorList errors(Db());
    std::vector<std::pair<int, int>> steps;
    {
        TPop3Session pop({u"127.0.0.1"_s, server.Port, u"club"_s, u"pw"_s, false});
        EXPECT_TRUE(errors.ReceiveMailCheck(pop, [&](int i, int c) { steps.emplace_back(i, c); })) << "an ordinary mail came";
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(commands(), (QList<QByteArray>{"STAT", "RETR 1", "DELE 1", "RETR 2", "DELE 2", "QUIT"}));
    EXPECT_EQ(errors.CountMailErrors(), 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiveMail\""_s), 1);

    failSecond = true;
    {
        TPop3Session pop({u"127.0.0.1"_s, server.Port, u"club"_s, u"pw"_s, false});
        EXPECT_THROW(errors.ReceiveMailCheck(pop), EMailTransportError);
    }
    EXPECT_EQ(commands(), (QList<QByteArray>{"STAT", "RETR 1", "DELE 1", "RETR 2", "QUIT"}))
        << "the mail in hand is not deleted";
    EXPECT_EQ(errors.CountMailErrors(), 1) << "the notice's member stays listed once";
}

} // namespace
