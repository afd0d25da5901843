/*
 * Copies the rows of a member query into a list and keeps a position in it, so that stepping needs
 * no further query.
 */
#include "floor/MemberSearch.h"

using namespace Qt::StringLiterals;

bool TMemberSearch::Search(TMemberDataModule::TMemberSearchKind kind, const QString& text)
{
    const TQueryRows rows = FMembers.SearchMembers(kind, text);
    // The old hits go only after the query has returned; an exception from it leaves list and
    // position as they were.
    FHits.clear();
    for (int r = 0; r < rows.Count(); ++r)
        FHits.push_back({int(rows.Field(r, u"MemberNo"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString(),
                         rows.Field(r, u"HomeTel1"_s).AsString(), rows.Field(r, u"Kana"_s).AsString(),
                         rows.Field(r, u"CompanyName"_s).AsString()});
    FPosition = 0;
    return !FHits.empty();
}

TMemberHit TMemberSearch::Current() const
{
    if (FHits.empty()) return {0, u"該当者なし"_s, QString()};
    return FHits[size_t(FPosition)];
}

void TMemberSearch::Next()
{
    if (CanNext()) ++FPosition;
}

void TMemberSearch::Prev()
{
    if (CanPrev()) --FPosition;
}
