#pragma once
// The rules of the stock screens apart from any window: the cost of one unit sold by its
// recipe, the vendor's closing day, the stock month of a date, the checks of a purchase
// slip's date and of typed quantities, and what a material or vendor still has on record
// before it is deleted.

#include "model/MasterTable.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class TDatabase;

// The cost of UseQuantity loose units of a material: by its loose cost when that is not 0
// (whole yen), else by its purchase cost shared over UnitLoose loose units, else 0.
Currency MaterialUseCost(Currency useQuantity, Currency unitCost, Currency looseCost, Currency unitLoose);

// A vendor's closing day: 2 to 28, or 99 for the month's end.
bool ValidClosingDay(int day);

// The stock month (its year and month, day 1) that a date belongs to: the next calendar
// month when the date lies after the closing day (closingDay below 99).
QDate StockMonthOf(const QDate& date, int closingDay);
// The stock month of the business date of now (the day before while now is before the day
// change): the month the counted stock screen opens and the check list is for.
QDate StockMonthAt(const QDateTime& now, const QTime& dayChange, int closingDay);

// The field of a purchase slip's date that is out of range (year 1997 to this year; month 1
// to 12 and not after this month; day within the month and not after today), or none.
enum class TDateField { Year, Month, Day };
std::optional<TDateField> SiireDateProblem(int year, int month, int day, const QDate& today);

// A typed quantity: a number from 0 up to (but not including) 100000, four decimals at most;
// nothing for text that is no such number.
std::optional<Currency> ParseQuantity(const QString& text);

// How the stock grids show their fields: costs and amounts as "#,##0", quantities without
// trailing zeros, dates as "yyyy/MM/dd".
std::map<QString, TMasterTable::TTextHandler> StockGridTexts();
// A quantity typed into such a grid is a quantity in range (not text kept as typed).
bool QuantityTyped(const QVariant& value);

// What a material or vendor still has on record, which its deletion takes with it.
struct TStockReferences {
    int Counts = 0;       // counted stock rows with a count other than 0
    int Purchases = 0;    // purchase lines (a material) or slips (a vendor)
    int Losses = 0;       // loss rows (a material)
    int Recipes = 0;      // menu items using the material
    bool Any() const { return Counts + Purchases + Losses + Recipes > 0; }
};
TStockReferences MaterialReferences(TDatabase& db, int code);
TStockReferences VendorReferences(TDatabase& db, int code);
// The second question before such a deletion, with the counts ("" when nothing is on record).
QString ReferencesWarning(const TStockReferences& refs);
// Reads the references and, when there are any, asks the second question (default No). A
// failure to read is shown with errorPrefix and refuses the deletion.
bool ConfirmReferences(const std::function<TStockReferences()>& read, const QString& errorPrefix);
