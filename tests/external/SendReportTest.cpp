// The sales report mail: its text from the day's receipts, staying tables and casts at work,
// and its sending to a real SMTP server on loopback (six recipient slots on one connection, a
// refused one in between, UTF-8 and ISO-2022-JP variants received byte for byte, STARTTLS
// taken when offered), with the log lines of a POP login and a connection that fail, and an end
// of business that a silent server never holds.

#include "app/SystemPreset.h"
#include "external/SendReportDataModule.h"
#include "platform/Clock.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MimeMessage.h"
#include "support/LineServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/WaitUntil.h"
#include "support/TestDataBuilder.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDate ReportDay(2026, 8, 5);

// A message's Message-ID, and the message without it: each composition makes its own.
QByteArray MessageId(const QByteArray& message)
{
    const qsizetype at = message.indexOf("\r\nMessage-ID: ");
    return at < 0 ? QByteArray() : message.mid(at + 14, message.indexOf("\r\n", at + 2) - at - 14);
}
QByteArray WithoutMessageId(const QByteArray& message)
{
    QByteArray rest = message;
    return rest.replace("\r\nMessage-ID: " + MessageId(message), "");
}

class SendReportTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        TClock::Pin(QDateTime(ReportDay, QTime(22, 5)));
        TTestDataBuilder data(Db());
        // Settled: two groups of 2 and 3 persons, a receipt of 0 persons that adds its amount,
        // a receipt without charge rows that is not counted, one of the day before.
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = At(20, 0), .CheckOutTime = At(21, 0), .Person = 2})
            .UriageCharge(1, 1, 1, Currency(10000))
            .UriageCharge(1, 2, 1, Currency(2500))
            .Uriage({.ReceiptNo = 2, .Rptr = 2, .CheckInTime = At(20, 30), .CheckOutTime = At(21, 30), .Person = 3})
            .UriageCharge(2, 1, 1, Currency(1234567))
            .Uriage({.ReceiptNo = 3, .Rptr = 3, .CheckInTime = At(20, 30), .CheckOutTime = At(21, 40), .Person = 0})
            .UriageCharge(3, 1, 1, Currency(500))
            .Uriage({.ReceiptNo = 4, .Rptr = 4, .CheckInTime = At(20, 30), .CheckOutTime = At(21, 45), .Person = 4})
            .Uriage({.ReceiptNo = 5, .Rptr = 4, .CheckInTime = QDateTime(ReportDay, QTime(4, 0)),
                     .CheckOutTime = QDateTime(ReportDay, QTime(5, 59)), .Person = 6})
            .UriageCharge(5, 1, 1, Currency(99999));
        // Staying: table 10 with 4 persons, table 11 without charge rows; table 12 is vacant.
        data.Row(u"RoomInfo"_s, {{u"Rptr"_s, 10}, {u"Condition"_s, 1}, {u"Person"_s, 4}})
            .Row(u"MeisaiCharge"_s, {{u"Rptr"_s, 10}, {u"UriageCode"_s, 1}, {u"Price"_s, 8000.0}})
            .Row(u"RoomInfo"_s, {{u"Rptr"_s, 11}, {u"Condition"_s, 1}, {u"Person"_s, 2}})
            .Row(u"RoomInfo"_s, {{u"Rptr"_s, 12}, {u"Condition"_s, 0}, {u"Person"_s, 2}})
            .Row(u"MeisaiCharge"_s, {{u"Rptr"_s, 12}, {u"UriageCode"_s, 1}, {u"Price"_s, 7000.0}});
        // Two casts at work; one without clock-in does not count.
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") VALUES ('2026-08-05', 1, '2026-08-05 20:00:00')"_s);
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") VALUES ('2026-08-05', 2, '2026-08-05 20:10:00')"_s);
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\") VALUES ('2026-08-05', 3)"_s);
        Services.TenpoName = [] { return u"クラブ\\月～"_s; };
        Services.EndReport = [] { return u"総括日報の本文"_s; };
        Account.From = u"club@example.jp"_s;
        Account.Smtp.Host = u"127.0.0.1"_s;
    }
    void TearDown() override
    {
        Module.reset();
        Sender.reset();
        TClock::Release();
        MailPreset = {};
        SystemPreset = {};
        TSchemaFixture::TearDown();
    }
    static QDateTime At(int h, int m) { return QDateTime(h < 6 ? ReportDay.addDays(1) : ReportDay, QTime(h, m)); }
    void Open()
    {
        Module.reset();
        Sender = std::make_unique<TReportMailSender>(Pending, [this] { return Account; },
                                                     [this](const QString& line) { Lines << line; });
        Sender->PopWaitMs = 0;
        Module = std::make_unique<TSendReportDataModule>(Db(), *Sender, Services);
    }
    QStringList PromptTexts() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }

    TSendReportServices Services;
    TMailAccount Account;
    TPendingSends Pending{Db(), u"register-1"_s};
    TPromptsInstalled Prompts;
    std::unique_ptr<TReportMailSender> Sender;
    std::unique_ptr<TSendReportDataModule> Module;
    QStringList Lines;
};

