// The member mail screens as the staff use them, against real servers on loopback: the
// composer sends the search's rows to an SMTP server (all at once, and in batches with the wait
// and "送信中止"), keeps its text in the log, which gives it back; a refused address is listed
// while the run goes on, a server that refuses, drops or stalls stops the run blaming nobody, and
// "送信中止" or Esc stops a message on its way to a server that fell silent;
// the error list reads a POP3 mailbox off the screen's thread, lists the member whose mail came
// back and marks her not to be mailed, and a silent mailbox can be left with "受信中止".

#include "MemberFixture.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPresetDataModule.h"
#include "members/MailErrorCheckForm.h"
#include "members/MailLog.h"
#include "members/MailLogForm.h"
#include "members/SendMailForm.h"
#include "model/QueryRows.h"
#include "platform/JapaneseText.h"
#include "platform/mail/MailDecoding.h"
#include "support/LineServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class MailScreensTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        // 1 and 3 reachable, 2 without an address, 4 with an unusable one, 5 not allowing mail.
        const struct {
            int No;
            const char16_t* Name;
            const char* Address;
            int SendMail;
        } rows[] = {{1, u"相田", "aida@example.jp", 1}, {2, u"川井", nullptr, 1}, {3, u"佐藤", "sato@example.jp", 1},
                    {4, u"加藤", "@example.jp", 1},      {5, u"記号", "kigo@example.jp", 0}};
        for (const auto& r : rows) {
            Data().Member({.Number = r.No, .Name = QString::fromUtf16(r.Name)});
            Exec(u"UPDATE \"Member\" SET \"MailAddress\" = :Address, \"SendMail\" = :Mail WHERE \"MemberNo\" = :No"_s,
                 {{u"Address"_s, r.Address ? QVariant(QString::fromLatin1(r.Address)) : QVariant()},
                  {u"Mail"_s, r.SendMail}, {u"No"_s, r.No}});
        }
    }
    void SetUp() override
    {
        TMemberTest::SetUp();
        MailPreset.SMTPServer = u"127.0.0.1"_s;
        MailPreset.POP3Server = u"127.0.0.1"_s;
        MailPreset.POP3UserID = u"club"_s;
        MailPreset.POP3Password = u"secret"_s;
        MailPreset.MailAddress = u"club@example.jp"_s;
        FLog = std::make_unique<TOperationLog>(TempFolder());
        SetOperationLog(FLog.get());
    }
    void TearDown() override
    {
        SetOperationLog(nullptr);
        qunsetenv("ORVAN_MAIL_PORTS");
        MailPreset = {};
        TMemberTest::TearDown();
    }
    static void UsePorts(int smtp, int pop3 = 110)
    {
        qputenv("ORVAN_MAIL_PORTS", u"25=%1,110=%2"_s.arg(smtp).arg(pop3).toLatin1());
    }
    TQueryRows Searched()
    {
        return TQueryRows::Read(Db(), u"SELECT \"StoreNo\", \"MemberNo\", \"Name\", \"MailAddress\", \"SendMail\" "
                                      "FROM \"Member\" ORDER BY \"MemberNo\""_s);
    }
    // Japanese text arrives as the input method's commit, as when the staff type it.
    static void Type(QWidget* field, const QString& text)
    {
        if (text.isEmpty()) return;
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
    static void Compose(QWidget* form, const QString& subject, const QString& body)
    {
        auto* edit = Child<QLineEdit>(form, u"Edit1"_s);
        edit->setFocus();
        Type(edit, subject);
        auto* memo = Child<QPlainTextEdit>(form, u"Memo1"_s);
        memo->setFocus();
        const QStringList lines = body.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
            Type(memo, lines[i]);
        }
    }

    // Starts an automatic run over members 1 to 9 in batches of one, a minute apart.
    static void SendInBatchesOfOne(QWidget* form)
    {
        Child<QRadioButton>(form, u"AutoSendRadioButton"_s)->click();
        Child<QSpinBox>(form, u"StartCntEdit"_s)->setValue(1);
        Child<QSpinBox>(form, u"EndCntEdit"_s)->setValue(9);
        Child<QSpinBox>(form, u"DivideCntEdit"_s)->setValue(1);
        Child<QSpinBox>(form, u"IntervalTimeEdit"_s)->setValue(1);
        Compose(form, u"お知らせ"_s, u"本文"_s);
        QTest::mouseClick(Child<QPushButton>(form, u"SendButton"_s), Qt::LeftButton);
    }
    static QString SubjectOf(const QByteArray& message)
    {
        const qsizetype at = message.indexOf("\r\nSubject: ") + 11;
        return FromShiftJis(JisToShiftJis(DecodeMimeHeader(message.mid(at, message.indexOf("\r\n", at) - at))));
    }
    static QString BodyOf(const QByteArray& message)
    {
        return FromShiftJis(JisToShiftJis(message.mid(message.indexOf("\r\n\r\n") + 4)));
    }
    QStringList LogRows()
    {
        return Column(u"SELECT \"TitleText\" || '|' || \"SendFlag\" FROM \"MailLog\" ORDER BY \"DateTime\""_s);
    }
    std::unique_ptr<TOperationLog> FLog;
    // The operation log's lines that begin with prefix, without their time.
    QStringList OperationLogLines(const QString& prefix) const
    {
        QStringList lines;
        for (const QString& name : QDir(TempFolder()).entryList({u"MSG_*.LOG"_s})) {
            QFile f(TempFolder() + u'/' + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : FromShiftJis(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                if (line.mid(13).startsWith(prefix)) lines << line.mid(13).trimmed();
        }
        return lines;
    }
    // Sends "件名"/"本文" to the whole search, all at once, and closes the composer once the run
    // has ended; the error list that follows a run with listed members is closed first.
    // On the open form: every member found, the subject and text, 送信.
    static void StartSendingToAll(QWidget* form)
    {
        Child<QRadioButton>(form, u"AllSendRadioButton"_s)->click();
        Compose(form, u"件名"_s, u"本文"_s);
        QTest::mouseClick(Child<QPushButton>(form, u"SendButton"_s), Qt::LeftButton);
    }

    void SendToAll(TSendMailForm& form, bool errorList)
    {
        QTimer finish;
        finish.setInterval(10);
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (form.Sending() || QApplication::activeModalWidget() != &form) return;
            finish.stop();
            form.reject();
        });
        std::deque<TModalStep> steps{[&](QWidget* w) {
            StartSendingToAll(w);
            finish.start();
        }};
        // The form comes back in front once its error list closes; it is ended before that, so
        // that no other modal window takes its turn first.
        if (errorList)
            steps.push_back([&](QWidget* errors) {
                finish.stop();
                form.reject();
                errors->close();
            });
        DriveModal([&] { return form.Execute(); }, std::move(steps));
    }
};

