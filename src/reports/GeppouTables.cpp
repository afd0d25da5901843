#include "reports/GeppouTables.h"

#include "platform/DateText.h"
#include "platform/JapaneseText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Money(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }
QString DayText(const QDate& d) { return DateText(u"d(aaa)"_s, d); }
// A quotient to four decimals, 0 when the divisor is 0.
Currency Per(const Currency& v, qint64 by)
{
    if (by == 0) return {};
    return Currency::FromDouble(v.ToDouble() / double(by));
}
// A whole number of an average ("0.").
QString Rounded(double v) { return QString::number(qint64(std::llround(v))); }

std::vector<TReportColumnInfo> Columns(const std::vector<std::pair<QString, TReportKind>>& captions)
{
    std::vector<TReportColumnInfo> columns;
    for (size_t c = 0; c < captions.size(); ++c) columns.push_back({u"C%1"_s.arg(c), captions[c].first, captions[c].second});
    return columns;
}

// The amounts of a by-table row, TotalAmount last.
std::vector<Currency> Amounts(const THeyabetuGeppouRow& r)
{
    return {r.RoomCharge, r.DrinkCharge, r.FoodCharge, r.ItemCharge, r.TicketDiscount, r.MemberDiscount, r.Tax1, r.TotalAmount()};
}
// The amounts of a by-day row: the nine classes, their sum, cash and cards.
std::vector<Currency> Amounts(const THibetuGeppouRow& r)
{
    return {r.RoomTotal,     r.DrinkTotal,     r.BottleTotal,  r.FoodTotal, r.OtherTotal, r.DiscountTotal,
            r.MemberDiscount, r.ServiceTotal, r.Tax1Total, r.TotalAmount(), r.CashTotal, r.CreditTotal};
}

QString Rate(double part, double base) { return AnsiFormat(u"%5.1f%%"_s, {base == 0 ? 0.0 : part / base * 100}); }
QString Turnover(double persons, double base) { return AnsiFormat(u"%5.2f"_s, {base == 0 ? 0.0 : persons / base}); }

// Appends a row's amounts as money and adds each to its column's sum.
void AppendAmounts(TReportValues& row, const std::vector<Currency>& amounts, std::vector<Currency>& sums)
{
    for (size_t i = 0; i < amounts.size(); ++i) {
        row.push_back(Money(amounts[i]));
        sums[i] += amounts[i];
    }
}

} // namespace

QString StayTimeText(double days)
{
    // A stay summed by the database is a fraction of a day to nine decimals, a hair under the
    // exact value: whole seconds first, so that five hours print 5:00 and not 4:59.
    const qint64 minutes = std::llround(days * 86400) / 60;
    return AnsiFormat(u"%d:%.2d"_s, {minutes / 60, minutes % 60});
}

TReportTable HeyabetuGeppouTable(const std::vector<THeyabetuGeppouRow>& rows)
{
    TReportTable table;
    table.Columns = Columns({{u"ﾃｰﾌﾞﾙ"_s, rkText}, {u"組数"_s, rkCount}, {u"人数"_s, rkCount}, {u"滞 在"_s, rkMoney},
                             {u"稼働率"_s, rkMoney}, {u"テーブル料"_s, rkMoney}, {u"ドリンク料"_s, rkMoney},
                             {u"フード料"_s, rkMoney}, {u"商品代他"_s, rkMoney}, {u"割引券合計"_s, rkMoney},
                             {u"区分割引"_s, rkMoney}, {u"消費税"_s, rkMoney}, {u"合  計"_s, rkMoney}});
    // Thirteen columns on a portrait page: the amounts take more of it, so that their
    // five-character captions fit.
    for (size_t c = 0; c < table.Columns.size(); ++c) table.Columns[c].Share = c < 5 ? 2 : 3;
    qint64 kumi = 0, nsuu = 0;
    double stay = 0, open = 0;
    std::vector<Currency> sums(8);
    for (const THeyabetuGeppouRow& r : rows) {
        QString name = QString::number(r.RoomNumber);
        if (r.RoomNumber == THeyabetuGeppouRow::FrontRoomNumber) name = u"ﾌﾛﾝﾄ"_s;
        if (r.RoomNumber == THeyabetuGeppouRow::RestaurantRoomNumber) name = u"ﾚｽﾄﾗﾝ"_s;
        TReportValues row{name, qint64(r.Kumi), qint64(r.Nsuu), StayTimeText(r.StayTime), Rate(r.StayTime, r.OpenTime)};
        AppendAmounts(row, Amounts(r), sums);
        table.Rows.push_back(std::move(row));
        kumi += r.Kumi;
        nsuu += r.Nsuu;
        stay += r.StayTime;
        open += r.OpenTime;
    }
    if (rows.empty()) return table;
    const double n = double(rows.size());
    TReportValues total{u"合 計"_s, kumi, nsuu, StayTimeText(stay), Rate(stay, open)};
    TReportValues average{u"平 均"_s, Rounded(double(kumi) / n), Rounded(double(nsuu) / n), StayTimeText(stay / n),
                          Rate(stay / n, open / n)};
    for (const Currency& s : sums) {
        total.push_back(Money(s));
        average.push_back(Money(Per(s, qint64(rows.size()))));
    }
    table.Totals = {std::move(total), std::move(average)};
    return table;
}

