#pragma once
// The casts' results over a range of business days (one record per attending cast, ranked by
// result level and nomination average) and the same ranking for every day of a month with the
// store's sales beside the casts'.

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

class TSystemPresetDataModule;
class TGeppouDataModule;

struct TJoshiRank {
    int CompanionCode = 0;
    QString CompanionName;
    int Rank = 0;                      // result level 0 (best) to 5
    int ShukkinSuu = 0;                // attendance days
    Currency Uriage, UriageB, TotalUriage, TotalUriageB, ServiceCharge, Tax, UriTanka;
    int ANominateCount = 0;
    double ANominateAverage = 0;
    int BNominateCount = 0;
    double BNominateRate = 0;          // percent
    Currency SetCount;                 // a fractional count
    double SetAverage = 0;
    Currency SetUriage;
    Currency UriageAverage, NominateUriage, AccompanyUriage;
    int AccompanyCount = 0;
    double AccompanyAverage = 0;
};

bool CompareJoshiRank(const TJoshiRank& a, const TJoshiRank& b);

class TJoshiRankList {
public:
    // The index of the cast's record; a cast not yet listed is appended with zero figures.
    int AddItem(int CompanionCode, const QString& CompanionName);
    int FindCompanion(int Code) const;  // -1 when none
    // Throws std::out_of_range "Indexが範囲を超えています\rTJoshiRankList" for a bad index.
    TJoshiRank& Get(int Index);
    const TJoshiRank& Get(int Index) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

    // Averages, levels (by the loaded thresholds) and the price per nomination, then the order:
    // level ascending, within a level the higher A-nomination average first. withoutB: the
    // price per nomination divides by the A nominations alone. A record without attendance
    // keeps its averages at 0.
    void DoSort(bool OneDayFlag, const TSystemPresetDataModule& levels, bool withoutB);

private:
    std::vector<TJoshiRank> FItems;
};

struct TJoshiShukkin {
    QDate DataDate;
    int ShukkinGoukei = 0;             // casts ranked that day
    Currency TotalUriage, JoshiUriage, TenpoUriage;
    TJoshiRankList Rankinkg;
};

class TJoshiShukkinList {
public:
    int AddItem(const QDate& DataDate);
    // Throws std::out_of_range "Indexが範囲を超えています\rTJoshiShukkinList" for a bad index.
    TJoshiShukkin& Get(int Index);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Each day's cast count, the casts' sales, the store's total check and the difference.
    void CalcTotal(TGeppouDataModule& geppou);
    // The most casts ranked on one day (0 for an empty list).
    int MaxShukkinCount() const;

private:
    std::vector<TJoshiShukkin> FItems;
};
