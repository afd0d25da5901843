#pragma once
// "個別セット売上集計表": for every cast with a main nomination in a range, the branch sets (the
// charge sets of a receipt's parties without a main nomination of their own) that fall to her,
// counted and charged by charge rank, the first set of a party as base, later sets as
// extensions. A receipt's branch sets of one set number are shared equally among the casts
// main-nominated for that set number on the receipt (a nomination item with BranchCountFlag 0
// is a main nomination; a party whose only nominations have the flag set is a branch).
//
//     const TSetChargeDataList list = CalcSetCharge(db, TReportPeriod(from, to, change));
//     WriteCsv(csv, SetChargeTable(list, SetChargeTitles(rankName)));

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class TDatabase;
struct TReportDefinition;

constexpr int SetChargeRanks = 20;   // the charge ranks 1 to 20 have columns

struct TSetCargeData {
    int CompanionNo = 0;
    QString CompanionName;
    Currency TotalCount, TotalCharge;   // every rank, also those without a column
    // Index rank - 1.
    std::array<Currency, SetChargeRanks> BaseCount{}, ExtendCount{}, BaseCharge{}, ExtendCharge{};

    // Adds a share of a set of the charge rank: base for the first set of a party. A rank
    // without a column counts in the totals only; false then.
    bool Add(int chargeRank, int setNo, const Currency& count, const Currency& charge);
};

class TSetChargeDataList {
public:
    // The index of the new zeroed entry.
    int AddItem(int code, const QString& name);
    int Find(int code) const;   // -1 when none
    // Throws std::out_of_range "Indexが範囲を超えています\rTSetChargeDataList" outside the list.
    TSetCargeData& Get(int index);
    const TSetCargeData& Get(int index) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TSetCargeData> FItems;
};

// The casts by code. A share of a
// rank outside 1 to 20 is left out of the columns, counted in the totals and logged.
TSetChargeDataList CalcSetCharge(TDatabase& db, const TReportPeriod& period);

// The 43 titles: "No.", "キャスト名", "合計", then per rank its name with "(基)" and "(延)".
// rankName(r) gives the charge rank's name.
QStringList SetChargeTitles(const std::function<QString(int)>& rankName);
// "個別セット売上集計表(2024年4月1日-2024年4月30日).csv".
QString SetChargeCsvName(const QDate& from, const QDate& to);
// Two lines a cast as the grid and the file show them: her code, name, total and the figure of
// every column (titles), first the set counts (one decimal), then with no code or name her
// charges (whole yen on the screen, exact in the file).
TReportTable SetChargeTable(const TSetChargeDataList& list, const QStringList& titles);

// "個別セット売上集計表": "集計" lists the range's branch sets (the CSV button "CSVBitBtn" waits
// for a cast in them, its file named after the range listed), the grid "StringGrid1".
TReportDefinition SetChargeGeppouReport(TDatabase& db, const std::function<QString(int)>& rankName);
