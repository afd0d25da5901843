/*
 * Keeps material stock as whole units plus a loose rest by converting each count to total loose
 * units, doing the arithmetic there and splitting the result again. Bookings collect quantities
 * per material, then lock, read and rewrite one material row at a time. The recalculation instead
 * gathers the last count, purchases, usage and losses in memory and writes the materials at the
 * end. Changes to stock run through Guarded, which decides whether a database error is shown here
 * or passed to the caller. The closing day held in memory sets the borders of the stock month.
 */
#include "model/StockControlDataModule.h"

#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int FirstMaterial = 1, LastMaterial = 999;

struct TStockCount {
    Currency Units, Loose;
};

// Per material: the sum of the first column's quantity.
std::map<int, Currency> QuantityByMaterial(TQuery& q)
{
    // Collected in full before the caller starts to write; rows repeating a material are added
    // together.
    std::map<int, Currency> quantities;
    q.Open();
    while (q.Next())
        quantities[int(q.Field(0).AsInteger())] += q.Field(1).AsCurrency();
    return quantities;
}

// Reads a material's unit size and stock, locking its row so that a booking on another
// terminal waits its turn instead of overwriting this one.
bool LockedStock(TTransaction& tr, int code, Currency& unitLoose, TStockCount& stock)
{
    TQuery q(tr, u"SELECT \"UnitLoose\", \"UnitStock\", \"LooseStock\" FROM \"Material\" WHERE \"Code\" = :CD WITH LOCK"_s);
    q.Param(u"CD"_s).SetInteger(code);
    // An unknown code leaves both outputs untouched, and BookOff then skips the material without
    // an error.
    if (!q.OpenFirst())
        return false;
    unitLoose = q.Field(0).AsCurrency();
    stock = {q.Field(1).AsCurrency(), q.Field(2).AsCurrency()};
    return true;
}

// Stores absolute counts, not a difference, so BookOff has to read the row under its lock in the
// same transaction first.
void WriteStock(TTransaction& tr, int code, const TStockCount& stock)
{
    TQuery q(tr, u"UPDATE \"Material\" SET \"UnitStock\" = :US, \"LooseStock\" = :LS WHERE \"Code\" = :CD"_s);
    q.Param(u"US"_s).SetCurrency(stock.Units);
    q.Param(u"LS"_s).SetCurrency(stock.Loose);
    q.Param(u"CD"_s).SetInteger(code);
    q.Execute();
}

// Also keeps SplitStock from dividing by zero.
Currency UnitSize(Currency unitLoose) { return unitLoose > Currency(0) ? unitLoose : Currency(1); }

// Books quantity loose units off one material.
void BookOff(TTransaction& tr, int code, Currency quantity)
{
    Currency unitLoose;
    TStockCount stock;
    if (!LockedStock(tr, code, unitLoose, stock))
        return;
    // Both factors are scaled, so MulDiv divides one scale out again. With 10 loose to a unit, a
    // stock of 2 units and 3 loose less 5 gives 23 - 5 = 18, stored as 1 unit and 8 loose. Nothing
    // stops at zero: 3 loose less 5 is stored as -2 loose.
    const Currency total =
        stock.Units.MulDiv(UnitSize(unitLoose).Scaled(), Currency::Scale) + stock.Loose - quantity;
    const auto [units, loose] = TStockControlDataModule::SplitStock(total, unitLoose);
    WriteStock(tr, code, {units, loose});
}

// Books the quantities off their materials (1 to 999) in ascending codes.
void BookOffAll(TTransaction& tr, const std::map<int, Currency>& quantities)
{
    // The map's ascending order makes terminals lock shared materials in the same sequence, so
    // they wait for each other instead of deadlocking. Zero quantities are skipped before a lock
    // is taken.
    for (const auto& [code, quantity] : quantities)
        if (code >= FirstMaterial && code <= LastMaterial && quantity != Currency(0))
            BookOff(tr, code, quantity);
}

// Going through the first of the next month covers every month length, leap years included.
QDate LastDayOf(int yy, int mm) { return QDate(yy, mm, 1).addMonths(1).addDays(-1); }

} // namespace

TStockControlDataModule::TStockControlDataModule(TDatabase& db, TSystemPresetDataModule& settings, int clientNo)
    : FDb(db), FSettings(settings), FClientNo(clientNo)
{
    // Made at start-up right after the settings were read: their read serves.
    FStockUpdateDate = FSettings.LoadedSharePresets({spStockUpdateDate}).GetInt(spStockUpdateDate, MonthEnd);
}

TStockControlDataModule::~TStockControlDataModule() = default;

