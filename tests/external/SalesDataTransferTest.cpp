// The sales data transfer against a real SMTP server on loopback: the backup taken through the
// services while the program stays attached, the archive with its single entry, the check line
// against an MD5 computed outside the program, the history written only after the mail went
// out, and every failure stopping the transfer with its text; the screen's re-send question and
// a look at it during a transfer.

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "external/SalesDataTransfer.h"
#include "external/SendUriageForm.h"
#include "platform/Clock.h"
#include "platform/mail/MimeMessage.h"
#include "reports/ReportGrid.h"
#include "schema/Backup.h"
#include "support/LineServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <minizip/unzip.h>

using namespace Qt::StringLiterals;

namespace {

// The business day under test. SetUp pins the clock to 01:30 on 2 May, before the 06:00
// UpdateTime, so the current business day is still 1 May.
const QDate SalesDay(2024, 5, 1);

// The check line as the receiving side computes it, outside the program.
QString OutsideMd5(const QString& line1, const QString& zipFile)
{
    QProcess python;
    // The digest runs over a fixed prefix and the text line, both in cp932, and then over the
    // archive's raw bytes. A change to the order or the encoding on either side makes the two
    // values differ.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, u"import hashlib,sys; h=hashlib.md5(('ふきまつえ'+sys.argv[1]).encode('cp932')); "
                                                   "h.update(open(sys.argv[2],'rb').read()); print(h.hexdigest())"_s,
                                         line1, zipFile});
    python.waitForFinished(20000);
    return QString::fromLatin1(python.readAllStandardOutput().trimmed());
}

// The names of the archive's entries.
QStringList ZipEntries(const QString& zipFile)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(zipFile).constData());
    // An archive that cannot be opened gives an empty list, which fails the comparison with the
    // one expected name.
    if (!zip) return names;
    // Stepping past the last entry returns a code other than UNZ_OK, which ends the loop.
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names << QString::fromLocal8Bit(name);
    }
    unzClose(zip);
    return names;
}

// Services is wired to the fixture's members: the account is read from Account at each call, and
// the progress texts and send times are collected in Progress and Saved. A test can therefore
// change Account between two sends of one transfer object.
class SalesDataTransferTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        SystemPreset.StoreNo = 12;
        SystemPreset.UpdateTime = QTime(6, 0);
        // One slot may hold several addresses, with or without a display name; this one holds two.
        MailPreset.SendToAddress[1] = u"hq@example.jp, 本部 <hq2@example.jp>"_s;
        TClock::Pin(QDateTime(SalesDay.addDays(1), QTime(1, 30)));
        Account.From = u"club@example.jp"_s;
        Account.Smtp.Host = u"127.0.0.1"_s;
        Services.DataFolder = TempFolder();
        const TBackupLocations locations{DatabasePath(), TempFolder(), TempFolder()};
        // The locations are captured by value because the callback runs after SetUp has returned.
        // Each call makes its own backup service, so the file name and error text are copied out
        // before it goes.
        Services.Backup = [locations](QString& file, QString& error) {
            TBackupService service(locations);
            const bool ok = service.Backup(btSend);
            file = service.LastBackupFileName();
            error = service.ErrorText();
            return ok;
        };
        Services.Account = [this] { return Account; };
        Services.SaveLastSendTime = [this](const QDateTime& at) { Saved << at; };
        Services.Progress = [this](const QString& text) { Progress << text; };
        Services.PopWaitMs = 0;
    }
    void TearDown() override
    {
        // The clock and both presets are shared by all tests in the process, so they are put back
        // here.
        TClock::Release();
        MailPreset = {};
        SystemPreset = {};
        TSchemaFixture::TearDown();
    }
    QString ZipFile() const { return QDir(TempFolder()).filePath(u"SendData.zip"_s); }
    // Reads the log through a new transfer object, so the result cannot rest on anything the
    // sending object remembers.
    std::vector<TSendLogRow> History() { return TSalesDataTransfer(Db(), Services).SendLog(); }
    QStringList PromptTexts() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }

    TMailAccount Account;
    TSalesTransferServices Services;
    QList<QDateTime> Saved;
    QStringList Progress;
    TPromptsInstalled Prompts;
};

