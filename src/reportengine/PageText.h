#pragma once
// The text on a finished page: every text-output record of its metafile, in order, as the
// strings that were drawn.
#include <QString>
#include <QStringList>

class TMetafile;

// The strings of the page's text records (UTF-16 as recorded; single-byte records decoded
// from Shift-JIS).
QStringList PageTexts(const TMetafile& Page);

