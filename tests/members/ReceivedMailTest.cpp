// Received mails: the rule that tells a delivery-failure notice and the address that failed.

#include "members/ReceivedMailKind.h"
#include "platform/mail/MimeMessage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Passes raw mail text through the MIME parser to the classifier and checks both results: whether
// the mail is a failure notice, and which address failed. Each table row is one complete mail. The
// rows vary the sender, the subject and the place where the address stands, with an ordinary mail
// as the opposite case.
struct TKindCase {
    const char* Why;
    QByteArray Raw;
    bool Notice;
    // Empty for an ordinary mail and for a notice that names no address.
    QString Address;
};

class ReceivedMailKindTest : public ::testing::TestWithParam<TKindCase> {};

TEST_P(ReceivedMailKindTest, TellsANoticeAndItsAddress)
{
    const TReceivedMailKind kind = ClassifyReceivedMail(TMimeMessage::Parse(GetParam().Raw));
    EXPECT_EQ(kind.Notice, GetParam().Notice) << GetParam().Why;
    EXPECT_EQ(kind.FailedAddress, GetParam().Address) << GetParam().Why;
}

const TKindCase KindCases[] = {
    {"a delivery report: the address of its status part",
     "From: Mail Delivery System <mailer@mx.example.jp>\r\n"
     "Subject: Returned mail: see transcript for details\r\n"
     "Content-Type: multipart/report; report-type=delivery-status; boundary=\"b\"\r\n\r\n"
     "--b\r\nContent-Type: text/plain\r\n\r\nThe mail could not be delivered.\r\n"
     "--b\r\nContent-Type: message/delivery-status\r\n\r\n"
     "Reporting-MTA: dns; mx.example.jp\r\n\r\nFinal-Recipient: RFC822; <taro@example.jp>\r\nAction: failed\r\n"
     "--b--\r\n",
     true, u"taro@example.jp"_s},
    {"the sender MAILER-DAEMON, the address on a To: line",
     "From: MAILER-DAEMON@host\r\nSubject: failure\r\n\r\nSorry.\r\n   To: <hanako@example.jp>\r\n", true,
     u"hanako@example.jp"_s},
    {"a line whose marker has nothing after it does not count",
     "From: postmaster@example.jp\r\nSubject: x\r\n\r\nFinal-Recipient: rfc822;\r\nOriginal-Recipient: rfc822; <a@b.jp>\r\n",
     true, u"a@b.jp"_s},
    {"a carrier's notice names the address on its To: line",
     "From: MAILER-DAEMON@docomo.ne.jp\r\nSubject: x\r\n\r\nOriginal-Recipient: rfc822;x@x.jp\r\nTo: <jiro@example.jp>\r\n",
     true, u"jiro@example.jp"_s},
    {"a notice that names no address", "From: someone@example.jp\r\nSubject: Undelivered Mail\r\n\r\nsorry\r\n", true, u""_s},
    {"an ordinary mail", "From: Taro <taro@example.jp>\r\nSubject: =?ISO-2022-JP?B?GyRCJCIbKEI=?=\r\n\r\nTo: you\r\n", false,
     u""_s},
};
// Cases are named by index because GoogleTest names cannot hold the spaces in Why.
INSTANTIATE_TEST_SUITE_P(Cases, ReceivedMailKindTest, ::testing::ValuesIn(KindCases),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