TEST_F(SendReportTest, TheTextCountsTheSettledAndStayingGroupsOfTheDay)
{
    Open();
    const QStringList expected{
        u"クラブ\\月～"_s,
        u"集計時刻【22:05】送信テスト"_s,
        QString(),
        u"　滞在組数:  1"_s,
        u"　滞在人数:  4"_s,
        u"　滞在金額:    8,000"_s,
        QString(),
        u"　売上組数:  2"_s,
        u"　売上人数:  5"_s,
        u"　売上金額:1,247,567"_s,
        QString(),
        u"　合計組数:  3"_s,
        u"　合計人数:  9"_s,
        u"　合計金額:1,255,567"_s,
        QString(),
        u"女子出勤数:  2"_s,
    };
    EXPECT_EQ(Module->ReportText(smTest).split(u"\r\n"_s), expected);
    EXPECT_EQ(Module->ReportText(smNormal).split(u"\r\n"_s)[1], u"集計時刻【22:05】"_s);
}

TEST_F(SendReportTest, TheClosingsTextCarriesTheSummaryAndTheClosingCountOnly)
{
    Open();
    EXPECT_EQ(Module->ReportText(smEnd, u"締め精算\r\n現金 10,000"_s),
              u"クラブ\\月～\r\n集計時刻【22:05】営業終了\r\n総括日報の本文\r\n締め精算\r\n現金 10,000"_s);
    EXPECT_EQ(Module->ReportText(smEnd), u"クラブ\\月～\r\n集計時刻【22:05】営業終了\r\n総括日報の本文"_s)
        << "without the closing count screen";
}

TEST_F(SendReportTest, SixSlotsGoOverOneConnectionAndARefusedOneDoesNotStopTheNext)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    MailPreset.ReportRecipientAddress[1] = u"owner@example.jp"_s;
    MailPreset.ReportRecipientUTF8Flag[1] = true;
    MailPreset.ReportRecipientAddress[2] = u"bad@example.jp"_s;
    MailPreset.ReportRecipientAddress[3] = u"Mama <mama@example.jp>, manager@example.jp"_s;
    MailPreset.ReportRecipientAddress[5] = u"five@example.jp"_s;
    MailPreset.ReportRecipientAddress[6] = u"six@example.jp"_s;
    MailPreset.ReportRecipientUTF8Flag[6] = true;
    Open();
    Module->SendReport(smTest);
    Sender->WaitUntilIdle();
    EXPECT_EQ(Lines, (QStringList{u"売上通知：<owner@example.jp>へ送信"_s, Lines.value(1), u"売上通知：<Mama <mama@example.jp>, manager@example.jp>へ送信"_s,
                                  u"売上通知：<five@example.jp>へ送信"_s, u"売上通知：<six@example.jp>へ送信"_s}));
    EXPECT_TRUE(Lines.value(1).startsWith(u"売上通知：送信失敗(bad@example.jp) "_s)) << Lines.value(1).toStdString();
    EXPECT_TRUE(Lines.value(1).contains(u"550"_s)) << "the server's words";
    ASSERT_EQ(smtp.Count(), 4);
    ASSERT_EQ(PromptTexts().size(), 1) << "the test shows its result";
    EXPECT_TRUE(PromptTexts()[0].startsWith(u"売上報告メールを送信できませんでした\r"_s)) << PromptTexts()[0].toStdString();
    EXPECT_TRUE(PromptTexts()[0].endsWith(u"（bad@example.jp）"_s)) << PromptTexts()[0].toStdString();
    EXPECT_TRUE(Pending.Mails(pmMessage).empty()) << "a test is not kept";

    // Byte for byte as composed: UTF-8 with "￥" for "\", ISO-2022-JP with "~" for "～".
    const std::vector<TReportMailMessage> sent = SalesReportMessages(Account.From, TClock::Now(), Module->ReportText(smTest));
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(WithoutMessageId(smtp.Message(1)), WithoutMessageId(sent[0].Bytes));
    EXPECT_EQ(WithoutMessageId(smtp.Message(2)), WithoutMessageId(sent[2].Bytes));
    EXPECT_EQ(smtp.Envelope(2), "from club@example.jp\nto mama@example.jp\nto manager@example.jp\n");
    EXPECT_EQ(WithoutMessageId(smtp.Message(4)), WithoutMessageId(sent[4].Bytes));
    QSet<QByteArray> ids;
    for (int i = 1; i <= 4; ++i) ids.insert(MessageId(smtp.Message(i)));
    EXPECT_EQ(ids.size(), 4) << "each message its own Message-ID";
    EXPECT_FALSE(ids.contains(QByteArray()));
    const TMimeMessage utf8 = TMimeMessage::Parse(smtp.Message(1)), jis = TMimeMessage::Parse(smtp.Message(2));
    EXPECT_EQ(utf8.Header("Subject"), "=?UTF-8?B?" + u"売上報告メール"_s.toUtf8().toBase64() + "?=");
    EXPECT_TRUE(QString::fromUtf8(utf8.Body).startsWith(u"クラブ￥月～\r\n集計時刻【22:05】送信テスト\r\n"_s));
    EXPECT_EQ(jis.Header("Content-Type"), "text/plain; charset=ISO-2022-JP");
    QByteArray club;
    QString refused;
    ASSERT_TRUE(EncodeIso2022Jp(u"クラブ\\月~"_s, club, refused));
    EXPECT_TRUE(jis.Body.startsWith(club + "\r\n")) << jis.Body.left(40).toStdString();
}

