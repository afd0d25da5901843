#pragma once
// The stock of materials in whole units (bottles) and loose units (glasses), UnitLoose loose
// units to a whole one: booked off by recipe when orders are committed or a settled bill is
// corrected, by hand for a loss, and recomputed from the last stock count; the stock month
// with its closing day; a material found by its barcode.

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <utility>

class TDatabase;
class TSystemPresetDataModule;

// Where the quantities to book off come from: this terminal's pending order rows, or its
// pending correction rows.
enum TDeleteStockQueryType { dsOrderEntry = 0, dsRegiMinus = 1 };

class TStockControlDataModule {
public:
    // The closing day that means the end of the calendar month.
    static constexpr int MonthEnd = 99;

    // Loads the closing day.
    // clientNo: this terminal's number, the key of its pending rows.
    TStockControlDataModule(TDatabase& db, TSystemPresetDataModule& settings, int clientNo);
    ~TStockControlDataModule();
    TStockControlDataModule(const TStockControlDataModule&) = delete;
    TStockControlDataModule& operator=(const TStockControlDataModule&) = delete;

    void LoadStockPreset();
    void SaveStockPreset();
    int GetStockUpdateDay() const { return FStockUpdateDate; }
    // 1 to 28, or MonthEnd.
    void SetStockUpdateDay(int day) { FStockUpdateDate = day; }

    // The first and the last day of the stock month (yy, mm).
    QDate GetStockUpdateDate(int yy, int mm) const;
    QDate GetStockStartDate(int yy, int mm) const;

    // The first material with that barcode; 0 when none.
    int GetMaterialCodeByBarCode(const QString& Barcode);

    // Books off the recipe quantities of this terminal's pending rows (materials 1 to 999).
    // Alone, a failure changes no stock and shows "在庫数の減算で問題が発生しました" with the
    // error; inside a caller's unit it passes to the caller.
    void DecrementStock(TDeleteStockQueryType QueryType);
    // The same of quantities already read: loose units per material.
    void DecrementStock(const std::map<int, Currency>& Quantities);
    // Books Quantity loose units off one material (a loss), with the same failure handling.
    void DecrementStockDirect(int MaterialCode, Currency Quantity);
    // The present stock of every material 1 to 999: the last count, plus purchases, less usage
    // and losses since; a failure shows "在庫数の再計算で問題が発生しました".
    void CalcStockOnNow();

    // Total loose units as whole units (toward zero) and the loose rest. A material without a
    // unit size (UnitLoose 0 or less) counts each loose unit as a whole one.
    static std::pair<Currency, Currency> SplitStock(Currency total, Currency unitLoose);

private:
    template <typename Work>
    void Guarded(const QString& failureText, Work work);

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    int FClientNo;
    int FStockUpdateDate = MonthEnd;
};
