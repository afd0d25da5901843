/*
 * Sorts a received mail into notice or ordinary mail and, for a notice, looks for the address that
 * failed. The subject and the sender decide first; an ordinary mail returns at once. A notice from
 * a listed carrier is searched by its "To:" line alone, any other by two markers in turn.
 */
#include "members/ReceivedMailKind.h"

#include "platform/JapaneseText.h"
#include "platform/mail/MailDecoding.h"
#include "platform/mail/MimeMessage.h"

using namespace Qt::StringLiterals;

namespace {

// Latin-1 gives each byte one character, so a body in any encoding can be searched for ASCII
// markers. Trimming also removes the CR of a CRLF line end.
QStringList Lines(const QByteArray& text)
{
    QStringList lines = QString::fromLatin1(text).split(u'\n');
    for (QString& line : lines) line = line.trimmed();
    return lines;
}

QString Bare(QString address) { return address.trimmed().remove(u'<').remove(u'>'); }

// The rest of the first line holding marker (upper case), in the lines given in order.
QString AfterMarker(const QList<QStringList>& texts, const QString& marker)
{
    for (const QStringList& lines : texts)
        for (const QString& line : lines) {
            const qsizetype at = line.toUpper().indexOf(marker);
            if (at < 0) continue;
            const QString rest = Bare(line.mid(at + marker.size()));
            // A marker with nothing behind it does not end the search; the following lines and
            // texts are still tried.
            if (!rest.isEmpty()) return rest;
        }
    return {};
}

} // namespace

const QStringList& CarrierNoticeDomains()
{
    static const QStringList domains{u"docomo.ne.jp"_s, u"ezweb.ne.jp"_s};
    return domains;
}

TReceivedMailKind ClassifyReceivedMail(const TMimeMessage& mail, const QStringList& carrierDomains)
{
    TReceivedMailKind kind;
    const QString subject = FromShiftJis(JisToShiftJis(DecodeMimeHeader(mail.Header("Subject")))).toLower();
    const QString from = QString::fromLatin1(mail.Header("From"));
    const QString sender = from.toUpper();
    kind.Notice = subject.contains(u"returned mail"_s) || subject.contains(u"undelivered"_s)
        || sender.contains(u"MAILER-DAEMON"_s) || sender.contains(u"POSTMASTER@"_s) || sender.contains(u"ADMINISTRATOR"_s);
    if (!kind.Notice) return kind;

    // Without an "@" indexOf gives -1, so mid(0) keeps the whole header. A closing ">" may remain
    // at the end, which is why the domain is tested with contains.
    const QString domain = from.mid(from.indexOf(u'@') + 1).toLower();
    for (const QString& carrier : carrierDomains) {
        if (!domain.contains(carrier)) continue;
        for (const QString& line : Lines(mail.MainBody)) {
            const qsizetype at = line.indexOf(u"To:"_s);
            if (at < 0) continue;
            kind.FailedAddress = Bare(QString(line).remove(at, 3));
            return kind;
        }
        // A carrier notice without a "To:" line ends here with an empty address and does not go on
        // to the markers below.
        return kind;
    }
    QList<QStringList> texts{Lines(mail.MainBody)};
    for (const TMimePart& part : mail.Parts)
        if (part.IsText()) texts << Lines(part.Body);
    // All the texts are searched for the first marker before any is searched for the second.
    kind.FailedAddress = AfterMarker(texts, u"RFC822;"_s);
    if (kind.FailedAddress.isEmpty()) kind.FailedAddress = AfterMarker(texts, u"TO:"_s);
    return kind;
}
