/*
 * Calculates the sales, tax, cast and stock reports from the receipt, attendance and stock tables.
 * A typical calculation turns the dates into a TReportPeriod, reads sums through TPeriodQuery
 * inside a transaction scope, sorts them into columns by class code, and replaces its result
 * member after the commit, so a failed run leaves the previous result in place. Receipts are dated
 * by check-out, order lines by their own time. CalcJoshiShukkinList runs CalcJoshiRank day by day,
 * which starts with CalcJoshiSales; that one and CalcJisseki both use ReceiptTantos to learn which
 * persons served a receipt.
 */
#include "model/GeppouDataModule.h"

#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/StockControlDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QLocale>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Floor tables lie below this pointer. The SQL of CalcHibetuGeppou has the same 128 written out,
// so the two must change together.
constexpr int FrontRptr = 128;

// The class group of a sales line; the by-day and by-table reports each map groups to columns.
enum TClassGroup { cgNone, cgRoom, cgDrink, cgBottle, cgFood, cgOther, cgService, cgDiscount, cgMember, cgTax };

// The ranges do not overlap: 52 is cut out of the other items and 80 out of the discounts. A code
// in none of them, such as 5, 55 or 9999, gives cgNone and stays out of the columns.
TClassGroup ClassGroup(int code)
{
    if (code >= 0 && code <= 3)
        return cgRoom;
    if (code == 10)
        return cgDrink;
    if (code == 15)
        return cgBottle;
    if (code == 20)
        return cgFood;
    if ((code >= 30 && code <= 51) || code == 53 || code == 54 || (code >= 200 && code <= 9997))
        return cgOther;
    if (code == 52)
        return cgService;
    if ((code >= 60 && code <= 79) || (code >= 81 && code <= 199))
        return cgDiscount;
    if (code == 80)
        return cgMember;
    if (code == 9998)
        return cgTax;
    return cgNone;
}

// Returns a pointer into row so the caller can add to the column directly; null tells it to skip
// the amount.
Currency* HibetuColumn(THibetuGeppouRow& row, int uriageCode)
{
    switch (ClassGroup(uriageCode)) {
    case cgRoom: return &row.RoomTotal;
    case cgDrink: return &row.DrinkTotal;
    case cgBottle: return &row.BottleTotal;
    case cgFood: return &row.FoodTotal;
    case cgOther: return &row.OtherTotal;
    case cgService: return &row.ServiceTotal;
    case cgDiscount: return &row.DiscountTotal;
    case cgMember: return &row.MemberDiscount;
    case cgTax: return &row.Tax1Total;
    case cgNone: break;
    }
    return nullptr;
}

// Groups fall differently here than by day: service code 52 joins the other items in ItemCharge,
// and bottles have no column, so their amounts do not show in the by-table rows.
Currency* HeyabetuColumn(THeyabetuGeppouRow& row, int uriageCode)
{
    switch (ClassGroup(uriageCode)) {
    case cgRoom: return &row.RoomCharge;
    case cgDrink: return &row.DrinkCharge;
    case cgFood: return &row.FoodCharge;
    case cgOther:
    case cgService: return &row.ItemCharge;
    case cgDiscount: return &row.TicketDiscount;
    case cgMember: return &row.MemberDiscount;
    case cgTax: return &row.Tax1;
    case cgBottle:
    case cgNone: break;
    }
    return nullptr;
}

// Codes 0, 700 and 800 share the cash column and 100 to 199 the credit column, so callers must add
// rather than assign. Other codes return null and are skipped.
Currency* PaymentColumn(THibetuGeppouRow& row, int seisanCode)
{
    if (seisanCode == 0 || seisanCode == 700 || seisanCode == 800)
        return &row.CashTotal;
    if (seisanCode >= 100 && seisanCode <= 199)
        return &row.CreditTotal;
    return nullptr;
}

// A statement over the sales of a period: :PeriodStart and :PeriodEnd bound, and :Shift where
// the statement groups by business date (BusinessDate below).
class TPeriodQuery : public TQuery {
public:
    TPeriodQuery(TTransaction& tr, const QString& sql, const TReportPeriod& period) : TQuery(tr, sql)
    {
        period.Bind(*this, u"PeriodStart"_s, u"PeriodEnd"_s);
        if (HasParam(u"Shift"_s))
            Param(u"Shift"_s).SetInteger(period.Shift());
    }
};

// The business date of a sale's check-out, in SQL.
const QString BusinessDate = u"CAST(DATEADD(MILLISECOND, CAST(:Shift AS BIGINT), U.\"CheckOutTime\") AS DATE)"_s;
// The end is exclusive: a check-out exactly at PeriodEnd belongs to the next period. Statements
// using this text must name the receipt table U.
const QString InPeriod = u"U.\"CheckOutTime\" >= :PeriodStart AND U.\"CheckOutTime\" < :PeriodEnd"_s;

} // namespace

TGeppouDataModule::TGeppouDataModule(TDatabase& db, TSystemPresetDataModule& settings,
                                     const TRoomPresetDataModule& presets, const TChargePresetDataModule& charges,
                                     const TStockControlDataModule& stock)
    : FDb(db), FSettings(settings), FPresets(presets), FCharges(charges), FStock(stock)
{
}

TGeppouDataModule::~TGeppouDataModule() = default;

TReportPeriod TGeppouDataModule::Period(const QDate& StartDate, const QDate& EndDate) const
{
    return TReportPeriod(StartDate, EndDate, SystemPreset.UpdateTime);
}

// Returns true when the range was refused, after telling the user; exactly MaxDays still passes.
// CalcTaxGeppou depends on this check, since its buffer has MaxDays slots.
bool TGeppouDataModule::RefuseLongRange(const TReportPeriod& period) const
{
    if (period.Days() <= MaxDays)
        return false;
    Prompt().Error(u"31日分を超える印刷はできません"_s);
    return true;
}

// The opening time as a fraction of a day: nine hours open is 32,400,000 ms over 86,400,000, or
// 0.375.
double TGeppouDataModule::OpenDays(const QDate& date) const
{
    QDateTime open, close;
    FCharges.GetOpenCloseTime(QDateTime(date, SystemPreset.UpdateTime), open, close);
    return double(open.msecsTo(close)) / (24.0 * 60 * 60 * 1000);
}

