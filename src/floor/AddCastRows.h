#pragma once
// The rows of the nomination list editor: one nomination (kind and cast, with the names shown)
// per row, numbered from 1. The editor always shows at least one row; a list without
// nominations shows one empty row, which the next addition fills.
//
//     TAddCastRows rows;
//     rows.Load(list, menuName, castName);
//     int current = rows.Add(1, 501, u"本指名"_s, 12, u"ゆき"_s);
//     current = rows.Delete(current);
//     rows.Store(list);

#include <QString>
#include <functional>
#include <vector>

class TNominateItemList;

struct TAddCastRow {
    int MenuCode = 0;
    QString MenuName;
    int CastCode = 0;
    QString CastName;
    bool Empty() const { return MenuCode == 0 && CastCode == 0 && MenuName.isEmpty() && CastName.isEmpty(); }
};

class TAddCastRows {
public:
    // One row per nomination of list, named by the two functions; one empty row for none.
    void Load(const TNominateItemList& list, const std::function<QString(int menuCode)>& menuName,
              const std::function<QString(int castCode)>& castName);
    int Count() const { return int(FRows.size()); }
    const TAddCastRow& Row(int row) const { return FRows.at(size_t(row - 1)); }

    // Writes the nomination into row 1 when that is the current row and empty, otherwise into
    // a new last row; returns the row written (the new current row). The same pair may stand
    // twice.
    int Add(int current, int menuCode, const QString& menuName, int castCode, const QString& castName);
    // Removes the current row, or empties it when it is the only one; returns the row that is
    // current afterwards.
    int Delete(int current);
    // Replaces the nominations of list with the rows in order (an empty row gives (0, 0)).
    void Store(TNominateItemList& list) const;

private:
    std::vector<TAddCastRow> FRows{TAddCastRow{}};
};
