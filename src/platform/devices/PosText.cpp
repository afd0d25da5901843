/*
 * Translates the program's printer text into ESC/POS bytes or into plain text for reading. Both
 * translations walk the text once and share ReadEscape, which recognises an ESC "|" sequence and
 * tells how many characters to skip. They differ in the rest: the byte form maps sequences to
 * commands and lets other control characters through except CR, while the plain form keeps just
 * the text, the line feeds and a mark for each cut.
 */
#include "platform/devices/PosText.h"

#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char ESC = 0x1b, GS = 0x1d, FS = 0x1c;

// One escape sequence ESC "|" … ending in an upper-case letter.
struct TPosEscape {
    QString Body;            // between the bar and the final letter, e.g. "100" or "2u"
    QChar Code;              // the final letter
    qsizetype Length = 0;    // characters from ESC to the final letter inclusive
};

// For ESC "|100P" Body is "100", Code is "P" and Length is 6. The final letter must be among the
// ten characters after the bar, so a stray ESC "|" cannot swallow a long stretch of text. On false
// esc is left untouched.
bool ReadEscape(const QString& text, qsizetype at, TPosEscape& esc)
{
    if (at + 2 >= text.size() || text[at] != QChar(u'\x1b') || text[at + 1] != u'|') return false;
    for (qsizetype i = at + 2; i < text.size() && i < at + 12; ++i) {
        const QChar c = text[i];
        if (c >= u'A' && c <= u'Z') {
            esc.Body = text.mid(at + 2, i - at - 2);
            esc.Code = c;
            esc.Length = i - at + 1;
            return true;
        }
    }
    return false;
}

// The leading number of an escape body, Default when there is none.
int LeadingNumber(const QString& body, int Default)
{
    // ReadEscape allows a body of nine characters at most, so the number fits an int.
    qsizetype n = 0;
    while (n < body.size() && body[n].isDigit()) ++n;
    return n ? body.left(n).toInt() : Default;
}

QByteArray Command(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes) out.append(char(b));
    return out;
}

QByteArray EscPosOfEscape(const TPosEscape& esc)
{
    const QChar letter = esc.Body.isEmpty() ? QChar() : esc.Body.back();
    if (esc.Code == u'C') {
        // Bold and underline are tested before the size: "b" has no number and would fall to size
        // 1, and "2u" would be taken for size 2.
        if (esc.Body == u"b"_s) return Command({ESC, 'E', 1});
        if (esc.Body == u"!b"_s) return Command({ESC, 'E', 0});
        if (letter == u'u') return Command({ESC, '-', std::min(2, LeadingNumber(esc.Body, 1))});
        switch (LeadingNumber(esc.Body, 1)) {
        case 1: return Command({GS, '!', 0x00});
        case 2: return Command({GS, '!', 0x10});
        case 3: return Command({GS, '!', 0x01});
        case 4: return Command({GS, '!', 0x11});
        default: return {};
        }
    }
    if (esc.Code == u'A') {
        if (esc.Body == u"c"_s) return Command({ESC, 'a', 1});
        if (esc.Body == u"r"_s) return Command({ESC, 'a', 2});
        return {};
    }
    // A cut without a number counts as 100 and is full; "90P" gives the partial cut.
    if (esc.Code == u'P') return Command({GS, 'V', LeadingNumber(esc.Body, 100) >= 100 ? 0 : 1});
    if (esc.Code == u'F' && letter == u'l') return Command({ESC, 'd', std::min(255, LeadingNumber(esc.Body, 1))});
    if (esc.Code == u'N') return Command({ESC, 'E', 0, ESC, '-', 0, GS, '!', 0, ESC, 'a', 0});
    // An unknown sequence yields no bytes, but the caller still skips its whole length, so it does
    // not appear as text.
    return {};
}

} // namespace

QByteArray EscPosFromPosText(const QString& Text)
{
    QByteArray out = Command({ESC, '@', FS, '&', FS, 'C', 1});
    QString run;   // printable text waiting for its Shift-JIS conversion
    // Has to run before any command byte is added, or the command would overtake the text in front
    // of it; the call after the loop brings out the text behind the last command.
    auto flush = [&] {
        out += ToShiftJis(run);
        run.clear();
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        TPosEscape esc;
        if (ReadEscape(Text, i, esc)) {
            flush();
            out += EscPosOfEscape(esc);
            i += esc.Length - 1;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            flush();
            if (c != u'\r') out.append(char(c.unicode()));   // raw commands pass; CR is not a printer's line end
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// The alignment is set for the logo and put back to left afterwards, so the next text is not
// shifted. In the newer command 6, 0 is the count of the bytes that follow, low byte first, and
// must change with them. The older one takes a single byte for the picture, so 257 would select 1.
QByteArray EscPosLogo(int BitmapNo, int Align, bool NewCommand)
{
    const int justify = Align == 1 ? 0 : Align == 2 ? 1 : 2;
    QByteArray out = Command({ESC, 'a', justify});
    if (NewCommand)
        out += Command({GS, '(', 'L', 6, 0, 48, 69, 0x20, 0x20, 1, 1});
    else
        out += Command({FS, 'p', BitmapNo & 0xff, 0});
    out += Command({ESC, 'a', 0});
    return out;
}

QByteArray EscPosDrawerKick()
{
    return Command({ESC, 'p', 0, 50, 250});
}

// An ESC that starts no "|" sequence is dropped with its parameters: five characters in all for
// ESC "p", three for the others. A command cut off by the end of the text simply ends the loop.
QString PlainFromPosText(const QString& Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        TPosEscape esc;
        if (ReadEscape(Text, i, esc)) {
            if (esc.Code == u'P') out += QString(32, u'=') + u'\n';
            i += esc.Length - 1;
        } else if (c == QChar(u'\x1c')) {
            i += 3;   // a logo marker: FS "p", picture, alignment
        } else if (c == QChar(u'\x1b')) {
            // a raw printer command: ESC and its parameter characters
            if (i + 1 < Text.size() && Text[i + 1] == u'p') i += 4;
            else i += 2;
        } else if (c == u'\n' || c.unicode() >= 0x20) {
            out += c;
        }
    }
    return out;
}
