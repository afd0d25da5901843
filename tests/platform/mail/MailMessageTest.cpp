// The mails on the wire: the addresses a run sends to, the ISO-2022-JP of subject and body
// with the characters it cannot carry refused by name, lines folded to what SMTP carries, and
// the header lines with a Message-ID of each message's own.

#include "platform/JapaneseText.h"
#include "platform/mail/MailDecoding.h"
#include "platform/mail/MailMessage.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The message without its Message-ID line, which must be there once, of the sender's domain.
QByteArray WithoutMessageId(const QByteArray& message, const char* domain = "example.jp")
{
    const QRegularExpression id(u"\\r\\nMessage-ID: <\\d{17}\\.[0-9a-z]+@%1>\\r\\n"_s.arg(QLatin1StringView(domain)));
    // Latin-1 makes one character of each byte, so the offsets captured in text are also byte
    // offsets in message, as the cut below needs. UTF-8 would shift them after a multi-byte
    // character.
    const QString text = QString::fromLatin1(message);
    const QRegularExpressionMatch found = id.match(text);
    EXPECT_TRUE(found.hasMatch()) << message.left(300).constData();
    EXPECT_EQ(message.count("Message-ID:"), 1);
    // The match took the line ends on both sides, so one CR LF is put back; without it the header
    // lines before and after would run together.
    return found.hasMatch() ? message.left(found.capturedStart()) + "\r\n" + message.mid(found.capturedEnd()) : message;
}

struct TAddressCase {
    const char* Why;
    QString Raw;
    TMailAddressCheck Check;
    QString Address;
};

class MailAddressTest : public ::testing::TestWithParam<TAddressCase> {};

TEST_P(MailAddressTest, DecidesWhetherTheMailGoes)
{
    QString address;
    EXPECT_EQ(CheckMailAddress(GetParam().Raw, address), GetParam().Check) << GetParam().Why;
    EXPECT_EQ(address, GetParam().Address) << GetParam().Why;
}