// Replaces the day in memory with the stored one, dropping a SetStockUpdateDay that was not saved.
void TStockControlDataModule::LoadStockPreset()
{
    FStockUpdateDate = FSettings.GetSharePresetInt(spStockUpdateDate, MonthEnd);
}

void TStockControlDataModule::SaveStockPreset()
{
    FSettings.SetSharePreset(spStockUpdateDate, FStockUpdateDate);
}

QDate TStockControlDataModule::GetStockUpdateDate(int yy, int mm) const
{
    return FStockUpdateDate == MonthEnd ? LastDayOf(yy, mm) : QDate(yy, mm, FStockUpdateDate);
}

// The stock month is named after the month it closes in: with closing day 20, month 3 runs from 21
// February to 20 March. Closing days up to 28 exist in every month, so the step back never gets
// shortened.
QDate TStockControlDataModule::GetStockStartDate(int yy, int mm) const
{
    if (FStockUpdateDate == MonthEnd)
        return QDate(yy, mm, 1);
    return QDate(yy, mm, FStockUpdateDate).addMonths(-1).addDays(1);
}

std::pair<Currency, Currency> TStockControlDataModule::SplitStock(Currency total, Currency unitLoose)
{
    const Currency size = UnitSize(unitLoose);
    // Both values carry the same scale, so it cancels and the quotient is a plain count. 25 loose
    // at 10 to a unit gives 2 and 5; -25 gives -2 and -5, so units and rest never have opposite
    // signs.
    const int64_t units = total.Scaled() / size.Scaled();   // toward zero
    return {Currency(units), total - size * units};
}

// The query has no order, so of several materials sharing a barcode the one the database returns
// first is taken. Database errors pass to the caller.
int TStockControlDataModule::GetMaterialCodeByBarCode(const QString& Barcode)
{
    TTransactionScope scope(FDb);
    int code = 0;
    {
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"Material\" WHERE \"Barcode\" = :BARCODE"_s);
        q.Param(u"BARCODE"_s).SetString(Barcode);
        if (q.OpenFirst())
            code = int(q.Field(0).AsInteger());
    }
    scope.Commit();
    return code;
}

template <typename Work>
void TStockControlDataModule::Guarded(const QString& failureText, Work work)
{
    // Has to be asked before the scope below opens, since that scope would itself count as a unit.
    const bool alone = !TTransactionScope::InUnit(FDb);
    try {
        TTransactionScope scope(FDb);
        work(scope.Transaction());
        scope.Commit();
    } catch (const EDatabaseError& e) {
        // The error must reach the caller, whose unit covers more than the stock and has to fail
        // as a whole.
        if (!alone)
            throw;
        // The scope has already been left here, so its transaction is not held open while the
        // message waits for the user. Only database errors are handled; others pass through.
        Prompt().Error(failureText + u"\r"_s + e.Message());
    }
}

void TStockControlDataModule::DecrementStock(TDeleteStockQueryType QueryType)
{
    const QString pending = QueryType == dsOrderEntry ? u"OrderTemp"_s : u"RegiMinusOrderTemp"_s;
    Guarded(u"在庫数の減算で問題が発生しました"_s, [&](TTransaction& tr) {
        std::map<int, Currency> quantities;
        {
            // Each pending row counts its recipe quantity times the ordered quantity: 1.5 loose
            // units used by an item ordered twice book off 3. Items without a recipe drop out in
            // the join. The table name is one of the two constants above, never outside input.
            TQuery q(tr, u"SELECT L.\"MaterialCode\", SUM(L.\"UseQuantity\" * O.\"Quantity\") FROM \"ItemLink\" L "
                         "JOIN \""_s + pending + u"\" O ON O.\"Code\" = L.\"MenuCode\" WHERE O.\"ClientNo\" = :CNO "
                         "GROUP BY L.\"MaterialCode\""_s);
            q.Param(u"CNO"_s).SetInteger(FClientNo);
            quantities = QuantityByMaterial(q);
        }
        BookOffAll(tr, quantities);
    });
}

void TStockControlDataModule::DecrementStock(const std::map<int, Currency>& Quantities)
{
    Guarded(u"在庫数の減算で問題が発生しました"_s, [&](TTransaction& tr) { BookOffAll(tr, Quantities); });
}

// Unlike the other bookings this does not check the 1 to 999 range; a code without a material row
// changes nothing. A negative quantity adds stock.
void TStockControlDataModule::DecrementStockDirect(int MaterialCode, Currency Quantity)
{
    Guarded(u"在庫数の減算で問題が発生しました"_s, [&](TTransaction& tr) {
        if (Quantity != Currency(0))
            BookOff(tr, MaterialCode, Quantity);
    });
}

