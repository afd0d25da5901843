// A mailing run over the rows of a search, through a fake sender: which rows are sent to,
// which go to the error list, the range by hand, the batches, a refused address listed while
// the run goes on, and a failure of the server ending the run at its row with nobody blamed.

#include "MemberFixture.h"

#include "members/MailErrorList.h"
#include "members/MailSendRun.h"
#include "platform/JapaneseText.h"
#include "platform/mail/MailDecoding.h"
#include "support/LoopbackSmtpServer.h"


using namespace Qt::StringLiterals;

namespace {

// Fails the message to FailFor as the transport would (curl's words, the kind it found).
class TFakeSender : public TMailSender {
public:
    void Send(const QString&, const QString& to, const QByteArray& message) override
    {
        if (to == FailFor) throw EMailTransportError(Failure, Kind);
        To << to;
        Last = message;
    }
    QStringList To;
    QString FailFor;
    std::string Failure = "RCPT failed: 550";
    EMailTransportError::TKind Kind = EMailTransportError::mkRecipientRefused;
    QByteArray Last;
};

class MailSendRunTest : public TMemberTest {
protected:
    // Positions 1 to 7: usable, none, begins with "@", no dot, dot before the @, usable but
    // not allowing mail, usable.
    std::vector<TMailRecipient> Rows() const
    {
        return {{0, 1, u"一"_s, u"one@example.jp"_s, true},  {0, 2, u"二"_s, {}, true},
                {0, 3, u"三"_s, u"@x.jp"_s, true},           {0, 4, u"四"_s, u"a@bjp"_s, true},
                {0, 5, u"五"_s, u"a.b@cjp"_s, true},         {0, 6, u"六"_s, u"six@example.jp"_s, false},
                {0, 7, u"七"_s, u" seven@example.jp "_s, true}};
    }
    // The members a run lists, put on the error list as the composer does.
    static TMailRunEvents Listed(TMailErrorList& errors)
    {
        return {.Failed = [&errors](const TMailRecipient& row, const QString&) {
            errors.AddMailError(row.StoreNo, row.MemberNo, row.Name);
        }};
    }
    QStringList Errors() { return Column(u"SELECT \"MemberNo\" FROM \"MailError\" ORDER BY \"MemberNo\""_s); }
    const QDateTime Now{QDate(2026, 8, 5), QTime(21, 30)};
};

TEST_F(MailSendRunTest, AllAtOnceSendsToTheUsableAddressesOfMembersWhoAllowMail)
{
    TMailErrorList errors(Db());
    TFakeSender sender;
    std::vector<std::pair<int, qint64>> sent;
    TMailSendRun run(Rows(), {}, u"club@example.jp"_s, u"ご案内"_s, u"本文"_s);
    TMailRunEvents events = Listed(errors);
    events.Sent = [&](int p, qint64 m) { sent.emplace_back(p, m); };
    EXPECT_EQ(run.SendNext(sender, Now, events), TMailSendRun::rsFinished);
    EXPECT_EQ(run.Sent(), 3);
    EXPECT_EQ(sender.To, (QStringList{u"one@example.jp"_s, u"a.b@cjp"_s, u"seven@example.jp"_s}));
    EXPECT_EQ(sent, (std::vector<std::pair<int, qint64>>{{1, 1}, {5, 5}, {7, 7}})) << "the row without an address still counts";
    EXPECT_EQ(Errors(), (QStringList{u"3"_s, u"4"_s})) << "the unusable addresses, not the member without mail";
    EXPECT_TRUE(sender.Last.contains("To: seven@example.jp\r\n"));
    EXPECT_EQ(FromShiftJis(JisToShiftJis(DecodeMimeHeader(sender.Last.mid(sender.Last.indexOf("Subject: ") + 9).split('\r').first()))),
              u"ご案内"_s);
}

TEST_F(MailSendRunTest, ARangeByHandAndBatches)
{
    TMailErrorList errors(Db());
    TFakeSender sender;
    TMailSendRun byHand(Rows(), {mmByHand, 4, 6, 30}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(byHand.SendNext(sender, Now, Listed(errors)), TMailSendRun::rsFinished);
    EXPECT_EQ(sender.To, QStringList{u"a.b@cjp"_s}) << "rows 4 to 6 only";
    EXPECT_EQ(Errors(), QStringList{u"4"_s});

    sender.To.clear();
    TMailSendRun automatic(Rows(), {mmAutomatic, 1, 7, 1}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(automatic.Position(), 1);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(automatic.Position(), 5);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsFinished) << "no wait after the last row";
    EXPECT_EQ(sender.To.size(), 3);

    sender.To.clear();
    TMailSendRun upTo5(Rows(), {mmAutomatic, 1, 5, 1}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(upTo5.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(upTo5.SendNext(sender, Now), TMailSendRun::rsFinished) << "no wait once the last position is reached";
}

// A permanent refusal of one address is hers: she is listed and the run goes on with the next.
TEST_F(MailSendRunTest, ARefusedAddressIsListedAndTheRunGoesOn)
{
    TMailErrorList errors(Db());
    TFakeSender sender;
    sender.FailFor = u"a.b@cjp"_s;
    TMailSendRun run(Rows(), {}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    QStringList causes;
    TMailRunEvents events = Listed(errors);
    const auto list = events.Failed;
    events.Failed = [&](const TMailRecipient& row, const QString& cause) {
        causes << cause;
        list(row, cause);
    };
    EXPECT_EQ(run.SendNext(sender, Now, events), TMailSendRun::rsFinished);
    EXPECT_EQ(sender.To, (QStringList{u"one@example.jp"_s, u"seven@example.jp"_s}));
    EXPECT_EQ(run.Sent(), 2);
    EXPECT_EQ(Errors(), (QStringList{u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(causes, (QStringList{{}, {}, u"RCPT failed: 550"_s})) << "the server's words for the log";
}

// Anything else is the server's: the run stops at the row, which stays to be sent, nobody is
// listed for it, and the run says why and how many went out. A reply, which lists nobody,
// stops so at a refused address too.
TEST_F(MailSendRunTest, AServersFailureStopsTheRunBlamingNobody)
{
    const struct {
        const char* Why;
        std::string Failure;
        EMailTransportError::TKind Kind;
        bool Listing;
    } cases[] = {
        {"the connection dropped", "Failed sending data to the peer", EMailTransportError::mkFailed, true},
        {"a temporary refusal of the address", "RCPT failed: 451", EMailTransportError::mkFailed, true},
        {"the message refused", "DATA failed: 554", EMailTransportError::mkFailed, true},
        {"a reply's refused address", "RCPT failed: 550", EMailTransportError::mkRecipientRefused, false},
    };
    for (const auto& c : cases) {
        Exec(u"DELETE FROM \"MailError\""_s);
        TMailErrorList errors(Db());
        TFakeSender sender;
        sender.FailFor = u"a.b@cjp"_s;
        sender.Failure = c.Failure;
        sender.Kind = c.Kind;
        TMailSendRun run(Rows(), {}, u"c@d.jp"_s, u"s"_s, u"b"_s);
        EXPECT_EQ(run.SendNext(sender, Now, c.Listing ? Listed(errors) : TMailRunEvents{}), TMailSendRun::rsInterrupted) << c.Why;
        EXPECT_EQ(run.Position(), 4) << c.Why << ": row 5 stays to be sent";
        EXPECT_EQ(run.Sent(), 1) << c.Why;
        ASSERT_TRUE(run.Failure()) << c.Why;
        EXPECT_EQ(run.Failure()->what(), c.Failure) << c.Why;
        EXPECT_EQ(run.InterruptedText(), u"送信を中断しました\r\n%1\r\n1件送信しました（5件目から送信していません）"_s.arg(run.Failure()->Text()))
            << c.Why;
        EXPECT_EQ(sender.To, QStringList{u"one@example.jp"_s}) << c.Why << ": nothing after the failure";
        EXPECT_EQ(Errors(), c.Listing ? (QStringList{u"3"_s, u"4"_s}) : QStringList()) << c.Why << ": only the unusable addresses";
    }
}

// A line of 500 Japanese characters (over 1,000 bytes in ISO-2022-JP) reaches a real SMTP
// server, which refuses longer lines, folded in two; the message carries its Message-ID.
TEST_F(MailSendRunTest, ALongLineReachesARealServerFolded)
{
    TLoopbackSmtpServer smtp;
    ASSERT_NE(smtp.Port, 0);
    const QString line(500, u'あ');
    TMailSendRun run({{0, 1, u"一"_s, u"one@example.jp"_s, true}}, {}, u"club@example.jp"_s, u"長文"_s, line);
    TSmtpSession session({u"127.0.0.1"_s, smtp.Port, {}, {}, false});
    EXPECT_EQ(run.SendNext(session, Now), TMailSendRun::rsFinished);
    ASSERT_EQ(smtp.Count(), 1);
    const QByteArray message = smtp.Message(1);
    EXPECT_TRUE(message.contains("\r\nMessage-ID: <")) << message.left(400).constData();
    QByteArray body = message.mid(message.indexOf("\r\n\r\n") + 4);
    EXPECT_EQ(body.count('\n'), 2) << "two lines on the wire";
    EXPECT_EQ(FromShiftJis(JisToShiftJis(body.replace("\r\n", ""))), line);
}

} // namespace
