/*
 * Keeps the two saved patterns in the shared settings and words their minutes and ranks for the
 * screen. Loading and saving go through one key table, whose columns follow the field order of
 * TExtendPattern, so a change to either must be made in both. The text functions touch no settings
 * and look up only real rank numbers.
 */
#include "floor/ExtendPattern.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {
// Time 1, rank 1, time 2, rank 2 of each pattern.
constexpr std::array<std::array<TSharePreset, 4>, 2> Keys{{
    {spExtendSetTimeA1, spExtendSetRankA1, spExtendSetTimeA2, spExtendSetRankA2},
    {spExtendSetTimeB1, spExtendSetRankB1, spExtendSetTimeB2, spExtendSetRankB2},
}};
} // namespace

TExtendPattern LoadExtendPattern(TSystemPresetDataModule& settings, int pattern)
{
    // at() throws std::out_of_range for a pattern other than 0 or 1.
    const auto& k = Keys.at(size_t(pattern));
    return {settings.GetSharePresetInt(k[0], 0), settings.GetSharePresetInt(k[1], 0),
            settings.GetSharePresetInt(k[2], 0), settings.GetSharePresetInt(k[3], 0)};
}

void SaveExtendPatterns(TSystemPresetDataModule& settings, const TExtendPattern& a, const TExtendPattern& b)
{
    // Commit is reached only after all eight writes, so an exception in any of them skips it for A
    // and B together.
    TTransactionScope unit(settings.Database());
    for (size_t i = 0; i < 2; ++i) {
        const TExtendPattern& p = i == 0 ? a : b;
        settings.SetSharePreset(Keys[i][0], p.Time1);
        settings.SetSharePreset(Keys[i][1], p.Rank1);
        settings.SetSharePreset(Keys[i][2], p.Time2);
        settings.SetSharePreset(Keys[i][3], p.Rank2);
    }
    unit.Commit();
}

QString ExtendPatternTimeText(int minutes)
{
    return u"延長時間 "_s + ToZenkaku(QString::number(minutes)) + u"分"_s;
}

QString ExtendPatternRankName(int rank, const TChargePresetDataModule& charges)
{
    // −1 and 0 are markers, not rank numbers, and must be answered before the lookup.
    if (rank == -1) return u"現在のランク"_s;
    if (rank == 0) return u"指定なし"_s;
    return charges.GetChargeRankName(rank).trimmed();
}

QString ExtendPatternRankText(int rank, const TChargePresetDataModule& charges)
{
    return u"料金ランク："_s + ExtendPatternRankName(rank, charges);
}