// An SMTP server of the test that takes every message but answers the one to FailAt (from 1)
// as the case says: its connection dropped in the middle of the text, the text refused, the
// message held at its MAIL FROM (Holding) until the test lets go, then its connection dropped,
// or no word more (Silent) from its RCPT TO or from the end of its text on.
struct TFailingSmtpServer {
    enum TWay { twDropInText, twRefuseText, twHoldThenDrop, twSilentAtRecipient, twSilentAfterText };
    TWay Way;
    int FailAt = 2;
    int Messages = 0;
    bool Data = false;
    std::atomic<bool> Holding{false}, LetGo{false}, Silent{false};
    TTestLineServer Server{"220 test ESMTP\r\n", [this](const QByteArray& line, bool& close) -> QByteArray {
        if (Silent) return {};
        if (Data) {
            if (Messages == FailAt && Way == twDropInText) {
                close = true;
                return {};
            }
            if (line != ".") return {};
            Data = false;
            Silent = Messages == FailAt && Way == twSilentAfterText;
            if (Silent) return {};
            return Messages == FailAt ? "554 message refused\r\n" : "250 queued\r\n";
        }
        const QByteArray upper = line.toUpper();
        Silent = upper.startsWith("RCPT") && Messages == FailAt && Way == twSilentAtRecipient;
        if (Silent) return {};
        if (upper.startsWith("EHLO")) return "250 test\r\n";
        if (upper.startsWith("MAIL") && ++Messages == FailAt && Way == twHoldThenDrop) {
            Holding = true;
            while (!LetGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            close = true;
            return {};
        }
        if (upper.startsWith("DATA")) {
            Data = true;
            return "354 go on\r\n";
        }
        close = upper.startsWith("QUIT");
        return close ? "221 bye\r\n" : "250 ok\r\n";
    }};
    explicit TFailingSmtpServer(TWay way) : Way(way) {}
    ~TFailingSmtpServer() { LetGo = true; }   // a test that failed while it held still ends
};

// 会員抽出 → eMail送信 → 一括送信する: the messages reach the server decoded as typed, only for
// the members who may be mailed; the unusable address is listed in the error screen that
// follows; the text is kept as sent and comes back through "過去の送信文".
TEST_F(MailScreensTest, AllAtOnceReachesTheServerAndListsTheUnusableAddress)
{
    TLoopbackSmtpServer smtp;
    ASSERT_NE(smtp.Port, 0);
    UsePorts(smtp.Port);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    QStringList listed;
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    Child<QRadioButton>(w, u"AllSendRadioButton"_s)->click();
                    Compose(w, u"夏のご案内ｶﾅ"_s, u"いつもありがとうございます。\n8月のイベントのお知らせです。"_s);
                    EXPECT_EQ(Child<QLabel>(w, u"Label3"_s)->text(), u"今29文字"_s);
                    Grab(w, u"SendMailForm"_s);
                    QTest::mouseClick(Child<QPushButton>(w, u"SendButton"_s), Qt::LeftButton);
                },
                [&](QWidget* errors) {   // the run ended with a member listed
                    EXPECT_STREQ(errors->metaObject()->className(), "TMailErrorCheckForm");
                    auto* grid = Child<QTableView>(errors, u"ErrorGrid"_s);
                    for (int r = 0; r < grid->model()->rowCount(); ++r)
                        listed << grid->model()->index(r, 0).data().toString() + u' ' + grid->model()->index(r, 1).data().toString();
                    Grab(errors, u"MailErrorCheckForm_AfterSend"_s);
                    errors->close();
                    QTimer::singleShot(0, &form, &QDialog::reject);
                }});
    ASSERT_EQ(smtp.Count(), 2);
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto aida@example.jp\n");
    EXPECT_EQ(smtp.Envelope(2), "from club@example.jp\nto sato@example.jp\n") << "not the member who refused mail";
    EXPECT_EQ(SubjectOf(smtp.Message(1)), u"夏のご案内カナ"_s) << "half-width kana widened";
    EXPECT_EQ(BodyOf(smtp.Message(2)), u"いつもありがとうございます。\r\n8月のイベントのお知らせです。\r\n"_s);
    EXPECT_EQ(listed, QStringList{u"4 加藤"_s});
    EXPECT_EQ(LogRows(), QStringList{u"夏のご案内ｶﾅ|1"_s});
    EXPECT_TRUE(Said(TPromptKind::Info).isEmpty()) << "the error list replaces the end message";
    EXPECT_EQ(Modules().Settings().GetSharePresetInt(spMailSendMethod, -1), 0) << "the method is kept on closing";

    // The kept text comes back into a new composer; sending it unchanged marks the same row.
    TSendMailForm again(Db(), Modules().Settings(), &rows, nullptr);
    DriveModal([&] { return again.Execute(); },
               {[&](QWidget* w) {   // clicked once this step has returned: the log runs its own loop
                    QTimer::singleShot(0, Child<QPushButton>(w, u"LoadButton"_s), &QPushButton::click);
                },
                [&](QWidget* log) {
                    EXPECT_EQ(Child<QTableView>(log, u"LogGrid"_s)->model()->index(0, 2).data().toString(), u"済"_s);
                    Grab(log, u"MailLogForm"_s);
                    QTest::mouseClick(Child<QPushButton>(log, u"ReadButton"_s), Qt::LeftButton);
                },
                [&](QWidget* w) {   // the composer again, with the text read back
                    EXPECT_EQ(Child<QLineEdit>(w, u"Edit1"_s)->text(), u"夏のご案内ｶﾅ"_s);
                    EXPECT_TRUE(Child<QPlainTextEdit>(w, u"Memo1"_s)->toPlainText().startsWith(u"いつも"_s));
                    again.reject();
                }});
    EXPECT_TRUE(Said(TPromptKind::Confirm).isEmpty()) << "a text loaded and not changed is not asked about";
}