// Makes one row per date found in Eigyoubi, in date order from the map, then fills the columns
// from separate statements. Returns false with the old rows untouched when the range is too long.
bool TGeppouDataModule::CalcHibetuGeppou(const QDate& StartDate, const QDate& EndDate)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    if (RefuseLongRange(period))
        return false;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    std::map<QDate, THibetuGeppouRow> days;   // the open days only
    {
        TQuery open(tr, u"SELECT \"DataDate\" FROM \"Eigyoubi\" WHERE \"DataDate\" >= :StartDate AND \"DataDate\" <= :EndDate"_s);
        open.Param(u"StartDate"_s).SetDate(StartDate);
        open.Param(u"EndDate"_s).SetDate(EndDate);
        open.Open();
        while (open.Next())
            days[open.Field(0).AsDate()].Hiduke = open.Field(0).AsDate();
    }
    // Looks a date up without creating it, so sales on a date missing from Eigyoubi are left out
    // and add no row.
    const auto day = [&days](const TField& date) {
        auto it = days.find(date.AsDate());
        return it == days.end() ? nullptr : &it->second;
    };
    {
        // Parties and stays at the floor tables, first settlements only.
        TPeriodQuery parties(tr, u"SELECT "_s + BusinessDate + u", COUNT(*), SUM(U.\"Person\"), "
                                 "SUM(U.\"CheckOutTime\" - U.\"CheckInTime\") FROM \"Uriage\" U "
                                 "WHERE U.\"ReStartCount\" = 0 AND U.\"Rptr\" < 128 AND "_s + InPeriod + u" GROUP BY 1"_s,
                             period);
        parties.Open();
        while (parties.Next())
            if (THibetuGeppouRow* row = day(parties.Field(0))) {
                row->Kumi = int(parties.Field(1).AsInteger());
                row->Nsuu = int(parties.Field(2).AsInteger());
                row->StayTime = parties.Field(3).AsDouble();
            }
    }
    {
        // There is no test of ReStartCount here: a receipt settled again adds its amounts,
        // although the party statement above leaves it out.
        TPeriodQuery lines(tr, u"SELECT "_s + BusinessDate + u", C.\"UriageCode\", SUM(C.\"Price\") FROM \"Uriage\" U "
                               "JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s + InPeriod
                               + u" GROUP BY 1, 2"_s,
                           period);
        lines.Open();
        while (lines.Next())
            if (THibetuGeppouRow* row = day(lines.Field(0)))
                if (Currency* column = HibetuColumn(*row, int(lines.Field(1).AsInteger())))
                    *column += lines.Field(2).AsCurrency();
    }
    {
        TPeriodQuery payments(tr, u"SELECT "_s + BusinessDate + u", S.\"SeisanCode\", SUM(S.\"Price\") FROM \"Uriage\" U "
                                  "JOIN \"UriageSeisan\" S ON S.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s + InPeriod
                                  + u" GROUP BY 1, 2"_s,
                              period);
        payments.Open();
        while (payments.Next())
            if (THibetuGeppouRow* row = day(payments.Field(0)))
                if (Currency* column = PaymentColumn(*row, int(payments.Field(1).AsInteger())))
                    *column += payments.Field(2).AsCurrency();
    }
    // OpenTime is capacity over the whole floor: 0.375 days open with 20 tables gives 7.5 table
    // days.
    const int tables = FPresets.GetMaxRoomCount();
    for (auto& [date, row] : days)
        row.OpenTime = OpenDays(date) * tables;

    scope.Commit();
    FHibetuRows.clear();
    for (const auto& [date, row] : days)
        FHibetuRows.push_back(row);
    return true;
}

// Fills one row per floor table plus two for the front and the restaurant. No limit on the range
// applies, since days are summed rather than listed.
void TGeppouDataModule::CalcHeyabetuGeppou(const QDate& StartDate, const QDate& EndDate)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    double openSum = 0;
    for (int i = 0; i < period.Days(); ++i)
        openSum += OpenDays(StartDate.addDays(i));

    // The floor tables in pointer order, then the front and the restaurant.
    const int tables = FPresets.GetMaxRoomCount();
    // Index equals table pointer; with 20 tables, index 20 is the front and 21 the restaurant.
    std::vector<THeyabetuGeppouRow> rows(size_t(tables) + 2);
    for (int r = 0; r < tables; ++r) {
        rows[size_t(r)].RoomNumber = FPresets.GetRoomNumber(r);
        rows[size_t(r)].OpenTime = openSum;
    }
    rows[size_t(tables)].RoomNumber = THeyabetuGeppouRow::FrontRoomNumber;
    rows[size_t(tables) + 1].RoomNumber = THeyabetuGeppouRow::RestaurantRoomNumber;
    // Every pointer above the front's (lounges, the correction table) counts as the restaurant;
    // a pointer below it that is no floor table has no row.
    const auto rowOf = [&rows, tables](const TField& rptrField) -> THeyabetuGeppouRow* {
        const int rptr = int(rptrField.AsInteger());
        if (rptr >= 0 && rptr < tables)
            return &rows[size_t(rptr)];
        if (rptr == FrontRptr)
            return &rows[size_t(tables)];
        if (rptr > FrontRptr)
            return &rows[size_t(tables) + 1];
        return nullptr;
    };

    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    {
        // Parties and persons come from first settlements, and a party without a person count is
        // not counted. The stay sums the later settlements too, since its term has no such
        // condition.
        TPeriodQuery parties(tr, u"SELECT U.\"Rptr\", "
                                 "SUM(CASE WHEN U.\"ReStartCount\" = 0 AND U.\"Person\" IS NOT NULL THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN U.\"ReStartCount\" = 0 THEN U.\"Person\" ELSE 0 END), "
                                 "SUM(U.\"CheckOutTime\" - U.\"CheckInTime\") FROM \"Uriage\" U WHERE "_s
                                 + InPeriod + u" GROUP BY 1"_s,
                             period);
        parties.Open();
        while (parties.Next())
            if (THeyabetuGeppouRow* row = rowOf(parties.Field(0))) {
                // Several pointers above the front's land in the restaurant row, so the counts are
                // added. A floor pointer has its row to itself, and the front and restaurant get
                // no stay time.
                row->Kumi += int(parties.Field(1).AsInteger());
                row->Nsuu += int(parties.Field(2).AsInteger());
                if (parties.Field(0).AsInteger() < FrontRptr)
                    row->StayTime = parties.Field(3).AsDouble();
            }
    }
    {
        TPeriodQuery lines(tr, u"SELECT U.\"Rptr\", C.\"UriageCode\", SUM(C.\"Price\") FROM \"Uriage\" U "
                               "JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s + InPeriod
                               + u" GROUP BY 1, 2"_s,
                           period);
        lines.Open();
        while (lines.Next())
            if (THeyabetuGeppouRow* row = rowOf(lines.Field(0)))
                if (Currency* column = HeyabetuColumn(*row, int(lines.Field(1).AsInteger())))
                    *column += lines.Field(2).AsCurrency();
    }
    scope.Commit();
    // Sorting must wait until the sums are in, because rowOf finds rows by pointer position.
    std::sort(rows.begin(), rows.end(),
              [](const THeyabetuGeppouRow& a, const THeyabetuGeppouRow& b) { return a.RoomNumber < b.RoomNumber; });
    FHeyabetuRows = std::move(rows);
}

