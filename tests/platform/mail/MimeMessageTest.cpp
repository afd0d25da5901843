// The small parser of received mails: header lines unfolded, parts split at their boundaries
// (nested ones flattened) and transfer encodings taken off, no character set converted.

#include "platform/mail/MimeMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(MimeMessageTest, HeadersPartsAndTransferEncodings)
{
    // The first part of outer is itself a multipart with the boundary inner. Its one text takes
    // the container's place, so the expected order is the UTF-8 text, the quoted-printable text
    // and the PDF, with no entry for the container. One boundary is quoted on a folded line, the
    // other is bare.
    const QByteArray raw =
        "From: Taro <taro@example.jp>\r\n"
        "Subject: =?ISO-2022-JP?B?GyRCJCIbKEI=?=\r\n"
        " =?ISO-2022-JP?B?GyRCJCIbKEI=?=\r\n"
        "Content-Type: multipart/mixed;\r\n"
        "\tboundary=\"outer\"\r\n"
        "\r\n"
        "preamble\r\n"
        "--outer\r\n"
        "Content-Type: multipart/alternative; boundary=inner\r\n"
        "\r\n"
        "--inner\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "44GC\r\n"
        "--inner--\r\n"
        "--outer\r\n"
        "Content-Type: text/plain\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "long=\r\nline =3D end\r\n"
        "--outer\r\n"
        "Content-Type: application/pdf; name=\"a.pdf\"\r\n"
        "Content-Disposition: attachment; filename=\"a.pdf\"\r\n"
        "\r\n"
        "JVBERi0=\r\n"
        "--outer--\r\n";
    const TMimeMessage mail = TMimeMessage::Parse(raw);
    EXPECT_EQ(mail.Header("from"), "Taro <taro@example.jp>");
    // Unfolding takes out the CR LF but leaves the blank that began the next line, so the two
    // encoded words stay apart; they are not decoded at this stage.
    EXPECT_EQ(mail.Header("Subject"), "=?ISO-2022-JP?B?GyRCJCIbKEI=?= =?ISO-2022-JP?B?GyRCJCIbKEI=?=") << "unfolded";
    EXPECT_EQ(mail.ContentType(), "multipart/mixed");
    EXPECT_EQ(mail.MainBody, "preamble\r\n");
    ASSERT_EQ(mail.Parts.size(), 3u) << "the nested alternative flattened";
    EXPECT_EQ(mail.Parts[0].Body, QByteArray("\xE3\x81\x82"));
    EXPECT_TRUE(mail.Parts[0].IsText());
    // The parser joins the lines at = CR LF, whereas DecodeQuotedPrintableText on its own keeps
    // that sequence.
    EXPECT_EQ(mail.Parts[1].Body, "longline = end\r\n") << "a soft line break joins the lines";
    EXPECT_EQ(mail.Parts[2].FileName(), "a.pdf");
    EXPECT_FALSE(mail.Parts[2].IsText());
    EXPECT_TRUE(mail.RawHeader.startsWith("From: Taro"));
    // A single-part mail with LF line ends.
    const TMimeMessage plain = TMimeMessage::Parse("Subject: hi\nContent-Transfer-Encoding: base64\n\n44GC\n");
    // Without parts, MainBody is the decoded body; in the multipart mail above it holds the text
    // before the first boundary.
    EXPECT_EQ(plain.MainBody, QByteArray("\xE3\x81\x82"));
    EXPECT_TRUE(plain.Parts.empty());
}

} // namespace