// In batches of one, a minute apart: the first batch goes, the screen waits with "送信中止"
// shown, the next batch goes when the wait ends (on a new connection), and "送信中止" during the
// second wait reports the position reached, then ends the run as usual.
TEST_F(MailScreensTest, BatchesWaitBetweenThemAndTheWaitCanBeCancelled)
{
    TLoopbackSmtpServer smtp;
    UsePorts(smtp.Port);
    Exec(u"UPDATE \"Member\" SET \"MailAddress\" = 'kato@example.jp' WHERE \"MemberNo\" = 4"_s);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    SendInBatchesOfOne(w);
                    auto* cancel = Child<QPushButton>(w, u"CancelSendButton"_s);
                    auto* status = Child<QLabel>(w, u"Label3"_s);
                    ASSERT_TRUE(WaitUntil([&] { return status->text() == u"送信待機中"_s; }));
                    EXPECT_EQ(smtp.Count(), 1) << "one batch, then the wait";
                    EXPECT_TRUE(cancel->isVisible());
                    EXPECT_EQ(Child<QPlainTextEdit>(w, u"Memo1"_s)->toPlainText(), u"1"_s) << "the member numbers reached";
                    Grab(w, u"SendMailForm_Waiting"_s);
                    Child<QTimer>(w, u"WaitTimer"_s)->setInterval(1);   // the minute is over
                    ASSERT_TRUE(WaitUntil([&] { return smtp.Count() == 2 && status->text() == u"送信待機中"_s; }));
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    EXPECT_FALSE(form.Sending());
                    form.reject();
                }});
    EXPECT_EQ(smtp.Count(), 2);
    const QStringList infos = Said(TPromptKind::Info);
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0], u"3件目まで送信しました"_s);
    EXPECT_TRUE(infos[1].startsWith(u"送信が終了しました．"_s));
    EXPECT_EQ(Modules().Settings().GetSharePresetInt(spMailSendMethod, -1), 2);
    EXPECT_EQ(Modules().Settings().GetSharePresetInt(spMailDivideCount, -1), 1);
}