// Fills a buffer with one slot per calendar day, so a day without receipts still has its date,
// with its sums left at their defaults.
bool TGeppouDataModule::CalcTaxGeppou(const QDate& StartDate, const QDate& EndDate)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    if (RefuseLongRange(period))
        return false;
    std::array<TTaxData, MaxDays> buffer{};
    for (int i = 0; i < MaxDays; ++i)
        if (i < period.Days())
            buffer[size_t(i)].DataDate = StartDate.addDays(i);
    TTransactionScope scope(FDb);
    {
        // The inner join drops receipts without a tax record from the counts as well as the sums.
        // Parties and persons take first settlements; the tax sums and the receipt number range
        // take later ones too.
        TPeriodQuery taxes(scope.Transaction(),
                           u"SELECT "_s + BusinessDate + u", "
                           "SUM(CASE WHEN U.\"ReStartCount\" = 0 THEN 1 ELSE 0 END), "
                           "SUM(CASE WHEN U.\"ReStartCount\" = 0 THEN U.\"Person\" ELSE 0 END), "
                           "SUM(T.\"Tax1Object\"), SUM(T.\"Tax1Exclude\"), SUM(T.\"Tax1Include\"), "
                           "MIN(U.\"ReceiptNo\"), MAX(U.\"ReceiptNo\") FROM \"Uriage\" U "
                           "JOIN \"UriageTax\" T ON T.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s
                               + InPeriod + u" GROUP BY 1"_s,
                           period);
        taxes.Open();
        while (taxes.Next()) {
            // The slot is the distance from the first day: the 4th in a range from the 1st goes to
            // index 3. The period condition and the length check have to keep the index inside the
            // buffer.
            TTaxData& d = buffer[size_t(StartDate.daysTo(taxes.Field(0).AsDate()))];
            d.Kumi = int(taxes.Field(1).AsInteger());
            d.Nsuu = int(taxes.Field(2).AsInteger());
            d.Tax1Object = taxes.Field(3).AsCurrency();
            d.Tax1Exclude = taxes.Field(4).AsCurrency();
            d.Tax1Include = taxes.Field(5).AsCurrency();
            d.StartReceiptNo = taxes.Field(6).AsInteger();
            d.EndReceiptNo = taxes.Field(7).AsInteger();
        }
    }
    scope.Commit();
    TaxDataBuffer = buffer;
    return true;
}

// Sums one business day without service charge 52, code 54 and codes from 9998 up. IsCastSales
// makes the same selection, so the two should change together.
Currency TGeppouDataModule::CalcTotalCheck(const QDate& StartDate)
{
    TTransactionScope scope(FDb);
    Currency total;
    {
        // The + 0 makes the receipt number an expression, which keeps a plain index on it from
        // being used for the test; receipts numbered 0 or below are left out.
        TPeriodQuery check(scope.Transaction(),
                           u"SELECT SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
                           "WHERE U.\"ReceiptNo\" + 0 > 0 AND C.\"UriageCode\" <> 52 AND C.\"UriageCode\" <> 54 "
                           "AND C.\"UriageCode\" < 9998 AND "_s + InPeriod,
                           Period(StartDate, StartDate));
        if (check.OpenFirst())
            total = check.Field(0).AsCurrency();
    }
    scope.Commit();
    return total;
}

namespace {

// The persons in charge of a receipt's items whose quantities, summed per receipt, person and
// item over the order lines of the period, stay above 0: per receipt and person, whether one
// such item has a set-charge division and no B nomination (Own) and whether one has a B
// nomination (B). setItemsOnly: only set-charge division items count.
struct TTanto {
    bool Own = false;
    bool B = false;
};
using TReceiptTantos = std::map<qint64, std::map<int, TTanto>>;

// Works in two passes: net quantities per receipt, person and item first, then the flags per
// person. A receipt whose items cancel out completely does not appear in the result, which
// CalcJisseki relies on when it asks whether a receipt was served.
TReceiptTantos ReceiptTantos(TTransaction& tr, const TReportPeriod& period, bool setItemsOnly)
{
    // The order lines as they are, summed per receipt, person and item here: an engine's sort
    // of every line of the period costs more than the lines' reading.
    struct TItem {
        qint64 Quantity = 0;
        qint64 BFlag = 0;
    };
    std::map<std::tuple<qint64, std::optional<int>, int>, TItem> items;   // a line without a person apart
    TPeriodQuery q(tr,
                   u"SELECT O.\"ReceiptNo\", O.\"Tanto\", O.\"MenuCode\", O.\"Quantity\", I.\"BRankNominateFlag\" "
                   "FROM \"UriageOrder\" O JOIN \"MenuItem\" I ON I.\"Code\" = O.\"MenuCode\" "
                   "WHERE O.\"ReceiptNo\" + 0 > 0 AND O.\"DateTime\" >= :PeriodStart AND O.\"DateTime\" < :PeriodEnd"_s
                       + (setItemsOnly ? u" AND I.\"TableChargeWhenSelectFlag\" <> 0"_s : QString()),
                   period);
    q.Open();
    while (q.Next()) {
        // A null person must not cancel against person 0: one item without a person and a return
        // of one by person 0 would otherwise net to 0 and vanish.
        const std::optional<int> person = q.Field(1).IsNull() ? std::nullopt : std::optional<int>(int(q.Field(1).AsInteger()));
        TItem& item = items[{q.Field(0).AsInteger(), person, int(q.Field(2).AsInteger())}];
        item.Quantity += q.Field(3).AsInteger();
        // The flag belongs to the menu item, so the lines under one key carry the same value and
        // overwriting loses nothing.
        item.BFlag = q.Field(4).AsInteger();
    }
    TReceiptTantos receipts;
    for (const auto& [key, item] : items) {
        // Two ordered and two returned net to 0, and the item no longer makes its person a server
        // of the receipt.
        if (item.Quantity <= 0)
            continue;
        // Indexing creates the person's entry even when neither flag gets set, so the person still
        // counts in the divisor of Shares. Lines without a person become person 0 here.
        TTanto& tanto = receipts[std::get<0>(key)][std::get<1>(key).value_or(0)];
        tanto.Own = tanto.Own || item.BFlag == 0;
        tanto.B = tanto.B || item.BFlag == 1;
    }
    return receipts;
}

// A receipt's class lines: sums per class code.
using TReceiptLines = std::map<qint64, std::map<int, Currency>>;

bool IsCastSales(int uriageCode) { return uriageCode != 52 && uriageCode != 54 && uriageCode < 9998; }

// Every cast's shares of the receipts she takes part in (taking(tanto) on the receipt's
// persons): each receipt's cast sales divided by its persons, rounded per receipt; with total,
// also the whole receipt, service charge and tax, rounded per class. Each receipt is divided
// once and its shares handed to each of its persons taking part.
struct TShares {
    Currency Sales, Total, Service, Tax;
};

std::unordered_map<int, TShares> Shares(const TReceiptTantos& tantos, const TReceiptLines& lines,
                                        const std::function<bool(const TTanto&)>& taking)
{
    std::unordered_map<int, TShares> byCast;
    for (const auto& [receipt, persons] : tantos) {
        // Order lines are picked by order time and receipts by check-out, so a receipt can have
        // persons here without lines in the period.
        const auto sales = lines.find(receipt);
        if (sales == lines.end())
            continue;
        // The divisor includes person 0 and the persons that taking turns down, so their part is
        // not spread over the others: 9,000 over three persons is 3,000 each, even if just one
        // takes part. An entry exists because of a person, so the count is at least 1.
        const int count = int(persons.size());
        TShares share;
        Currency castSales;
        for (const auto& [code, price] : sales->second) {
            if (IsCastSales(code))
                castSales += price;
            // Total, service and tax are divided class by class, while the cast sales are summed
            // first and divided once after the loop, so the two can differ by rounding.
            const Currency part = price.MulDiv(1, count);
            share.Total += part;
            if (code == 52)
                share.Service += part;
            if (code == 9998)
                share.Tax += part;
        }
        share.Sales = castSales.MulDiv(1, count);
        for (const auto& [cast, tanto] : persons)
            if (taking(tanto)) {
                TShares& shares = byCast[cast];
                shares.Sales += share.Sales;
                shares.Total += share.Total;
                shares.Service += share.Service;
                shares.Tax += share.Tax;
            }
    }
    return byCast;
}

} // namespace