TEST_F(SendReportTest, StartTlsIsTakenWhenTheServerOffersIt)
{
    TLoopbackSmtpServer smtp({.Tls = true, .Login = u"club:secret"_s});
    Account.Smtp.Port = smtp.Port;
    Account.Smtp.User = u"club"_s;
    Account.Smtp.Password = u"secret"_s;
    MailPreset.ReportRecipientAddress[4] = u"owner@example.jp"_s;
    Open();
    Module->SendReport(smTest);
    Sender->WaitUntilIdle();
    EXPECT_EQ(Lines, QStringList{u"売上通知：<owner@example.jp>へ送信"_s});
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto owner@example.jp\ntls\nlogin club\n");
    EXPECT_EQ(PromptTexts(), QStringList{u"売上報告メールを送信しました"_s}) << "the test shows its result";
}

// The closing's mail against a server that is not there, one that breaks off in the middle of
// the message, and one that refuses the address for good: the staff are told, the mail is kept
// unless sending it again is no use, and the next send time sends what was kept before the
// scheduled one, byte for byte as it was made.
TEST_F(SendReportTest, TheClosingsMailIsKeptUntilAServerTakesIt)
{
    MailPreset.ReportRecipientAddress[2] = u"owner@example.jp"_s;
    MailPreset.ReportSendTime[1] = QTime(23, 0);
    TTestLineServer dropping("220 test\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        close = line.toUpper() == "DATA";   // the connection ends where the message should follow
        return close ? QByteArray() : "250 ok\r\n";
    });
    TTestLineServer refusing("220 test\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        close = line.toUpper() == "QUIT";
        return line.toUpper().startsWith("RCPT") ? "550 no such user\r\n" : "250 ok\r\n";
    });
    struct TCase {
        const char* Name;
        int Port;
        const char16_t* Told;   // the second line of the staff's message
        const char16_t* Line;   // how the log line starts
        bool Kept;
    };
    const TCase cases[] = {
        {"nobody listens", 1, u"サーバーに接続できませんでした", u"売上通知：送信サーバーへの接続に失敗 サーバーに接続できませんでした（", true},
        {"the connection breaks off", dropping.Port, u"通信が途中で切れました（owner@example.jp）",
         u"売上通知：送信失敗(owner@example.jp) 通信が途中で切れました（", true},
        {"the address refused for good", refusing.Port, u"宛先のアドレスが受け付けられませんでした（owner@example.jp）",
         u"売上通知：送信失敗(owner@example.jp) 宛先のアドレスが受け付けられませんでした（", false},
    };
    Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Lines.clear();
        Prompts->Prompts.clear();
        Account.Smtp.Port = c.Port;
        const size_t before = Pending.Mails(pmMessage).size();
        Module->SendReport(smEnd, u"締め精算"_s);
        Sender->WaitUntilIdle();
        EXPECT_EQ(PromptTexts(), QStringList{u"売上報告メールを送信できませんでした\r"_s + QString::fromUtf16(c.Told)
                                             + (c.Kept ? u"\r次の送信時刻か次回の起動時に送信し直します"_s : QString())});
        ASSERT_EQ(Lines.size(), 1);
        EXPECT_TRUE(Lines[0].startsWith(QString::fromUtf16(c.Line))) << Lines[0].toStdString();
        EXPECT_EQ(Pending.Mails(pmMessage).size(), before + (c.Kept ? 1 : 0));
    }
    const std::vector<TPendingMail> kept = Pending.Mails(pmMessage);
    ASSERT_EQ(kept.size(), 2u);

    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    Lines.clear();
    Module->CheckSendTime(QTime(22, 59, 30), QTime(23, 0, 30));
    Sender->WaitUntilIdle();
    ASSERT_EQ(smtp.Count(), 3);
    EXPECT_EQ(smtp.Message(1), kept[0].Message) << "the closing's mails first, as they were made";
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto owner@example.jp\n");
    EXPECT_EQ(Lines, QStringList(3, u"売上通知：<owner@example.jp>へ送信"_s));
    EXPECT_TRUE(Pending.Mails(pmMessage).empty());
}