// The mail server stopped during the wait between batches: the next batch cannot connect, and
// the run ends saying so with how many went out and the row to go on from, on screen and in
// the log; nobody is listed and the text stays kept as sent.
TEST_F(MailScreensTest, AServerGoneBetweenBatchesSaysHowFarTheRunWent)
{
    auto smtp = std::make_unique<TLoopbackSmtpServer>();
    UsePorts(smtp->Port);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    SendInBatchesOfOne(w);
                    ASSERT_TRUE(WaitUntil([&] { return Child<QLabel>(w, u"Label3"_s)->text() == u"送信待機中"_s; }));
                    ASSERT_EQ(smtp->Count(), 1);
                    smtp.reset();                                        // the server stops
                    Child<QTimer>(w, u"WaitTimer"_s)->setInterval(1);   // the minute is over
                    ASSERT_TRUE(WaitUntil([&] { return !form.Sending(); }));
                    form.reject();
                }});
    EXPECT_EQ(Said(TPromptKind::Error),
              QStringList{u"送信サーバーに接続できませんでした\r\n1件送信しました（2件目から送信していません）"_s});
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0);
    EXPECT_EQ(LogRows(), QStringList{u"お知らせ|1"_s});
    const QStringList log = OperationLogLines(u"eMail送信 送信サーバーに接続できませんでした"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u"eMail送信 送信サーバーに接続できませんでした 送信1件 2件目から未送信 "_s)) << log[0].toStdString();
}

// A server that is not there: the run ends with the connection's own message, the text stays
// kept, nobody is listed.
TEST_F(MailScreensTest, AServerNotThereEndsTheRunWithItsMessage)
{
    int port;
    {
        TTestLineServer gone("", [](const QByteArray&, bool&) { return QByteArray(); });
        port = gone.Port;
    }
    UsePorts(port);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    StartSendingToAll(w);
                    ASSERT_TRUE(WaitUntil([&] { return !form.Sending(); }));
                    form.reject();
                }});
    EXPECT_EQ(Said(TPromptKind::Error), QStringList{u"送信サーバーに接続できませんでした"_s});
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0);
    EXPECT_EQ(LogRows(), QStringList{u"件名|0"_s}) << "kept, but as not sent";
}