TEST_F(SalesDataTransferTest, TheDaysDataGoesOutAndIsRecorded)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    // The spaces around the address check trimming, and slot 2 stays empty to check that a gap
    // does not end the list.
    MailPreset.SendToAddress[3] = u" hq3@example.jp "_s;
    TSalesDataTransfer transfer(Db(), Services);
    ASSERT_TRUE(transfer.SendSalesData(SalesDay)) << PromptTexts().join(u'\n').toStdString();
    EXPECT_TRUE(PromptTexts().isEmpty()) << PromptTexts().join(u'\n').toStdString();
    // The whole list is compared, so a missing, repeated or reordered stage fails. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(Progress, (QStringList{u"売上データ抽出中"_s, u"転送データ圧縮中"_s, u"送信サーバーに接続中"_s, u"転送終了"_s}));
    EXPECT_EQ(ZipEntries(ZipFile()), QStringList{u"SendData.fbk"_s});

    ASSERT_EQ(smtp.Count(), 1);
    // One mail goes to all recipients in slot order: slot 1 gives two, with the display name
    // dropped, and slot 3 gives the last.
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto hq@example.jp\nto hq2@example.jp\nto hq3@example.jp\n");
    const TMimeMessage mail = TMimeMessage::Parse(smtp.Message(1));
    // Compared as the raw header, so a change of charset or encoding shows as well as a change of
    // words.
    EXPECT_EQ(mail.Header("Subject"), "=?ISO-2022-JP?B?PT09GyRCR2Q+ZSVHITwlPxsoQj09PQ==?=");
    ASSERT_EQ(mail.Parts.size(), 2u);
    // The body's lines may keep a carriage return after the split, hence the trimming. The first
    // line holds the date and store number, the second the check line.
    const QList<QByteArray> lines = mail.Parts[0].Body.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), "2024/05/01 12");
    const QString check = QString::fromLatin1(lines[1].trimmed());
    EXPECT_EQ(check, OutsideMd5(u"2024/05/01 12"_s, ZipFile()));
    // If the python process failed, its result would be empty; the length shows that the two equal
    // values are real digests.
    EXPECT_EQ(check.size(), 32);
    EXPECT_EQ(mail.Parts[1].FileName(), "SendData.zip");
    QFile zip(ZipFile());
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_EQ(mail.Parts[1].Body, zip.readAll());

    const std::vector<TSendLogRow> history = History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].DataDate, SalesDay);
    // The pinned clock does not move during the send, so the times can be compared exactly.
    EXPECT_EQ(history[0].SendTime, TClock::Now());
    EXPECT_EQ(Saved, QList<QDateTime>{TClock::Now()});

    // The same date again: one row with the later time.
    TClock::Advance(60000);
    // The transfer sends a recorded date again without objection; the question about it comes from
    // the screen.
    ASSERT_TRUE(transfer.SendSalesData(SalesDay));
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0].SendTime, TClock::Now());
}

TEST_F(SalesDataTransferTest, TheCheckLineFollowsEveryByte)
{
    const QString file = QDir(TempFolder()).filePath(u"a.zip"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(20000, 'x'));
    f.close();
    const QString base = TSalesDataTransfer::CalcSendDataHash(u"2024/05/01 12"_s, file);
    EXPECT_EQ(base, OutsideMd5(u"2024/05/01 12"_s, file)) << "over more than one block";
    EXPECT_NE(TSalesDataTransfer::CalcSendDataHash(u"2024/05/01 13"_s, file), base);
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file and change far more
    // than one byte.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Offset 19999 is the last of the 20000 bytes, so a hash that dropped the tail of the final
    // block would be caught here.
    f.seek(19999);
    f.write("y");
    f.close();
    EXPECT_NE(TSalesDataTransfer::CalcSendDataHash(u"2024/05/01 12"_s, file), base);
    // A missing file throws, rather than giving a digest of the text line alone.
    EXPECT_THROW(TSalesDataTransfer::CalcSendDataHash(u"x"_s, file + u"-missing"_s), std::runtime_error);
    EXPECT_EQ(TSalesDataTransfer::TextLine1(SalesDay, 12), u"2024/05/01 12"_s);
}

