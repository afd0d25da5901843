#pragma once
// The recorded sales of a range of business days, summed for the date-range reports: totals
// per business day and per floor table, the tax of each day, and the total check of one day.
// A report creates a module, runs one calculation, reads the result and frees it. Every sum is
// made by the database in one statement per kind of figure and kept in memory: a run writes
// nothing, so two terminals running a report at once never meet.

#include "model/JoshiRank.h"
#include "model/QueryRows.h"
#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TDatabase;
class TSystemPresetDataModule;
class TRoomPresetDataModule;
class TChargePresetDataModule;
class TStockControlDataModule;

// One business day of the by-day report.
struct THibetuGeppouRow {
    QDate Hiduke;
    int Kumi = 0;                  // parties and guests at floor tables
    int Nsuu = 0;
    double OpenTime = 0;           // table-days open
    double StayTime = 0;           // days stayed at floor tables
    Currency RoomTotal, DrinkTotal, BottleTotal, FoodTotal, OtherTotal, ServiceTotal, DiscountTotal,
        MemberDiscount, Tax1Total, CashTotal, CreditTotal;
    Currency TotalAmount() const
    {
        return RoomTotal + DrinkTotal + BottleTotal + FoodTotal + OtherTotal + Tax1Total + MemberDiscount
               + DiscountTotal + ServiceTotal;
    }
};

// One floor table, or the front (99999) or restaurant (88888) row, of the by-table report.
struct THeyabetuGeppouRow {
    int RoomNumber = 0;
    int Kumi = 0;
    int Nsuu = 0;
    double OpenTime = 0;
    double StayTime = 0;
    Currency RoomCharge, DrinkCharge, FoodCharge, ItemCharge, TicketDiscount, MemberDiscount, Tax1;
    Currency TotalAmount() const
    {
        return RoomCharge + DrinkCharge + FoodCharge + ItemCharge + Tax1 + MemberDiscount + TicketDiscount;
    }
    static constexpr int FrontRoomNumber = 99999;
    static constexpr int RestaurantRoomNumber = 88888;
};

// One day of the tax report.
struct TTaxData {
    QDate DataDate;                // null after the range's last date
    int Kumi = 0;
    int Nsuu = 0;
    Currency Tax1Object, Tax1Exclude, Tax1Include;
    qint64 StartReceiptNo = NoReceipt;
    qint64 EndReceiptNo = 0;
    static constexpr qint64 NoReceipt = 2147483647;
};

// One material of the stock movement list: quantities in whole and loose units, amounts in yen.
struct TStockListRow {
    int Code = 0;
    QString Name, UnitName, LooseName;
    Currency CarryUnitQuantity, CarryLooseQuantity;   // the previous count
    Currency InUnitQuantity, InLooseQuantity;         // purchases
    Currency OutQuantity;                             // usage by recipe, loose units
    Currency LossQuantity;                            // loose units
    Currency RealUnitQuantity, RealLooseQuantity;     // this month's count
    Currency DiffUnitQuantity, DiffLooseQuantity;     // count minus the expected stock
    Currency LossAmount, InAmount, SaleAmount, DiffAmount, StockAmount;
    Currency UnitLoose;                               // of the material
};

class TGeppouDataModule {
public:
    // The by-day and tax reports cover at most this many days.
    static constexpr int MaxDays = 31;

    // stock: the stock month of the stock movement list.
    TGeppouDataModule(TDatabase& db, TSystemPresetDataModule& settings, const TRoomPresetDataModule& presets,
                      const TChargePresetDataModule& charges, const TStockControlDataModule& stock);
    ~TGeppouDataModule();
    TGeppouDataModule(const TGeppouDataModule&) = delete;
    TGeppouDataModule& operator=(const TGeppouDataModule&) = delete;

    // The rows of the business days StartDate to EndDate (none when it ends before it starts).
    // A range over MaxDays is refused with "31日分を超える印刷はできません" and leaves the
    // rows as they were (false).
    bool CalcHibetuGeppou(const QDate& StartDate, const QDate& EndDate);
    void CalcHeyabetuGeppou(const QDate& StartDate, const QDate& EndDate);
    bool CalcTaxGeppou(const QDate& StartDate, const QDate& EndDate);
    // The day's sales without service charge, card fee and tax.
    Currency CalcTotalCheck(const QDate& StartDate);

    // The casts who attended from StartDate to EndDate into RankList (casts listed before are
    // kept, their figures computed afresh) with their days and sales, neither ranked nor
    // counted by nominations. A cast's sales are her share of every receipt she served: its
    // sales without service charge, card fee and tax, divided equally among the persons in
    // charge of a set-charge division item on it. GetTotalSales: also the shares of the whole
    // receipts, service charge and tax. CalcSalesB: also the shares of the receipts where she
    // holds a B nomination.
    void CalcJoshiSales(const QDate& StartDate, const QDate& EndDate, TJoshiRankList& RankList, bool GetTotalSales,
                        bool CalcSalesB);
    // The casts of CalcJoshiSales with their nominations, ranked. OneDayFlag: one day, without
    // sets, nomination sales and accompaniments, ranked by the one-day thresholds.
    void CalcJoshiRank(const QDate& StartDate, const QDate& EndDate, TJoshiRankList& RankList, bool OneDayFlag,
                       bool GetTotalSales, bool CalcSalesB);
    // One ranked day per calendar day of StartDate's month, with the days' totals.
    void CalcJoshiShukkinList(const QDate& StartDate, TJoshiShukkinList& ShukkinList);
    // The results summary of StartDate to EndDate as caption and value lines appended to the
    // two lists: sales, averages per day and per cast, guests, parties, turnover, free and
    // nominated guests, and the casts' spread over the result levels.
    void CalcJisseki(const QDate& StartDate, const QDate& EndDate, QStringList& Captions, QStringList& Values);
    // The stock movement list of the stock month (yy, mm) of the stock control module: per
    // material the previous count, purchases, usage, losses, this count, the difference and
    // their amounts, by material code.
    void CalcStockTakeList(int yy, int mm);
    const std::vector<TStockListRow>& StockListQuery() const { return FStockRows; }
    // The stock check list: every material with its present stock ("Code", "Name",
    // "UnitStock", "UnitName", "LooseStock", "LooseName"), by code.
    TQueryRows StockCheckListQuery();

    // This terminal's option "B指名を売上から除外": receipts a cast served only with a B
    // nomination are not her sales, and her price per nomination counts A nominations alone.
    void SetWithoutBNominate(bool on) { FWithoutBNominate = on; }

    // The rows of the last by-day run, by date, and of the last by-table run, by table number
    // (the restaurant's 88888 and the front's 99999 after the floor tables).
    const std::vector<THibetuGeppouRow>& HibetuGeppouTable() const { return FHibetuRows; }
    const std::vector<THeyabetuGeppouRow>& HeyabetuGeppouTable() const { return FHeyabetuRows; }
    // The last tax run, by day index.
    std::array<TTaxData, MaxDays> TaxDataBuffer{};

private:
    TReportPeriod Period(const QDate& StartDate, const QDate& EndDate) const;
    bool RefuseLongRange(const TReportPeriod& period) const;
    // (closing time - opening time) of the charge mode of the business date, in days.
    double OpenDays(const QDate& date) const;

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    const TRoomPresetDataModule& FPresets;
    const TChargePresetDataModule& FCharges;
    const TStockControlDataModule& FStock;
    std::vector<THibetuGeppouRow> FHibetuRows;
    std::vector<THeyabetuGeppouRow> FHeyabetuRows;
    std::vector<TStockListRow> FStockRows;
    bool FWithoutBNominate = false;
};
