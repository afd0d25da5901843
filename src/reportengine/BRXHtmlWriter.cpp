/*
 * Writes a document page after page to a stream as absolutely placed HTML blocks. Write takes each
 * page's items in the drawing order of BRXLayeredItems and hands them, with the page's top offset
 * in pixels, to Text, Shape or Image. These leave out an item with an unreadable attribute and end
 * in Line, which encodes the markup; Shape builds its straight edges from Bar and Rule. Px applies
 * the zoom that was read at construction, so one zoom holds for the whole output. FNextImage
 * numbers the picture files and, after Write, is their count.
 */
#include "reportengine/BRXHtmlWriter.h"

#include "reportengine/BRXDocument.h"
#include "reportengine/BRXDocumentText.h"
#include "reportengine/BRXPagePainter.h"
#include "reportengine/JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcHtml, "orvan.reportengine.html")

namespace {

// Millimetres to typographic points: how the pen width of a rule becomes its thickness.
constexpr double PointsPerMM = 2.8346456692913385826;

// Run-length coding: n < 128 is followed by n + 1 bytes; n >= 128 by one byte repeated 257 - n times.
QByteArray RunLengthDecode(const QByteArray& Source)
{
    QByteArray result;
    // The loop has no step of its own, because a literal run and a repeat consume different
    // numbers of bytes. The bytes 02 41 42 43 FE 20 give "ABC" and then 257 - 254 = 3 blanks.
    for (qsizetype i = 0; i < Source.size();) {
        // Through uchar, since a plain char may be signed and a repeat code would then come out
        // negative.
        const int n = uchar(Source[i++]);
        if (n < 128) {
            // mid stops at the end of the data, so a literal run cut short gives the bytes that
            // are there. A repeat code without its byte ends the loop with nothing added.
            result.append(Source.mid(i, n + 1));
            i += n + 1;
        } else if (i < Source.size()) {
            result.append(QByteArray(257 - n, Source[i++]));
        }
    }
    return result;
}

} // namespace

// Document and Stream are held by reference and have to outlive the writer. The zoom is copied, so
// a later change in the document does not reach it.
TBRXHtmlWriter::TBRXHtmlWriter(const TBRXDocument& Document, QIODevice& Stream, const QString& ImageFolder)
    : FDocument(Document), FStream(Stream), FImagepath(ImageFolder), FZoom(Document.GetZoom() / 100)
{
}

int TBRXHtmlWriter::Px(double MM) const { return int(std::nearbyint(MM * FZoom * TBRXDocument::ScreenPixelsPerMM)); }

// The encoding has to stay the one that the meta line in Write declares.
void TBRXHtmlWriter::Line(const QString& Text) { FStream.write((Text + QStringLiteral("\r\n")).toUtf8()); }

void TBRXHtmlWriter::Write()
{
    // Starting from 0 lets Write run again on the same object, with the picture names beginning at
    // Image0.jpg once more.
    FNextImage = 0;
    Line(QStringLiteral("<html>"));
    Line(QStringLiteral("<head>"));
    Line(QStringLiteral("<meta charset=\"utf-8\">"));
    Line(QStringLiteral(" <title>%1</title>").arg(BRXEscape(FDocument.ReportTitle())));
    Line(QStringLiteral("</head>"));
    Line(QStringLiteral("<body >"));
    for (int p = 0; p < FDocument.Pagecount(); ++p) {
        // The offset is worked out from the page number and rounded once; adding up rounded page
        // heights would let the error grow with each page.
        const int Tp = int(std::nearbyint(p * TBRXDocument::ScreenPixelsPerMM * FDocument.Pageheight() * FZoom));
        int skipped = 0;
        // Blocks written later cover earlier ones, so the order of the items is what puts the
        // lower layer numbers on top. Bands and vectors match no branch below and are passed over.
        for (const QDomElement& item : BRXLayeredItems(FDocument.GetPage(p), skipped)) {
            const QString type = BRXItemType(item);
            if (type == u"text")
                Text(item, Tp);
            else if (type == u"graphic")
                Shape(item, Tp);
            else if (type == u"image")
                Image(item, Tp);
        }
    }
    Line(QStringLiteral("</body >"));
    Line(QStringLiteral("</html>"));
}