// Lists the casts with attendance in the range, then gives them their shares of the receipts,
// computed in memory from lines and persons read apart. Shares of casts not on the list are
// dropped.
void TGeppouDataModule::CalcJoshiSales(const QDate& StartDate, const QDate& EndDate, TJoshiRankList& RankList,
                                       bool GetTotalSales, bool CalcSalesB)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    // When B sales are reported apart or left out, persons with just B items get nothing in
    // Uriage, yet they still count in the divisor.
    const bool excludeB = CalcSalesB || FWithoutBNominate;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    const auto bindDates = [&](TQuery& q) {
        q.Param(u"StartDate"_s).SetDate(StartDate);
        q.Param(u"EndDate"_s).SetDate(EndDate);
    };
    {
        // Days counted before the names are joined: the engine then sorts one narrow row per cast.
        TQuery casts(tr, u"SELECT K.\"CompanionCode\", C.\"Name\", K.\"Days\" FROM (SELECT \"CompanionCode\", "
                         "COUNT(DISTINCT \"DataDate\") AS \"Days\" FROM \"Kintai\" "
                         "WHERE \"DataDate\" >= :StartDate AND \"DataDate\" <= :EndDate "
                         "AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL) GROUP BY 1) K "
                         "JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" ORDER BY 1"_s);
        bindDates(casts);
        casts.Open();
        while (casts.Next())
            RankList.Get(RankList.AddItem(int(casts.Field(0).AsInteger()), casts.Field(1).AsString())).ShukkinSuu =
                int(casts.Field(2).AsInteger());
    }
    TReceiptLines lines;
    {
        // A receipt holds one line per class: read as they are, nothing to sum.
        TPeriodQuery q(tr, u"SELECT U.\"ReceiptNo\", C.\"UriageCode\", C.\"Price\" FROM \"Uriage\" U "
                           "JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"ReceiptNo\" + 0 > 0 AND "_s
                           + InPeriod,
                       period);
        q.Open();
        while (q.Next())
            lines[q.Field(0).AsInteger()][int(q.Field(1).AsInteger())] = q.Field(2).AsCurrency();
    }
    std::map<int, std::pair<Currency, Currency>> adjustments;   // Sales, SalesB
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", SUM(\"Sales\"), SUM(\"SalesB\") FROM \"CastSalesAdjust\" "
                     "WHERE \"DataDate\" >= :StartDate AND \"DataDate\" <= :EndDate GROUP BY 1"_s);
        bindDates(q);
        q.Open();
        while (q.Next())
            adjustments[int(q.Field(0).AsInteger())] = {q.Field(1).AsCurrency(), q.Field(2).AsCurrency()};
    }
    // Uriage rests on items with a set-charge division, whereas the B shares below take in items
    // without one as well.
    const TReceiptTantos setTantos = ReceiptTantos(tr, period, true);
    const TReceiptTantos allTantos = CalcSalesB ? ReceiptTantos(tr, period, false) : TReceiptTantos{};
    const auto ownShares = Shares(setTantos, lines, [excludeB](const TTanto& t) { return !excludeB || t.Own; });
    const auto bShares = CalcSalesB ? Shares(allTantos, lines, [](const TTanto& t) { return t.B; })
                                    : std::unordered_map<int, TShares>{};
    const auto sharesOf = [](const std::unordered_map<int, TShares>& shares, int cast) {
        const auto it = shares.find(cast);
        return it == shares.end() ? TShares{} : it->second;
    };
    for (int i = 0; i < RankList.Count(); ++i) {
        TJoshiRank& r = RankList.Get(i);
        const auto adjustment = adjustments[r.CompanionCode];
        const TShares own = sharesOf(ownShares, r.CompanionCode);
        // The adjustment goes into Uriage and UriageB, not into the totals: a share of 30,000 with
        // an adjustment of -2,000 shows 28,000.
        r.Uriage = own.Sales + adjustment.first;
        // Written as zero when not asked for, so a list used before keeps no old totals.
        r.TotalUriage = GetTotalSales ? own.Total : Currency();
        r.ServiceCharge = GetTotalSales ? own.Service : Currency();
        r.Tax = GetTotalSales ? own.Tax : Currency();
        r.UriageB = r.TotalUriageB = Currency();
        if (CalcSalesB) {
            const TShares b = sharesOf(bShares, r.CompanionCode);
            r.UriageB = b.Sales + adjustment.second;
            if (GetTotalSales)
                r.TotalUriageB = b.Total;
        }
    }
    scope.Commit();
}