// Each failure is told, stops the transfer and leaves the history and the last send time.
TEST_F(SalesDataTransferTest, FailuresStopBeforeAnythingIsRecorded)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    TSalesDataTransfer transfer(Db(), Services);
    // Clears the recorded prompts first, so each case sees only its own. The same transfer object
    // serves several cases, since the account and addresses are read anew at each send.
    const auto outcome = [&] {
        Prompts->Prompts.clear();
        const bool sent = transfer.SendSalesData(SalesDay);
        return std::pair{sent, PromptTexts()};
    };

    // No address at all.
    MailPreset.SendToAddress = {};
    // A slot of blanks counts as empty.
    MailPreset.SendToAddress[2] = u"  "_s;
    EXPECT_EQ(outcome(), (std::pair{false, QStringList{u"送信先のアドレスが設定されていません"_s}}));
    // No progress text means the addresses are checked before the backup starts.
    EXPECT_TRUE(Progress.isEmpty());

    // A failed backup: yesterday's archive is not mailed in its place.
    MailPreset.SendToAddress[2] = u"hq@example.jp"_s;
    QFile stale(ZipFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("yesterday");
    stale.close();
    // A copy, so the failing backup does not reach the later cases.
    TSalesTransferServices failing = Services;
    failing.Backup = [](QString&, QString& error) { error = u"I/O error during backup"_s; return false; };
    Prompts->Prompts.clear();
    EXPECT_FALSE(TSalesDataTransfer(Db(), failing).SendSalesData(SalesDay));
    // The prompt carries the transfer's own wording; the backup's error text does not appear in
    // it.
    EXPECT_EQ(PromptTexts(), QStringList{u"転送データ抽出中にトラブル発生\rデータベースのバックアップを作れませんでした"_s});
    // The old archive is gone although no new one was made, so nothing stale is left to be mailed.
    EXPECT_FALSE(QFile::exists(ZipFile()));

    // The POP login refused.
    TTestLineServer pop("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        // USER is accepted and anything else is refused; the connection closes after PASS.
        close = line.toUpper().startsWith("PASS");
        return line.toUpper().startsWith("USER") ? "+OK\r\n" : "-ERR denied\r\n";
    });
    Account.Authentication = maPopBeforeSmtp;
    Account.Pop3 = {u"127.0.0.1"_s, pop.Port, u"club"_s, u"wrong"_s};
    EXPECT_EQ(outcome(), (std::pair{false, QStringList{u"ＰＯＰ認証に失敗しました"_s}}));
    // Without this the next case would stop at the POP login again and never reach the SMTP
    // server.
    Account.Authentication = maNone;

    // No SMTP server.
    Account.Smtp.Port = 1;
    // This is not a closing's transfer, so the text has no line about sending at the next start.
    EXPECT_EQ(outcome(), (std::pair{false, QStringList{u"送信サーバーに接続できませんでした"_s}}));

    // The server refuses the recipient.
    Account.Smtp.Port = smtp.Port;
    MailPreset.SendToAddress[2] = u"bad@example.jp"_s;
    const auto [sent, texts] = outcome();
    EXPECT_FALSE(sent);
    ASSERT_EQ(texts.size(), 1);
    // What follows the first line depends on the server's reply, so only the start is compared.
    EXPECT_TRUE(texts[0].startsWith(u"メール送信中にトラブル発生\r"_s)) << texts[0].toStdString();

    // One check for all the cases above: no mail reached the server, and neither the history nor
    // the last send time was touched.
    EXPECT_EQ(smtp.Count(), 0);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(Saved.isEmpty());
}

