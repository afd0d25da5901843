#pragma once
// The figures of the cast performance export A ("キャスト成績CSV出力", the older layout): every
// cast over a period with her working time, sales share, divided set charges (into her ranking
// entry), total deductions, the order-back figures of every menu item that carries back values,
// her corrections, deductions by kind and daily wage advances. Each source is read once for
// every cast and bucketed in memory; nothing is written.
//
//     ExportA::TCompanionExportA exportA(db, geppou);
//     exportA.LoadCasts();                       // Items(), CompanionList()
//     exportA.Calc(from, to, options);           // CompanionList(), RankList()

#include "model/JoshiRank.h"
#include "reports/cast/CompanionExportSources.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

class TDatabase;
class TGeppouDataModule;

namespace ExportA {

using CastExport::TSalaryDay;

// The four back kinds in the order of their columns.
enum TBackKind { bkBackPoint, bkBackCharge, bkSales, bkFreePoint, BackKinds };

// A menu item with back values in the back-point master, and which of its kinds get a column.
struct TTargetItem {
    int MenuCode = 0;
    QString Name;
    std::array<bool, BackKinds> Shown{};
};

// Besides what both exports hold (code, name, mail address, hourly wage, order-back totals and
// corrections, days of pay): the sales corrections and one entry per target item.
class TCompanionData : public CastExport::TCastFigures {
public:
    explicit TCompanionData(int itemCount = 0);

    Currency AdjustUriage;
    std::vector<Currency> ItemBackPoint, ItemBackCharge, ItemSales, ItemFreePoint;
    // The kind of the target item at index.
    Currency Item(TBackKind kind, size_t index) const;
};

class TCompanionList {
public:
    TCompanionData& AddItem(int code, int itemCount, const QString& name, const QString& mailAddress,
                            const Currency& payment);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Throws std::out_of_range "Indexが範囲を超えています\rTCompanionList [CompanionSalaryCSVExportUnit]".
    TCompanionData& Get(int index);
    const TCompanionData& Get(int index) const;

private:
    std::vector<TCompanionData> FItems;
};

// The screen's options that change the figures.
struct TExportOptions {
    bool ShareTableCharge = false;    // the shared setting: divided set charges at all
    bool FractionOmitDaily = false;   // "時給計算集計の端数時間を日毎に切り捨てる"
    bool ZeroTime = false;            // "合計勤務時間が０のキャストも表示する"
};

class TCompanionExportA {
public:
    TCompanionExportA(TDatabase& db, TGeppouDataModule& geppou);

    // The target items with the kinds each shows, and the casts not deleted, by code.
    void LoadCasts();
    // Every cast's figures over from to to, with the ranking of the period. A cast without
    // working time keeps her days of pay but no figures unless options.ZeroTime.
    void Calc(const QDate& from, const QDate& to, const TExportOptions& options);

    const std::vector<TTargetItem>& Items() const { return FItems; }
    const TCompanionList& CompanionList() const { return FCompanions; }
    const TJoshiRankList& RankList() const { return FRanks; }
    QDate StartDate() const { return FStartDate; }
    QDate EndDate() const { return FEndDate; }

private:
    TDatabase& FDb;
    TGeppouDataModule& FGeppou;
    std::vector<TTargetItem> FItems;
    TCompanionList FCompanions;
    TJoshiRankList FRanks;
    QDate FStartDate, FEndDate;
};

} // namespace ExportA