// Builds the ranking in a fixed order: CalcJoshiSales fills the list, the nomination and set
// figures are added to the casts found in it, and sorting comes last. With OneDayFlag the set
// figures are skipped.
void TGeppouDataModule::CalcJoshiRank(const QDate& StartDate, const QDate& EndDate, TJoshiRankList& RankList,
                                      bool OneDayFlag, bool GetTotalSales, bool CalcSalesB)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    CalcJoshiSales(StartDate, EndDate, RankList, GetTotalSales, CalcSalesB);
    // Returns null for a cast not on the list, such as one without attendance, so her figures are
    // left out.
    const auto listed = [&RankList](const TField& code) -> TJoshiRank* {
        const int i = RankList.FindCompanion(int(code.AsInteger()));
        return i < 0 ? nullptr : &RankList.Get(i);
    };
    {
        // Guest sets nominating the cast with an A or a B item.
        TPeriodQuery nominations(
            tr, u"SELECT X.\"CompanionCode\", SUM(X.A), SUM(X.B) FROM (SELECT N.\"CompanionCode\", "
                "MAX(CASE WHEN M.\"ARankNominateFlag\" <> 0 THEN 1 ELSE 0 END) A, "
                "MAX(CASE WHEN M.\"BRankNominateFlag\" <> 0 THEN 1 ELSE 0 END) B "
                "FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" L ON L.\"ReceiptNo\" = U.\"ReceiptNo\" "
                "JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = L.\"ReceiptNo\" AND N.\"IndexNo\" = L.\"IndexNo\" "
                "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE U.\"ReceiptNo\" + 0 > 0 AND "_s
                + InPeriod + u" GROUP BY N.\"CompanionCode\", N.\"ReceiptNo\", N.\"IndexNo\") X GROUP BY 1"_s,
            period);
        nominations.Open();
        while (nominations.Next())
            if (TJoshiRank* r = listed(nominations.Field(0))) {
                // The inner query reduces a guest set to 0 or 1 per cast and kind: two A items for
                // one guest count as one, an A and a B item as one of each.
                r->ANominateCount = int(nominations.Field(1).AsInteger());
                r->BNominateCount = int(nominations.Field(2).AsInteger());
            }
    }
    if (!OneDayFlag) {
        // Sets: each set's nominated casts share it; a cast counts it with an A or B item.
        struct TSetShare {
            int Count = 0;
            Currency Charge;
        };
        // Grouping by the number of casts lets the charges of equal divisor be summed first and
        // divided once, which keeps rounding down to one step per group.
        std::map<std::pair<int, int>, TSetShare> setShares;   // (cast, casts in the set)
        {
            // The rows of one set must arrive together for the grouping below, hence the ORDER BY.
            // Sets are chosen by their start time, not by the receipt's check-out.
            TPeriodQuery sets(tr, u"SELECT S.\"ReceiptNo\", S.\"IndexNo\", S.\"SetNo\", S.\"Charge\", N.\"CompanionCode\", "
                                  "CASE WHEN M.\"ARankNominateFlag\" = 1 OR M.\"BRankNominateFlag\" = 1 THEN 1 ELSE 0 END "
                                  "FROM \"UriageSetChargeRank\" S JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = S.\"ReceiptNo\" "
                                  "AND N.\"IndexNo\" = S.\"IndexNo\" AND N.\"SetNo\" = S.\"SetNo\" "
                                  "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE S.\"ReceiptNo\" + 0 > 0 "
                                  "AND S.\"StartTime\" >= :PeriodStart AND S.\"StartTime\" < :PeriodEnd ORDER BY 1, 2, 3"_s,
                              period);
            sets.Open();
            struct TRow {
                int Cast;
                bool Nominated;
            };
            std::vector<TRow> set;
            Currency charge;
            // Selected receipt numbers are above 0, so the first row differs from this key and
            // closes an empty set without effect.
            std::tuple<qint64, qint64, qint64> key{-1, -1, -1};
            // The divisor counts distinct casts of the set, nominated or not: rows for casts 5, 5
            // and 8 give 2. Shares go just to the rows with an A or B item.
            const auto close = [&] {
                std::set<int> casts;
                for (const TRow& row : set)
                    casts.insert(row.Cast);
                for (const TRow& row : set)
                    if (row.Nominated) {
                        TSetShare& share = setShares[{row.Cast, int(casts.size())}];
                        ++share.Count;
                        share.Charge += charge;
                    }
                set.clear();
            };
            while (sets.Next()) {
                const std::tuple<qint64, qint64, qint64> next{sets.Field(0).AsInteger(), sets.Field(1).AsInteger(),
                                                              sets.Field(2).AsInteger()};
                // The finished set must be closed before charge takes the new row's value, since
                // close reads it.
                if (next != key)
                    close();
                key = next;
                charge = sets.Field(3).AsCurrency();
                set.push_back({int(sets.Field(4).AsInteger()), sets.Field(5).AsInteger() != 0});
            }
            // No following row closes the last set, so it is done here; with no rows at all it
            // does nothing.
            close();
        }
        for (int i = 0; i < RankList.Count(); ++i) {
            TJoshiRank& r = RankList.Get(i);
            // The loops below add up, so the figures must start from zero.
            r.SetCount = r.SetUriage = r.NominateUriage = r.AccompanyUriage = Currency();
            r.AccompanyCount = 0;
        }
        for (const auto& [castAndCount, share] : setShares) {
            const int index = RankList.FindCompanion(castAndCount.first);
            if (index < 0)
                continue;
            TJoshiRank& r = RankList.Get(index);
            // Counts are fractions: three sets alone and two shared with one other cast give 3 + 1
            // = 4.
            r.SetCount += Currency(share.Count).MulDiv(1, castAndCount.second);
            r.SetUriage += share.Charge.MulDiv(1, castAndCount.second);
        }
        // Counts and prices come per nominated item, priced from MenuItem, and are not divided
        // among casts.
        TPeriodQuery results(tr, u"SELECT N.\"CompanionCode\", M.\"NominateResultFlag\", M.\"AccompanyResultFlag\", "
                                 "COUNT(*), SUM(M.\"Price\") FROM \"UriageSetChargeRank\" S "
                                 "JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = S.\"ReceiptNo\" "
                                 "AND N.\"IndexNo\" = S.\"IndexNo\" AND N.\"SetNo\" = S.\"SetNo\" "
                                 "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE S.\"ReceiptNo\" + 0 > 0 "
                                 "AND S.\"StartTime\" >= :PeriodStart AND S.\"StartTime\" < :PeriodEnd GROUP BY 1, 2, 3"_s,
                             period);
        results.Open();
        while (results.Next())
            if (TJoshiRank* r = listed(results.Field(0))) {
                if (results.Field(1).AsInteger() != 0)
                    r->NominateUriage += results.Field(4).AsCurrency();
                if (results.Field(2).AsInteger() != 0) {
                    r->AccompanyUriage += results.Field(4).AsCurrency();
                    r->AccompanyCount += int(results.Field(3).AsInteger());
                }
            }
    }
    scope.Commit();
    FSettings.LoadResultLevel();
    RankList.DoSort(OneDayFlag, FSettings, FWithoutBNominate);
}

