#pragma once
// The figures of the cast performance export B ("キャスト成績CSV出力", the newer layout): every
// cast over a period with attendance, working time, hourly wage, divided set charges, nominations
// by class, order-back figures by item group, corrections, optionally the discounts of her
// receipts, deductions and daily wage advances; and one cast's same figures day by day. Each
// source is read once for every cast (or once for the one cast over the whole period) and
// bucketed in memory; nothing is written.
//
//     ExportB::TCompanionExportB exportB(db, geppou);
//     exportB.LoadCasts();
//     exportB.CalcWholeStore(from, to, options);      // CompanionList(), RankList()
//     exportB.CalcIndividual(castIndex, options);     // DateList(), DayRanks()

#include "model/JoshiRank.h"
#include "model/ReportPeriod.h"
#include "reports/cast/CompanionExportSources.h"
#include "platform/Currency.h"
#include "payroll/SalaryDataC.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDatabase;
class TGeppouDataModule;

namespace ExportB {

// The item groups of the order-back columns: "ドリンク" (class 10), "ボトル" (class 15),
// "その他" (every other class).
constexpr int ItemCount = 3;
using CastExport::ShojiKinds;
using CastExport::TSalaryDay;

// The figures of one nomination class.
struct TNominateData {
    int Quantity = 0;
    double BackPoint = 0;
    Currency BackCharge;
    Currency Sales;
    TNominateData& operator+=(const TNominateData& o);
};

// Besides what both exports hold (code, name, mail address, hourly wage, order-back totals and
// corrections, attendance days, days of pay):
class TCompanionData : public CastExport::TCastFigures {
public:
    void Clear();   // the figures; code, names, payment, WorkDays and the days stay

    int RankNo = 0;
    QString TrueName;
    Currency SetSales, ExtendSetSales, SetSalesB, ExtendSetSalesB;
    int SetCount = 0, ExtendSetCount = 0, SetCountB = 0, ExtendSetCountB = 0;
    TNominateData NominateA, ExtendA, NominateB, ExtendB, NominateOther, ExtendOther, Accompany;
    Currency TotalDiscount;
    Currency AdjustUriageA, AdjustUriageB;
    std::array<int, ItemCount> ItemQuantity{};
    std::array<Currency, ItemCount> ItemBackPoint{}, ItemBackCharge{}, ItemSales{}, ItemFreePoint{};
};

class TCompanionList {
public:
    TCompanionData& AddItem(int code, int rankNo, const QString& name, const QString& trueName,
                            const QString& mailAddress, const Currency& payment);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    int Find(int code) const;   // -1 when none
    // Throws std::out_of_range "Indexが範囲を超えています\rTCompanionList [CompanionSalaryCSVExportUnit]".
    TCompanionData& Get(int index);
    const TCompanionData& Get(int index) const;

private:
    std::vector<TCompanionData> FItems;
};

struct TCompanionDateData {
    QDate DataDate;
    TCompanionData CompanionData;
};

class TCompanionDateList {
public:
    int AddItem(const QDate& date, int companionCode);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    int FindDate(const QDate& date) const;   // -1 when none
    // Throws std::out_of_range "Indexが範囲を超えています\rTCompanionDateData[CompanionSalaryCSVExportUnit]".
    TCompanionDateData& Get(int index);
    const TCompanionDateData& Get(int index) const;

private:
    std::vector<TCompanionDateData> FItems;
};

// A sundry item shown in its own column ("DisplayCastCSV" = 1).
struct TShojiItem {
    int Code = 0;
    QString Name;
};

// The screen's options that change the figures.
struct TExportOptions {
    bool ShareTableCharge = false;    // the shared setting: divided set charges at all
    bool WithSalesB = false;          // "Ｂ指名の売上を集計する"
    bool SumDiscount = false;         // "割引金額を集計する"
    bool DisplayShoji = false;        // "控除(諸事)を一覧で表示する"
    bool FractionOmitDaily = false;   // "時給計算集計の端数時間を日毎に切り捨てる"
    bool ZeroDays = false;            // "合計出勤日数が０のキャストも表示する"
};

class TCompanionExportB {
public:
    TCompanionExportB(TDatabase& db, TGeppouDataModule& geppou);

    // The casts not deleted, by code, and the sundry items of their own columns.
    void LoadCasts();
    // Every cast's figures over from to to, with the sales shares of the casts who attended
    // (RankList(), unranked: the export shows only their sales). A cast without
    // attendance is cleared and left out of the figures unless options.ZeroDays.
    void CalcWholeStore(const QDate& from, const QDate& to, const TExportOptions& options);
    // The cast at index of CompanionList() day by day over the period of the last whole-store
    // calculation, each day with its own sales shares. The days' work time, deductions and advances
    // stay those of the whole-store calculation.
    void CalcIndividual(int index, const TExportOptions& options);
    // Withdraws the individual result (a date changed).
    void ForgetIndividual();
    bool IndividualCurrent() const { return FStartDate2.isValid() && FStartDate2 == FStartDate1 && FEndDate2 == FEndDate1; }

    const TCompanionList& CompanionList() const { return FCompanions; }
    const TJoshiRankList& RankList() const { return FRanks; }
    const std::vector<TShojiItem>& ShojiNameList() const { return FShoji; }
    const TCompanionDateList& DateList() const { return FDates; }
    // The sales shares of day i of DateList().
    const TJoshiRankList& DayRanks(int i) const { return FDayRanks[size_t(i)]; }
    QDate StartDate() const { return FStartDate1; }
    QDate EndDate() const { return FEndDate1; }
    int IndividualCast() const { return FIndividualCast; }

private:
    using TBackRow = CastExport::TBackRow;

    // Adds the figures of the window's sources to the record bucket(cast, business date) gives
    // (nullptr: none); cast: one cast or every cast. backRows: the window's order lines and split
    // rows when already read.
    using TBucket = std::function<TCompanionData*(int cast, const QDate& day)>;
    void CalcCompanionData(const TReportPeriod& period, std::optional<int> cast, const TExportOptions& options,
                           const TBucket& bucket, const std::vector<TBackRow>* backRows = nullptr);

    TDatabase& FDb;
    TGeppouDataModule& FGeppou;
    TCompanionList FCompanions;
    TJoshiRankList FRanks;
    std::vector<TShojiItem> FShoji;
    TCompanionDateList FDates;
    std::vector<TJoshiRankList> FDayRanks;
    QDate FStartDate1, FEndDate1, FStartDate2, FEndDate2;
    int FIndividualCast = 0;
};

} // namespace ExportB
