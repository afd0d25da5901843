/*
 * Turns the raw bytes of a mail into headers, a decoded body and a flat list of parts. Parse
 * splits off the header block, reads it with ParseHeaders and then either takes off the transfer
 * encoding of a single body or hands the body to SplitParts. SplitParts cuts at the boundary,
 * treats each piece like a small mail of its own and calls itself for nested multiparts. The
 * headers must be read before the body, because Content-Type and Content-Transfer-Encoding decide
 * how the body is treated.
 */
#include "platform/mail/MimeMessage.h"

#include "platform/mail/MailDecoding.h"

namespace {

// Splits raw at the first empty line into the header block and the body (line ends CR LF or LF).
std::pair<QByteArray, QByteArray> SplitHeader(const QByteArray& raw)
{
    // The earlier of the two forms wins, so an LF LF inside a CR LF mail's body is not taken for
    // the header's end: in "A: 1\r\n\r\nx\n\ny" crlf is 4 and the body is "x\n\ny". Without an
    // empty line everything is header.
    const qsizetype crlf = raw.indexOf("\r\n\r\n"), lf = raw.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf)) return {raw.left(crlf), raw.mid(crlf + 4)};
    if (lf >= 0) return {raw.left(lf), raw.mid(lf + 2)};
    return {raw, {}};
}

// Keeps order and duplicates. "Subject: a" followed by "\tb" gives the value "a b"; a line without
// a colon, or starting with one, is dropped.
QList<std::pair<QByteArray, QByteArray>> ParseHeaders(const QByteArray& block)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        if ((line[0] == ' ' || line[0] == '\t') && !headers.isEmpty()) {   // a folded line goes on
            headers.back().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// A parameter of a header value: name="value" or name=value.
QByteArray Parameter(const QByteArray& value, const QByteArray& name)
{
    const QByteArray lower = value.toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf(name + '=', at)) >= 0) {
        // The name must begin the value or follow a separator, otherwise "name" would be found
        // inside "filename=". The search runs on the lower-case copy, so name must be passed in
        // lower case, while the result is cut from value and keeps its case.
        if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t') {
            QByteArray rest = value.mid(at + name.size() + 1).trimmed();
            if (rest.startsWith('"')) return rest.mid(1, rest.indexOf('"', 1) - 1);
            const qsizetype end = rest.indexOf(';');
            return (end >= 0 ? rest.left(end) : rest).trimmed();
        }
        at += name.size();
    }
    return {};
}

QByteArray TakeOffTransferEncoding(const TMimePart& part, const QByteArray& body)
{
    const QByteArray encoding = part.Header("Content-Transfer-Encoding").toLower();
    if (encoding == "base64") return DecodeBase64Text(body);
    if (encoding == "quoted-printable") {
        QByteArray joined = body;   // a soft line break ("=" at a line end) joins the lines
        joined.replace("=\r\n", "").replace("=\n", "");
        return DecodeQuotedPrintableText(joined);
    }
    return body;
}

// The parts of a multipart body, nested multiparts flattened; the preamble before the first.
void SplitParts(const TMimePart& whole, const QByteArray& body, std::vector<TMimePart>& parts, QByteArray* preamble)
{
    const QByteArray boundary = Parameter(whole.Header("Content-Type"), "boundary");
    if (boundary.isEmpty()) return;
    const QByteArray delimiter = "--" + boundary;
    QList<QByteArray> chunks;
    qsizetype at = body.indexOf(delimiter);
    if (preamble) *preamble = at >= 0 ? body.left(at) : body;
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--") break;   // the closing delimiter
        const qsizetype next = body.indexOf(delimiter, start);
        // Without a further delimiter the chunk runs to the end, so a mail cut short still yields
        // its last part.
        chunks << body.mid(start, next < 0 ? -1 : next - start);
        at = next;
    }
    for (QByteArray chunk : chunks) {
        if (chunk.startsWith("\r\n")) chunk.remove(0, 2);
        else if (chunk.startsWith('\n')) chunk.remove(0, 1);
        const auto [head, content] = SplitHeader(chunk);
        TMimePart part;
        part.Headers = ParseHeaders(head);
        // A nested multipart is not added itself; its parts go into the same list before the
        // siblings that follow it.
        if (part.ContentType().startsWith("multipart/")) {
            SplitParts(part, content, parts, nullptr);
            continue;
        }
        part.Body = TakeOffTransferEncoding(part, content);
        parts.push_back(std::move(part));
    }
}

} // namespace

QByteArray TMimePart::Header(const QByteArray& name) const
{
    for (const auto& [n, v] : Headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QByteArray TMimePart::ContentType() const
{
    QByteArray type = Header("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    if (semicolon >= 0) type.truncate(semicolon);
    type = type.trimmed().toLower();
    // A missing Content-Type counts as plain text, so IsText accepts such a part.
    return type.isEmpty() ? QByteArray("text/plain") : type;
}

QByteArray TMimePart::FileName() const
{
    QByteArray name = Parameter(Header("Content-Disposition"), "filename");
    return name.isEmpty() ? Parameter(Header("Content-Type"), "name") : name;
}

bool TMimePart::IsText() const
{
    const QByteArray type = ContentType();
    return FileName().isEmpty() && (type.startsWith("text/") || type == "message/delivery-status");
}

TMimeMessage TMimeMessage::Parse(const QByteArray& raw)
{
    TMimeMessage mail;
    const auto [head, body] = SplitHeader(raw);
    mail.RawHeader = head;
    mail.Headers = ParseHeaders(head);
    if (mail.ContentType().startsWith("multipart/")) {
        SplitParts(mail, body, mail.Parts, &mail.MainBody);
        // A multipart's own Body stays undivided and undecoded; the decoding is done part by part.
        mail.Body = body;
    } else {
        mail.Body = TakeOffTransferEncoding(mail, body);
        mail.MainBody = mail.Body;
    }
    return mail;
}
