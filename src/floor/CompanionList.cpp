/*
 * Builds cast entries, hands their ownership to the list and supplies its message for an index out
 * of range.
 */
#include "floor/CompanionList.h"

#include <memory>

int TCompanionList::AddItem(int code, int rankNo, const QString& name)
{
    auto item = std::make_unique<TCompanionData>();
    item->Code = code;
    item->RankNo = rankNo;
    item->Name = name;
    return Append(std::move(item));
}

QString TCompanionList::RangeMessage(int) const
{
    return QStringLiteral("Indexが範囲を超えています\rTCompanionList");
}
