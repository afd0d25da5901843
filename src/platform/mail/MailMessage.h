#pragma once
// The mails as bytes on the wire. The member mail: From, To, Date, a Message-ID, the subject as
// ISO-2022-JP encoded words split between characters, MIME-Version, a text/plain ISO-2022-JP
// 7bit body with CR LF line ends, a line longer than SMTP carries (998 bytes) folded between
// characters, each piece ending in ASCII. Half-width katakana are widened and the code page 932
// forms of the wave dash and its friends taken first; a character ISO-2022-JP cannot carry is
// refused and named.
//
//     QString refused;
//     QByteArray bytes;
//     if (!ComposeMail({from, to, TClock::Now(), subject, body}, bytes, refused)) warn(refused);

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct TMailMessage {
    QString From, To;
    QDateTime Date;
    QString Subject, Body;
    QByteArray MessageId;   // "<…@…>"; one is made when empty
};

// False with the first character that cannot be sent in refused.
bool ComposeMail(const TMailMessage& message, QByteArray& bytes, QString& refused);
// The text in ISO-2022-JP, ending in ASCII; false with the character it cannot carry.
bool EncodeIso2022Jp(const QString& text, QByteArray& bytes, QString& refused);

// The report mails: the same header lines, a text in ISO-2022-JP (7bit, folded as above) or
// UTF-8 (Base64), the subject as encoded words of the same character set, and for the data
// transfer a multipart/mixed message with one attached file in Base64. A character that
// ISO-2022-JP cannot carry is sent as the geta mark "〓", so that a report is never held back by
// one character.
//
//     QByteArray bytes = ComposeReportMail({from, {to}, TClock::Now(), u"売上報告メール"_s, body, mcUtf8});
enum TMailCharset { mcIso2022Jp, mcUtf8 };

struct TMailAttachment {
    QString FileName;
    QByteArray Bytes;
};

struct TReportMail {
    QString From;
    QStringList To;
    QDateTime Date;
    QString Subject, Body;
    TMailCharset Charset = mcIso2022Jp;
    std::optional<TMailAttachment> Attachment;
    QByteArray Boundary;   // of the multipart message; one is made when empty
    QByteArray MessageId;  // "<…@…>"; one is made when empty
};

QByteArray ComposeReportMail(const TReportMail& mail);
// The addresses of an address list text ("a@x.jp, Name <b@y.jp>; c@z.jp"), bare, in order.
QStringList ParseAddressList(const QString& text);

enum TMailAddressCheck { maEmpty, maUnusable, maUsable };
// A member's address without its surrounding blanks and control characters: usable with at
// least one character before its only "@", a "." anywhere and no blank or control character.
TMailAddressCheck CheckMailAddress(const QString& raw, QString& address);

// The text without its CR LF pairs.
QString RemoveLineBreaks(const QString& text);
