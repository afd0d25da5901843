#pragma once
// The page text search: whether one string drawn on a finished page contains a text. The
// pieces a string was recorded in (one per script or font) are read as that one string, and
// their whole UTF-16 text is compared, so Japanese text is found. One search runs
// at a time in the program: a search object holds the turn for its life (a window holds it
// over all its pages), and a second one is refused with EBRError rather than waited for.
#include "reportengine/Metafile.h"

#include <QString>

class TBRPageTextSearch {
public:
    TBRPageTextSearch();
    ~TBRPageTextSearch();
    TBRPageTextSearch(const TBRPageTextSearch&) = delete;
    TBRPageTextSearch& operator=(const TBRPageTextSearch&) = delete;

    bool Contains(const QString& AText, const TMetafile& Page, bool MatchCase) const;
};
