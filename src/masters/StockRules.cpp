/*
 * Holds the calculations and checks behind the stock screens, mostly as functions that work from
 * their arguments alone. Dates are turned into stock months by the closing day, and typed
 * quantities pass through ParseQuantity, whose refusals stay in the grid as text until
 * QuantityTyped detects them. Before a deletion, MaterialReferences or VendorReferences counts the
 * dependent rows, ReferencesWarning words them, and ConfirmReferences joins the reading, the
 * question and the handling of errors.
 */
#include "masters/StockRules.h"

#include "app/CommonProcedures.h"
#include "platform/db/TransactionScope.h"

#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int FirstYear = 1997;
constexpr int MonthEnd = 99;

// Runs a COUNT query whose only parameter is :CD; a query that yields no row counts as 0.
int Count(TTransaction& tr, const QString& sql, int code)
{
    TQuery q(tr, sql);
    q.Param(u"CD"_s).SetInteger(code);
    return q.OpenFirst() ? int(q.Field(0).AsInteger()) : 0;
}

} // namespace

// Multiplies before dividing, so that the share per loose unit is not rounded first. With 30 used,
// a unit cost of 1500, no loose cost and 20 loose units per unit, 30 * 1500 = 45000, and 45000 /
// 20 = 2250.
Currency MaterialUseCost(Currency useQuantity, Currency unitCost, Currency looseCost, Currency unitLoose)
{
    const auto mul = [](Currency a, Currency b) { return a.MulDiv(b.Scaled(), Currency::Scale); };
    // The loose cost is rounded only for this test: 0.4 counts as none and falls through to the
    // unit cost, while 12.5 is multiplied unrounded.
    if (Currency(looseCost.Round()) != Currency(0)) return mul(useQuantity, looseCost);
    if (unitCost == Currency(0)) return Currency(0);
    // One loose unit per unit needs no division, and a zero or negative number must not become the
    // divisor; both take the unit cost as it is.
    if (unitLoose == Currency(1) || unitLoose <= Currency(0)) return mul(useQuantity, unitCost);
    return mul(useQuantity, unitCost).MulDiv(Currency::Scale, unitLoose.Scaled());
}

bool ValidClosingDay(int day) { return (day >= 2 && day <= 28) || day == MonthEnd; }

// With closing day 20, 20 March belongs to March and 21 March to April; with 99 both stay in
// March. Starting from day 1 lets addMonths step without clipping the day, and 21 December moves
// to January of the next year.
QDate StockMonthOf(const QDate& date, int closingDay)
{
    const QDate month(date.year(), date.month(), 1);
    return closingDay < MonthEnd && date.day() > closingDay ? month.addMonths(1) : month;
}

QDate StockMonthAt(const QDateTime& now, const QTime& dayChange, int closingDay)
{
    return StockMonthOf(GetBusinessDate(now, dayChange), closingDay);
}

// The order of the tests matters: the month's length is asked only once the month is known to be 1
// to 12, and the full date is built only from a day that exists. Months are compared as year * 12
// + month, so with today in March 2024 (24291), April 2024 (24292) is refused as Month.
std::optional<TDateField> SiireDateProblem(int year, int month, int day, const QDate& today)
{
    if (year < FirstYear || year > today.year()) return TDateField::Year;
    if (month < 1 || month > 12 || year * 12 + month > today.year() * 12 + today.month()) return TDateField::Month;
    if (day < 1 || day > QDate(year, month, 1).daysInMonth() || QDate(year, month, day) > today) return TDateField::Day;
    return std::nullopt;
}

// The upper limit is exclusive: 99999.9999 passes and 100000 gives nothing.
std::optional<Currency> ParseQuantity(const QString& text)
{
    bool ok = false;
    const Currency value = Currency::FromString(text.trimmed(), &ok);
    if (!ok || value < Currency(0) || value >= Currency(100000)) return std::nullopt;
    return value;
}

