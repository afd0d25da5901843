/*
 * Works out one business day and the same date a year earlier from the sales tables, then turns
 * the sums into the label texts of a one-page layout. MakeOldReport runs TReader::Year twice,
 * first for the day with its zones and line counts, then for last year with the column sums alone.
 * Both runs, the tickets and the payments share one read-only snapshot, so the figures agree with
 * each other. Labels works out the rates and averages later from the stored sums, without the
 * database.
 */
#include "reports/daily/SoukatuOldReport.h"

#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/daily/ShouhinReceiptNippou.h"
#include "reports/daily/SoukatuNippou2BRForm.h"

using namespace Qt::StringLiterals;

namespace {

const QString OldKumisuuQuery =
    u"SELECT U.\"CheckInTime\", U.\"CheckOutTime\", U.\"Person\", U.\"Rptr\", U.\"ReceiptNo\", U.\"ReStartCount\" "
    u"FROM \"Uriage\" U WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s;
// Price is summed as it stands, not multiplied by Quantity, which Year reads only to count
// tickets.
const QString OldUriageQuery =
    u"SELECT U.\"CheckOutTime\", B.\"UriageCode\", B.\"Price\", B.\"Quantity\" "
    u"FROM \"UriageCharge\" B JOIN \"Uriage\" U ON U.\"ReceiptNo\" = B.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128"_s;
// The left join keeps payments whose class is gone; COUNT over the joined code is then 0, which
// MakeOldReport takes as a missing name.
const QString OldSeisanQuery =
    u"SELECT B.\"SeisanCode\", MAX(C.\"Name\"), COUNT(C.\"Code\"), SUM(B.\"Quantity\"), SUM(B.\"Price\") "
    u"FROM \"Uriage\" U JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"LEFT JOIN \"SeisanClass\" C ON C.\"Code\" = B.\"SeisanCode\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128 "
    u"GROUP BY B.\"SeisanCode\" ORDER BY B.\"SeisanCode\""_s;
// Members registered on the day and up to it, casts and male staff on duty.
const QString FiguresQuery =
    u"SELECT (SELECT COUNT(*) FROM \"Member\" WHERE \"Touroku\" = :DAY), "
    u"(SELECT COUNT(\"MemberNo\") FROM \"Member\" WHERE \"Touroku\" <= :DAY), "
    u"(SELECT COUNT(C.\"Code\") FROM \"Companion\" C JOIN \"Kintai\" K ON C.\"Code\" = K.\"CompanionCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(S.\"Code\") FROM \"Staff\" S JOIN \"StaffKintai\" K ON S.\"Code\" = K.\"StaffCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)) "
    u"FROM RDB$DATABASE"_s;
const QString TicketQuery = u"SELECT \"Code\", \"Name\" FROM \"TicketPreset\" WHERE \"Code\" BETWEEN 0 AND 99"_s;

// Rptr splits the departments at 128: Room takes the values below it, Front those and 128 itself,
// Lounge those above.
bool InBumon(const TBumonSet& b, int rptr)
{
    return (b.Room && rptr < 128) || (b.Front && rptr <= 128) || (b.Lounge && rptr > 128);
}
bool AllBumon(const TBumonSet& b) { return b.Room && b.Front && b.Lounge; }

// Adds a charge line to the class sums; bottles are "その他" (the zones as the day).
void AddCharge(TOldReportSales& s, int code, const Currency& price)
{
    if (code >= 0 && code <= 3) s.Room += price;
    else if (code == 10) s.Drink += price;
    else if (code == 20) s.Food += price;
    else if (code == 30) s.Item += price;
    else if (code == 40) s.Entry += price;
    else if (code == 53) s.Nominate += price;
    else if (code >= 60 && code <= 199) s.Discount += price;
    else if (code == 9998) s.Tax += price;
    else s.Other += price;
    // Tax stays out of Total: a line of code 10 at 500 and one of code 9998 at 50 leave Total 500
    // and Tax 50.
    if (code < 9998) s.Total += price;
}

// The zone of a check-out (an index into zones), -1 outside every zone.
int FindTimeZone(const std::vector<TShouhinZone>& zones, const QDateTime& t)
{
    // The first zone that contains the time wins, so a time in two zones is counted once. The
    // result is a position in the list, not the zone's own number.
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].Read.Contains(t)) return int(i);
    return -1;
}