// Runs a one-day ranking for each day of StartDate's month, whatever day StartDate is, then totals
// them. A 31-day month means 31 rounds of the statements, so cost added to CalcJoshiRank
// multiplies here.
void TGeppouDataModule::CalcJoshiShukkinList(const QDate& StartDate, TJoshiShukkinList& ShukkinList)
{
    ShukkinList.Clear();
    const QDate first(StartDate.year(), StartDate.month(), 1);
    for (int d = 0; d < first.daysInMonth(); ++d) {
        const QDate date = first.addDays(d);
        CalcJoshiRank(date, date, ShukkinList.Get(ShukkinList.AddItem(date)).Rankinkg, true, false, false);
    }
    ShukkinList.CalcTotal(*this);
}

namespace {

// "%.0n", "%.1n", "%.2n": thousands separators and that many decimals.
QString Num(double value, int decimals)
{
    static const QLocale locale(QLocale::Japanese, QLocale::Japan);
    return locale.toString(value, 'f', decimals);
}

const QString NoRatio = u"--.-％"_s;

qint64 Count(TQuery& q)
{
    return q.OpenFirst() ? q.Field(0).AsInteger() : 0;
}

} // namespace

// Collects the key figures in one transaction, then writes them as lines of caption and value.
// Both lists are appended to, not cleared, and grow together, so a caption and its value are added
// at the same time.
void TGeppouDataModule::CalcJisseki(const QDate& StartDate, const QDate& EndDate, QStringList& Captions,
                                    QStringList& Values)
{
    const TReportPeriod period = Period(StartDate, EndDate);
    // Shared tail of the attendance statements. It names the table K and brings two date
    // placeholders, which dates must fill before the query opens.
    const QString attended = u"FROM \"Kintai\" K WHERE K.\"DataDate\" >= :StartDate AND K.\"DataDate\" <= :EndDate "
                             "AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)"_s;
    const auto dates = [&](TQuery& q) -> TQuery& {
        q.Param(u"StartDate"_s).SetDate(StartDate);
        q.Param(u"EndDate"_s).SetDate(EndDate);
        return q;
    };
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    Currency uriage;
    {
        TPeriodQuery q(tr, u"SELECT SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                           "ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s + InPeriod,
                       period);
        if (q.OpenFirst())
            uriage = q.Field(0).AsCurrency();
    }
    TQuery daysQuery(tr, u"SELECT COUNT(DISTINCT K.\"DataDate\") "_s + attended);
    // Days are dates on which someone attended, not the dates in Eigyoubi; shukkin below counts
    // the attendance records themselves.
    const qint64 days = Count(dates(daysQuery));
    TQuery shukkinQuery(tr, u"SELECT COUNT(*) "_s + attended);
    const qint64 shukkin = Count(dates(shukkinQuery));
    Currency shimeiUriage;
    {
        const TReceiptTantos served = ReceiptTantos(tr, period, true);
        TPeriodQuery q(tr, u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                           "ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"ReceiptNo\" + 0 > 0 AND "_s + InPeriod
                           + u" GROUP BY 1"_s,
                       period);
        q.Open();
        while (q.Next())
            if (served.contains(q.Field(0).AsInteger()))
                shimeiUriage += q.Field(1).AsCurrency();
    }
    // Guests are the entries of UriageLateInEarlyOut under first settlements, not the Person field
    // of the receipt.
    TPeriodQuery guestsQuery(tr, u"SELECT COUNT(*) FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" L "
                                 "ON L.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"ReStartCount\" = 0 AND "_s + InPeriod,
                             period);
    const qint64 kyaku = Count(guestsQuery);
    TPeriodQuery partiesQuery(tr, u"SELECT COUNT(*) FROM \"Uriage\" U WHERE U.\"ReStartCount\" = 0 AND "_s + InPeriod, period);
    const qint64 kumi = Count(partiesQuery);
    // flag is a column name and must be spliced into the text, as a placeholder can stand for
    // values but not columns. DISTINCT counts a guest once however many such items there are.
    const auto nominatedGuests = [&](const QString& flag) {
        TPeriodQuery q(tr, u"SELECT COUNT(*) FROM (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U "
                           "JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                           "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE M.\""_s + flag + u"\" <> 0 AND "_s
                           + InPeriod + u")"_s,
                       period);
        return Count(q);
    };
    const qint64 a = nominatedGuests(u"ARankNominateFlag"_s);
    const qint64 b = nominatedGuests(u"BRankNominateFlag"_s);
    // Free means without an A nomination, so B guests are included: 40 guests with 10 A and 6 B
    // give 30 free and, further down, 24 in class C.
    const qint64 freeGuests = kyaku - a;
    const int seats = FPresets.FillRateBase();

    // Casts per result level, by A and by B nominations.
    FSettings.LoadResultLevel();
    // Rates the casts who attended: the inner count of nominations and the number of attendance
    // records go to CheckResultLevel, whose result indexes the six counters from AA at 0 to E at
    // 5.
    const auto levels = [&](const QString& flag, TNominateKind kind) {
        std::array<int, 6> counts{};
        int casts = 0;
        TPeriodQuery q(tr, u"SELECT K.\"CompanionCode\", COUNT(*), (SELECT COUNT(*) FROM \"Uriage\" U "
                           "JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                           "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE N.\"CompanionCode\" = K.\"CompanionCode\" "
                           "AND M.\""_s + flag + u"\" <> 0 AND "_s + InPeriod + u") "_s + attended
                           + u" GROUP BY K.\"CompanionCode\""_s,
                       period);
        dates(q).Open();
        while (q.Next()) {
            ++casts;
            const int level = FSettings.CheckResultLevel(kind, int(q.Field(1).AsInteger()), int(q.Field(2).AsInteger()), false);
            // A level outside the six is not tallied, but the cast stays in the total that the
            // percentages divide by.
            if (level >= 0 && level < int(counts.size()))
                ++counts[size_t(level)];
        }
        return std::make_pair(casts, counts);
    };
    const auto levelsA = levels(u"ARankNominateFlag"_s, nkANominate);
    const auto levelsB = levels(u"BRankNominateFlag"_s, nkBNominate);
    scope.Commit();

    const auto line = [&](const QString& caption, const QString& value) {
        Captions << caption;
        Values << value;
    };
    const auto blank = [&] { line(QString(), QString()); };
    // 25 of 40 shows as 62.5％; a whole of 0 shows NoRatio instead of dividing.
    const auto percent = [](double part, double whole) {
        return whole == 0 ? NoRatio : Num(part / whole * 100, 1) + u"％"_s;
    };
    const double yen = uriage.ToDouble();
    line(u"集計開始日"_s, StartDate.toString(u"yyyy/MM/dd"_s));
    line(u"集計終了日"_s, EndDate.toString(u"yyyy/MM/dd"_s));
    blank();
    line(u"売上"_s, Num(yen, 0) + u"円"_s);
    line(u"平均売り/日("_s + QString::number(days) + u"日)"_s,
         Num(days == 0 ? yen : uriage.MulDiv(1, days).ToDouble(), 0) + u"円"_s);
    blank();
    // Becomes 1 when nobody attended, so the attendance average and the turnover below can divide
    // by it.
    const qint64 dayDivisor = days == 0 ? 1 : days;
    line(u"キャスト出勤平均/日"_s, Num(Currency(shukkin).MulDiv(1, dayDivisor).ToDouble(), 1) + u"人"_s);
    line(u"出勤合計"_s, Num(double(shukkin), 0) + u"人"_s);
    line(u"キャスト売り/人"_s, Num(shukkin == 0 ? yen : yen / double(shukkin), 0) + u"円"_s);
    line(u"キャスト売"_s, Num(shimeiUriage.ToDouble(), 0) + u"円"_s);
    line(u"キャスト売比率"_s, percent(shimeiUriage.ToDouble(), yen));
    blank();
    line(u"客単価"_s, Num(kyaku == 0 ? yen : uriage.MulDiv(1, kyaku).ToDouble(), 0) + u"円"_s);
    blank();
    line(u"総客数"_s, QString::number(kyaku) + u"人"_s);
    line(u"総組数"_s, QString::number(kumi) + u"組"_s);
    line(u"組平均"_s, Num(double(kyaku) / double(kumi == 0 ? 1 : kumi), 1) + u"人"_s);
    // No seats to fill (no tables set up) turns nothing over.
    line(u"回転率"_s, Num(seats == 0 ? 0.0 : double(kyaku) / (double(seats) * double(dayDivisor)), 2) + u"回転"_s);
    line(u"満席"_s, QString::number(seats) + u"人"_s);
    blank();
    line(u"【顧客区分集計】"_s, QString());
    line(u"フリー客数"_s, QString::number(freeGuests) + u"人"_s);
    line(u"フリー比率"_s, percent(double(freeGuests), double(kyaku)));
    line(u"Ａ指名客数"_s, QString::number(a) + u"人"_s);
    line(u"Ｂ指名客数"_s, QString::number(b) + u"人"_s);
    line(u"Ｃ客数"_s, QString::number(kyaku - a - b) + u"人"_s);
    line(u"Ａ指名比率"_s, percent(double(a), double(kyaku)));
    line(u"Ｂ指名比率"_s, percent(double(b), double(kyaku)));
    line(u"Ｃ客数比率"_s, percent(double(kyaku - a - b), double(kyaku)));
    blank();
    line(u"指名達成率"_s, percent(double(b), double(freeGuests)));
    blank();
    line(u"【ｷｬｽﾄランク集計】"_s, QString());
    line(u"総出勤人数"_s, QString::number(levelsA.first) + u"人"_s);
    blank();
    // Prints the six levels with a subtotal after each three: AA, A and B make the upper share, C,
    // D and E the lower.
    const auto spread = [&](const QString& title, const std::pair<int, std::array<int, 6>>& counts) {
        line(title, QString());
        const auto level = [&](const QString& caption, int count) {
            const double share = counts.first == 0 ? 0.0 : double(count) / counts.first * 100;
            line(caption, QString::number(count) + u"人"_s + QString::asprintf("%5.1f", share) + u"%"_s);
        };
        const auto& c = counts.second;
        level(u"AAランク"_s, c[0]);
        level(u"Aランク"_s, c[1]);
        level(u"Bランク"_s, c[2]);
        level(u"上位比率"_s, c[0] + c[1] + c[2]);
        level(u"Cランク"_s, c[3]);
        level(u"Dランク"_s, c[4]);
        level(u"Eランク"_s, c[5]);
        level(u"下位比率"_s, c[3] + c[4] + c[5]);
        blank();
    };
    spread(u"《ｷｬｽﾄ成績比率Ａ》"_s, levelsA);
    spread(u"《ｷｬｽﾄ成績比率Ｂ》"_s, levelsB);
}

