/*
 * Walks the records in a metafile's byte buffer and collects the strings of its text-output
 * records, joining pieces that continue one another on the same line. PageTextBoxes does the walk,
 * and PageTexts drops the rectangles from its result. A record with an impossible size ends the
 * walk, and the strings gathered up to there are returned.
 */
#include "reportengine/PageText.h"

#include "platform/JapaneseText.h"
#include "reportengine/EmfRecords.h"
#include "reportengine/Metafile.h"

#include <cstdlib>

std::vector<TPageText> PageTextBoxes(const TMetafile& Page)
{
    std::vector<TPageText> texts;
    // A string drawn in several fonts (Japanese and Latin) is recorded in several pieces, one
    // after the other on its baseline: they are read as the one string they were drawn as.
    int lastY = 0, lastRight = 0;
    auto add = [&](const QString& Text, int Y, const QRect& Bounds) {
        // With lastRight at 100, a piece starting from 98 to 102 continues the string; one at 103
        // starts a new one.
        if (!texts.empty() && Y == lastY && std::abs(Bounds.left() - lastRight) <= 2) {
            texts.back().Text += Text;
            texts.back().Bounds |= Bounds;
        } else {
            texts.push_back({Text, Bounds});
        }
        lastY = Y;
        lastRight = Bounds.right();
    };
    // rclBounds: left, top, right, bottom, inclusive.
    auto bounds = [](const TEmfReader& r) { return QRect(QPoint(r.I32(8), r.I32(12)), QPoint(r.I32(16), r.I32(20))); };
    const QByteArray& bytes = Page.Bytes();
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const TEmfReader r(bytes, at);
        const uint32_t type = r.U32(0), size = r.U32(4);
        // The size counts the 8 header bytes; a size of 0 would keep the loop on the same record
        // for ever.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || type == EMR_EOF)
            break;
        if ((type == EMR_EXTTEXTOUTW || type == EMR_EXTTEXTOUTA) && size >= 8 + ExtTextOutFixedSize) {
            const uint32_t chars = r.U32(44), offString = r.U32(48);
            const uint32_t unit = type == EMR_EXTTEXTOUTW ? 2 : 1;
            // Dividing the space left avoids the overflow that multiplying chars could cause: size
            // 100 and offset 80 leave room for 10 UTF-16 units.
            if (offString <= size && chars <= (size - offString) / unit) {
                if (unit == 2) {
                    QString text(qsizetype(chars), Qt::Uninitialized);
                    for (uint32_t i = 0; i < chars; ++i)
                        text[qsizetype(i)] = QChar(r.U16(offString + 2 * i));
                    add(text, r.I32(40), bounds(r));
                } else {
                    add(FromShiftJis(QByteArray(r.At(offString), qsizetype(chars))), r.I32(40), bounds(r));
                }
            }
        }
        at += size;
    }
    return texts;
}

QStringList PageTexts(const TMetafile& Page)
{
    QStringList texts;
    for (const TPageText& t : PageTextBoxes(Page)) texts << t.Text;
    return texts;
}