struct TReader {
    // Declared first because the queries are built on its transaction and must be destroyed before
    // it.
    TTransactionScope Scope;
    TQuery Kumisuu, Uriage, Figures;
    explicit TReader(TDatabase& db)
        : Scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true})
        , Kumisuu(Scope.Transaction(), OldKumisuuQuery)
        , Uriage(Scope.Transaction(), OldUriageQuery)
        , Figures(Scope.Transaction(), FiguresQuery)
    {
    }

    // One column: parties and persons of the departments (bills not re-opened), stays, class
    // sums and members; zoned, when given, gets its zones' shares. Discount lines are counted
    // in discountCount by class, tickets in ticketCount; lowHigh gets the receipt range.
    void Year(TOldReportYear& y, const TReportPeriod& day, const TBumonSet& bumon, std::vector<TOldReportZone>* zoned,
              const std::vector<TShouhinZone>& zones, std::map<int, qint64>* lineCount, std::map<int, Currency>* amounts,
              std::pair<qint64, qint64>* lowHigh)
    {
        y.Day = day.StartDate;
        day.Bind(Kumisuu);
        Kumisuu.Open();
        while (Kumisuu.Next()) {
            const int rptr = int(Kumisuu.Field(3).AsInteger());
            const QDateTime out = DateTimeField(Kumisuu.Field(1));
            // The receipt range ignores the chosen departments and takes re-opened bills too. Zero
            // stands for no receipt yet: 120, 118 and 125 give 118 and 125.
            if (lowHigh && rptr <= 128) {
                const qint64 no = Kumisuu.Field(4).AsInteger();
                if (lowHigh->first == 0 || no < lowHigh->first) lowHigh->first = no;
                lowHigh->second = std::max(lowHigh->second, no);
            }
            // With all departments chosen, stays come only from Rptr below 128; otherwise they
            // follow the chosen ones. This runs before the re-opened test below, so re-opened
            // bills still add to the stays.
            if ((AllBumon(bumon) && rptr < 128) || (!AllBumon(bumon) && InBumon(bumon, rptr))) {
                const QDateTime in = DateTimeField(Kumisuu.Field(0));
                // A sale without a check-in time adds no stay, so the average must divide by Stays
                // and not by the parties.
                if (in.isValid()) {
                    ++y.Stays;
                    y.StaySeconds += in.secsTo(out);
                }
            }
            if (!InBumon(bumon, rptr) || Kumisuu.Field(5).AsInteger() != 0) continue;
            const qint64 persons = Kumisuu.Field(2).AsInteger();
            ++y.Sales.Kumi;
            y.Sales.Nsuu += persons;
            if (zoned) {
                const int z = FindTimeZone(zones, out);
                if (z >= 0) {
                    ++(*zoned)[size_t(z)].Sales.Kumi;
                    (*zoned)[size_t(z)].Sales.Nsuu += persons;
                }
            }
        }
        Kumisuu.Close();
        day.Bind(Uriage);
        Uriage.Open();
        while (Uriage.Next()) {
            const int code = int(Uriage.Field(1).AsInteger());
            const Currency price = Uriage.Field(2).AsCurrency();
            AddCharge(y.Sales, code, price);
            if (zoned) {
                const int z = FindTimeZone(zones, DateTimeField(Uriage.Field(0)));
                if (z >= 0) AddCharge((*zoned)[size_t(z)].Sales, code, price);
            }
            // Only lineCount is tested, so a caller that passes it must pass amounts too. Codes
            // 100 to 199 count their quantity, the others their lines: one line of code 105 with
            // quantity 3 counts 3, one of code 80 with quantity 3 counts 1.
            if (lineCount) {
                (*amounts)[code] += price;
                if (code >= 100 && code <= 199) (*lineCount)[code] += Uriage.Field(3).AsInteger();
                else ++(*lineCount)[code];
            }
        }
        Uriage.Close();
        Figures.Param(u"DAY"_s).SetDate(day.StartDate);
        Figures.Open();
        if (Figures.Next()) {
            y.NewMembers = Figures.Field(0).AsInteger();
            y.AllMembers = Figures.Field(1).AsInteger();
            // Attendance is kept from the zoned call only, so the last-year call leaves the day's
            // numbers alone.
            if (zoned) {
                FCasts = Figures.Field(2).AsInteger();
                FStaff = Figures.Field(3).AsInteger();
            }
        }
        Figures.Close();
    }
    qint64 FCasts = 0, FStaff = 0;
};