// The dot may stand on either side of the @: a@bjp is refused for want of one, while a.b@cjp
// passes although its domain has none. Refused rows expect the text back, not an empty string.
const TAddressCase AddressCases[] = {
    {"nothing before the @", u"@x.jp"_s, maUnusable, u"@x.jp"_s},
    {"no dot anywhere", u"a@bjp"_s, maUnusable, u"a@bjp"_s},
    {"a dot before the @ is enough", u"a.b@cjp"_s, maUsable, u"a.b@cjp"_s},
    {"no address: passed over, not an error", u""_s, maEmpty, u""_s},
    {"surrounding blanks and line ends trimmed", u" \ttaro@example.jp\r\n"_s, maUsable, u"taro@example.jp"_s},
    {"a blank inside", u"ta ro@example.jp"_s, maUnusable, u"ta ro@example.jp"_s},
    {"a second @", u"a@b@example.jp"_s, maUnusable, u"a@b@example.jp"_s},
    {"a control character inside", u"a\u0001b@example.jp"_s, maUnusable, u"a\u0001b@example.jp"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, MailAddressTest, ::testing::ValuesIn(AddressCases),
                         [](const auto& info) { return std::to_string(info.index); });

// An empty Jis doubles as the mark for a refusal, so a row for an empty text that is accepted
// cannot be expressed here.
struct TJisCase {
    const char* Why;
    QString Text;
    QByteArray Jis;   // empty: refused
};

class MailJisTest : public ::testing::TestWithParam<TJisCase> {};

TEST_P(MailJisTest, EncodesOrRefuses)
{
    QByteArray bytes;
    QString refused;
    const bool sent = EncodeIso2022Jp(GetParam().Text, bytes, refused);
    EXPECT_EQ(sent, !GetParam().Jis.isEmpty()) << GetParam().Why;
    if (sent) EXPECT_EQ(bytes.toHex(' '), GetParam().Jis.toHex(' ')) << GetParam().Why;
    else EXPECT_FALSE(refused.isEmpty()) << GetParam().Why;
}

// A text that leaves ASCII closes with ESC (B. In the third row ｶ and ﾞ are two characters of
// input but one JIS pair, 25 2C (ガ); U+FF5E and U+301C share the pair 21 41.
const TJisCase JisCases[] = {
    {"ASCII stays as it is", u"Hello"_s, "Hello"},
    {"kanji between escapes, back to ASCII", u"あA亜"_s, QByteArray("\x1B$B\x24\x22\x1B(BA\x1B$B\x30\x21\x1B(B")},
    {"half-width kana widened, the voiced mark joined", u"ｶﾞ"_s, QByteArray("\x1B$B\x25\x2C\x1B(B")},
    {"the full-width tilde is the wave dash", u"\uFF5E"_s, QByteArray("\x1B$B\x21\x41\x1B(B")},
    {"the wave dash itself", u"\u301C"_s, QByteArray("\x1B$B\x21\x41\x1B(B")},
    {"circled digits are an extension: refused", u"あ①"_s, {}},
    {"roman numerals of the IBM rows: refused", u"\u2170"_s, {}},
    {"a character outside code page 932: refused", u"\u00E9"_s, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MailJisTest, ::testing::ValuesIn(JisCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MailMessageTest, TheHeaderLinesAndTheBody)
{
    // The offset of nine hours is fixed in the value, so the Date line reads +0900 whatever zone
    // the machine runs in.
    const QDateTime date(QDate(2026, 8, 5), QTime(21, 30), Qt::OffsetFromUTC, 9 * 3600);
    QByteArray bytes;
    QString refused;
    // The Message-ID is handed in, so the whole message can be compared byte for byte; the other
    // calls in this file leave it out and get a generated one. The body has no line end after ABC,
    // yet the message closes with CR LF.
    ASSERT_TRUE(ComposeMail({u"club@example.jp"_s, u"taro@example.jp"_s, date, u"ご案内\tです"_s, u"こんにちは\r\nABC"_s,
                             "<20260805123000000.k1@example.jp>"},
                            bytes, refused));
    // The subject is one run of five pairs, ご案内です: the tab leaves no break between 46 62 and 24
    // 47. In the body the run is closed by ESC (B before the CR LF, so ABC needs no escape of its
    // own.
    EXPECT_EQ(bytes,
              QByteArray("From: club@example.jp\r\n"
                         "To: taro@example.jp\r\n"
                         "Date: 05 Aug 2026 21:30:00 +0900\r\n"
                         "Message-ID: <20260805123000000.k1@example.jp>\r\n")
                  + "Subject: =?ISO-2022-JP?B?" + QByteArray("\x1B$B\x24\x34\x30\x46\x46\x62\x24\x47\x24\x39\x1B(B").toBase64()
                  + "?=\r\n"
                    "MIME-Version: 1.0\r\n"
                    "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
                    "Content-Transfer-Encoding: 7bit\r\n"
                    "\r\n"
                  + QByteArray("\x1B$B\x24\x33\x24\x73\x24\x4B\x24\x41\x24\x4F\x1B(B\r\nABC\r\n"))
        << "the tab of the subject is stripped before encoding";
}

// The report mails' bytes, each variant whole: ISO-2022-JP with the geta mark for a character
// outside JIS X 0208, UTF-8 in Base64, and the multipart message with its attached file.
TEST(MailMessageTest, TheReportMailVariants)
{
    const QDateTime date(QDate(2026, 8, 5), QTime(21, 30), Qt::OffsetFromUTC, 9 * 3600);
    const QByteArray head = "From: club@example.jp\r\n"
                            "To: owner@example.jp, mama@example.jp\r\n"
                            "Date: 05 Aug 2026 21:30:00 +0900\r\n";
    const QStringList to{u"owner@example.jp"_s, u"mama@example.jp"_s};
    // E9 and 7n in the expected body are the JIS pairs 45 39 (店) and 37 6E (月) seen as ASCII, and
    // the backslash between them goes out as ASCII. U+20BB7 is two UTF-16 units but yields a
    // single geta mark, 22 2E. Where ComposeMail refuses a character, this call replaces it.
    EXPECT_EQ(WithoutMessageId(ComposeReportMail({u"club@example.jp"_s, to, date, u"売上報告メール"_s, u"店\\月\U00020BB7\r\nA"_s, mcIso2022Jp})),
              head + "Subject: =?ISO-2022-JP?B?GyRCR2Q+ZUpzOXAlYSE8JWsbKEI=?=\r\n"
                     "MIME-Version: 1.0\r\n"
                     "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
                     "Content-Transfer-Encoding: 7bit\r\n"
                     "\r\n"
                     "\x1B$BE9\x1B(B\\\x1B$B7n\".\x1B(B\r\nA\r\n");
    const QByteArray yen = ComposeReportMail({u"club@example.jp"_s, to, date, u"売上報告メール"_s, u"\u00A51,000"_s, mcIso2022Jp});
    EXPECT_TRUE(yen.endsWith("\r\n\r\n\x1B$B!o\x1B(B1,000\r\n")) << "the amounts' yen sign as the full-width one: " << yen.constData();
    // The CR LF that closes the body is added before the Base64 step: the text decodes to E5 BA 97
    // 0D 0A 41 0D 0A, and the encoded line then has a CR LF of its own.
    EXPECT_EQ(WithoutMessageId(ComposeReportMail({u"club@example.jp"_s, to, date, u"売上報告メール"_s, u"店\r\nA"_s, mcUtf8})),
              head + "Subject: =?UTF-8?B?5aOy5LiK5aCx5ZGK44Oh44O844Or?=\r\n"
                     "MIME-Version: 1.0\r\n"
                     "Content-Type: text/plain; charset=UTF-8\r\n"
                     "Content-Transfer-Encoding: base64\r\n"
                     "\r\n"
                     "5bqXDQpBDQo=\r\n");
    // The literal is split after \x04 because a, b and c are hex digits and would be read into
    // that escape. Four bytes and three make the length of 7.
    const QByteArray zip("PK\x03\x04" "abc", 7);
    // The boundary b1 is handed in so that the result can be written out. The empty line before
    // --b1 comes from the CR LF that belongs to the boundary, after the one that ends the text.
    // The text is pure ASCII, but its part still names ISO-2022-JP.
    EXPECT_EQ(WithoutMessageId(ComposeReportMail({u"club@example.jp"_s, {u"hq@example.jp"_s}, date, u"===売上データ==="_s,
                                 u"2024/05/01 12\r\n0123456789abcdef0123456789abcdef"_s, mcIso2022Jp,
                                 TMailAttachment{u"SendData.zip"_s, zip}, "b1"})),
              "From: club@example.jp\r\n"
              "To: hq@example.jp\r\n"
              "Date: 05 Aug 2026 21:30:00 +0900\r\n"
              "Subject: =?ISO-2022-JP?B?PT09GyRCR2Q+ZSVHITwlPxsoQj09PQ==?=\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "This is a multi-part message in MIME format.\r\n"
              "\r\n"
              "--b1\r\n"
              "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "2024/05/01 12\r\n"
              "0123456789abcdef0123456789abcdef\r\n"
              "\r\n"
              "--b1\r\n"
              "Content-Type: application/zip; name=\"SendData.zip\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment; filename=\"SendData.zip\"\r\n"
              "\r\n"
              "UEsDBGFiYw==\r\n"
              "--b1--\r\n");
    // Semicolon and comma both separate, the name before an address in angle brackets is dropped,
    // and the empty entries around the last commas leave nothing in the list.
    EXPECT_EQ(ParseAddressList(u" Mama <mama@example.jp>; owner@example.jp ,, "_s),
              (QStringList{u"mama@example.jp"_s, u"owner@example.jp"_s}));
}

TEST(MailMessageTest, ALongSubjectIsSplitBetweenCharactersIntoShortWords)
{
    const QString subject = u"会員の皆様へ　今月のイベントと新しいボトルキープのご案内をお送りします"_s;
    QByteArray bytes;
    QString refused;
    ASSERT_TRUE(ComposeMail({u"a@b.jp"_s, u"c@d.jp"_s, QDateTime(QDate(2026, 8, 5), QTime(21, 30)), subject, u"x"_s},
                            bytes, refused));
    const qsizetype from = bytes.indexOf("Subject: ") + 9;
    const QByteArray header = bytes.mid(from, bytes.indexOf("\r\nMIME-Version") - from);
    const QList<QByteArray> words = header.split('\n');
    EXPECT_GT(words.size(), 1);
    // Split at LF, a line still has its CR at the end and, after the first, the folding blank in
    // front. Trimming removes both, so the encoded word alone is measured against its limit of 75.
    for (const QByteArray& word : words) EXPECT_LE(word.trimmed().size(), 75) << word.constData();
    // Each word decodes on its own; together they give the subject back.
    QByteArray unfolded = header;
    // DecodeMimeHeader keeps the blank between two words, so the folding blank is removed together
    // with the CR LF; left in, it would turn up inside the subject.
    unfolded.replace("\r\n ", "");
    EXPECT_EQ(FromShiftJis(JisToShiftJis(DecodeMimeHeader(unfolded))), subject);
    QString named;
    EXPECT_FALSE(ComposeMail({u"a@b.jp"_s, u"c@d.jp"_s, {}, u"件名①"_s, u"x"_s}, bytes, named));
    EXPECT_EQ(named, u"①"_s);
}

// SMTP carries lines of at most 998 bytes: a longer line is folded between characters, each
// piece closing its JIS run so that it decodes on its own, and the pieces give the line back.
struct TFoldCase {
    const char* Why;
    QString Line;
    QList<qsizetype> Lengths;   // of the lines on the wire, without CR LF
};

class MailFoldTest : public ::testing::TestWithParam<TFoldCase> {};

TEST_P(MailFoldTest, FoldsBetweenCharacters)
{
    QByteArray bytes;
    QString refused;
    ASSERT_TRUE(ComposeMail({u"a@b.jp"_s, u"c@d.jp"_s, {}, u"s"_s, GetParam().Line + u"\r\nend"_s}, bytes, refused));
    const QByteArray body = bytes.mid(bytes.indexOf("\r\n\r\n") + 4);
    QList<QByteArray> lines = body.split('\n');
    // Taken from the back: the message closes with CR LF, so the split leaves an empty entry last,
    // and before it the line end with its CR. What remains are the pieces of Line.
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.takeLast(), "end\r");
    QList<qsizetype> lengths;
    QString joined;
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        const QByteArray text = line.chopped(1);
        lengths << text.size();
        EXPECT_FALSE(text.contains("\x1B$B") && !text.endsWith("\x1B(B")) << "each piece back in ASCII";
        // Each piece is decoded from a fresh state, so one that relied on an escape sent in the
        // line before would come out wrong in joined.
        joined += FromShiftJis(JisToShiftJis(text));
    }
    EXPECT_EQ(lengths, GetParam().Lengths) << GetParam().Why;
    EXPECT_EQ(joined, GetParam().Line) << GetParam().Why;
}

// In the third row 996 bytes and a three-byte escape would make 999, so ESC $B, the pair and ESC
// (B all go to the next line, 3 + 2 + 3 = 8, and no escape is left at the end of the first. The
// last row needs 986 bytes.
const TFoldCase FoldCases[] = {
    {"ASCII cut at 998 bytes", QString(2000, u'a'), {998, 998, 4}},
    // ESC $B, 496 characters of two bytes, ESC (B: 998 bytes; the other 104 characters follow.
    {"kana: 496 characters a line", QString(600, u'あ'), {998, 3 + 104 * 2 + 3}},
    {"the escape of a character that does not fit goes with it", QString(996, u'a') + u"あ"_s, {996, 8}},
    {"a line that fits stays whole", QString(490, u'あ'), {3 + 490 * 2 + 3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MailFoldTest, ::testing::ValuesIn(FoldCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Every message has its own Message-ID, of the sender's domain (or localhost without one).
TEST(MailMessageTest, EveryMessageHasItsOwnMessageId)
{
    const QDateTime date(QDate(2026, 8, 5), QTime(21, 30));
    QByteArray first, second;
    QString refused;
    ASSERT_TRUE(ComposeMail({u"club@example.jp"_s, u"taro@example.jp"_s, date, u"s"_s, u"b"_s}, first, refused));
    ASSERT_TRUE(ComposeMail({u"club@example.jp"_s, u"taro@example.jp"_s, date, u"s"_s, u"b"_s}, second, refused));
    EXPECT_NE(first, second) << "the same text twice is two messages";
    EXPECT_EQ(WithoutMessageId(first), WithoutMessageId(second));
    // The sender club has no @ and so no domain. The result is dropped because the checks sit
    // inside the helper, which looks for @localhost here.
    WithoutMessageId(ComposeReportMail({u"club"_s, {u"hq@example.jp"_s}, date, u"s"_s, u"b"_s}), "localhost");
}

TEST(MailMessageTest, LineBreaksRemovedForTheCount)
{
    EXPECT_EQ(RemoveLineBreaks(u"ab\r\ncd\r\n"_s), u"abcd"_s);
    EXPECT_EQ(RemoveLineBreaks(u"a\nb"_s), u"a\nb"_s) << "only CR LF pairs";
}

} // namespace
