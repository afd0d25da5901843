#pragma once
// The consumption tax: one rate for the whole bill with its rounding, and the tax of an open
// bill split by how each amount is taxed (non-taxable, exclusive: added on top, inclusive:
// contained). An order is taxed by its item's flag; an item that follows its parent takes its
// sales class's flag, a set-menu component its parent item's and then that item's class's.
// The tax is rounded once per bill and per kind, never per line.

#include "model/MenuItemDataModule.h"
#include "model/OpenBill.h"
#include "platform/db/ReadOnFirstUse.h"

#include <array>
#include <map>

class TDatabase;
class TRoomInfoDataModule;
class TSystemPresetDataModule;
class TSharePresetValues;

struct TTaxPreset {
    int Tax1Rate = 8;          // percent
    int FractionUnit = 0;
    int FractionOmit = 0;
};

struct TTaxAmount {
    Currency Tax1Exclude;      // tax added on top of the exclusive amounts
    Currency Tax1Include;      // tax contained in the inclusive amounts
    Currency Tax1Object;       // taxable amount without tax
    Currency Tax1ObjectInc;    // inclusive amounts less the tax they contain
    Currency Tax1ObjectExc;    // the exclusive base
    friend bool operator==(const TTaxAmount&, const TTaxAmount&) = default;
};

class TTaxDataModule {
public:
    // Loads the preset and the class flags.
    TTaxDataModule(TDatabase& db, TSystemPresetDataModule& settings, const TMenuItemDataModule& menu);
    ~TTaxDataModule();
    TTaxDataModule(const TTaxDataModule&) = delete;
    TTaxDataModule& operator=(const TTaxDataModule&) = delete;

    TTaxPreset TaxPreset;

    // Reads the rate (8 when the stored text is empty or no number) and its rounding, and the
    // tax flags of the sales classes. Run on the tax-preset notice; at creation the rate is
    // taken from the start's read of the settings and the flags are read when first used.
    void LoadTaxPreset();
    void SaveTaxPreset();
    // Reads the tax flags of the sales classes again (after the sales classes were saved).
    void LoadClassFlags();
    // The tax flags of every sales class by code, as another module's read found them.
    void TakeClassFlags(std::map<int, int> flags);

    // The tax of the stored open bill of rptr; withService: the seat charge taxed as inclusive.
    TTaxAmount CalcTax(int rptr, int person, Currency withService);
    // The same for a bill in memory.
    TTaxAmount CalcTax(const TOpenBill& bill, Currency withService) const;
    // The settlement correction: the bill plus this terminal's pending correction lines.
    TTaxAmount RegiMinusCalcTax(int rptr, int person, int clientNo);
    // "Tax1Flag" of a sales class, resolved (see ClassFlag).
    int GetTaxFlag(int uriageCode) const { return ClassFlag(uriageCode); }
    // The exclusive tax of a seat-charge amount.
    Currency CalcRoomChargeTax(Currency roomCharge) const;

private:
    void LoadTaxPreset(const TSharePresetValues& shared);
    using TBuckets = std::array<Currency, 3>;
    // A class flag outside 0..2 ("follow the parent" has no parent for a class) counts as
    // non-taxable; LoadTaxPreset logs each such class.
    int ClassFlag(int uriageCode) const;
    void AddOrders(const std::vector<TBillOrder>& orders, TBuckets& b) const;
    TTaxAmount Round(const TBuckets& b) const;

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    const TMenuItemDataModule& FMenu;
    std::map<int, int> FClassFlags;
    TReadOnFirstUse FClassFlagsRead{[this] { LoadClassFlags(); }};
};

// The sales classes were saved: this terminal's tax module reads their flags again and the
// other terminals are told to reload their tax preset (the tax notice), so that no terminal
// taxes by an old flag. Run after the commit.
void SalesClassesChanged(TTaxDataModule& tax, TRoomInfoDataModule& rooms);