// The closing's transfer against a mail server that is not there: the staff are told it goes
// at the next start, nothing is recorded as sent, and the next start sends it and records it.
// The start reads every kind of kept mail at once: the transfer takes only its own.
TEST_F(SalesDataTransferTest, TheClosingsTransferIsKeptAndSentAtTheNextStart)
{
    TPendingSends pending(Db(), u"register-1"_s);
    // Services holds only a pointer; the local is declared before the transfers that use it and so
    // outlives them.
    Services.Pending = &pending;
    Account.Smtp.Port = 1;
    // The second argument marks the closing's transfer: the same failed connection now also keeps
    // the mail.
    EXPECT_FALSE(TSalesDataTransfer(Db(), Services).SendSalesData(SalesDay, true));
    EXPECT_EQ(PromptTexts(), QStringList{u"送信サーバーに接続できませんでした\r次回の起動時に送信し直します"_s});
    ASSERT_EQ(pending.Mails(pmSalesData).size(), 1u);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(Saved.isEmpty());
    // Kept after the sales data but listed before it below, which shows that the kind decides the
    // order.
    pending.AddMail({0, pmMessage, u"売上通知："_s, u"owner"_s, {u"owner@example.jp"_s}, QByteArray("kept report"), {}});

    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    const std::vector<TPendingMail> kept = pending.Mails();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Kind, pmMessage);   // by kind, then as kept
    EXPECT_EQ(kept[1].Kind, pmSalesData);
    // The kept mail carries its business day, so the later send can record the history under that
    // day rather than the day of the start.
    EXPECT_EQ(kept[1].DataDate, SalesDay);
    TSalesDataTransfer start(Db(), Services);
    start.SendPending(kept);
    // SendPending may return while the sending still runs, so the results are read only once
    // Running() is false.
    ASSERT_TRUE(WaitUntil([&] { return !start.Running(); }));
    EXPECT_EQ(smtp.Count(), 1);
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0].DataDate, SalesDay);
    EXPECT_TRUE(pending.Mails(pmSalesData).empty());
    EXPECT_EQ(pending.Mails(pmMessage).size(), 1u) << "the report mail is its sender's";
    // The one prompt is still the failed closing's.
    EXPECT_EQ(PromptTexts().size(), 1) << "nothing more to tell";
}

TEST_F(SalesDataTransferTest, TheScreenAsksBeforeSendingADateAgain)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    QImage during;
    TSendUriageForm* shown = nullptr;
    // The callback must be in Services before the form is built from it, so it reaches the form
    // through a pointer that is null until then. It runs in the middle of the click and takes the
    // picture while the transfer is under way.
    Services.Progress = [&](const QString& text) {
        if (text == u"送信サーバーに接続中"_s && shown) during = shown->grab().toImage();
    };
    TSendUriageForm form(Db(), Services);
    shown = &form;
    form.show();
    EXPECT_EQ(form.windowTitle(), u"売上データ送信"_s);
    // The form opens on the business day: at 01:30 on 2 May it offers 1 May.
    EXPECT_EQ(form.YearEdit->num(), 2024);
    EXPECT_EQ(form.DayEdit->num(), 1);
    form.SendButton->click();
    EXPECT_EQ(smtp.Count(), 1);
    EXPECT_TRUE(PromptTexts().isEmpty());
    ASSERT_EQ(form.DBGrid1->RowsModel()->rowCount(), 1);
    const QModelIndex sentDay = form.DBGrid1->RowsModel()->index(0, 0);
    EXPECT_EQ(sentDay.data().toString(), u"2024/05/01"_s);
    EXPECT_EQ(sentDay.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // Still null if the connecting stage was never reported while the form existed.
    ASSERT_FALSE(during.isNull());
    QDir().mkpath(u"gallery"_s);
    EXPECT_TRUE(during.save(QDir(u"gallery"_s).filePath(u"SendUriageForm-transfer.png"_s)));

    // Again: the question, answered No by default; then Yes.
    form.SendButton->click();
    EXPECT_EQ(PromptTexts(), QStringList{u"その日のデータは送信済みです。\r再送信しますか？"_s});
    EXPECT_EQ(smtp.Count(), 1);
    Prompts->Answers = {idYes};
    form.SendButton->click();
    EXPECT_EQ(smtp.Count(), 2);

    // An impossible date.
    Prompts->Prompts.clear();
    // The year stays 2024, so the fields name 30 February, which even a leap year lacks.
    form.MonthEdit->Setnum(2);
    form.DayEdit->Setnum(30);
    form.SendButton->click();
    EXPECT_EQ(PromptTexts(), QStringList{u"日付の指定に誤りがあります"_s});

    // From the closing: no question.
    Prompts->Prompts.clear();
    // The fields still hold the impossible date, but DoSend takes the day it is given. That day
    // was already sent twice, and it goes out a third time unasked.
    EXPECT_TRUE(form.DoSend(SalesDay));
    EXPECT_TRUE(PromptTexts().isEmpty());
    EXPECT_EQ(smtp.Count(), 3);
    // The form was shown at the start of the test, so it is DoSend that leaves it hidden.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