QString Amount(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }
// The share of part in base as a percentage: 2500 of 10000 gives 25.0%. A zero base gives 0.0%
// instead of a division.
QString Rate(const Currency& part, const Currency& base)
{
    return base == Currency() ? u"0.0%"_s : AnsiFormat(u"%5.1f%%"_s, {Quotient(part * 100, base)});
}
Currency Abs(const Currency& v) { return v < Currency() ? -v : v; }

// The labels of one year column (suffix "Today" or "Zennen").
void YearLabels(std::map<QString, QString>& l, const TOldReportYear& y, const QString& suffix)
{
    const TOldReportSales& s = y.Sales;
    // The order fixes the label numbers, from 1 for Room to 8 for Discount, so a class moved here
    // lands on another label.
    const std::array<Currency, 8> classes{s.Room, s.Food, s.Drink, s.Item, s.Other, s.Nominate, s.Entry, s.Discount};
    Currency base;
    // The base leaves out the discounts at index 7, so they show as a share of the sales before
    // them: classes of 10000 and discounts of -500 give -5.0%.
    for (size_t i = 0; i < 7; ++i) base += classes[i];
    for (size_t i = 0; i < classes.size(); ++i) {
        l[u"Uriage"_s + suffix + QString::number(i + 1)] = Amount(classes[i]);
        l[u"Uriage"_s + suffix + u"Rate"_s + QString::number(i + 1)] = Rate(classes[i], base);
    }
    l[u"Uriage"_s + suffix + u"0"_s] = Amount(s.Total);
    l[u"Tax1"_s + suffix] = Amount(s.Tax);
    l[u"Amount"_s + suffix] = Amount(s.Total + s.Tax);
    l[u"Kumisuu"_s + suffix] = AnsiFormat(u"%d組"_s, {s.Kumi});
    l[u"Ninzuu"_s + suffix] = AnsiFormat(u"%d人"_s, {s.Nsuu});
    for (const auto& [count, name] : {std::pair{s.Kumi, u"Kumi"_s}, std::pair{s.Nsuu, u"Kyaku"_s}}) {
        // Tanka is the average before tax, in brackets, and TankaZ includes the tax; a zero count
        // shows zero rather than dividing.
        l[name + u"Tanka"_s + suffix] = count ? u"("_s + Amount(Quotient(s.Total, Currency(count))) + u")"_s : u"(0)"_s;
        l[name + u"TankaZ"_s + suffix] = count ? Amount(Quotient(s.Total + s.Tax, Currency(count))) : u"0"_s;
    }
    if (y.Stays > 0) {
        // Whole minutes with the remainder dropped: 3 stays of 11750 seconds together give 65
        // minutes, shown as 1時間 05分.
        const qint64 minutes = y.StaySeconds / y.Stays / 60;
        l[u"StayTime"_s + suffix] = u"%1時間 %2分"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    } else {
        l[u"StayTime"_s + suffix] = u"*時間 **分"_s;
    }
    l[u"NewMember"_s + suffix] = AnsiFormat(u"新規 %d名"_s, {y.NewMembers});
    l[u"TotalMember"_s + suffix] = AnsiFormat(u"累計 %.0n名"_s, {y.AllMembers});
}

} // namespace

QDate OldReportLastYear(const QDate& day)
{
    // Only 29 February can be missing a year earlier: 2024-02-29 gives 2023-03-01.
    const QDate same(day.year() - 1, day.month(), day.day());
    return same.isValid() ? same : QDate(day.year() - 1, 3, 1);
}

QString GetBumonTitle(const TBumonSet& bumon)
{
    if (AllBumon(bumon)) return u"【全売上】"_s;
    QStringList names;
    if (bumon.Room) names << u"ＣＬＵＢ売上"_s;
    if (bumon.Front) names << u"フロント売上"_s;
    if (bumon.Lounge) names << u"レストラン売上"_s;
    return u"【"_s + names.join(u"＋"_s) + u"】"_s;
}

