#pragma once
// The text on a finished page: every text-output record of its metafile, in order. The
// preview's search and the layout tests read pages through it.
#include <QString>
#include <QStringList>

class TMetafile;

// The strings of the page's text records (UTF-16 as recorded; single-byte records decoded
// from Shift-JIS).
QStringList PageTexts(const TMetafile& Page);

// Whether a page holds a text, in full UTF-16, so that Japanese text is found too; without
// MatchCase letters are compared in upper case. A search started while another one runs is
// refused (false).
bool PageContainsText(const QString& AText, const TMetafile& Page, bool MatchCase);
