#pragma once
// The two saved comparison patterns (A and B) of the extension estimate, each two scenarios
// of extension minutes and a rank (0 "指定なし", −1 "現在のランク", or 1..20), in the shared
// settings; and the texts the pattern choice shows for them.
//
//     const TExtendPattern a = LoadExtendPattern(modules.Settings(), 0);   // pattern A

#include <QString>

class TChargePresetDataModule;
class TSystemPresetDataModule;

struct TExtendPattern {
    int Time1 = 0;
    int Rank1 = 0;
    int Time2 = 0;
    int Rank2 = 0;
    friend bool operator==(const TExtendPattern&, const TExtendPattern&) = default;
};

// pattern 0: A, 1: B.
TExtendPattern LoadExtendPattern(TSystemPresetDataModule& settings, int pattern);
// Stores both patterns in one unit of work.
void SaveExtendPatterns(TSystemPresetDataModule& settings, const TExtendPattern& a, const TExtendPattern& b);

// "延長時間 " + the minutes in full-width digits + "分".
QString ExtendPatternTimeText(int minutes);
// "料金ランク：" + "現在のランク", "指定なし" or the rank's name.
QString ExtendPatternRankText(int rank, const TChargePresetDataModule& charges);
// The name of a scenario rank without the caption.
QString ExtendPatternRankName(int rank, const TChargePresetDataModule& charges);
