#pragma once
// The sales simulation ("売上シミュレーション"): the key figures of a business day or a range of
// days (total sales with or without the tax lines, the credit-card part, guests, parties, casts
// and staff on duty) as ten rows of a base value and a what-if amount, the what-if run that
// turns the first pair of count and average that is set into a new total and the averages again,
// and the short receipt. Nothing is written.
//
//     TSimulation sim;
//     sim.Calc(ReadSimulation(db, from, to, true));
//     sim.Edit[3] = Currency(100); sim.Edit[4] = Currency(10000);
//     sim.Execute();                       // Edit[1] == 1,000,000

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <array>

class TDatabase;
class TReceiptText;

struct TSimulationFigures {
    Currency Total, Credit;
    qint64 Kumi = 0, Nsuu = 0, Casts = 0, Staff = 0;
};

// The business days from to to (one day when equal); taxInclude counts the tax lines.
TSimulationFigures ReadSimulation(TDatabase& db, const QDate& from, const QDate& to, bool taxInclude);

class TSimulation {
public:
    static constexpr int RowCount = 10;
    // Rows 1 to 10 (index 0 unused): the what-if amounts and the base values' texts.
    std::array<Currency, RowCount + 1> Edit{};
    std::array<QString, RowCount + 1> Base{};

    // "集計": the total and credit into rows 1 and 2, the other amounts 0, the base values.
    void Calc(const TSimulationFigures& figures);
    // "実行": the first pair (3, 4), (5, 6), (7, 8), (9, 10) with an amount set gives count ×
    // average as the new total; every average is then the new total over its count.
    void Execute();
    // Typing into row clears the amounts of the other pairs.
    void Typed(int row);

    // The receipt (no paper cut): the store, the title and dates, the total and credit, the
    // guests and parties with their averages.
    QString ReceiptText(const TReceiptText& text, const QString& storeName, const QDate& from, const QDate& to) const;

private:
    Currency BaseValue(int row) const;
    void Averages();
};
