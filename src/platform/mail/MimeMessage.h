#pragma once
// A received mail read by our own small parser: the header lines unfolded, the body, and for a
// multipart mail its parts split at the boundary, each part's body with its Base64 or
// quoted-printable transfer encoding taken off. No character set is converted: the texts stay
// the bytes of the mail, for MailDecoding.h to turn into Shift_JIS.
//
//     TMimeMessage mail = TMimeMessage::Parse(retrievedBytes);
//     QByteArray subject = mail.Header("Subject");

#include <QByteArray>
#include <QList>
#include <utility>
#include <vector>

struct TMimePart {
    QList<std::pair<QByteArray, QByteArray>> Headers;   // names as written, values unfolded
    QByteArray Body;                                    // its transfer encoding taken off

    // The first header of that name (any case), trimmed; empty without.
    QByteArray Header(const QByteArray& name) const;
    QByteArray ContentType() const;    // "text/plain" … in lower case, without parameters
    QByteArray FileName() const;       // of an attachment, empty without
    // A text to read: text/… or a delivery status, not an attached file.
    bool IsText() const;
};

struct TMimeMessage : TMimePart {
    QByteArray RawHeader;              // the header lines as received
    std::vector<TMimePart> Parts;      // a multipart mail's parts in order (nested ones flattened)
    // The text of the mail itself: a single-part body, or the text before a multipart's parts.
    QByteArray MainBody;

    static TMimeMessage Parse(const QByteArray& raw);
};