// Each handler is a pair: the first function turns a stored value into the shown text, the second
// turns typed text into a value. Costs, amounts and dates keep typed text unconverted; only
// quantities are parsed.
std::map<QString, TMasterTable::TTextHandler> StockGridTexts()
{
    const auto none = [](const QString& text) { return QVariant(text); };
    const TMasterTable::TTextHandler amount{
        [](const QVariant& v) {
            return v.isNull() ? QString() : QLocale(QLocale::English).toString(qlonglong(Currency::FromDouble(v.toDouble()).Round()));
        },
        none};
    // Typed text that is no quantity stays text, so that the screen can refuse it (QuantityTyped).
    const TMasterTable::TTextHandler quantity{
        [](const QVariant& v) {
            // A string here is text that the parser refused; it is shown as typed instead of being
            // converted to a number.
            if (v.typeId() == QMetaType::QString) return v.toString();
            return v.isNull() ? QString() : Currency::FromDouble(v.toDouble()).ToString();
        },
        [](const QString& text) {
            const auto q = ParseQuantity(text);
            return q ? QVariant(q->ToDouble()) : QVariant(text);
        }};
    const TMasterTable::TTextHandler date{[](const QVariant& v) { return v.toDate().toString(u"yyyy/MM/dd"_s); }, none};
    std::map<QString, TMasterTable::TTextHandler> texts;
    for (const QString& field : {u"UnitCost"_s, u"LooseCost"_s, u"Cost"_s, u"Amount"_s}) texts[field] = amount;
    for (const QString& field : {u"UnitQuantity"_s, u"LooseQuantity"_s, u"UseQuantity"_s, u"UnitStock"_s, u"LooseStock"_s})
        texts[field] = quantity;
    texts[u"SiireDate"_s] = date;
    return texts;
}

// The four counts share one read-only transaction. RealStock rows with both quantities at 0 are
// left out, so a material with only such rows brings up no warning.
TStockReferences MaterialReferences(TDatabase& db, int code)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    TStockReferences refs;
    refs.Counts = Count(tr, u"SELECT COUNT(*) FROM \"RealStock\" WHERE \"MaterialCode\" = :CD "
                             "AND (\"UnitStock\" <> 0 OR \"LooseStock\" <> 0)"_s, code);
    refs.Purchases = Count(tr, u"SELECT COUNT(*) FROM \"SiireDetail\" WHERE \"Code\" = :CD"_s, code);
    refs.Losses = Count(tr, u"SELECT COUNT(*) FROM \"MenuLoss\" WHERE \"MaterialCode\" = :CD"_s, code);
    refs.Recipes = Count(tr, u"SELECT COUNT(*) FROM \"ItemLink\" WHERE \"MaterialCode\" = :CD"_s, code);
    scope.Commit();
    return refs;
}

// Fills only Purchases; the other counts stay 0 and add no line to the warning.
TStockReferences VendorReferences(TDatabase& db, int code)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TStockReferences refs;
    refs.Purchases = Count(scope.Transaction(), u"SELECT COUNT(*) FROM \"SiireHeader\" WHERE \"VendorCode\" = :CD"_s, code);
    scope.Commit();
    return refs;
}

QString ReferencesWarning(const TStockReferences& refs)
{
    if (!refs.Any()) return {};
    QStringList lines;
    if (refs.Counts) lines << u"実在庫 %1件"_s.arg(refs.Counts);
    if (refs.Purchases) lines << u"仕入 %1件"_s.arg(refs.Purchases);
    if (refs.Losses) lines << u"ロス %1件"_s.arg(refs.Losses);
    if (refs.Recipes) lines << u"使用商品 %1件"_s.arg(refs.Recipes);
    return u"次の記録があります。削除すると記録も削除されます。\r"_s + lines.join(u'\r')
           + u"\r本当に削除しますか？"_s;
}

// Only the reading and wording are inside the try, so the error prefix belongs to those failures
// alone. An empty warning agrees without asking.
bool ConfirmReferences(const std::function<TStockReferences()>& read, const QString& errorPrefix)
{
    QString warning;
    try {
        warning = ReferencesWarning(read());
    } catch (const std::exception& e) {
        ErrorMessage(errorPrefix + QString::fromUtf8(e.what()));
        return false;
    }
    return warning.isEmpty() || ConfirmMessage(warning, mbYesNo | mbDefButton2) == idYes;
}

// Relies on the quantity handler storing a double for accepted text and a string for refused text;
// an empty field is accepted.
bool QuantityTyped(const QVariant& value) { return value.isNull() || value.typeId() != QMetaType::QString; }
