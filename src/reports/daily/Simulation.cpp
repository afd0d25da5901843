/*
 * Reads six key figures of a date range in one query, then works on them in memory as paired rows
 * of counts and averages. Calc loads the figures and derives the averages; Typed keeps amounts in
 * one pair at a time; Execute turns that pair into a new total and derives the averages again.
 * Edit holds numbers while Base holds formatted text, which is parsed back whenever a base value
 * is needed. ReceiptText prints whatever the two arrays hold at that moment.
 */
#include "reports/daily/Simulation.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/SoukatuNippouDataModule.h"

using namespace Qt::StringLiterals;

namespace {

// Total and credit of the window, parties and guests, casts and staff on duty of the dates.
const QString SimulationQuery =
    u"SELECT (SELECT SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND (C.\"UriageCode\" < 9998 OR :TAX_INCLUDE = 1)), "
    u"(SELECT SUM(P.\"Price\") FROM \"Uriage\" U JOIN \"UriageSeisan\" P ON P.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND P.\"SeisanCode\" BETWEEN 100 AND 199), "
    u"(SELECT COUNT(*) FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E), "
    u"(SELECT SUM(\"Person\") FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E), "
    u"(SELECT COUNT(C.\"Code\") FROM \"Companion\" C JOIN \"Kintai\" K ON C.\"Code\" = K.\"CompanionCode\" "
    u" WHERE K.\"DataDate\" BETWEEN :S_DT AND :E_DT AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(S.\"Code\") FROM \"Staff\" S JOIN \"StaffKintai\" K ON S.\"Code\" = K.\"StaffCode\" "
    u" WHERE K.\"DataDate\" BETWEEN :S_DT AND :E_DT AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)) "
    u"FROM RDB$DATABASE"_s;

// Gives whole amounts with thousands separators, such as 1,000,000; BaseValue relies on this form
// when it strips the commas.
QString SimulationAmount(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }

} // namespace

TSimulationFigures ReadSimulation(TDatabase& db, const QDate& from, const QDate& to, bool taxInclude)
{
    TSimulationFigures f;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), SimulationQuery);
    TReportPeriod(from, to, SystemPreset.UpdateTime).Bind(q);
    // With 1 the query also sums charge lines whose UriageCode is 9998 or higher; with 0 they stay
    // out of the total.
    q.Param(u"TAX_INCLUDE"_s).SetInteger(taxInclude ? 1 : 0);
    // Attendance is matched by date with both ends included, unlike the check-out window, which
    // leaves its end out.
    q.Param(u"S_DT"_s).SetDate(from);
    q.Param(u"E_DT"_s).SetDate(to);
    q.Open();
    if (q.Next()) {
        // SUM over no rows gives NULL in SQL, so a range without sales reads as 0.
        const auto money = [&](int i) { return q.Field(i).IsNull() ? Currency() : q.Field(i).AsCurrency(); };
        const auto count = [&](int i) { return q.Field(i).IsNull() ? 0 : q.Field(i).AsInteger(); };
        // The order must follow both the query's columns and the struct's fields: parties come
        // before guests here, while Calc puts guests in row 3 and parties in row 5.
        f = {money(0), money(1), count(2), count(3), count(4), count(5)};
    }
    scope.Commit();
    return f;
}

void TSimulation::Calc(const TSimulationFigures& f)
{
    Edit.fill(Currency());
    Edit[1] = f.Total;
    Edit[2] = f.Credit;
    Base[1].clear();
    Base[2].clear();
    Base[3] = SimulationAmount(Currency(f.Nsuu));
    Base[5] = SimulationAmount(Currency(f.Kumi));
    Base[7] = SimulationAmount(Currency(f.Casts));
    Base[9] = SimulationAmount(Currency(f.Staff));
    // Must come last, since it divides Edit[1] by the counts just stored in the odd rows.
    Averages();
}

