/*
 * Keeps the counted stock in the RealStock table, one row per material under the date CountDate
 * gives for the month. InitMonth has to run before the month is listed, because RowsQuery shows
 * and SaveCount updates only rows that exist. An edit in the grid comes back through the query's
 * Write function to SaveCount, which stores the count and logs a change.
 */
#include "masters/RealStockEntry.h"

#include "masters/StockRules.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TRealStockEntry::TRealStockEntry(TDatabase& db, int closingDay) : FDb(db), FClosingDay(closingDay) {}

QDate TRealStockEntry::StockMonth(const QDateTime& now, const QTime& dayChange) const
{
    return StockMonthAt(now, dayChange, FClosingDay);
}

QDate TRealStockEntry::LatestMonth(const QDate& today) const { return StockMonthOf(today, FClosingDay); }

// The day passed in does not matter: 1 or 15 February 2024 both give 29 February 2024. The closing
// day plays no part either.
QDate TRealStockEntry::CountDate(const QDate& month) { return QDate(month.year(), month.month(), month.daysInMonth()); }

void TRealStockEntry::InitMonth(const QDate& month)
{
    TTransactionScope scope(FDb);
    // Materials that already have a row are skipped, so running this again leaves entered counts
    // alone and adds rows only for materials new since the last run.
    TQuery q(scope.Transaction(), u"INSERT INTO \"RealStock\" (\"DataDate\", \"MaterialCode\", \"UnitStock\", \"LooseStock\") "
                                  "SELECT :D, M.\"Code\", 0, 0 FROM \"Material\" M WHERE NOT EXISTS (SELECT 1 FROM "
                                  "\"RealStock\" R WHERE R.\"DataDate\" = :D AND R.\"MaterialCode\" = M.\"Code\")"_s);
    q.Param(u"D"_s).SetDate(CountDate(month));
    q.Execute();
    scope.Commit();
}

TGridQuery TRealStockEntry::RowsQuery(const QDate& month)
{
    const QDate date = CountDate(month);
    // Grid values are turned into Currency so that SaveCount compares decimal amounts; an empty
    // value counts as 0.
    const auto value = [](const TGridRecord& r, const QString& f) { return Currency::FromDouble(r.value(f).toDouble()); };
    // The inner join leaves out counts whose material is no longer in the material table.
    return {.Sql = u"SELECT R.\"MaterialCode\", M.\"Name\", R.\"UnitStock\", M.\"UnitName\", R.\"LooseStock\", M.\"LooseName\" "
                   "FROM \"RealStock\" R JOIN \"Material\" M ON M.\"Code\" = R.\"MaterialCode\" "
                   "WHERE R.\"DataDate\" = :D ORDER BY R.\"MaterialCode\""_s,
            .Params = {{u"D"_s, date}},
            .Key = {u"MaterialCode"_s},
            .Write = [this, date, value](const TGridRecord& before, const TGridRecord& after) {
                // Write is called after RowsQuery has returned, so date and value are captured by
                // copy; this object itself must outlive the query's use.
                SaveCount(date, after.value(u"MaterialCode"_s).toInt(), value(before, u"UnitStock"_s),
                          value(before, u"LooseStock"_s), value(after, u"UnitStock"_s), value(after, u"LooseStock"_s));
            },
            .Texts = StockGridTexts()};
}

void TRealStockEntry::SaveCount(const QDate& date, int material, Currency oldUnits, Currency oldLoose, Currency units,
                                Currency loose)
{
    // The count and its log row share one transaction, so neither is stored without the other.
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, u"UPDATE \"RealStock\" SET \"UnitStock\" = :U, \"LooseStock\" = :L WHERE \"DataDate\" = :D "
                     "AND \"MaterialCode\" = :M"_s);
        q.Param(u"U"_s).SetCurrency(units);
        q.Param(u"L"_s).SetCurrency(loose);
        q.Param(u"D"_s).SetDate(date);
        q.Param(u"M"_s).SetInteger(material);
        q.Execute();
    }
    // The old counts are those the caller passed, not read again from the table. One log row holds
    // both pairs: with units 3 unchanged and loose going from 0 to 5, it records 3 and 0 as old, 3
    // and 5 as new.
    if (units != oldUnits || loose != oldLoose) {
        TQuery log(tr, u"INSERT INTO \"RealStockEdit\" (\"DataDate\", \"MaterialCode\", \"OldUnitStock\", \"OldLooseStock\", "
                       "\"NewUnitStock\", \"NewLooseStock\") VALUES (:D, :M, :OU, :OL, :NU, :NL)"_s);
        log.Param(u"D"_s).SetDate(date);
        log.Param(u"M"_s).SetInteger(material);
        log.Param(u"OU"_s).SetCurrency(oldUnits);
        log.Param(u"OL"_s).SetCurrency(oldLoose);
        log.Param(u"NU"_s).SetCurrency(units);
        log.Param(u"NL"_s).SetCurrency(loose);
        log.Execute();
    }
    scope.Commit();
}
