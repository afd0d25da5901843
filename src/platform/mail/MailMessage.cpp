#include "platform/mail/MailMessage.h"

#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QByteArray ToJis = "\x1B$B", ToAscii = "\x1B(B";
constexpr int WordBytes = 42;   // "=?ISO-2022-JP?B?" + 56 Base64 characters + "?=" stays within 75

bool IsHalfWidthKana(QChar c) { return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F; }

// Half-width katakana widened (a voiced mark joins its kana), the rest as it stands.
QString WidenKana(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && IsHalfWidthKana(text[j])) ++j;
        if (j > i) {
            out += ToZenkaku(text.mid(i, j - i));
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// One character (a surrogate pair whole) as a JIS X 0208 pair or an ASCII byte; false when
// ISO-2022-JP has no code for it.
bool CharToJis(const QString& c, QByteArray& jis, bool& ascii)
{
    if (c.size() == 1 && c[0].unicode() < 0x80) {
        jis = QByteArray(1, char(c[0].unicode()));
        ascii = true;
        return true;
    }
    const QByteArray sjis = ToShiftJis(c);
    if (sjis.size() != 2) return false;   // "?" for a character code page 932 lacks, or one byte
    const int s1 = uint8_t(sjis[0]), s2 = uint8_t(sjis[1]);
    int j1 = (s1 >= 0xE0 ? s1 - 0xB0 : s1 - 0x70) * 2 - 1;
    int j2;
    if (s2 >= 0x9F) {
        ++j1;
        j2 = s2 - 0x7E;
    } else {
        j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    }
    const int row = j1 - 0x20;
    // JIS X 0208 has rows 1 to 8 and 16 to 84; the NEC and IBM extensions lie outside.
    if (!((row >= 1 && row <= 8) || (row >= 16 && row <= 84)) || j2 < 0x21 || j2 > 0x7E) return false;
    jis = QByteArray(1, char(j1)).append(char(j2));
    ascii = false;
    return true;
}

QStringList Characters(const QString& text)
{
    QStringList chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            chars << text.mid(i, 2);
            ++i;
        } else {
            chars << QString(text[i]);
        }
    }
    return chars;
}

// The characters' JIS codes with their escapes, ending in ASCII.
struct TJisWriter {
    QByteArray Bytes;
    bool Ascii = true;
    void Add(const QByteArray& code, bool ascii)
    {
        if (ascii != Ascii) Bytes += ascii ? ToAscii : ToJis;
        Ascii = ascii;
        Bytes += code;
    }
    QByteArray Closed() const { return Ascii ? Bytes : Bytes + ToAscii; }
};

QString WithoutControls(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out;
}

bool SubjectWords(const QString& subject, QByteArray& header, QString& refused)
{
    const QString text = ToCp943cSafe(WidenKana(WithoutControls(subject)));
    bool plain = true;
    for (const QChar c : text) plain = plain && c.unicode() < 0x80;
    if (plain) {
        header = text.toLatin1();
        return true;
    }
    QList<QByteArray> words;
    TJisWriter word;
    for (const QString& c : Characters(text)) {
        QByteArray code;
        bool ascii;
        if (!CharToJis(c, code, ascii)) {
            refused = c;
            return false;
        }
        TJisWriter next = word;
        next.Add(code, ascii);
        if (next.Closed().size() > WordBytes && !word.Bytes.isEmpty()) {
            words << word.Closed();
            word = TJisWriter();
            word.Add(code, ascii);
        } else {
            word = next;
        }
    }
    if (!word.Bytes.isEmpty()) words << word.Closed();
    QList<QByteArray> encoded;
    for (const QByteArray& w : words) encoded << "=?ISO-2022-JP?B?" + w.toBase64() + "?=";
    header = encoded.join("\r\n ");
    return true;
}

// The text in ISO-2022-JP with the geta mark for what it cannot carry. The money format's
// half-width yen sign goes as the full-width one JIS X 0208 has.
QByteArray Iso2022JpOrGeta(const QString& text)
{
    TJisWriter writer;
    for (const QString& c : Characters(ToCp943cSafe(WidenKana(QString(text).replace(QChar(0x00A5), u'￥'))))) {
        QByteArray code;
        bool ascii;
        if (!CharToJis(c, code, ascii)) CharToJis(u"〓"_s, code, ascii);
        writer.Add(code, ascii);
    }
    return writer.Closed();
}

// Encoded words of at most 75 characters, split between characters; a plain ASCII subject as
// it stands.
QByteArray ReportSubject(const QString& subject, TMailCharset charset)
{
    const QString text = WithoutControls(subject);
    bool plain = true;
    for (const QChar c : text) plain = plain && c.unicode() < 0x80;
    if (plain) return text.toLatin1();
    const QByteArray prefix = charset == mcUtf8 ? "=?UTF-8?B?" : "=?ISO-2022-JP?B?";
    QList<QByteArray> words;
    QString word;
    const auto bytesOf = [charset](const QString& w) { return charset == mcUtf8 ? w.toUtf8() : Iso2022JpOrGeta(w); };
    for (const QString& c : Characters(text)) {
        if (!word.isEmpty() && bytesOf(word + c).size() > WordBytes) {
            words << bytesOf(word);
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty()) words << bytesOf(word);
    QList<QByteArray> encoded;
    for (const QByteArray& w : words) encoded << prefix + w.toBase64() + "?=";
    return encoded.join("\r\n ");
}

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray all = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 76) out += all.mid(i, 76) + "\r\n";
    return out;
}

