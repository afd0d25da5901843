/*
 * Builds the prologue and header lines of a report document and turns single values into its text
 * and back. The writing functions return text without line ends; the reading functions return an
 * empty optional for text they refuse, so that a caller can leave out one damaged item. The two
 * directions fit together: BRXReadNumber trims the padding that BRXNumber adds, BRXReadColor takes
 * what BRXColorString gives, and BRXHexDecode passes over the line ends between the lines of
 * BRXHexLines. No state is kept, so the order of calls is free.
 */
#include "reportengine/BRXDocumentText.h"

#include <cmath>

QStringList BRXPrologueLines(const QString& StyleSheet)
{
    // A name made of blanks alone counts as none; any other name is used as given, without
    // trimming.
    const QString sheet = StyleSheet.trimmed().isEmpty() ? BRXDefaultStyleSheet : StyleSheet;
    // The encoding is declared: a reader must not guess it from the machine it runs on.
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(BRXEscape(sheet)),
                      QStringLiteral("<!DOCTYPE QXDocument [")};
    // The last entry closes the bracket that the DOCTYPE line opens, so a new declaration has to
    // go before it.
    static const char* const Declarations[] = {
        "<!ELEMENT QXDocument (Header, Page*)>",
        "<!ELEMENT Header (Title*, DocType*, Creator*, Author*, Date*, Copyright*, Orientation*)>",
        "<!ELEMENT DocType (#PCDATA)>", "<!ELEMENT Title (#PCDATA)>", "<!ELEMENT Creator (#PCDATA)>",
        "<!ELEMENT Author (#PCDATA)>", "<!ELEMENT Date (#PCDATA)>", "<!ELEMENT Copyright (#PCDATA)>",
        "<!ELEMENT Orientation (#PCDATA)>",
        "<!ELEMENT Page (Item*)>", "<!ELEMENT Item (#PCDATA)>", "<!ELEMENT Contents (#PCDATA)>",
        "<!ATTLIST Header Units CDATA \"mm\">", "<!ATTLIST Header Pagewidth CDATA \"210\">",
        "<!ATTLIST Header Pageheight CDATA \"297\">", "<!ATTLIST Header PaperName CDATA \"A4\">",
        "<!ATTLIST Header Layers CDATA \"3\">",
        "<!ATTLIST Item Type CDATA \"Text\">", "<!ATTLIST Item X CDATA \"0\">", "<!ATTLIST Item Y CDATA \"0\">",
        "<!ATTLIST Item Font CDATA \"Arial\">", "<!ATTLIST Item Height CDATA \"12\">",
        "<!ATTLIST Item Color CDATA \"#000000\">", "<!ATTLIST Item BC CDATA \"#FFFFFF\">",
        "<!ATTLIST Item FW CDATA \"Normal\">", "<!ATTLIST Item FR CDATA \"0\">", "<!ATTLIST Item Dec CDATA \"None\">",
        "<!ATTLIST Item Width CDATA \"1\">", "<!ATTLIST Item SP CDATA \"0\">", "<!ATTLIST Item CID CDATA \"000000\">",
        "<!ATTLIST Item DBR CDATA \"0\">",
        "<!-- 0=rect, 1=ellipse, 2=hline,3=vline,4=roundrect,5=rightdiag,6=leftdiag-->",
        "<!ATTLIST Item LW CDATA \"1\">", "<!ATTLIST Item FT CDATA \"0\">", "<!ATTLIST Item HA CDATA \"L\">",
        "<!ATTLIST Item VA CDATA \"T\">", "<!ATTLIST Item IW CDATA \"10\">", "<!ATTLIST Item IH CDATA \"10\">",
        "<!ATTLIST Item OX CDATA \"10\">", "<!ATTLIST Item OY CDATA \"10\">", "<!ATTLIST Item LY CDATA \"0\">",
        "<!ATTLIST Item Op CDATA \"1\">", "<!ATTLIST Item ImageFile CDATA \"\">", "<!ATTLIST Item Cmp CDATA \"None\">",
        "<!ATTLIST Item XS CDATA \"1.0\">", "<!ATTLIST Item YS CDATA \"1.0\">", "<!ATTLIST Item Extra CDATA \"\">",
        "<!ATTLIST Page Number CDATA \"1\">",
        "]>"};
    for (const char* line : Declarations)
        lines.append(QString::fromLatin1(line));
    return lines;
}

