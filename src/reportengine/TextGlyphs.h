#pragma once
// A text as the glyphs that draw it, with the character map's glyph for every character the
// chosen face maps: a shaper's contextual forms (the CJK fonts' digits after a letter or a
// hyphen) have no character of their own, so a PDF writer could not say which text they
// show and a printed "S-1001" would read back as "S-". Faces are chosen as Qt chooses them
// (fallback for characters the font lacks); each glyph keeps the characters it stands for.
#include <QGlyphRun>
#include <QStringList>
#include <vector>

class QFont;
class QPaintDevice;

struct TTextGlyphRun {
    QGlyphRun Run;
    // Chars[i]: the text glyph i of the run stands for.
    QStringList Chars;
};

struct TTextGlyphs {
    // In drawing order, positions relative to the text's left end on its top (the baseline at
    // Ascent).
    std::vector<TTextGlyphRun> Runs;
    double Ascent = 0;
    double Width = 0;
};

// Device: the device whose resolution the font is taken at (none: the screen's).
TTextGlyphs TextGlyphs(const QString& Text, const QFont& Font, QPaintDevice* Device = nullptr);