// The end of business while the mail server keeps silent: before its greeting, after it, after
// the recipient or after the message itself, which it then holds without a word. The end waits
// seconds, not the transport's minutes; nothing pops up; the log says which mail waits and why;
// the closing's mail is kept as it was made, its Message-ID included, and the next start sends
// it.
TEST_F(SendReportTest, TheEndDoesNotWaitForASilentServerAndTheNextStartSendsTheMail)
{
    MailPreset.ReportRecipientAddress[1] = u"owner@example.jp"_s;
    const struct {
        const char* Name;
        QString Silent;      // the loopback server's silence; empty: a server without a greeting
        const char16_t* Line;
    } cases[] = {
        {"no greeting", {}, u"売上通知：送信サーバーへの接続に失敗 通信を中止しました（Callback aborted）"},
        {"after the greeting", u"greeting"_s, u"売上通知：送信サーバーへの接続に失敗 通信を中止しました（Callback aborted）"},
        {"after the recipient", u"rcpt"_s, u"売上通知：送信失敗(owner@example.jp) 通信を中止しました（Callback aborted）"},
        {"after the message", u"data"_s, u"売上通知：送信失敗(owner@example.jp) 通信を中止しました（Callback aborted）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Lines.clear();
        Exec(u"DELETE FROM \"PendingMail\""_s);
        TTestLineServer mute("", [](const QByteArray&, bool&) { return QByteArray(); });
        std::optional<TLoopbackSmtpServer> silent;
        if (c.Silent.isEmpty()) {
            Account.Smtp.Port = mute.Port;
        } else {
            silent.emplace(TLoopbackSmtpOptions{.Silent = c.Silent});
            Account.Smtp.Port = silent->Port;
        }
        Open();
        Module->SendReport(smEnd);
        ASSERT_TRUE(WaitUntil([&] { return silent ? silent->Silenced() : mute.Connections > 0; }));
        QElapsedTimer ending;
        ending.start();
        Module.reset();
        Sender.reset();
        EXPECT_LT(ending.elapsed(), 15000) << "the end must not wait for the transport's time-out";
        EXPECT_TRUE(PromptTexts().isEmpty()) << "nothing pops up at the end";
        EXPECT_EQ(Lines, QStringList{QString::fromUtf16(c.Line)});
        const std::vector<TPendingMail> kept = Pending.Mails(pmMessage);
        ASSERT_EQ(kept.size(), 1u) << "a message the server never said it took is not sent";
        if (c.Silent == u"data"_s) {
            EXPECT_EQ(silent->Message(1), kept[0].Message) << "the server holds the very message kept";
        }

        TLoopbackSmtpServer smtp;
        Account.Smtp.Port = smtp.Port;
        Open();
        Sender->SendPending(Pending.Mails(), {});
        Sender->WaitUntilIdle();
        ASSERT_EQ(smtp.Count(), 1);
        EXPECT_EQ(smtp.Message(1), kept[0].Message) << "sent as it was made";
        EXPECT_FALSE(MessageId(smtp.Message(1)).isEmpty());
        EXPECT_TRUE(Pending.Mails(pmMessage).empty());
    }

    // The start reads every kind of kept mail at once; the closing's sales data is not the
    // report mails' to send.
    Pending.AddMail({0, pmSalesData, {}, {}, {}, {}, QDate(2024, 5, 1)});
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    Open();
    Sender->SendPending(Pending.Mails(), {});
    Sender->WaitUntilIdle();
    EXPECT_EQ(smtp.Count(), 0);
    EXPECT_EQ(Pending.Mails(pmSalesData).size(), 1u);
}

TEST_F(SendReportTest, FailuresBeforeSendingAreOneLineEach)
{
    MailPreset.ReportRecipientAddress[1] = u"owner@example.jp"_s;
    Open();
    // Nothing listens on the SMTP port.
    TTestLineServer closed("", [](const QByteArray&, bool& close) { close = true; return QByteArray(); });
    const int port = closed.Port;
    Account.Smtp.Port = 1;
    Module->SendReport(smNormal);
    Sender->WaitUntilIdle();
    ASSERT_EQ(Lines.size(), 1);
    EXPECT_TRUE(Lines[0].startsWith(u"売上通知：送信サーバーへの接続に失敗 "_s)) << Lines[0].toStdString();

    // POP before SMTP whose login is refused: no SMTP connection is made.
    Lines.clear();
    TTestLineServer refusing("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        close = line.toUpper().startsWith("PASS");
        return line.toUpper().startsWith("USER") ? "+OK\r\n" : "-ERR denied\r\n";
    });
    Account.Authentication = maPopBeforeSmtp;
    Account.Pop3 = {u"127.0.0.1"_s, refusing.Port, u"club"_s, u"wrong"_s};
    Account.Smtp.Port = port;
    Module->SendReport(smNormal);
    Sender->WaitUntilIdle();
    ASSERT_EQ(Lines.size(), 1);
    EXPECT_TRUE(Lines[0].startsWith(u"売上通知：ＰＯＰ認証に失敗 "_s)) << Lines[0].toStdString();
    EXPECT_FALSE(Lines[0].contains(u"wrong"_s)) << "no password in the log";
    EXPECT_EQ(closed.Connections, 0);
}