// A real server that refuses one member's address: she is listed, the others get their mail,
// the text is kept as sent and the log names the refusal with the server's words.
TEST_F(MailScreensTest, ARefusedAddressIsListedAndTheRunGoesOn)
{
    TLoopbackSmtpServer smtp;   // refuses recipients beginning "bad"
    ASSERT_NE(smtp.Port, 0);
    UsePorts(smtp.Port);
    Exec(u"UPDATE \"Member\" SET \"MailAddress\" = 'bad@example.jp' WHERE \"MemberNo\" = 1"_s);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    SendToAll(form, true);
    ASSERT_EQ(smtp.Count(), 1);
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto sato@example.jp\n") << "the run went on after the refusal";
    EXPECT_EQ(Column(u"SELECT \"MemberNo\" FROM \"MailError\" ORDER BY 1"_s), (QStringList{u"1"_s, u"4"_s}))
        << "the refused and the unusable address";
    EXPECT_EQ(Scalar(u"SELECT \"SendMail\" FROM \"Member\" WHERE \"MemberNo\" = 1"_s), 1) << "marked only by the staff";
    EXPECT_EQ(LogRows(), QStringList{u"件名|1"_s});
    const QStringList log = OperationLogLines(u"eMail送信"_s);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(u"eMail送信 宛先拒否 会員番号1 bad@example.jp RCPT failed: 550"_s)) << log[0].toStdString();
    EXPECT_EQ(log[1], u"eMail送信 終了 送信1件"_s);
    EXPECT_TRUE(Said(TPromptKind::Warning).isEmpty());
}

// A server that drops the connection in the middle of the second message, or refuses it: the
// run stops there and says so with the count that went out; nobody is listed (member 4's
// unusable address comes after the stop), the text is kept as sent since one message went,
// and the log keeps the technical cause. A server refusing at its greeting sends nothing: the
// text stays as not sent.
TEST_F(MailScreensTest, AServerThatFailsStopsTheRunBlamingNobody)
{
    const struct {
        const char* Why;
        TFailingSmtpServer::TWay Way;
        QString Warning;
    } cases[] = {
        {"dropped in the text", TFailingSmtpServer::twDropInText,
         u"送信を中断しました\r\n通信が途中で切れました\r\n1件送信しました（3件目から送信していません）"_s},
        {"the text refused", TFailingSmtpServer::twRefuseText,
         u"送信を中断しました\r\nサーバーに送信を拒否されました\r\n1件送信しました（3件目から送信していません）"_s},
    };
    for (const auto& c : cases) {
        Prompts->Prompts.clear();
        Exec(u"DELETE FROM \"MailLog\""_s);
        TFailingSmtpServer server(c.Way);
        UsePorts(server.Server.Port);
        const TQueryRows rows = Searched();
        TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
        SendToAll(form, false);
        EXPECT_EQ(Said(TPromptKind::Warning), QStringList{c.Warning}) << c.Why;
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0) << c.Why;
        EXPECT_EQ(LogRows(), QStringList{u"件名|1"_s}) << c.Why << ": one message went out";
        EXPECT_TRUE(Said(TPromptKind::Info).isEmpty()) << c.Why << ": no end message for a run that stopped";
        const QStringList log = OperationLogLines(u"eMail送信 中断"_s);
        ASSERT_FALSE(log.isEmpty()) << c.Why;
        EXPECT_TRUE(log.back().startsWith(u"eMail送信 中断 送信1件 3件目から未送信 "_s)) << log.back().toStdString();
    }

    Prompts->Prompts.clear();
    Exec(u"DELETE FROM \"MailLog\""_s);
    TTestLineServer refusing("554 no service here\r\n", [](const QByteArray&, bool& close) {
        close = true;
        return QByteArray("221 bye\r\n");
    });
    UsePorts(refusing.Port);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    SendToAll(form, false);
    EXPECT_EQ(Said(TPromptKind::Error), QStringList{u"送信サーバーに接続できませんでした"_s});
    EXPECT_EQ(LogRows(), QStringList{u"件名|0"_s}) << "nothing went out: the text is kept as not sent";
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0);
    const QStringList log = OperationLogLines(u"eMail送信 送信サーバーに接続できませんでした"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(u"554"_s)) << log[0].toStdString();
}

