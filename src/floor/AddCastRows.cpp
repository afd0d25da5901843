/*
 * Keeps an editable copy of a nomination list: Load fills it, Add and Delete change only the copy,
 * and Store writes it back. The copy never becomes empty, which Add and Delete rely on when they
 * touch the front row.
 */
#include "floor/AddCastRows.h"

#include "model/LateInEarlyOut.h"

#include <algorithm>

void TAddCastRows::Load(const TNominateItemList& list, const std::function<QString(int)>& menuName,
                        const std::function<QString(int)>& castName)
{
    FRows.clear();
    for (const auto& item : list)
        FRows.push_back({item->MenuCode, menuName(item->MenuCode), item->CompanionNo, castName(item->CompanionNo)});
    if (FRows.empty()) FRows.emplace_back();
}

int TAddCastRows::Add(int current, int menuCode, const QString& menuName, int castCode, const QString& castName)
{
    const TAddCastRow row{menuCode, menuName, castCode, castName};
    if (current == 1 && FRows.front().Empty()) {
        FRows.front() = row;
        return 1;
    }
    FRows.push_back(row);
    return Count();
}

int TAddCastRows::Delete(int current)
{
    if (Count() == 1) {
        FRows.front() = {};
        return 1;
    }
    // Deleting row 3 of 3 returns 2; deleting row 1 of 3 returns 1, now the former row 2.
    const int row = std::clamp(current, 1, Count());
    FRows.erase(FRows.begin() + (row - 1));
    return std::min(row, Count());
}

void TAddCastRows::Store(TNominateItemList& list) const
{
    list.Clear();
    for (const TAddCastRow& row : FRows) list.AddItem(row.MenuCode, row.CastCode);
}
