#pragma once
#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

// A money value that does not fit the money type: refused rather than wrapped.
class ECurrencyRange : public std::range_error {
public:
    using std::range_error::range_error;
};

// The system's money type: fixed point with four decimals held in 64 bits.
// Sums and differences are exact; products and quotients round half away from zero
// to the fourth decimal. Every operation whose result would not fit throws ECurrencyRange.
class Currency {
public:
    static constexpr int64_t Scale = 10000;
    static constexpr int64_t MaxYen = INT64_MAX / Scale;   // 922337203685477

    constexpr Currency() = default;
    constexpr Currency(int yen) : FValue(int64_t(yen) * Scale) {}
    constexpr Currency(int64_t yen) : FValue(ScaledYen(yen)) {}
    constexpr Currency(long long yen) : FValue(ScaledYen(int64_t(yen))) {}

    static constexpr Currency FromScaled(int64_t scaled) { Currency c; c.FValue = scaled; return c; }
    static Currency FromDouble(double value);            // rounded to four decimals
    // A decimal number ("-1,234.5"), rounded to four decimals; invalid or out of range: ok false.
    static Currency FromString(const QString& text, bool* ok = nullptr);

    constexpr int64_t Scaled() const { return FValue; }
    double ToDouble() const { return double(FValue) / Scale; }
    int64_t Trunc() const { return FValue / Scale; }     // whole yen towards zero
    int64_t Round() const;                               // whole yen, half away from zero
    QString ToString() const;                            // "1234.5", no trailing zeros
    QString ToYenString() const;                         // "1,235": shown without decimals

    Currency operator-() const { Currency c; Check(__builtin_sub_overflow(int64_t(0), FValue, &c.FValue)); return c; }
    Currency& operator+=(Currency o) { Check(__builtin_add_overflow(FValue, o.FValue, &FValue)); return *this; }
    Currency& operator-=(Currency o) { Check(__builtin_sub_overflow(FValue, o.FValue, &FValue)); return *this; }
    Currency& operator*=(int64_t n) { Check(__builtin_mul_overflow(FValue, n, &FValue)); return *this; }
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, int64_t n) { return a *= n; }
    friend Currency operator*(int64_t n, Currency a) { return a *= n; }
    Currency MulDiv(int64_t numerator, int64_t denominator) const;  // this * n / d, rounded
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    static constexpr int64_t ScaledYen(int64_t yen)
    {
        if (yen > MaxYen || yen < -MaxYen) throw ECurrencyRange("amount out of the money range");
        return yen * Scale;
    }
    static void Check(bool overflowed)
    {
        if (overflowed) throw ECurrencyRange("amount out of the money range");
    }

    int64_t FValue = 0;
};
