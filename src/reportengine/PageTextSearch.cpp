#include "reportengine/PageTextSearch.h"

#include "reportengine/BRError.h"
#include "reportengine/PageText.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> SearchRunning{false};

} // namespace

TBRPageTextSearch::TBRPageTextSearch()
{
    if (SearchRunning.exchange(true))
        throw EBRError(QStringLiteral("Another text search is running"));
}

TBRPageTextSearch::~TBRPageTextSearch() { SearchRunning = false; }

bool TBRPageTextSearch::Contains(const QString& AText, const TMetafile& Page, bool MatchCase) const
{
    if (AText.isEmpty())
        return false;
    // The recorder writes one record per run of a script (kanji, kana, Latin): a name like
    // "綾瀬かおり" is found in the string drawn, not in one of its records.
    const Qt::CaseSensitivity cs = MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList texts = PageTexts(Page);
    return std::any_of(texts.begin(), texts.end(), [&](const QString& Text) { return Text.contains(AText, cs); });
}
