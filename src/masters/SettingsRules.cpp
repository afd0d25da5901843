/*
 * Functions without shared state that test alert times and result-level bounds and build the
 * matching edit names and the printer list.
 */
#include "masters/SettingsRules.h"

#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

bool AlertTimesInOrder(const TBoundArray<int, 1, 3>& times)
{
    // Strictly falling: 30, 20, 10 passes, 30, 30, 10 does not.
    return times[1] > times[2] && times[2] > times[3];
}

QString ResultLevelField(TNominateKind kind, int level, bool upper)
{
    return (kind == nkANominate ? u"A"_s : u"B"_s) + (upper ? u"Upper"_s : u"Lower"_s) + QString::number(level);
}

std::optional<TInputProblem> ResultLevelProblem(const TResultLevels& levels)
{
    // Indexed by the level itself: level 1 reads "Ａ", level 3 "Ｃ".
    static const QString rankNames[] = {u"ＡＡ"_s, u"Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s, u"Ｅ"_s};
    for (TNominateKind kind : {nkANominate, nkBNominate}) {
        for (int level = 1; level <= 3; ++level) {
            const TResultLevel& bounds = levels[size_t(level)][kind];
            // Equal bounds are accepted. For kind B at level 2, a lower bound of 50 over an upper
            // one of 40 names the field "BLower2".
            if (bounds.LowerLevel <= bounds.UpperLevel) continue;
            const QString block = kind == nkANominate ? u"A指名基準"_s : u"B指名基準"_s;
            return TInputProblem{block + u"の"_s + rankNames[level] + u"ランクは下限が上限を超えています。"_s,
                                 ResultLevelField(kind, level, false)};
        }
    }
    return std::nullopt;
}

QStringList LoungePrinterItems()
{
    QStringList items{u"なし"_s, u"ﾌﾛﾝﾄ"_s};
    // Full-width digits up to 9, ordinary ones from 10; entry n lands at position n + 1 behind the
    // two fixed entries.
    for (int n = 1; n <= 14; ++n) items << (n <= 9 ? ToZenkaku(QString::number(n)) : QString::number(n));
    return items;
}
