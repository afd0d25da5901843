#pragma once
// The text on a finished page: every text-output record of its metafile, in order, as the
// strings that were drawn, with the rectangle each covers.
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class TMetafile;

struct TPageText {
    QString Text;
    QRect Bounds;   // as drawn, in the page's reference pixels
};

// The strings of the page's text records (UTF-16 as recorded; single-byte records decoded
// from Shift-JIS), each with the rectangle it was drawn in.
std::vector<TPageText> PageTextBoxes(const TMetafile& Page);
// The strings alone.
QStringList PageTexts(const TMetafile& Page);