// A server that holds the second message: the status names the row on its way (row 3, after
// the member without an address) while the list shows only the member whose mail went; when
// the server drops the connection the run stops at that row, which stays to be sent.
TEST_F(MailScreensTest, AHeldMessageShowsItsRowUntilTheRunStopsThere)
{
    TFailingSmtpServer server(TFailingSmtpServer::twHoldThenDrop);
    UsePorts(server.Server.Port);
    const TQueryRows rows = Searched();
    TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    StartSendingToAll(w);
                    auto* status = Child<QLabel>(w, u"Label3"_s);
                    EXPECT_TRUE(WaitUntil([&] { return server.Holding && status->text() == u"3件目送信中"_s; }))
                        << status->text().toStdString();
                    EXPECT_EQ(Child<QPlainTextEdit>(w, u"Memo1"_s)->toPlainText(), u"1"_s);
                    Grab(w, u"SendMailForm_Held"_s);
                    server.LetGo = true;   // whatever was shown, the run is let go to its end
                    ASSERT_TRUE(WaitUntil([&] { return !form.Sending(); }));
                    form.reject();
                }});
    EXPECT_EQ(Said(TPromptKind::Warning),
              QStringList{u"送信を中断しました\r\n通信が途中で切れました\r\n1件送信しました（3件目から送信していません）"_s});
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0);
    EXPECT_EQ(LogRows(), QStringList{u"件名|1"_s});
}

// A message on its way to a server that fell silent (after its greeting, at the recipient of the
// second message, after that message's text): "送信中止", shown over 送信 while the message is on
// its way, or Esc stops the run at once, at the row before the message, which counts as not
// sent even where the server holds its text; 閉じる stays off until the run has ended, and the
// end message follows the stop's as after a stopped wait.
TEST_F(MailScreensTest, AMessageOnItsWayToASilentServerIsStopped)
{
    const struct {
        const char* Why;
        std::optional<TFailingSmtpServer::TWay> Way;   // none: silent after the greeting
        bool Esc;
        const char16_t* Reached;
        int Sent;
    } cases[] = {
        {"after the greeting", std::nullopt, true, u"0件目まで送信しました", 0},
        {"at the recipient", TFailingSmtpServer::twSilentAtRecipient, false, u"2件目まで送信しました", 1},
        {"after the text", TFailingSmtpServer::twSilentAfterText, true, u"2件目まで送信しました", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Prompts->Prompts.clear();
        Exec(u"DELETE FROM \"MailLog\""_s);
        std::optional<TLoopbackSmtpServer> mute;
        std::optional<TFailingSmtpServer> server;
        if (c.Way) {
            server.emplace(*c.Way);
            UsePorts(server->Server.Port);
        } else {
            mute.emplace(TLoopbackSmtpOptions{.Silent = u"greeting"_s});
            UsePorts(mute->Port);
        }
        const TQueryRows rows = Searched();
        TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
        DriveModal([&] { return form.Execute(); },
                   {[&](QWidget* w) {
                        StartSendingToAll(w);
                        ASSERT_TRUE(WaitUntil([&] { return server ? server->Silent.load() : mute->Silenced(); }));
                        auto* stop = Child<QPushButton>(w, u"CancelSendButton"_s);
                        EXPECT_TRUE(stop->isVisible() && stop->isEnabled()) << "offered while the message is on its way";
                        EXPECT_FALSE(Child<QPushButton>(w, u"SendButton"_s)->isEnabled());
                        EXPECT_FALSE(Child<QPushButton>(w, u"CloseButton"_s)->isEnabled());
                        if (c.Way == TFailingSmtpServer::twSilentAfterText) Grab(w, u"SendMailForm_Stopping"_s);
                        if (c.Esc) QTest::keyClick(w, Qt::Key_Escape);
                        else QTest::mouseClick(stop, Qt::LeftButton);
                        EXPECT_TRUE(form.isVisible()) << "Esc stops the run; the screen stays";
                        EXPECT_TRUE(WaitUntil([&] { return !form.Sending(); }, 10000))
                            << "the stop acts at once, not after the transport's two minutes";
                        EXPECT_FALSE(stop->isVisible());
                        EXPECT_TRUE(Child<QPushButton>(w, u"CloseButton"_s)->isEnabled());
                        form.reject();
                    }});
        const QStringList infos = Said(TPromptKind::Info);
        ASSERT_EQ(infos.size(), 2);
        EXPECT_EQ(infos[0], QString::fromUtf16(c.Reached));
        EXPECT_TRUE(infos[1].startsWith(u"送信が終了しました．"_s));
        EXPECT_TRUE(Said(TPromptKind::Error).isEmpty() && Said(TPromptKind::Warning).isEmpty()) << "a stop is no failure";
        EXPECT_EQ(LogRows(), QStringList{u"件名|%1"_s.arg(c.Sent > 0 ? 1 : 0)}) << "marked sent only for a message taken";
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MailError\""_s), 0) << "nobody is blamed";
        const QStringList log = OperationLogLines(u"eMail送信 送信中に中止"_s);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.back(), u"eMail送信 送信中に中止 送信%1件 %2件目まで処理 Callback aborted"_s.arg(c.Sent).arg(c.Sent > 0 ? 2 : 0));
    }
}