QStringList BRXHeaderLines(const TBRXHeader& Header)
{
    // Six characters fit a usual page size exactly: 210 becomes "210.00" and 99.5 becomes "
    // 99.50", a blank that BRXReadNumber trims again.
    QStringList lines{QStringLiteral("<Header Pagewidth=\"%1\" Pageheight=\"%2\" PaperName=\"A4\" Units=\"mm\">")
                          .arg(BRXNumber(Header.Pagewidth, 2, 6), BRXNumber(Header.Pageheight, 2, 6))};
    // The order is the one the document type declares for Header, which a validating reader
    // insists on. The pairs only point into Header and are used up before the function returns.
    const std::pair<const char*, const QString*> elements[] = {
        {"Title", &Header.Title},         {"DocType", &Header.DocType}, {"Creator", &Header.Creator},
        {"Author", &Header.Author},       {"Date", &Header.Date},       {"Copyright", &Header.Copyright},
        {"Orientation", &Header.Orientation}};
    // Both strings go in with a single arg call, which replaces in one pass, so a title that
    // itself contains "%1" is kept as it is. An empty text still gives its element.
    for (const auto& [name, text] : elements)
        lines.append(QStringLiteral("   <%1>%2</%1>").arg(QString::fromLatin1(name), BRXEscape(*text)));
    lines.append(QStringLiteral("</Header>"));
    return lines;
}

QString BRXNumber(double Value, int Decimals, int Width)
{
    // QString::number never uses the locale, so a German or French machine writes "." too.
    return QString::number(Value, 'f', Decimals).rightJustified(Width, u' ');
}

std::optional<double> BRXReadNumber(const QString& Text)
{
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    // Nothing on a page lies a kilometre away: such a number is damage, not a position.
    if (!ok || !std::isfinite(value) || std::abs(value) > BRXLargestNumber)
        return std::nullopt;
    return value;
}

// Base 10 only: "12" gives 12, while "12.0" and empty text give none.
std::optional<int> BRXReadInteger(const QString& Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    if (!ok || std::abs(value) > BRXLargestNumber)
        return std::nullopt;
    return value;
}

QString BRXColorString(const QColor& Color)
{
    // A colour may be held in another model such as HSV, so it is converted first. Red 255, green
    // 128 and blue 0 give "#FF8000"; the alpha value is not written.
    const QColor c = Color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<QColor> BRXReadColor(const QString& Text)
{
    if (Text.size() != 6 && Text.size() != 7)
        return std::nullopt;
    // The characters are checked here because toUInt with base 16 would also take a sign or a "0x"
    // prefix.
    for (const QChar c : Text)
        if (c != u'#' && !(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return std::nullopt;
    const QString digits = Text.startsWith(u'#') ? Text.mid(1) : Text.left(6);
    // Refuses a "#" in the wrong place or too few digits: "#12345" leaves five digits, and
    // "12#456" still holds the sign.
    if (digits.size() != 6 || digits.contains(u'#'))
        return std::nullopt;
    const uint rgb = digits.toUInt(nullptr, 16);
    // QColor ignores the alpha byte of a QRgb here, so the colour is opaque although six digits
    // leave that byte at zero.
    return QColor(QRgb(rgb));
}

QString BRXEscape(const QString& Text)
{
    QString result = Text;
    // Replaced later, the ampersand would hit the results of the other steps, and "<" would end as
    // "&amp;lt;". With both quotes escaped, the result also fits into attribute values.
    result.replace(u'&', QStringLiteral("&amp;"));
    result.replace(u'<', QStringLiteral("&lt;"));
    result.replace(u'>', QStringLiteral("&gt;"));
    result.replace(u'\'', QStringLiteral("&apos;"));
    result.replace(u'"', QStringLiteral("&quot;"));
    return result;
}

QStringList BRXHexLines(const QByteArray& Bytes)
{
    constexpr qsizetype LineBytes = 2048;
    QStringList lines;
    // 5000 bytes give lines of 4096, 4096 and 1808 digits, as mid stops at the end of the data. No
    // bytes give no lines.
    for (qsizetype at = 0; at < Bytes.size(); at += LineBytes)
        lines.append(QString::fromLatin1(Bytes.mid(at, LineBytes).toHex().toUpper()));
    return lines;
}

QByteArray BRXHexDecode(const QString& Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size() / 2);
    // The first digit of a pair waits here, and -1 means none is waiting. It outlasts skipped
    // characters, so a pair may be split by a line end: "4", line end, "D4" gives the single byte
    // 4 * 16 + 13 = 77, and the last 4 is dropped.
    int high = -1;
    for (const QChar c : Text) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.append(char(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}
