#pragma once
// The rows of a summary report as its sections add them, each row in the group set last. The
// daily and the monthly summary calculators build on it and share the sections they print
// alike.
//
//     class TRun : TSoukatuRows {
//         TSoukatuNippou2 Make() { Group(7); AmountRow(u"来店取消回数"_s, cancels); return TakeRows(); }
//     };

#include "reports/daily/SoukatuNippou2.h"

#include <array>

// Group 2: the classes of sales in print order (table, nomination, drinks, bottles, food,
// goods, others, discounts, tax), and the class a charge's sales code counts in.
constexpr size_t SalesClassCount = 9;
size_t SalesClassOf(int uriageCode);
const std::array<QString, SalesClassCount>& SalesClassNames();

class TSoukatuRows {
protected:
    void Group(int group) { FGroup = group; }
    void AppendRow(const QString& name, std::optional<qint64> quantity, std::optional<Currency> amount,
                   std::optional<Currency> total, std::optional<Currency> average)
    {
        FRows.push_back({FGroup, name, quantity, amount, total, average});
    }
    void AmountRow(const QString& name, const Currency& amount) { AppendRow(name, {}, amount, {}, {}); }
    // Group 17: the sales by cast and free guests, the cast pay against the sales, the parties.
    void CastShareRows(const Currency& sales, const Currency& castSales, const Currency& castPay, qint64 allParties,
                       qint64 nominatedParties);
    TSoukatuNippou2 TakeRows() { return std::move(FRows); }

private:
    TSoukatuNippou2 FRows;
    int FGroup = 0;
};
