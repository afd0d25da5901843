// A mailing run over the rows of a search, through a fake sender: which rows are sent to,
// which go to the error list, the range by hand, the batches, and a message the server does
// not take ending the run at its row.

#include "MemberFixture.h"

#include "members/MailErrorList.h"
#include "members/MailSendRun.h"
#include "platform/JapaneseText.h"
#include "platform/mail/MailDecoding.h"
#include "support/LoopbackSmtpServer.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class TFakeSender : public TMailSender {
public:
    void Send(const QString&, const QString& to, const QByteArray& message) override
    {
        if (to == FailFor) throw std::runtime_error("451 lost");
        To << to;
        Last = message;
    }
    QStringList To;
    QString FailFor;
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
    static TMailSendRun::TFailed Listed(TMailErrorList& errors)
    {
        return [&errors](const TMailRecipient& row) { errors.AddMailError(row.StoreNo, row.MemberNo, row.Name); };
    }
    QStringList Errors() { return Column(u"SELECT \"MemberNo\" FROM \"MailError\" ORDER BY \"MemberNo\""_s); }
    const QDateTime Now{QDate(2026, 8, 5), QTime(21, 30)};
};

TEST_F(MailSendRunTest, AllAtOnceSendsToTheUsableAddressesOfMembersWhoAllowMail)
{
    TMailErrorList errors(Db());
    TFakeSender sender;
    std::vector<std::pair<int, qint64>> sent;
    TMailSendRun run(Listed(errors), Rows(), {}, u"club@example.jp"_s, u"ご案内"_s, u"本文"_s);
    EXPECT_EQ(run.SendNext(sender, Now, [&](int p, qint64 m) { sent.emplace_back(p, m); }), TMailSendRun::rsFinished);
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
    TMailSendRun byHand(Listed(errors), Rows(), {mmByHand, 4, 6, 30}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(byHand.SendNext(sender, Now), TMailSendRun::rsFinished);
    EXPECT_EQ(sender.To, QStringList{u"a.b@cjp"_s}) << "rows 4 to 6 only";
    EXPECT_EQ(Errors(), QStringList{u"4"_s});

    sender.To.clear();
    TMailSendRun automatic(Listed(errors), Rows(), {mmAutomatic, 1, 7, 1}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(automatic.Position(), 1);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(automatic.Position(), 5);
    EXPECT_EQ(automatic.SendNext(sender, Now), TMailSendRun::rsFinished) << "no wait after the last row";
    EXPECT_EQ(sender.To.size(), 3);

    sender.To.clear();
    TMailSendRun upTo5(Listed(errors), Rows(), {mmAutomatic, 1, 5, 1}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(upTo5.SendNext(sender, Now), TMailSendRun::rsBatchDone);
    EXPECT_EQ(upTo5.SendNext(sender, Now), TMailSendRun::rsFinished) << "no wait once the last position is reached";
}

TEST_F(MailSendRunTest, AMessageNotTakenEndsTheRunAtItsRow)
{
    TMailErrorList errors(Db());
    TFakeSender sender;
    sender.FailFor = u"a.b@cjp"_s;
    TMailSendRun run(Listed(errors), Rows(), {}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_EQ(run.SendNext(sender, Now), TMailSendRun::rsInterrupted);
    EXPECT_EQ(run.Position(), 5);
    EXPECT_EQ(run.InterruptedText(), u"送信を中断しました\r\n5件目まで処理しました"_s);
    EXPECT_EQ(sender.To, QStringList{u"one@example.jp"_s}) << "nothing after the failure";
    EXPECT_EQ(Errors(), (QStringList{u"3"_s, u"4"_s, u"5"_s})) << "the member whose message failed is listed";
}

// A server never reached is not a member's failure: nobody is listed and the row stays to do.
TEST_F(MailSendRunTest, AServerNeverReachedThrowsWithItsRowStillToDo)
{
    struct TDown : TMailSender {
        void Send(const QString&, const QString&, const QByteArray&) override { throw EMailTransportError("refused", true); }
    } down;
    TMailErrorList errors(Db());
    TMailSendRun run(Listed(errors), Rows(), {}, u"c@d.jp"_s, u"s"_s, u"b"_s);
    EXPECT_THROW(run.SendNext(down, Now), EMailTransportError);
    EXPECT_EQ(run.Position(), 0);
    EXPECT_TRUE(Errors().isEmpty());
}

// A line of 500 Japanese characters (over 1,000 bytes in ISO-2022-JP) reaches a real SMTP
// server, which refuses longer lines, folded in two; the message carries its Message-ID.
TEST_F(MailSendRunTest, ALongLineReachesARealServerFolded)
{
    TLoopbackSmtpServer smtp;
    ASSERT_NE(smtp.Port, 0);
    const QString line(500, u'あ');
    TMailSendRun run({}, {{0, 1, u"一"_s, u"one@example.jp"_s, true}}, {}, u"club@example.jp"_s, u"長文"_s, line);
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
