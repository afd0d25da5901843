#pragma once
// The vouchers (gift certificates and other paper money taken in payment): the presets of
// codes 0 to 99 in memory, and the payment class 500 + code that each voucher kind is
// recorded under.

#include "platform/Currency.h"
#include "platform/db/ReadOnFirstUse.h"

#include <QString>
#include <array>

class TDatabase;

enum TKinkenMethod : uint8_t {
    kmNone,          // not in use
    kmFixedPrice,    // a fixed face value
    kmPriceEntry,    // the amount is entered at payment
};

struct TKinkenPreset {
    QString Name;
    Currency Price;
    bool Tsurisen = false;           // change is given when the voucher exceeds the amount due
    TKinkenMethod Method = kmNone;

    friend bool operator==(const TKinkenPreset&, const TKinkenPreset&) = default;
};

constexpr int KinkenCount = 100;
constexpr int KinkenSeisanCodeBase = 500;

class TKinkenDataModule {
public:
    // The presets are read when first used.
    explicit TKinkenDataModule(TDatabase& db);
    ~TKinkenDataModule();
    TKinkenDataModule(const TKinkenDataModule&) = delete;
    TKinkenDataModule& operator=(const TKinkenDataModule&) = delete;

    // Reads every row over what memory holds; codes without a row keep their entry. Rows of
    // codes outside 0..99 have no entry and are passed over. Database errors reach the caller.
    void LoadPreset();
    // Gives every voucher row of codes 0..99 its payment class (500 + code) with the voucher's
    // name and change flag, updated in place when the class exists. One unit of work.
    void CopyToSeisanClass();

    // The preset of a voucher code; throws std::out_of_range for a code outside 0..99.
    const TKinkenPreset& GetKinkenPreset(int code) const;
    // What quantity vouchers of a kind pay: quantity × the face value, or the amount entered
    // for a kind whose amount is entered at payment. Throws std::invalid_argument for a kind
    // not in use, a quantity below 1 or an entered amount of 0 or less.
    Currency KinkenAmount(int code, int quantity, Currency entered) const;

private:
    const TKinkenPreset& Preset(qint64 code) const;

    TDatabase& FDb;
    std::array<TKinkenPreset, KinkenCount> FKinkenPreset;
    TReadOnFirstUse FPresetsRead{[this] { LoadPreset(); }};
};