TSoukatuOldReport MakeOldReport(TDatabase& db, const QDate& day, const TBumonSet& bumon, const TReportTimeZones& zones)
{
    TSoukatuOldReport r;
    r.Bumon = bumon;
    r.FillRateBase = SystemPreset.FillRateBase;
    // Returns before the database is read; zones and lines stay empty and the sums zero.
    if (bumon.Empty()) return r;
    const TReportPeriod today = TReportPeriod::Day(day, SystemPreset.UpdateTime);
    const std::vector<TShouhinZone> used = ShouhinZones(zones, today);
    // r.Zones must keep the order and length of used, since Year finds an index in used and
    // applies it to r.Zones.
    for (const TShouhinZone& z : used) r.Zones.push_back({z.Zone, z.Start, z.End, {}});

    TReader read(db);
    std::map<int, qint64> lineCount;
    std::map<int, Currency> amounts;
    std::pair<qint64, qint64> lowHigh{0, 0};
    read.Year(r.Today, today, bumon, &r.Zones, used, &lineCount, &amounts, &lowHigh);
    r.LowReceiptNo = lowHigh.first;
    r.HighReceiptNo = lowHigh.second;
    r.Casts = read.FCasts;
    r.Staff = read.FStaff;
    // The null arguments leave out the zone shares, line counts and receipt range, so last year's
    // sales do not mix into the day's results.
    read.Year(r.LastYear, TReportPeriod::Day(OldReportLastYear(day), SystemPreset.UpdateTime), bumon, nullptr, used, nullptr,
              nullptr, nullptr);

    // The discounts: four fixed lines, then the tickets used.
    for (const auto& [name, code] : {std::pair{u"会員区分割引"_s, 80}, std::pair{u"テーブル料割引"_s, 62},
                                     std::pair{u"飲食料割引"_s, 63}, std::pair{u"ポイント割引"_s, 90}})
        r.Discounts.push_back({name, AnsiFormat(u"%d件"_s, {lineCount[code]}), amounts[code]});
    std::map<int, QString> tickets;
    {
        TQuery q(read.Scope.Transaction(), TicketQuery);
        q.Open();
        while (q.Next()) tickets[int(q.Field(0).AsInteger())] = q.Field(1).AsString();
    }
    // Ticket code i is charged as 100 + i, so ticket 5 is charge code 105. The four fixed lines
    // are already in place, even at zero, which leaves ten places for tickets, lowest codes first;
    // further tickets are not listed.
    for (int i = 0; i <= 99 && r.Discounts.size() < 14; ++i)
        if (lineCount[100 + i] > 0) r.Discounts.push_back({tickets[i], AnsiFormat(u"%d枚"_s, {lineCount[100 + i]}), amounts[100 + i]});

    // The payments: the six lowest classes used.
    TQuery seisan(read.Scope.Transaction(), OldSeisanQuery);
    today.Bind(seisan);
    seisan.Open();
    while (seisan.Next() && r.Payments.size() < 6) {
        const qint64 count = seisan.Field(3).AsInteger();
        // A class without a positive quantity is skipped and takes none of the six places.
        if (count <= 0) continue;
        r.Payments.push_back({seisan.Field(2).AsInteger() ? seisan.Field(1).AsString() : u"*** ?? ***"_s,
                              AnsiFormat(u"%d件"_s, {count}), seisan.Field(4).AsCurrency()});
    }
    seisan.Close();
    read.Scope.Commit();
    return r;
}