// The checks before anything goes out, as a table: each stops the run with its warning.
TEST_F(MailScreensTest, TheTextsAreCheckedBeforeSending)
{
    const struct {
        const char16_t* Subject;
        const char16_t* Body;
        bool Automatic;
        const char16_t* Warning;
    } cases[] = {
        {u"", u"本文", false, u"題名を入力してください"},
        {u"件名", u"\n\n", false, u"メッセージを入力してください"},   // only line breaks
        {u"件名", u"本文", true, u"送信間隔の時間を分単位で指定してください"},
        {u"件名", u"高と髙", false, u"「髙」はメールで送信できない文字です"},   // outside JIS X 0208
    };
    const TQueryRows rows = Searched();
    for (const auto& c : cases) {
        Prompts->Prompts.clear();
        TSendMailForm form(Db(), Modules().Settings(), &rows, nullptr);
        DriveModal([&] { return form.Execute(); },
                   {[&](QWidget* w) {
                        (c.Automatic ? Child<QRadioButton>(w, u"AutoSendRadioButton"_s) : Child<QRadioButton>(w, u"AllSendRadioButton"_s))->click();
                        Child<QSpinBox>(w, u"IntervalTimeEdit"_s)->setValue(0);
                        Compose(w, QString::fromUtf16(c.Subject), QString::fromUtf16(c.Body));
                        QTest::mouseClick(Child<QPushButton>(w, u"SendButton"_s), Qt::LeftButton);
                        Prompts->Answers.push_back(idNo);   // the text is not kept on closing
                        form.reject();
                    }});
        EXPECT_EQ(Said(TPromptKind::Warning), QStringList{QString::fromUtf16(c.Warning)});
    }
    EXPECT_TRUE(LogRows().isEmpty()) << "nothing kept for a run that did not start";
}

// メール受信処理 → 受信: a bounce and an ordinary mail in the mailbox; the member of the bounce is
// listed, the ordinary mail is kept and announced, both leave the server; 全送信不可 marks her.
TEST_F(MailScreensTest, TheCheckListsTheBouncedMemberAndMarksHerNotToBeMailed)
{
    const QList<QByteArray> box{
        "From: MAILER-DAEMON@mx.example.jp\r\nSubject: Returned mail: see transcript\r\n\r\n"
        "Final-Recipient: RFC822; <sato@example.jp>\r\n",
        "From: =?ISO-2022-JP?B?GyRCJCIbKEI=?= <guest@example.jp>\r\nSubject: =?UTF-8?B?44GT44KT44Gr44Gh44Gv?=\r\n\r\nhello\r\n"};
    TTestLineServer pop("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line.startsWith("DELE") || line == "NOOP") return "+OK\r\n";
        if (line == "STAT") return "+OK 2 200\r\n";
        if (line == "RETR 1" || line == "RETR 2") return "+OK\r\n" + box[line.back() - '1'] + ".\r\n";
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR\r\n";
    });
    UsePorts(25, pop.Port);
    TMailErrorCheckForm form(Db(), Modules().Settings(), nullptr);
    DriveModal([&] { return form.ShowModalAfterCheck(); },
               {[&](QWidget* w) {
                    auto* errors = Child<QTableView>(w, u"ErrorGrid"_s);
                    ASSERT_TRUE(WaitUntil([&] { return errors->model() && errors->model()->rowCount() == 1; }));
                    EXPECT_EQ(errors->model()->index(0, 2).data().toString(), u"sato@example.jp"_s);
                    auto* received = Child<QTableView>(w, u"ReceiveGrid"_s);
                    ASSERT_EQ(received->model()->rowCount(), 1);
                    EXPECT_EQ(received->model()->index(0, 1).data().toString(), u"こんにちは"_s) << "decoded for the list";
                    EXPECT_EQ(received->model()->index(0, 2).data().toString(), u"あ <guest@example.jp>"_s);
                    Grab(w, u"MailErrorCheckForm"_s);
                    Prompts->Answers.push_back(idYes);
                    QTest::mouseClick(Child<QPushButton>(w, u"AllStopButton"_s), Qt::LeftButton);
                    Child<QTabWidget>(w, u"Tabs"_s)->setCurrentIndex(1);
                    Grab(w, u"MailErrorCheckForm_Received"_s);
                    form.reject();
                }});
    EXPECT_EQ(Said(TPromptKind::Info), QStringList{u"通常のメールも届いています\r\n内容を確認してください"_s});
    EXPECT_TRUE(pop.Lines.contains("DELE 1") && pop.Lines.contains("DELE 2"));
    EXPECT_EQ(pop.Lines.back(), "QUIT");
    EXPECT_EQ(Column(u"SELECT \"MemberNo\" || ' ' || \"SendMail\" || ' ' || COALESCE(\"Memo\", '') FROM \"Member\" "
                     "WHERE \"MemberNo\" IN (1, 3) ORDER BY 1"_s),
              (QStringList{u"1 1 "_s, u"3 0 eMail送信失敗"_s}));
}