void TBRXHtmlWriter::Text(const QDomElement& Item, int Tp)
{
    // A missing attribute counts as 0 and does not stop the item; one that is present but
    // unreadable does.
    const std::optional<double> X = BRXAttribute(Item, QStringLiteral("X")), Y = BRXAttribute(Item, QStringLiteral("Y")),
                                H = BRXAttribute(Item, QStringLiteral("Height"));
    const std::optional<QColor> color = BRXReadColor(Item.attribute(QStringLiteral("Color"), QStringLiteral("#000000")));
    if (!X || !Y || !H || !color)
        return;
    const bool bold = Item.attribute(QStringLiteral("FW")).toLower() == u"bold";
    // Italic as the page drawing takes it: the word anywhere in Dec.
    const bool italic = Item.attribute(QStringLiteral("Dec")).toLower().contains(u"italic");
    // Height is the font size in points, multiplied by the zoom. The numbers go in first and all
    // the strings in one last arg call, so that a "%1" within the report's text is not taken for a
    // placeholder. The pre setting keeps runs of blanks, which HTML would otherwise fold into one.
    Line(QStringLiteral("<div style=\"position:absolute;top:%1px;left:%2px;font-family:%3;font-size:%4pt;color:%5;"
                        "text-decoration:none;text-align:left;background-color:transparent;font-style:%6;"
                        "font-weight :%7;white-space:pre;\">%8</DIV>")
             .arg(Tp + Px(*Y))
             .arg(Px(*X))
             .arg(BRXEscape(Item.attribute(QStringLiteral("Font")).trimmed()), BRXNumber(*H * FZoom, 1),
                  BRXColorString(*color), italic ? QStringLiteral("italic") : QStringLiteral("normal"),
                  bold ? QStringLiteral("bold") : QStringLiteral("normal"), BRXEscape(BRXItemText(Item))));
}

void TBRXHtmlWriter::Bar(int Left, int Top, int Width, int Height, const QString& Colour)
{
    Line(QStringLiteral("<DIV style=\"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;background-color:%5;\"></DIV>")
             .arg(Left)
             .arg(Top)
             .arg(Width)
             .arg(Height)
             .arg(Colour));
}

// The line of an <hr> appears 10 pixels below Top, which Shape allows for in the T it passes; a
// caller has to do the same.
void TBRXHtmlWriter::Rule(int Left, int Top, int Width, int Thickness, const QString& Colour)
{
    Line(QStringLiteral("<DIV style=\"position:absolute;left:%1px;top:%2px;height:%3px;\"><hr width=\"%4\" size=\"%3\" "
                        "color=\"%5\"></div>")
             .arg(Left)
             .arg(Top)
             .arg(Thickness)
             .arg(Width)
             .arg(Colour));
}