TReportTable HibetuGeppouTable(const std::vector<THibetuGeppouRow>& rows, int fillRateBase)
{
    TReportTable table;
    table.Columns = Columns({{u"日付"_s, rkText},       {u"組数"_s, rkCount},       {u"人数"_s, rkCount},
                             {u"平均滞在"_s, rkMoney},   {u"回転率"_s, rkMoney},     {u"テーブル料"_s, rkMoney},
                             {u"ドリンク料"_s, rkMoney}, {u"ボトル料"_s, rkMoney},   {u"フード料"_s, rkMoney},
                             {u"商品代他"_s, rkMoney},   {u"割引券合計"_s, rkMoney}, {u"区分割引"_s, rkMoney},
                             {u"サービス料"_s, rkMoney}, {u"消費税"_s, rkMoney},     {u"合  計"_s, rkMoney},
                             {u"現金合計"_s, rkMoney},   {u"カード合計"_s, rkMoney}});
    // The file has the day, the parties and the guests as the screen does, then the stay as
    // "h:nn" (whole days not shown, as the file has always had it), the turnover as a bare
    // figure (0 without guests) and the amounts exactly: those columns stand again, for the
    // file alone, at the end.
    const size_t shown = table.Columns.size();
    for (size_t c = 3; c < shown; ++c) {
        TReportColumnInfo filed = table.Columns[c];
        table.Columns[c].Use = ruScreen;
        filed.Use = ruFile;
        filed.Field += u"File"_s;
        table.Columns.push_back(filed);
    }
    table.Columns[shown].Kind = rkText;
    table.Columns[shown + 1].FileDecimals = 2;
    table.Columns[shown + 1].FileWidth = 5;
    // The file's captions row names seven columns more than it fills.
    table.CaptionsInFile = false;
    table.FileHead = {{u"日付"_s, u"組数"_s, u"人数"_s, u"平均滞在時間"_s, u"回転率"_s, u"テーブル料"_s, u"ドリンク料"_s,
                       u"ボトル料"_s, u"フード料"_s, u"商品代他"_s, u"割引券合計"_s, u"区分割引"_s, u"サービス料"_s,
                       u"消費税"_s, u"合計"_s, u"現金合計"_s, u"カード合計"_s, u"社員"_s, u"P/A"_s, u"合計"_s, u"人時"_s,
                       u"予算"_s, u"実績"_s, u"達成率"_s}};
    table.TotalsInFile = false;
    qint64 kumi = 0, nsuu = 0;
    double stay = 0;
    std::vector<Currency> sums(12);
    for (const THibetuGeppouRow& r : rows) {
        TReportValues row{DayText(r.Hiduke), qint64(r.Kumi), qint64(r.Nsuu),
                          r.Kumi == 0 ? u"0:00"_s : StayTimeText(r.StayTime / r.Kumi), Turnover(r.Nsuu, fillRateBase)};
        const std::vector<Currency> amounts = Amounts(r);
        AppendAmounts(row, amounts, sums);
        row.push_back(r.Kumi == 0 ? u"0:00"_s
                                  : DateText(u"h:nn"_s, QTime(0, 0).addSecs(int(std::lround(std::fmod(r.StayTime / r.Kumi, 1.0) * 86400)))));
        row.push_back(r.Nsuu == 0 ? MoneyValue(Currency()) : QVariant(fillRateBase == 0 ? 0.0 : double(r.Nsuu) / fillRateBase));
        for (const Currency& a : amounts) row.push_back(MoneyValue(a));
        table.Rows.push_back(std::move(row));
        kumi += r.Kumi;
        nsuu += r.Nsuu;
        stay += r.StayTime;
    }
    if (rows.empty()) return table;
    const qint64 days = qint64(rows.size());
    TReportValues total{u"合 計"_s, kumi, nsuu, kumi == 0 ? u"0:00"_s : StayTimeText(stay / double(kumi)),
                        Turnover(double(nsuu), double(days) * fillRateBase)};
    TReportValues average{u"日平均"_s, Rounded(double(kumi) / double(days)), Rounded(double(nsuu) / double(days)), QString(),
                          QString()};
    TReportValues perGuest{u"客単価"_s, QVariant(), QVariant(), QString(), QString()};
    TReportValues perParty{u"組単価"_s, QVariant(), QVariant(), QString(), QString()};
    for (const Currency& s : sums) {
        total.push_back(Money(s));
        average.push_back(Money(Per(s, days)));
        perGuest.push_back(Money(Per(s, nsuu)));
        perParty.push_back(Money(Per(s, kumi)));
    }
    table.Totals = {std::move(total), std::move(average), std::move(perGuest), std::move(perParty)};
    for (TReportValues& line : table.Totals) line.resize(table.Columns.size());
    return table;
}

QString HibetuGeppouCsvFileName(const QDate& from)
{
    return AnsiFormat(u"日別売上月報%d年%d月.csv"_s, {from.year(), from.month()});
}