// Rebuilds stock from records instead of adjusting the present figures, so earlier drift in the
// counts disappears. All reads and writes share one unit, so a failure keeps the old stock.
void TStockControlDataModule::CalcStockOnNow()
{
    const QDateTime now = TClock::Now();
    QDate month(now.date().year(), now.date().month(), 1);
    // Past the closing day the next stock month is already running: with closing day 15, 20 March
    // belongs to month 4, which starts on 16 March.
    if (FStockUpdateDate < MonthEnd && FStockUpdateDate < now.date().day())
        month = month.addMonths(1);
    const QDateTime start(GetStockStartDate(month.year(), month.month()), SystemPreset.UpdateTime);
    const QDate previous = month.addDays(-1);   // the last day of the month before

    Guarded(u"在庫数の再計算で問題が発生しました"_s, [&](TTransaction& tr) {
        std::map<int, std::pair<Currency, TStockCount>> materials;   // unit size, stock
        {
            TQuery q(tr, u"SELECT \"Code\", \"UnitLoose\" FROM \"Material\" WHERE \"Code\" BETWEEN 1 AND 999"_s);
            q.Open();
            while (q.Next())
                materials[int(q.Field(0).AsInteger())].first = q.Field(1).AsCurrency();
        }
        // Codes that are not among the materials read above are dropped, so counts or purchases of
        // removed materials create no entry.
        const auto add = [&materials](int code, Currency units, Currency loose) {
            auto it = materials.find(code);
            if (it != materials.end()) {
                it->second.second.Units += units;
                it->second.second.Loose += loose;
            }
        };
        {
            TQuery q(tr, u"SELECT \"MaterialCode\", \"UnitStock\", \"LooseStock\" FROM \"RealStock\" WHERE \"DataDate\" = :DATA_DT"_s);
            q.Param(u"DATA_DT"_s).SetDate(previous);
            q.Open();
            while (q.Next())
                add(int(q.Field(0).AsInteger()), q.Field(1).AsCurrency(), q.Field(2).AsCurrency());
        }
        {
            // Purchases are matched by whole dates, while usage and losses below are matched by
            // time, starting at UpdateTime on the first day.
            TQuery q(tr, u"SELECT D.\"Code\", SUM(D.\"UnitQuantity\"), SUM(D.\"LooseQuantity\") FROM \"SiireHeader\" H "
                         "JOIN \"SiireDetail\" D ON D.\"SerialNo\" = H.\"SerialNo\" "
                         "WHERE H.\"SiireDate\" BETWEEN :START_DT AND :END_DT GROUP BY D.\"Code\""_s);
            q.Param(u"START_DT"_s).SetDate(start.date());
            q.Param(u"END_DT"_s).SetDate(now.date());
            q.Open();
            while (q.Next())
                add(int(q.Field(0).AsInteger()), q.Field(1).AsCurrency(), q.Field(2).AsCurrency());
        }
        for (const QString& sql :
             {u"SELECT L.\"MaterialCode\", SUM(O.\"Quantity\" * L.\"UseQuantity\") FROM \"UriageOrder\" O "
              "JOIN \"ItemLink\" L ON L.\"MenuCode\" = O.\"MenuCode\" "
              "WHERE O.\"DateTime\" BETWEEN :START_DT AND :END_DT GROUP BY L.\"MaterialCode\""_s,
              u"SELECT \"MaterialCode\", SUM(\"Quantity\") FROM \"MenuLoss\" "
              "WHERE \"DateTime\" BETWEEN :START_DT AND :END_DT GROUP BY \"MaterialCode\""_s}) {
            TQuery q(tr, sql);
            q.Param(u"START_DT"_s).SetDateTime(start);
            q.Param(u"END_DT"_s).SetDateTime(now);
            // Usage is taken from the loose part alone, which may go far below zero until the loop
            // below folds units and loose together.
            for (const auto& [code, used] : QuantityByMaterial(q))
                add(code, Currency(0), -used);
        }
        // Every material read is written, also one with neither a count nor any movement, which
        // ends at 0. A count of 3 units at 10 loose with 12 used gives 30 - 12 = 18, so 1 unit and
        // 8 loose.
        for (const auto& [code, material] : materials) {
            const auto& [unitLoose, stock] = material;
            const Currency total = stock.Units.MulDiv(UnitSize(unitLoose).Scaled(), Currency::Scale) + stock.Loose;
            const auto [units, loose] = SplitStock(total, unitLoose);
            WriteStock(tr, code, {units, loose});
        }
    });
}