void TBRXHtmlWriter::Shape(const QDomElement& Item, int Tp)
{
    const std::optional<double> X = BRXAttribute(Item, QStringLiteral("X")), Y = BRXAttribute(Item, QStringLiteral("Y")),
                                W = BRXAttribute(Item, QStringLiteral("Width")), H = BRXAttribute(Item, QStringLiteral("Height")),
                                LW = BRXAttribute(Item, QStringLiteral("LW"));
    const std::optional<int> SP = BRXReadInteger(Item.attribute(QStringLiteral("SP"), QStringLiteral("0")));
    const std::optional<QColor> pen = BRXReadColor(Item.attribute(QStringLiteral("Color"), QStringLiteral("#000000")));
    const std::optional<QColor> fill = BRXReadColor(Item.attribute(QStringLiteral("BC"), QStringLiteral("#FFFFFF")));
    if (!X || !Y || !W || !H || !LW || !SP || !pen || !fill)
        return;
    // An <hr> sits 10 pixels below its block's top.
    const int L = Px(*X), T = Tp + Px(*Y) - 10, Wp = Px(*W), Hp = Px(*H);
    // A pen of 1 mm gives 2.83, cut to 2 pixels; thin or missing widths give 1, so that a line
    // stays visible. The zoom does not enter here.
    const int t = std::max(1, int(*LW * PointsPerMM));
    const QString penColour = BRXColorString(*pen), fillColour = BRXColorString(*fill);
    const QString FT = Item.attribute(QStringLiteral("FT")).toLower();
    switch (*SP) {
    case 0:
        // The filling is written before the edges, as later blocks lie on top. "fill" gives the
        // area alone, "sf" the area and its outline, and any other value the outline alone.
        if (FT == u"fill" || FT == u"sf")
            Bar(L, T + 10, Wp, Hp, fillColour);
        if (FT != u"fill") {
            // T already lies 10 pixels higher for the sake of the rules, so the bars, which have
            // no such gap, add them back.
            Bar(L, T + 10, t, Hp, penColour);
            // The right edge is moved in by its own thickness: for L 100, Wp 50 and t 2 it covers
            // the pixels 148 and 149 and ends with the box.
            Bar(L + Wp - t, T + 10, t, Hp, penColour);
            Rule(L, T, Wp, t, penColour);
            Rule(L, T + Hp, Wp, t, penColour);
        }
        break;
    // The line runs through the middle of the item's box, as it does in the page drawing; the
    // vertical one below does the same.
    case 2: Rule(L, T + Hp / 2, Wp, t, penColour); break;
    case 3: Bar(L + Wp / 2, T + 10, t, Hp, penColour); break;
    case 4:
        Rule(L, T, Wp, t, penColour);
        Rule(L, T + Hp, Wp, t, penColour);
        break;
    case 5:
        Bar(L, T + 10, t, Hp, penColour);
        Bar(L + Wp, T + 10, t, Hp, penColour);
        break;
    case 1:
    case 6: {
        // Only an ellipse or a rectangle has a fill type; a rounded box is filled and outlined.
        const QString fillType = *SP == 1 ? FT : QString();
        // With border-box the border lies inside Wp by Hp, so a thick pen does not enlarge the
        // shape. A fill type of "fill" drops the border and "out" the background; the empty type
        // of a rounded box keeps both.
        Line(QStringLiteral("<DIV style=\"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;border:%5px solid %6;"
                            "border-radius:%7;background-color:%8;box-sizing:border-box;\"></DIV>")
                 .arg(L)
                 .arg(T + 10)
                 .arg(Wp)
                 .arg(Hp)
                 .arg(fillType == u"fill" ? 0 : t)
                 .arg(penColour, *SP == 1 ? QStringLiteral("50%") : QStringLiteral("12%"),
                      fillType == u"out" ? QStringLiteral("transparent") : fillColour));
        break;
    }
    default:
        // Diagonals have no block of their own in HTML.
        break;
    }
}

void TBRXHtmlWriter::Image(const QDomElement& Item, int Tp)
{
    const std::optional<double> X = BRXAttribute(Item, QStringLiteral("X")), Y = BRXAttribute(Item, QStringLiteral("Y")),
                                W = BRXAttribute(Item, QStringLiteral("Width")), H = BRXAttribute(Item, QStringLiteral("Height"));
    if (!X || !Y || !W || !H)
        return;
    const QString cmp = Item.attribute(QStringLiteral("Cmp")).toLower();
    // Run-length data is unpacked here, because BRXPictureBytes knows only "none" and "lzw" and
    // returns no bytes for anything else.
    const QByteArray bytes = cmp == u"rle" ? RunLengthDecode(BRXHexDecode(Item.text())) : BRXPictureBytes(Item);
    const QImage picture = QImage::fromData(bytes, "BMP");
    // Covers an unknown coding as well as damaged data: both end in a null picture, and the item
    // is left out.
    if (picture.isNull())
        return;
    // Width and Height are the picture's pixels on the screen at 100 %.
    const QSize size(std::max(1, int(std::lround(*W * FZoom))), std::max(1, int(std::lround(*H * FZoom))));
    const QString name = QStringLiteral("Image%1.jpg").arg(FNextImage);
    QString error;
    // The picture is scaled before it is saved, because the <img> tag carries no size and a
    // browser shows the file pixel for pixel.
    if (!WriteJpeg(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), QDir(FImagepath).filePath(name), 90,
                   error)) {
        qCWarning(lcHtml).noquote() << QStringLiteral("A picture of the HTML page is left out: %1").arg(error);
        return;
    }
    // The number moves on only after a file was written, so a failed picture leaves no gap in the
    // names, and ImagesWritten counts real files.
    ++FNextImage;
    // The file is named relative to the page, so page and pictures have to be moved together.
    Line(QStringLiteral("<DIV style=\"position:absolute;left:%1px;top:%2px;\"><img src=\"%3\"></DIV>")
             .arg(Px(*X))
             .arg(Tp + Px(*Y) - 5)
             .arg(BRXEscape(QStringLiteral("./") + name)));
}
