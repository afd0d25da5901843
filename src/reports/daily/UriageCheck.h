#pragma once
// "現状売上確認": parties, persons and amount of one business day by department — the tables
// ("ＣＬＵＢ売上", table pointers 0 to 127), the front sale (128) and every other pointer
// ("レストラン") — from the sales settled in the day and, when asked (the day is today), the
// tables still staying with their open bills; and the day's orders by sales category. Reads
// only, each set in one statement.

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <array>
#include <vector>

class TDatabase;

class TUriageCheck {
public:
    enum TDept { dpClub, dpFront, dpRestaurant, dpTotal, DeptCount };
    enum TFigure { fgParties, fgPersons, fgAmount, FigureCount };
    using TFigures = std::array<std::array<Currency, DeptCount>, FigureCount>;

    struct TCategoryTotal {
        QString Name;
        int UriageCode = 0;
        Currency Price;
    };

    static TDept DeptOf(int rptr);
    // The figures of day; staying adds the tables still occupied.
    static TFigures Figures(TDatabase& db, const TReportPeriod& day, bool staying);
    // The orders of the day's settled sales and of the tables staying now, by sales category.
    static std::vector<TCategoryTotal> CategoryTotals(TDatabase& db, const TReportPeriod& day);
};