// A mailbox that falls silent in the middle of a mail: the screen stays with the staff, shows
// where the check is, and "受信中止" ends it within seconds; nothing is kept or deleted.
TEST_F(MailScreensTest, ASilentMailboxCanBeLeftWithTheCancel)
{
    TTestLineServer pop("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS")) return "+OK\r\n";
        if (line == "STAT") return "+OK 1 200\r\n";
        if (line == "RETR 1") return "+OK\r\nFrom: slow@example.jp\r\n";   // and then nothing more
        close = line == "QUIT";
        return close ? "+OK\r\n" : "-ERR\r\n";
    });
    UsePorts(25, pop.Port);
    TMailErrorCheckForm form(Db(), Modules().Settings(), nullptr);
    DriveModal([&] { return form.ShowModalAfterCheck(); },
               {[&](QWidget* w) {
                    auto* status = Child<QLabel>(w, u"StatusLabel"_s);
                    ASSERT_TRUE(WaitUntil([&] { return status->text() == u"メッセージ #1/1 を取得中"_s; }));
                    auto* cancel = Child<QPushButton>(w, u"CancelReceiveButton"_s);
                    EXPECT_TRUE(cancel->isVisible());
                    EXPECT_FALSE(Child<QPushButton>(w, u"ReceiveButton"_s)->isVisible());
                    Grab(w, u"MailErrorCheckForm_Receiving"_s);
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    ASSERT_TRUE(WaitUntil([&] { return !form.Checking(); }, 15000)) << "the cancel ends the exchange";
                    EXPECT_TRUE(Child<QPushButton>(w, u"ReceiveButton"_s)->isVisible());
                    form.reject();
                }});
    EXPECT_EQ(Said(TPromptKind::Info), QStringList{u"メールの受信を中止しました"_s});
    EXPECT_TRUE(Said(TPromptKind::Error).isEmpty());
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiveMail\""_s), 0);
    EXPECT_FALSE(pop.Lines.contains("DELE 1"));
}

// The log's own screen: newest first, "未" for a text only saved, one deleted after its question.
TEST_F(MailScreensTest, TheLogListsNewestFirstAndDeletes)
{
    TMailLog log(Db());
    log.Append(u"古い"_s, u"a"_s, true, QDateTime(QDate(2026, 8, 1), QTime(20, 0)));
    log.Append(u"新しい"_s, u"b"_s, false, QDateTime(QDate(2026, 8, 4), QTime(20, 0)));
    TMailLogForm form(Db(), nullptr);
    QDateTime chosen;
    const int result = DriveModal([&] { return form.SelectMailLog(chosen); },
                                  {[&](QWidget* w) {
                                       auto* grid = Child<QTableView>(w, u"LogGrid"_s);
                                       EXPECT_EQ(grid->model()->index(0, 1).data().toString(), u"新しい"_s);
                                       EXPECT_EQ(grid->model()->index(0, 2).data().toString(), u"未"_s);
                                       Prompts->Answers.push_back(idYes);
                                       QTest::mouseClick(Child<QPushButton>(w, u"DeleteButton"_s), Qt::LeftButton);
                                       EXPECT_EQ(grid->model()->rowCount(), 1);
                                       QTest::mouseClick(Child<QPushButton>(w, u"ReadButton"_s), Qt::LeftButton);
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(chosen, QDateTime(QDate(2026, 8, 1), QTime(20, 0)));
    EXPECT_EQ(Said(TPromptKind::Confirm), QStringList{u"このメールを削除しますか？"_s});
}

} // namespace
