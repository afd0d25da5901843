#pragma once
// The result records of the cast results reports: one line per cast over a day or a range
// (attendance time, sales share, set sales, nomination counts by kind, drink, bottle and food
// counts, back figures, sundries and advances), each cast with her salary days of model A.
// The reports keep a totals line (code 0) at index 0 and one line per cast after it.
//
//     CastResult::TResultDataList lines;
//     lines.AddItem(int(sundries.size()), CastResult::TCompanionData{});   // the totals line
//     const int i = lines.FindCode(code);

#include "platform/Currency.h"
#include "payroll/SalaryDataA.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace CastResult {

// A cast of the register.
struct TCompanionData {
    int Code = 0;
    QString Name;
    QString TrueName;        // her own name beside the stage name
    Currency PaymentPerHour;
};

class TCompanionDataList {
public:
    void AddItem(int Code, const QString& Name, const QString& TrueName, Currency PaymentPerHour);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    int FindCode(int Code) const;   // -1 when none
    // Throws std::out_of_range outside the list.
    const TCompanionData& Get(int Index) const { return FItems.at(size_t(Index)); }

private:
    std::vector<TCompanionData> FItems;
};

// The menu items' cast summary classes ("CompanionSummaryClass") that are counted.
enum TSummaryClass { scNominate = 1, scExtendNominate, scInnerNominate, scExtendInnerNominate, scOther, scAcompany };

class TResultData {
public:
    explicit TResultData(int ShojiCount);

    void Clear();
    // The count of a summary class 1 to 6; nullptr for any other class.
    int* ClassCount(int summaryClass);
    // Adds every figure of this line into total (times, amounts, counts, sundries).
    void AddTo(TResultData& total) const;

    int Code = 0;
    QString Name, TrueName;
    QDateTime StartTime, EndTime;       // invalid: none
    int AdjustTime = 0;                 // minutes, negative for a minus adjustment
    int WorkTime = 0;                   // minutes
    Currency Sales, SetSales;
    int NominateCount = 0, ExtendNominateCount = 0, InnerNominateCount = 0, ExtendInnerNominateCount = 0,
        OtherCount = 0, AcompanyCount = 0;
    int DrinkCount = 0, BottleCount = 0, FoodCount = 0;
    Currency BackPoint, BackCharge;
    Currency Other1;                    // the sales values of the back rows
    Currency Other2;                    // free points
    Currency Hibarai;
    std::vector<Currency> Shoji;        // per sundry kind of the report
    SalaryA::TSalaryDataList SalaryDataList;
};

class TResultDataList {
public:
    // A line for the cast with ShojiCount sundry elements; its index.
    int AddItem(int ShojiCount, const TCompanionData& CompanionData);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    int FindCode(int Code) const;   // -1 when none; the totals line for 0
    // Throws std::out_of_range "Indexが範囲を超えています\r女子キャスト成績月報:TResultData".
    TResultData& Get(int Index);
    const TResultData& Get(int Index) const;

private:
    std::vector<std::unique_ptr<TResultData>> FItems;
};

} // namespace CastResult