TEST_F(SendReportTest, WithoutRecipientsTheServerIsStillVisitedAfterThePopLogin)
{
    TTestLineServer pop("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("USER") || upper.startsWith("PASS")) return "+OK\r\n";
        if (upper == "STAT") return "+OK 0 0\r\n";
        close = upper == "QUIT";
        return close ? "+OK bye\r\n" : "-ERR\r\n";
    });
    TTestLineServer smtp("220 test\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        close = line.toUpper().startsWith("QUIT");
        return close ? "221 bye\r\n" : "250 ok\r\n";
    });
    Account.Authentication = maPopBeforeSmtp;
    Account.Pop3 = {u"127.0.0.1"_s, pop.Port, u"club"_s, u"secret"_s};
    Account.Smtp.Port = smtp.Port;
    Open();
    Module->SendReport(smNormal);
    Sender->WaitUntilIdle();
    EXPECT_TRUE(Lines.isEmpty()) << Lines.join(u'\n').toStdString();
    EXPECT_EQ(pop.Lines.back(), "QUIT");
    EXPECT_EQ(smtp.Connections, 1);
    EXPECT_FALSE(smtp.Lines.contains("DATA"));
}

TEST_F(SendReportTest, TheMinuteTickSendsEachSlotThatFellDue)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    MailPreset.ReportRecipientAddress[1] = u"owner@example.jp"_s;
    MailPreset.ReportSendTime[2] = QTime(22, 0);
    MailPreset.ReportSendTime[3] = QTime(22, 0);
    MailPreset.ReportSendTime[4] = QTime(23, 0);
    Open();
    Module->CheckSendTime(QTime(21, 59, 30), QTime(22, 0, 30));
    Module->CheckSendTime(QTime(22, 0, 30), QTime(22, 1, 30));
    Sender->WaitUntilIdle();
    EXPECT_EQ(smtp.Count(), 2) << "two slots at one time send two mails";
    EXPECT_EQ(Lines.count(u"売上通知：<owner@example.jp>へ送信"_s), 2);
}

} // namespace