namespace {

Currency Mul(Currency a, Currency b) { return a.MulDiv(b.Scaled(), Currency::Scale); }
// The divisor must not be 0; the callers pass L(), which is above 0.
Currency Div(Currency a, Currency b) { return a.MulDiv(Currency::Scale, b.Scaled()); }

// A material's costs and unit size; a cost counts when it rounds to a whole number other than
// 0. A material without a unit size counts each loose unit as a whole one.
struct TMaterialCosts {
    Currency UnitLoose, UnitCost, LooseCost;
    // Loose units in a whole one: 12 stays 12, while 0, a negative size or one that rounds to 1
    // becomes 1. This also makes it fit as a divisor.
    Currency L() const { return UnitLoose.Round() == 1 || UnitLoose <= Currency(0) ? Currency(1) : UnitLoose; }
    bool UnitSet() const { return UnitCost.Round() != 0; }
    bool LooseSet() const { return LooseCost.Round() != 0; }

    // The value of units whole and loose loose units.
    Currency Value(Currency units, Currency loose) const
    {
        // With size 1 whole and loose units are the same thing, so both are added and priced once,
        // the loose cost going before the unit cost.
        if (L() == Currency(1)) {
            if (LooseSet())
                return Mul(units + loose, LooseCost);
            return UnitSet() ? Mul(units + loose, UnitCost) : Currency();
        }
        if (UnitSet() && LooseSet())
            return Mul(units, UnitCost) + Mul(loose, LooseCost);
        // Just a loose cost: whole units are broken down first. 2 units of 12 and 6 loose at 100
        // give 30 × 100 = 3,000.
        if (LooseSet())
            return Mul(Mul(units, L()) + loose, LooseCost);
        // Just a unit cost: the loose part takes its fraction of it. 2 units and 6 loose of 12 at
        // 1,200 give 2,400 + 600 = 3,000.
        if (UnitSet())
            return Mul(units, UnitCost) + Div(Mul(loose, UnitCost), L());
        return Currency();
    }
    // The value of a loss of quantity loose units.
    Currency LossValue(Currency quantity) const
    {
        if (LooseSet())
            return Mul(quantity, LooseCost);
        if (!UnitSet())
            return Currency();
        // Multiplying first leaves the division's rounding to the end: 6 lost from a size of 12 at
        // 1,200 is 7,200 / 12 = 600.
        return L() == Currency(1) ? Mul(quantity, UnitCost) : Div(Mul(quantity, UnitCost), L());
    }
};

QDate LastDayOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

} // namespace