// The body's lines in the character set with its transfer encoding, CR LF line ends.
QByteArray TextBody(const QString& body, TMailCharset charset)
{
    QString text = body;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    if (charset == mcUtf8) return Base64Lines(lines.join(u"\r\n"_s).append(u"\r\n"_s).toUtf8());
    QByteArray out;
    for (const QString& line : lines) out += Iso2022JpOrGeta(line) + "\r\n";
    return out;
}

QByteArray TextHeaders(TMailCharset charset)
{
    return charset == mcUtf8 ? "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n"
                             : "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n";
}

} // namespace

QByteArray ComposeReportMail(const TReportMail& mail)
{
    QByteArray bytes = "From: " + mail.From.toLatin1() + "\r\n";
    if (!mail.To.isEmpty()) bytes += "To: " + mail.To.join(u", "_s).toLatin1() + "\r\n";
    bytes += "Date: " + mail.Date.toString(Qt::RFC2822Date).toLatin1() + "\r\n"
           + "Subject: " + ReportSubject(mail.Subject, mail.Charset) + "\r\n"
           + "MIME-Version: 1.0\r\n";
    if (!mail.Attachment) return bytes + TextHeaders(mail.Charset) + "\r\n" + TextBody(mail.Body, mail.Charset);
    const QByteArray boundary = mail.Boundary.isEmpty()
        ? "=_" + QByteArray::number(mail.Date.toMSecsSinceEpoch(), 36) + "_" + QByteArray::number(qHash(mail.Body), 36)
        : mail.Boundary;
    const QByteArray name = mail.Attachment->FileName.toLatin1();
    return bytes + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n"
         + "Content-Transfer-Encoding: 7bit\r\n\r\n"
         + "This is a multi-part message in MIME format.\r\n\r\n"
         + "--" + boundary + "\r\n" + TextHeaders(mail.Charset) + "\r\n" + TextBody(mail.Body, mail.Charset) + "\r\n"
         + "--" + boundary + "\r\n"
         + "Content-Type: application/zip; name=\"" + name + "\"\r\n"
         + "Content-Transfer-Encoding: base64\r\n"
         + "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n"
         + Base64Lines(mail.Attachment->Bytes)
         + "--" + boundary + "--\r\n";
}

QStringList ParseAddressList(const QString& text)
{
    QStringList addresses;
    for (const QString& part : QString(text).replace(u';', u',').split(u',', Qt::SkipEmptyParts)) {
        QString address = part.trimmed();
        const qsizetype open = address.lastIndexOf(u'<'), close = address.lastIndexOf(u'>');
        if (open >= 0 && close > open) address = address.mid(open + 1, close - open - 1).trimmed();
        if (!address.isEmpty()) addresses << address;
    }
    return addresses;
}

bool EncodeIso2022Jp(const QString& text, QByteArray& bytes, QString& refused)
{
    TJisWriter writer;
    for (const QString& c : Characters(ToCp943cSafe(WidenKana(text)))) {
        QByteArray code;
        bool ascii;
        if (!CharToJis(c, code, ascii)) {
            refused = c;
            return false;
        }
        writer.Add(code, ascii);
    }
    bytes = writer.Closed();
    return true;
}

bool ComposeMail(const TMailMessage& message, QByteArray& bytes, QString& refused)
{
    QByteArray subject;
    if (!SubjectWords(message.Subject, subject, refused)) return false;
    QByteArray body;
    QString text = message.Body;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    for (const QString& line : text.split(u'\n')) {
        QByteArray encoded;
        if (!EncodeIso2022Jp(line, encoded, refused)) return false;
        body += encoded + "\r\n";
    }
    bytes = "From: " + message.From.toLatin1() + "\r\n"
          + "To: " + message.To.toLatin1() + "\r\n"
          + "Date: " + message.Date.toString(Qt::RFC2822Date).toLatin1() + "\r\n"
          + "Subject: " + subject + "\r\n"
          + "MIME-Version: 1.0\r\n"
          + "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
          + "Content-Transfer-Encoding: 7bit\r\n"
          + "\r\n" + body;
    return true;
}

TMailAddressCheck CheckMailAddress(const QString& raw, QString& address)
{
    const auto trimmed = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype from = 0, to = raw.size();
    while (from < to && trimmed(raw[from])) ++from;
    while (to > from && trimmed(raw[to - 1])) --to;
    address = raw.mid(from, to - from);
    if (address.isEmpty()) return maEmpty;
    for (const QChar c : address)
        if (trimmed(c)) return maUnusable;
    const qsizetype at = address.indexOf(u'@');
    if (at < 1 || address.indexOf(u'@', at + 1) >= 0 || !address.contains(u'.')) return maUnusable;
    return maUsable;
}

QString RemoveLineBreaks(const QString& text)
{
    return QString(text).remove(u"\r\n"_s);
}