// Works from the rounded text, so decimals are gone: a total of 100,000 over 3 guests is kept as
// 33,333, and 3 × 33,333 gives 99,999.
Currency TSimulation::BaseValue(int row) const { return Currency::FromString(QString(Base[size_t(row)]).remove(u','), nullptr); }

void TSimulation::Averages()
{
    for (int row : {4, 6, 8, 10}) {
        const Currency count = BaseValue(row - 1);
        // A count of zero, or below, gives "0" instead of a division.
        Base[size_t(row)] = count > Currency() ? SimulationAmount(Quotient(Edit[1], count)) : u"0"_s;
    }
}

void TSimulation::Execute()
{
    // These starting values make count × average equal the present total, so a run with no pair
    // set leaves the total alone and just refreshes the averages.
    Currency x(1), y = Edit[1];
    for (int count : {3, 5, 7, 9}) {
        const Currency& n = Edit[size_t(count)];
        const Currency& a = Edit[size_t(count + 1)];
        // Zero stands for "not set", so an amount of 0 cannot be used as a what-if value.
        if (n == Currency() && a == Currency()) continue;
        if (n != Currency()) {
            // Guests are taken as typed; parties, casts and staff are whole.
            x = count == 3 ? n : Currency(n.Trunc());
            // The typed count replaces the base count, so Averages divides by it and later runs
            // start from it.
            Base[size_t(count)] = SimulationAmount(x);
        } else {
            x = BaseValue(count);
        }
        // A side left at zero comes from the base values: with only 100 guests set, the base
        // average of row 4 is used.
        y = a != Currency() ? a : BaseValue(count + 1);
        break;
    }
    // Scaled() carries the factor Currency::Scale, which the division takes out again: 100 ×
    // 10,000 becomes 1,000,000.
    Edit[1] = y.MulDiv(x.Scaled(), Currency::Scale);   // count × average to four decimals
    Averages();
}

void TSimulation::Typed(int row)
{
    if (row < 3) return;
    // Integer division numbers the pairs: rows 3 and 4 give 0, rows 9 and 10 give 3. Typing in row
    // 6 gives 1, so rows 5 and 6 keep their amounts.
    const int pair = (row - 3) / 2;
    for (int r = 3; r <= RowCount; ++r)
        if ((r - 3) / 2 != pair) Edit[size_t(r)] = Currency();
}

QString TSimulation::ReceiptText(const TReceiptText& text, const QString& storeName, const QDate& from, const QDate& to) const
{
    const bool wide = text.CharCount() == 48;
    const bool daily = from == to;
    QString dates = AnsiFormat(u"%4d/%.2d/%.2d"_s, {from.year(), from.month(), from.day()});
    if (!daily) dates += u"～"_s + AnsiFormat(u"%4d/%.2d/%.2d"_s, {to.year(), to.month(), to.day()});
    // The name, gap and value fill the line exactly: 20 + 8 + 20 = 48 columns, or 20 + 2 + 20 = 42
    // on narrower paper.
    const QString line = u"%-20.20s"_s + QString(wide ? 8 : 2, u' ') + u"%20s"_s;
    const auto item = [&](const QString& name, const QString& value) {
        return AnsiFormat(line, {ToZenkaku(name), value}) + u'\n';
    };
    QString t = storeName + u"\n\n"_s;
    // The title's four full-width characters take 8 columns, so a date field of 40 or 34 ends at
    // the same right edge as the item values.
    t += (daily ? u"売上日報"_s : u"売上月報"_s) + AnsiFormat(u"%*s"_s, {wide ? 40 : 34, dates}) + u'\n';
    t += text.ReceiptSeparator();
    t += item(u"総売上"_s, SimulationAmount(Edit[1])) + item(u"(内クレジット売上)"_s, SimulationAmount(Edit[2]));
    t += text.ReceiptSeparator();
    t += item(u"客数"_s, Base[3]) + item(u"客単価"_s, Base[4]) + u'\n';
    t += item(u"組数"_s, Base[5]) + item(u"組単価"_s, Base[6]) + u'\n';
    return t;
}
