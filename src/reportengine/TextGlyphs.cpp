/*
 * Lays a text out as a single line, orders its glyph runs from left to right and pairs glyphs with
 * the text they stand for. Where glyphs and characters are equal in number they pair by position;
 * otherwise the first glyph carries the whole text and the rest carry empty strings.
 */
#include "reportengine/TextGlyphs.h"

#include <QFont>
#include <QTextLayout>
#include <algorithm>

TTextGlyphs TextGlyphs(const QString& Text, const QFont& Font, QPaintDevice* Device)
{
    TTextGlyphs result;
    if (Text.isEmpty())
        return result;
    QTextLayout layout(Text, Font, Device);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One column more than the text has UTF-16 units, so the one line created takes the whole
    // text.
    line.setNumColumns(int(Text.size()) + 1);
    layout.endLayout();
    result.Ascent = line.ascent();
    result.Width = line.naturalTextWidth();
    QList<QGlyphRun> runs = line.glyphRuns();
    const auto left = [](const QGlyphRun& R) { return R.positions().isEmpty() ? 0.0 : R.positions().front().x(); };
    // Characters are handed out in run order below, so the runs must stand left to right first.
    std::stable_sort(runs.begin(), runs.end(), [&](const QGlyphRun& A, const QGlyphRun& B) { return left(A) < left(B); });
    const QList<uint> chars = Text.toUcs4();
    qsizetype glyphCount = 0;
    for (const QGlyphRun& run : runs)
        glyphCount += run.glyphIndexes().size();
    // One glyph per character (no ligature): each takes its character, and its character map
    // glyph where the face has one.
    const bool oneToOne = glyphCount == chars.size();
    qsizetype next = 0;
    for (QGlyphRun& run : runs) {
        QList<quint32> glyphs = run.glyphIndexes();
        QStringList sources;
        for (quint32& glyph : glyphs) {
            if (!oneToOne) {
                sources.append(QString());
                continue;
            }
            const QString c = QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[next++]), 1);
            sources.append(c);
            const QList<quint32> mapped = run.rawFont().glyphIndexesForString(c);
            // Glyph 0 means the face has no such character; the shaper's glyph then stays.
            if (mapped.size() == 1 && mapped.front() != 0)
                glyph = mapped.front();
        }
        // Without a one-to-one match the run's whole text goes with its first glyph.
        if (!oneToOne && !sources.isEmpty() && &run == &runs.front())
            sources.front() = Text;
        run.setGlyphIndexes(glyphs);
        result.Runs.push_back({run, sources});
    }
    return result;
}