// Reads the materials first, hangs the counts, purchases, usage and losses on them, and then
// derives the differences. Records for a material code not in Material are dropped. Rows come out
// in code order, as the map is keyed by it.
void TGeppouDataModule::CalcStockTakeList(int yy, int mm)
{
    const QDate startDate = FStock.GetStockStartDate(yy, mm);
    const QDate endDate = FStock.GetStockUpdateDate(yy, mm);
    const TReportPeriod period(startDate, endDate, SystemPreset.UpdateTime);
    // Counts are looked up by month end, independent of the stock period above: for March the
    // count is that of March 31 and the carry that of the last day of February.
    const QDate countDate = LastDayOfMonth(QDate(yy, mm, 1));
    const QDate carryDate = QDate(yy, mm, 1).addDays(-1);

    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    std::map<int, std::pair<TStockListRow, TMaterialCosts>> materials;
    {
        TQuery q(tr, u"SELECT \"Code\", \"Name\", \"UnitName\", \"LooseName\", \"UnitLoose\", \"UnitCost\", \"LooseCost\" "
                     "FROM \"Material\""_s);
        q.Open();
        while (q.Next()) {
            auto& [row, costs] = materials[int(q.Field(0).AsInteger())];
            row.Code = int(q.Field(0).AsInteger());
            row.Name = q.Field(1).AsString();
            row.UnitName = q.Field(2).AsString();
            row.LooseName = q.Field(3).AsString();
            row.UnitLoose = q.Field(4).AsCurrency();
            // Fields 4 to 6 must follow the member order of TMaterialCosts, which this list fills
            // by position.
            costs = {q.Field(4).AsCurrency(), q.Field(5).AsCurrency(), q.Field(6).AsCurrency()};
        }
    }
    const auto material = [&materials](const TField& code) -> std::pair<TStockListRow, TMaterialCosts>* {
        auto it = materials.find(int(code.AsInteger()));
        return it == materials.end() ? nullptr : &it->second;
    };
    // apply receives the material and its counted units and loose units; a material without a
    // count on the date is not visited and keeps its initial quantities.
    const auto counts = [&](const QDate& date, auto apply) {
        TQuery q(tr, u"SELECT \"MaterialCode\", \"UnitStock\", \"LooseStock\" FROM \"RealStock\" WHERE \"DataDate\" = :D"_s);
        q.Param(u"D"_s).SetDate(date);
        q.Open();
        while (q.Next())
            if (auto* m = material(q.Field(0)))
                apply(*m, q.Field(1).AsCurrency(), q.Field(2).AsCurrency());
    };
    counts(carryDate, [](auto& m, Currency units, Currency loose) {
        m.first.CarryUnitQuantity = units;
        m.first.CarryLooseQuantity = loose;
    });
    counts(countDate, [](auto& m, Currency units, Currency loose) {
        m.first.RealUnitQuantity = units;
        m.first.RealLooseQuantity = loose;
        m.first.StockAmount = m.second.Value(units, loose);
    });
    {
        // Purchases by the costs they were bought at.
        TQuery q(tr, u"SELECT D.\"Code\", D.\"UnitCost\", D.\"LooseCost\", SUM(D.\"UnitQuantity\"), SUM(D.\"LooseQuantity\") "
                     "FROM \"SiireHeader\" H JOIN \"SiireDetail\" D ON D.\"SerialNo\" = H.\"SerialNo\" "
                     "WHERE H.\"SiireDate\" >= :StartDate AND H.\"SiireDate\" <= :EndDate GROUP BY 1, 2, 3"_s);
        q.Param(u"StartDate"_s).SetDate(startDate);
        q.Param(u"EndDate"_s).SetDate(endDate);
        q.Open();
        while (q.Next())
            if (auto* m = material(q.Field(0))) {
                const Currency units = q.Field(3).AsCurrency(), loose = q.Field(4).AsCurrency();
                // A material bought at two prices comes as two records, so quantities and amounts
                // are added.
                m->first.InUnitQuantity += units;
                m->first.InLooseQuantity += loose;
                // The costs are those of the purchase, but the unit size is the material's own.
                const TMaterialCosts bought{m->second.UnitLoose, q.Field(1).AsCurrency(), q.Field(2).AsCurrency()};
                m->first.InAmount += bought.Value(units, loose);
            }
    }
    {
        // Usage is the ordered quantity times the link's amount: 5 orders using 2 make 10. An item
        // linked to two materials brings its full sale amount to each of them.
        TPeriodQuery q(tr, u"SELECT L.\"MaterialCode\", SUM(O.\"Quantity\" * L.\"UseQuantity\"), SUM(O.\"Quantity\" * O.\"Price\") "
                           "FROM \"UriageOrder\" O JOIN \"ItemLink\" L ON L.\"MenuCode\" = O.\"MenuCode\" "
                           "WHERE O.\"DateTime\" >= :PeriodStart AND O.\"DateTime\" < :PeriodEnd GROUP BY 1"_s,
                       period);
        q.Open();
        while (q.Next())
            if (auto* m = material(q.Field(0))) {
                m->first.OutQuantity = q.Field(1).AsCurrency();
                m->first.SaleAmount = q.Field(2).AsCurrency();
            }
    }
    {
        TPeriodQuery q(tr, u"SELECT \"MaterialCode\", SUM(\"Quantity\") FROM \"MenuLoss\" "
                           "WHERE \"DateTime\" >= :PeriodStart AND \"DateTime\" < :PeriodEnd GROUP BY 1"_s,
                       period);
        q.Open();
        while (q.Next())
            if (auto* m = material(q.Field(0))) {
                m->first.LossQuantity = q.Field(1).AsCurrency();
                m->first.LossAmount = m->second.LossValue(m->first.LossQuantity);
            }
    }
    std::vector<TStockListRow> rows;
    for (auto& [code, m] : materials) {
        TStockListRow& r = m.first;
        const Currency l = m.second.L();
        // The count less the stock expected from the previous count, purchases, losses and usage.
        const Currency x = r.RealLooseQuantity + Mul(r.RealUnitQuantity, l) - Mul(r.CarryUnitQuantity, l)
                           - r.CarryLooseQuantity - Mul(r.InUnitQuantity, l) - r.InLooseQuantity + r.LossQuantity
                           + r.OutQuantity;
        // x is in loose units, negative when less was found than expected. Size 12, carried 2
        // units, bought 1, used 10, counted 2 units and 1 loose: 25 - 24 - 12 + 10 = -1, so one is
        // missing.
        const auto [units, loose] = TStockControlDataModule::SplitStock(x, l);
        r.DiffUnitQuantity = units;
        r.DiffLooseQuantity = loose;
        // This is a balance of money, not the value of the difference above: sales of 5,000 less
        // purchases of 1,200 and losses of 100 give 3,700.
        r.DiffAmount = r.SaleAmount - r.InAmount - r.LossAmount;
        rows.push_back(r);
    }
    scope.Commit();
    FStockRows = std::move(rows);
}

// Reads the stock columns of Material itself, not the dated counts of RealStock that the
// stock-take list uses.
TQueryRows TGeppouDataModule::StockCheckListQuery()
{
    return TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\", \"UnitStock\", \"UnitName\", \"LooseStock\", \"LooseName\" "
                                  "FROM \"Material\" ORDER BY \"Code\""_s);
}
