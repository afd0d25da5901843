// The report mails as the program's registry offers them to the settings screen and the
// closing, on the program's own modules: the mail settings taken as the user set them, the
// closing's mail carrying the day's sales summary, and the mail server reached through
// $ORVAN_MAIL_PORTS on loopback.

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "external/ExternalServices.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MimeMessage.h"
#include "support/LoopbackSmtpServer.h"
#include "support/ModulesFixture.h"
#include "support/RecordedPrompts.h"
#include "support/WaitUntil.h"

using namespace Qt::StringLiterals;

namespace {

// Holds one TMainScreenServices that a test fills through RegisterExternalServices on the
// fixture's own modules, and the recorder that catches the prompts those services raise.
class ReportMailServicesTest : public TModulesFixture {
protected:
    void TearDown() override
    {
        // The services were registered on Modules(), so they go first, before the base class's
        // TearDown.
        Screens.reset();
        // The environment variable and MailPreset belong to the whole process; left set, they
        // would carry into the next test.
        qunsetenv("ORVAN_MAIL_PORTS");
        MailPreset = {};
        TModulesFixture::TearDown();
    }
    TPromptsInstalled Prompts;
    std::unique_ptr<TMainScreenServices> Screens = std::make_unique<TMainScreenServices>();
};

TEST_F(ReportMailServicesTest, TheSettingsTestAndTheClosingSendTheSalesReport)
{
    TLoopbackSmtpServer smtp;
    qputenv("ORVAN_MAIL_PORTS", u"25=%1"_s.arg(smtp.Port).toLatin1());
    MailPreset.SMTPServer = u"127.0.0.1"_s;
    MailPreset.MailAddress = u"club@example.jp"_s;
    // Only slot 2 is filled, so each send makes one mail with one recipient.
    MailPreset.ReportRecipientAddress[2] = u"owner@example.jp"_s;
    RegisterExternalServices(*Screens, Modules());
    ASSERT_TRUE(Screens->SendReportTest && Screens->SendEndReport && Screens->SendOrderBackMails && Screens->SendUriageData);

    Screens->SendReportTest();
    // The mail can arrive after the call has returned, so the count is polled.
    ASSERT_TRUE(WaitUntil([&] { return smtp.Count() == 1; }));
    const TMimeMessage test = TMimeMessage::Parse(smtp.Message(1));
    QByteArray subject, line;
    QString refused;
    ASSERT_TRUE(EncodeIso2022Jp(u"売上報告メール"_s, subject, refused));
    ASSERT_TRUE(EncodeIso2022Jp(u"送信テスト"_s, line, refused));
    EXPECT_EQ(test.Header("Subject"), "=?ISO-2022-JP?B?" + subject.toBase64() + "?=");
    // The encoder wraps the words in a three-byte escape at each end. In the mail they follow
    // other Japanese text within one run, so the escapes are cut: 5 characters give 3+10+3 bytes,
    // and mid(3, 10) leaves the characters alone.
    EXPECT_TRUE(test.Body.contains(line.mid(3, line.size() - 6))) << "the time line ends in 送信テスト";
    EXPECT_EQ(smtp.Envelope(1), "from club@example.jp\nto owner@example.jp\n");
    ASSERT_TRUE(WaitUntil([&] { return !Prompts->Prompts.empty(); }));
    EXPECT_EQ(Prompts->Prompts[0].Text, u"売上報告メールを送信しました"_s) << "the test shows its result";

    Screens->SendEndReport(u"締め精算書"_s);
    ASSERT_TRUE(WaitUntil([&] { return smtp.Count() == 2; }));
    QByteArray end, closing;
    ASSERT_TRUE(EncodeIso2022Jp(u"営業終了"_s, end, refused));
    ASSERT_TRUE(EncodeIso2022Jp(u"締め精算書"_s, closing, refused));
    const TMimeMessage closingMail = TMimeMessage::Parse(smtp.Message(2));
    EXPECT_TRUE(closingMail.Body.contains(end.mid(3, end.size() - 6)));
    // This text starts a line of its own, so it is looked for with its escapes.
    EXPECT_TRUE(closingMail.Body.contains(closing)) << "the closing count's text ends the mail";
    QByteArray summary;
    ASSERT_TRUE(EncodeIso2022Jp(u"売上関連"_s, summary, refused));
    EXPECT_TRUE(closingMail.Body.contains(summary.mid(3, summary.size() - 6))) << "the day's sales summary is in the mail";
}

} // namespace
