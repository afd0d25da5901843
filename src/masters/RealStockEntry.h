#pragma once
// The counted stock of a stock month, apart from its screen: which month a moment belongs to,
// the month's rows (one per material, 0 and 0 until counted, kept under the month's last
// calendar day), and a count stored in a unit of its own with a log row ("RealStockEdit")
// when it changed: 3 to 3.0 logs nothing, 3 to 4 and back to 3 logs two changes.

#include "model/GridModel.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

class TDatabase;

class TRealStockEntry {
public:
    // closingDay: the stock month's closing day (1 to 28, or 99 for the month's end).
    TRealStockEntry(TDatabase& db, int closingDay);

    // The stock month (day 1) of the business date of now: the day before when now is before
    // the day change, the next month when that date lies after the closing day.
    QDate StockMonth(const QDateTime& now, const QTime& dayChange) const;
    // The latest month that may be chosen: as StockMonth, from the calendar date of today.
    QDate LatestMonth(const QDate& today) const;
    // The date the counts of a month are kept under: its last calendar day.
    static QDate CountDate(const QDate& month);

    // Gives every material without a row in the month its row (0, 0), in one unit of work.
    void InitMonth(const QDate& month);
    // The month's rows as the grid lists them ("MaterialCode", "Name", "UnitStock",
    // "UnitName", "LooseStock", "LooseName"); a stored row is written by SaveCount.
    TGridQuery RowsQuery(const QDate& month);
    // Stores a material's count of the date (one unit of work, or the caller's), logging the
    // old and new counts when they differ from before.
    void SaveCount(const QDate& date, int material, Currency oldUnits, Currency oldLoose, Currency units,
                   Currency loose);

private:
    TDatabase& FDb;
    int FClosingDay;
};
