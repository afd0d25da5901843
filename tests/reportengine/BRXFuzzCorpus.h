/*
 * Makes broken inputs for the report document and runs them through it. BRXFuzzSeed builds a good
 * two-page text, BRXFuzzMutate damages a copy of it, and BRXFuzzOne loads the result and, if it is
 * accepted, draws and searches it. The generator is passed in by the caller and is the only source
 * of chance, so the same seed and calls give the same texts again. Nothing is checked about what
 * is drawn or found; the point is that the calls return.
 */
#pragma once
// Damaged report documents for the fuzzing of loading, drawing and search: a document with
// texts, shapes, a picture and drawing commands, and mutations of its text that break the
// markup, the numbers, the hexadecimal picture data and the layers.
#include "reportengine/BRXDocument.h"
#include "reportengine/BRXDocumentText.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

inline QByteArray BRXFuzzSeed()
{
    QImage picture(6, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels. Filling it keeps the seed the same from run to run.
    picture.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    QStringList lines = BRXPrologueLines(QString());
    lines << QStringLiteral("<QXDocument>")
          << BRXHeaderLines({210, 297, QStringLiteral("題名"), {}, {}, {}, {}, {}, QStringLiteral("Portrait")});
    // Both pages hold the same kinds of item, so damage that spoils one page may leave the other
    // to be drawn. The band's Y of 300 lies below the 297 mm sheet.
    for (int p = 1; p <= 2; ++p) {
        lines << QStringLiteral("<Page Number=\"%1\">").arg(p)
              << QStringLiteral("<Item Type=\"Text\" LY=\"0\" Font=\"Noto Sans CJK JP\" X=\"10.00\" Y=\"12.50\" Height=\"10\" "
                                "Color=\"#102030\" FR=\"  0\" FW=\"Bold\" Dec=\"Italic Underline \" CID=\"L%1\" DBR=\"3\">")
                     .arg(p)
              << QStringLiteral("売上 &amp; 合計 %1").arg(p) << QStringLiteral("</Item>")
              << QStringLiteral("<Item Type=\"Graphic\" LY=\"2\" X=\"5.00\" Y=\"20.00\" LW=\"0.26\" SP=\"0\" Width=\"100.00\" "
                                "Height=\"8.00\" Color=\"#000000\" BC=\"#E6E6E6\" FT=\"SF\" CID=\"S1\" DBR=\"0\"></Item>")
              << QStringLiteral("<Item Type=\"Graphic\" LY=\"1\" X=\"5.00\" Y=\"40.00\" LW=\"0.53\" SP=\"7\" Width=\"30.00\" "
                                "Height=\"30.00\" Color=\"#FF0000\" BC=\"#FFFFFF\" FT=\"Out\" CID=\"S2\" DBR=\"0\"></Item>")
              << QStringLiteral("<Item Type=\"Image\" X=\"50.00\" Y=\"50.00\" Width=\"6\" Height=\"4\" LY=\"1\" XS=\" 0.265\" "
                                "YS=\" 0.265\" Cmp=\"None\" CID=\"P1\" DBR=\"0\">")
              << BRXHexLines(bmp) << QStringLiteral("</Item>")
              << QStringLiteral("<Item Type=\"Vector\" LY=\"0\"> 5?255!9?2!1?10?10!2?100?100!3?10?10?50?40!11?Arial!12?9!10?20?20?vec</Item>")
              << QStringLiteral("<Item Type=\"Band\" X=\"0.00\" Y=\"300.00\" Width=\"700\" Height=\"30\" LY=\"1\" XS=\" 1.000\" "
                                "YS=\" 1.000\" Cmp=\"none\" CID=\"Detail\" DBR=\"1\"></Item>")
              << QStringLiteral("</Page>");
    }
    lines << QStringLiteral("</QXDocument>");
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// Takes the text by value, so the caller's seed stays whole and can be used for the next mutation.
inline QByteArray BRXFuzzMutate(QByteArray Bytes, QRandomGenerator& Random)
{
    static const char* const Pieces[] = {"<", ">", "\"", "&", "&amp;", "</Item>", "<Page>", "-1", "1e308", "NaN", "1.5",
                                         "99999999999", "#", "?", "!", "LY=\"7\"", "\xE3\x81\x82", "\xFF", "]]>", "<!--"};
    // bounded(4) yields 0 to 3, so there are one to four edits. Truncating at 0 leaves nothing,
    // and the loop then stops, as there is no position left to choose.
    const int edits = 1 + int(Random.bounded(4));
    for (int e = 0; e < edits && !Bytes.isEmpty(); ++e) {
        const qsizetype at = qsizetype(Random.bounded(quint32(Bytes.size())));
        switch (Random.bounded(5)) {
        case 0: Bytes[at] = char(Bytes[at] ^ (1 << Random.bounded(8))); break;
        case 1: Bytes.truncate(at); break;
        // The piece goes in at a byte position, which may fall inside a multi-byte character and
        // so break the UTF-8 as well.
        case 2: Bytes.insert(at, Pieces[Random.bounded(quint32(std::size(Pieces)))]); break;
        // Removes 1 to 16 bytes; near the end QByteArray takes only what is there.
        case 3: Bytes.remove(at, 1 + qsizetype(Random.bounded(16))); break;
        default: {
            // A digit of a number or of the picture changed.
            const qsizetype digit = Bytes.indexOf(QByteArrayView("0123456789ABCDEF").sliced(Random.bounded(16), 1), at);
            // When the chosen digit does not occur from that position on, this edit changes
            // nothing. The replacement string has 20 characters, 16 digits and 4 others, so the
            // index stays inside it.
            if (digit >= 0)
                Bytes[digit] = "0123456789ABCDEF.,-x"[Random.bounded(20)];
        }
        }
    }
    return Bytes;
}

// Loads, draws (page, thumbnail, printer-resolution image), indexes and searches one text;
// true when it loaded.
inline bool BRXFuzzOne(const QByteArray& Text)
{
    TBRXDocument document;
    QByteArray bytes = Text;
    QBuffer buffer(&bytes);
    if (!document.LoadFromStream(buffer))
        return false;
    // A quarter of the size keeps the drawing short for each text.
    document.SetZoomFactor(25);
    // At most three pages are drawn, however many the text holds. The hit tests take no page
    // number, so they come after RenderPage.
    for (int p = 0; p < std::min(document.Pagecount(), 3); ++p) {
        document.RenderPage(p);
        document.RenderThumbnail(p, QRect(0, 0, 40, 60));
        QString text;
        int record = 0;
        document.GetControlFromPosition(20, 20, text, record);
        document.GetBandFromPosition(20, 20, text, record);
    }
    document.MakeTextIndex();
    std::vector<TPageItem> hits;
    document.FindText(QStringLiteral("合計"), false, hits);
    return true;
}