std::map<QString, QString> TSoukatuOldReport::Labels(const QString& storeName) const
{
    std::map<QString, QString> l;
    l[u"DataDate"_s] = SoukatuDataDateText(Today.Day);
    l[u"StoreName"_s] = storeName;
    l[u"BumonTitle"_s] = GetBumonTitle(Bumon);
    const bool sold = HighReceiptNo != 0;
    l[u"LowReceiptNoLabel"_s] = sold ? AnsiFormat(u"%.8d"_s, {LowReceiptNo}) : u"********"_s;
    l[u"HighReceiptNoLabel"_s] = sold ? AnsiFormat(u"%.8d"_s, {HighReceiptNo}) : u"********"_s;
    YearLabels(l, Today, u"Today"_s);
    YearLabels(l, LastYear, u"Zennen"_s);

    // Sums just the listed lines, so it can differ from the day's discount class, which takes
    // codes 60 to 199 whole.
    Currency listed;
    for (size_t i = 0; i < Discounts.size(); ++i) {
        const QString n = QString::number(i + 1);
        l[u"TicketName"_s + n] = Discounts[i].Name;
        l[u"TicketQuantity"_s + n] = Discounts[i].Count;
        l[u"TicketAmount"_s + n] = Amount(Discounts[i].Amount);
        listed += Discounts[i].Amount;
    }
    l[u"TicketAmount"_s] = Amount(listed);

    // The zones' own total is the base of TotalRate, so sales outside the zones do not lower these
    // shares.
    Currency allZones;
    for (const TOldReportZone& z : Zones) allZones += z.Sales.Room + z.Sales.Food + z.Sales.Drink + z.Sales.Item
                                                      + z.Sales.Other + z.Sales.Entry + z.Sales.Nominate + z.Sales.Discount;
    for (const TOldReportZone& z : Zones) {
        const TOldReportSales& s = z.Sales;
        // Labels follow the zone's own number, not its place in the list: zones 0 and 2 in use
        // fill 1 and 3, and 2 gets no label.
        const QString n = QString::number(z.Zone + 1);
        const Currency other = s.Other + s.Entry;   // the entry fee has no zone row
        const Currency total = s.Room + s.Food + s.Drink + s.Item + other + s.Nominate + s.Discount;
        const Currency amount = total + s.Tax;
        // Absolute values keep a negative class from shrinking the base: Room 8000 and Drink -2000
        // give a base of 10000, so 80.0% and -20.0%. The discount is left out, as in the year
        // columns.
        const Currency base = Abs(s.Room) + Abs(s.Food) + Abs(s.Drink) + Abs(s.Item) + Abs(other) + Abs(s.Nominate);
        l[u"TimeZone"_s + n] = z.Start.toString(u"h:mm"_s) + u" ～ "_s + z.End.toString(u"h:mm"_s);
        const std::array<std::pair<const char*, Currency>, 7> classes{
            {{"Room", s.Room}, {"Food", s.Food}, {"Drink", s.Drink}, {"Item", s.Item}, {"Other", other},
             {"Nominate", s.Nominate}, {"Discount", s.Discount}}};
        for (const auto& [name, value] : classes) {
            l[QString::fromLatin1(name) + n] = Amount(value);
            l[QString::fromLatin1(name) + u"Rate"_s + n] = Rate(value, base);
        }
        l[u"Total"_s + n] = Amount(total);
        l[u"TaxA"_s + n] = Amount(s.Tax);
        l[u"Amount"_s + n] = Amount(amount);
        l[u"Kumisuu"_s + n] = AnsiFormat(u"%d組"_s, {s.Kumi});
        l[u"Ninzuu"_s + n] = AnsiFormat(u"%d人"_s, {s.Nsuu});
        l[u"TotalRate"_s + n] = Rate(total, allZones);
        // Measured against the whole day, so parties that checked out outside the zones leave
        // these shares below 100% in sum.
        l[u"KumiRate"_s + n] = Rate(Currency(s.Kumi), Currency(Today.Sales.Kumi));
        l[u"NsuuRate"_s + n] = Rate(Currency(s.Nsuu), Currency(Today.Sales.Nsuu));
        for (const auto& [count, name] : {std::pair{s.Kumi, u"Kumi"_s}, std::pair{s.Nsuu, u"Kyaku"_s}}) {
            l[u"Z"_s + name + u"Tanka"_s + n] = count ? Amount(Quotient(amount, Currency(count))) : u"0"_s;
            l[name + u"Tanka"_s + n] = count ? Amount(Quotient(total, Currency(count))) : u"0"_s;
        }
    }

    for (size_t i = 0; i < Payments.size(); ++i) {
        const QString n = QString::number(i + 1);
        l[u"SeisanName"_s + n] = Payments[i].Name;
        l[u"SeisanQuantity"_s + n] = Payments[i].Count;
        l[u"SeisanAmount"_s + n] = Amount(Payments[i].Amount);
    }

    const Currency persons(Today.Sales.Nsuu);
    for (const auto& [count, prefix] : {std::pair{Casts, u"Joshi"_s}, std::pair{Staff, u"Danshi"_s}}) {
        l[prefix + u"Shukkin"_s] = QString::number(count);
        l[prefix + u"UriHeikin"_s] = count ? Amount(Quotient(Today.Sales.Total, Currency(count))) : u"0"_s;
        l[prefix + u"KyakuHeikin"_s] = count ? AnsiFormat(u"%.1f"_s, {Quotient(persons, Currency(count))}) : u"0.0"_s;
    }
    // Guests per unit of the base: 90 guests on a base of 60 show 1.50.
    l[u"KaitenSuu"_s] = AnsiFormat(u"%5.2f"_s, {Quotient(persons, Currency(FillRateBase))});
    return l;
}
