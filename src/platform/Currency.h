#pragma once
#include <QString>
#include <compare>
#include <cstdint>

// The system's money type: fixed point with four decimals held in 64 bits.
// Sums and differences are exact; products and quotients round half away from zero
// to the fourth decimal.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int yen) : FValue(int64_t(yen) * Scale) {}
    constexpr Currency(int64_t yen) : FValue(yen * Scale) {}
    constexpr Currency(long long yen) : FValue(int64_t(yen) * Scale) {}

    static constexpr Currency FromScaled(int64_t scaled) { Currency c; c.FValue = scaled; return c; }
    static Currency FromDouble(double value);            // rounded to four decimals
    static Currency FromString(const QString& text, bool* ok = nullptr);

    constexpr int64_t Scaled() const { return FValue; }
    double ToDouble() const { return double(FValue) / Scale; }
    int64_t Trunc() const { return FValue / Scale; }     // whole yen towards zero
    int64_t Round() const;                               // whole yen, half away from zero
    QString ToString() const;                            // "1234.5", no trailing zeros
    QString ToYenString() const;                         // "1,235": shown without decimals

    constexpr Currency operator-() const { return FromScaled(-FValue); }
    constexpr Currency& operator+=(Currency o) { FValue += o.FValue; return *this; }
    constexpr Currency& operator-=(Currency o) { FValue -= o.FValue; return *this; }
    Currency& operator*=(int64_t n) { FValue *= n; return *this; }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, int64_t n) { return a *= n; }
    friend Currency operator*(int64_t n, Currency a) { return a *= n; }
    Currency MulDiv(int64_t numerator, int64_t denominator) const;  // this * n / d, rounded
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    int64_t FValue = 0;
};
