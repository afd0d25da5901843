/*
 * Reads one business day's cast attendance into a TKintaiNippou and renders that value as a grid
 * table, a total label and a receipt text. The sundry items are read first, since their list fixes
 * the order and number of the sundry amounts in every row and of the columns above them. The
 * report definition ties this to the screen: its callbacks share one TListedNight, and SetUp has
 * to run before Calc, which writes to the label SetUp creates. Printing reads the night again from
 * the database, with or without the screen.
 */
#include "staff/CompanionKintaiNippou.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "model/QueryRows.h"
#include "model/ReportPeriod.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Four sundry columns of 6 units and the fixed ones (5+5+6+5+4+6 = 31) take 55 of the grid's 65
// units, which leaves 10 for the name. A higher limit narrows the name.
constexpr size_t ShownSundries = 4;

QString ClockText(const QDateTime& t) { return t.isValid() ? t.time().toString(u"hh:mm"_s) : u"--:--"_s; }
// The sign comes from the flag because a QTime cannot be negative. A blank stands in for the plus,
// so "-00:30" and " 00:30" have the same length.
QString Adjust(const TAttendanceRow& r) { return (r.MinusAdjust ? u"-"_s : u" "_s) + r.AdjustTime.toString(u"hh:mm"_s); }
// The format receives the hours and the remaining minutes, and the hours do not wrap at a day: 125
// minutes become 2 and 5 (" 2:05" with "%2d:%.2d"), 1500 become "25:00".
QString Hours(const char16_t* format, int minutes) { return AnsiFormat(QString::fromUtf16(format), {minutes / 60, minutes % 60}); }

// Per cast code, one value of a grouped statement.
std::map<int, Currency> Sums(const TQueryRows& rows)
{
    // The statement has to name its columns Code and Amount. Null sums are skipped, so such a cast
    // has no entry and counts as zero in the lookup later; a code that occurs twice is added up.
    std::map<int, Currency> sums;
    for (int r = 0; r < rows.Count(); ++r)
        if (!rows.Field(r, u"Amount"_s).IsNull())
            sums[int(rows.Field(r, u"Code"_s).AsInteger())] += rows.Field(r, u"Amount"_s).AsCurrency();
    return sums;
}

} // namespace

int TKintaiNippou::TotalMinutes() const
{
    // Rows without a start or an end carry 0 minutes, so they add nothing here although they count
    // as attending.
    int total = 0;
    for (const TKintaiNippouRow& r : Rows) total += r.WorkMinutes;
    return total;
}

std::vector<std::pair<int, QString>> ReadKintaiNippouSundries(TDatabase& db)
{
    // The order by code matters: the loop below stops at the limit, so the lowest codes are the
    // ones kept. With fewer items in the table the report simply has fewer columns.
    const TQueryRows rows = TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" ORDER BY \"Code\""_s);
    std::vector<std::pair<int, QString>> items;
    for (int r = 0; r < rows.Count() && items.size() < ShownSundries; ++r)
        items.emplace_back(int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString());
    return items;
}

TKintaiNippou ReadKintaiNippou(TDatabase& db, const QDate& day, std::vector<std::pair<int, QString>> sundries,
                               const QDate& currentBusinessDay)
{
    TKintaiNippou report{.Day = day, .Sundries = std::move(sundries), .Rows = {}};
    // Settled orders carry a time stamp and no business date, so the day is turned into a time
    // window for them. The window is half open: an order stamped exactly at End is not counted.
    // Attendance, advances and sundries are matched by DataDate instead.
    const TReportPeriod window = TReportPeriod::Day(day, SystemPreset.UpdateTime);
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot for every read below
    // One of the two times is enough to be listed; a record with neither is left out. The inner
    // join also drops attendance whose cast code is not in Companion.
    const TQueryRows rows = TQueryRows::Read(
        db,
        u"SELECT C.\"Code\", C.\"Name\", K.\"StartTime\", K.\"EndTime\", K.\"OutTime\", K.\"InTime\", K.\"AdjustTime\", "
        "K.\"MinusAdjust\" FROM \"Kintai\" K JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" "
        "WHERE K.\"DataDate\" = :D AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL) ORDER BY C.\"Code\""_s,
        {{u"D"_s, day}});
    // Quantities are summed before they are judged, so an entry of 1 and a correction of -1 cancel
    // out and do not mark the cast as accompanied.
    const std::map<int, Currency> settled = Sums(TQueryRows::Read(
        db,
        u"SELECT O.\"Tanto\" AS \"Code\", SUM(O.\"Quantity\") AS \"Amount\" FROM \"UriageOrder\" O "
        "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
        "AND M.\"AccompanyFlag\" = 1 GROUP BY O.\"Tanto\""_s,
        {{u"S"_s, window.Start}, {u"E"_s, window.End}}));
    // Stays empty for any other day, so the lookup below yields zero and only the settled orders
    // decide.
    std::map<int, Currency> open;
    if (day == currentBusinessDay)
        open = Sums(TQueryRows::Read(
            db,
            u"SELECT O.\"Tanto\" AS \"Code\", SUM(O.\"Quantity\") AS \"Amount\" FROM \"MeisaiOrder\" O "
            "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" JOIN \"RoomInfo\" R ON R.\"Rptr\" = O.\"Rptr\" "
            "WHERE R.\"Condition\" = 1 AND M.\"AccompanyFlag\" = 1 GROUP BY O.\"Tanto\""_s));
    const std::map<int, Currency> advances = Sums(TQueryRows::Read(
        db, u"SELECT \"CompanionCode\" AS \"Code\", SUM(\"Amount\") AS \"Amount\" FROM \"Hibarai\" "
            "WHERE \"DataDate\" = :D GROUP BY \"CompanionCode\""_s,
        {{u"D"_s, day}}));
    const TQueryRows shoji = TQueryRows::Read(
        db, u"SELECT \"CompanionCode\", \"ShojiCode\", SUM(\"Amount\") AS \"Amount\" FROM \"Shoji\" "
            "WHERE \"DataDate\" = :D GROUP BY \"CompanionCode\", \"ShojiCode\""_s,
        {{u"D"_s, day}});
    // The reads end here; the rest works on rows already in memory and needs no transaction.
    scope.Commit();

    // Keyed by cast code and sundry code. Plain assignment is enough, because the statement groups
    // by both and a pair comes back once.
    std::map<std::pair<int, int>, Currency> sundrySums;
    for (int r = 0; r < shoji.Count(); ++r)
        if (!shoji.Field(r, u"Amount"_s).IsNull())
            sundrySums[{int(shoji.Field(r, u"CompanionCode"_s).AsInteger()), int(shoji.Field(r, u"ShojiCode"_s).AsInteger())}] =
                shoji.Field(r, u"Amount"_s).AsCurrency();
    // A cast without an entry gets a zero amount; a const map has no operator[], hence the search.
    const auto find = [](const std::map<int, Currency>& m, int code) {
        const auto it = m.find(code);
        return it == m.end() ? Currency() : it->second;
    };
    for (int r = 0; r < rows.Count(); ++r) {
        TKintaiNippouRow row;
        row.Row.Code = int(rows.Field(r, u"Code"_s).AsInteger());
        row.Row.Name = rows.Field(r, u"Name"_s).AsString();
        row.Row.StartTime = DateTimeField(rows.Field(r, u"StartTime"_s));
        row.Row.EndTime = DateTimeField(rows.Field(r, u"EndTime"_s));
        row.Row.OutTime = DateTimeField(rows.Field(r, u"OutTime"_s));
        row.Row.InTime = DateTimeField(rows.Field(r, u"InTime"_s));
        const TField& adjust = rows.Field(r, u"AdjustTime"_s);
        // A null adjustment becomes 00:00 and not an invalid time, whose text would be empty and
        // would shift the columns of the receipt.
        row.Row.AdjustTime = adjust.IsNull() ? QTime(0, 0) : adjust.AsTime();
        row.Row.MinusAdjust = rows.Field(r, u"MinusAdjust"_s).AsInteger() == 1;
        // The two sources have different thresholds: any settled quantity above zero counts, while
        // open bills need at least 1 in total.
        row.Accompany = find(settled, row.Row.Code) > Currency() || find(open, row.Row.Code) >= Currency(1);
        row.Hibarai = find(advances, row.Row.Code);
        // Walks the report's items and not the sums found, so Shoji[i] belongs to Sundries[i] in
        // every row, with zero where nothing was booked. Sums of items outside the list are
        // ignored.
        for (const auto& [code, name] : report.Sundries) {
            const auto it = sundrySums.find({row.Row.Code, code});
            row.Shoji.push_back(it == sundrySums.end() ? Currency() : it->second);
        }
        // CalcWorkMinutes is called only with both times present; a cast still at work has 0
        // minutes.
        row.WorkMinutes = row.HasWorkTime() ? CalcWorkMinutes(day, row.Row) : 0;
        report.Rows.push_back(std::move(row));
    }
    return report;
}

TReportTable KintaiNippouTable(const TKintaiNippou& day)
{
    TReportTable table;
    // Shares of the grid's width in 65ths (KintaiNippouUnits; the name takes the rest); the
    // clock times and the mark centred, the figures at the right.
    table.Columns = {{u"Name"_s, u"キャスト名"_s, rkText},
                     {.Field = u"StartTime"_s, .Caption = u"出勤"_s, .Share = 5, .CentreText = true},
                     {.Field = u"EndTime"_s, .Caption = u"退勤"_s, .Share = 5, .CentreText = true},
                     {u"AdjustTime"_s, u"調整"_s, rkMoney, 6},
                     {u"WorkTime"_s, u"勤務"_s, rkMoney, 5},
                     {.Field = u"Accompany"_s, .Caption = u"同伴"_s, .Share = 4, .CentreText = true},
                     {u"Hibarai"_s, u"日払い"_s, rkMoney, 6}};
    // The item columns are named Shoji1, Shoji2 and so on by position, not by item code; the
    // caption is the item's name.
    for (size_t i = 0; i < day.Sundries.size(); ++i)
        table.Columns.push_back({u"Shoji"_s + QString::number(i + 1), day.Sundries[i].second, rkMoney, 6});
    // Amounts go in as finished text without decimals, so the grid shows them as formatted here.
    const auto amount = [](const Currency& c) { return QVariant(AnsiFormat(u"%.0n"_s, {c})); };
    for (const TKintaiNippouRow& r : day.Rows) {
        // One value per column, in the order of table.Columns. A column added or moved above needs
        // the same change here, with the sundries staying last.
        TReportValues values{r.Row.Name,
                             ClockText(r.Row.StartTime),
                             ClockText(r.Row.EndTime),
                             Adjust(r.Row),
                             r.HasWorkTime() ? Hours(u"%2d:%.2d", r.WorkMinutes) : u"--:--"_s,
                             r.Accompany ? u"同伴"_s : QString(),
                             amount(r.Hibarai)};
        for (const Currency& s : r.Shoji) values.push_back(amount(s));
        table.Rows.push_back(std::move(values));
    }
    return table;
}

QString KintaiNippouTotalLabel(const TKintaiNippou* day)
{
    if (!day) return u"合計出勤人数 0名　　合計時間 -:--"_s;
    // The head count includes casts with only a start or only an end, the hours do not: one cast
    // with 300 minutes and one still at work give 2名 and "  5:00".
    return u"合計出勤人数 "_s + QString::number(day->Rows.size()) + u"名　　"_s + u"合計時間 "_s
           + Hours(u"%3d:%.2d", day->TotalMinutes());
}

QString KintaiNippouReceiptText(const TKintaiNippou& day, const TReceiptText& text, const QString& paperCut)
{
    // Any width other than 48 is laid out as 42. Every line must fill the paper exactly, 同伴 taking
    // 4 bytes: a wide row is 18 (name) + 5 (mark) + 12 (start, end) + 7 (adjustment) + 6 (hours) =
    // 48, a narrow one 13 + 4 + 12 + 7 + 6 = 42.
    const bool wide = text.CharCount() == 48;
    // The headings (18 + 24) and the totals (24 + 18) fill 42 columns by themselves; the six
    // blanks bring them to 48.
    const QString gap = wide ? u"      "_s : QString();
    QString t = text.ReceiptHeaderString(u"キャスト出勤日報"_s, false) + u"\n"_s;
    t += text.Centering(ToZenkaku(AnsiFormat(u"%4d年%2d月%2d日"_s, {day.Day.year(), day.Day.month(), day.Day.day()})))
         + u"\n\n"_s;
    t += AnsiFormat(u"%-18.18s"_s, {u"女子キャスト名"_s}) + gap + u" 出勤  退勤   調整  勤務\n"_s;
    t += text.ReceiptSeparator();
    for (const TKintaiNippouRow& r : day.Rows) {
        t += wide ? AnsiFormat(u"%-18.18s"_s, {r.Row.Name}) + (r.Accompany ? u" 同伴"_s : u"     "_s)
                  : AnsiFormat(u"%-13.13s"_s, {r.Row.Name}) + (r.Accompany ? u"同伴"_s : u"    "_s);
        t += u" "_s + ClockText(r.Row.StartTime) + u" "_s + ClockText(r.Row.EndTime);
        t += (r.Row.MinusAdjust ? u" -"_s : u"  "_s) + r.Row.AdjustTime.toString(u"hh:mm"_s);
        // The placeholder has a leading blank to be 6 wide, as "%3d:%.2d" is up to 999 hours.
        t += (r.HasWorkTime() ? Hours(u"%3d:%.2d", r.WorkMinutes) : u" --:--"_s) + u"\n"_s;
    }
    t += text.ReceiptSeparator();
    t += AnsiFormat(u"%-24.24s"_s, {u"合計出勤人数 "_s + QString::number(day.Rows.size()) + u"名"_s}) + gap
         + AnsiFormat(u"%18.18s"_s, {u"合計時間 "_s + Hours(u"%3d:%.2d", day.TotalMinutes())}) + u"\n"_s;
    return t + paperCut;
}

namespace {

using TSundries = std::vector<std::pair<int, QString>>;

// The night of day as the report reads it (tonight's open bills when day is tonight).
TKintaiNippou ReadNight(TDatabase& db, const QDate& day, TSundries sundries)
{
    // The sundries arrive by value and are moved on, so the screen's own list stays intact for the
    // next reading.
    return ReadKintaiNippou(db, day, std::move(sundries), GetBusinessDate(TClock::Now()));
}

void QueueNight(const TReportSinks& sinks, const TKintaiNippou& night)
{
    // The layout follows the sinks' ReceiptText, so the printer's column count decides between the
    // wide and the narrow form.
    sinks.QueueReceipt(KintaiNippouReceiptText(night, sinks.ReceiptText(), QString()));
}

// What the screen holds beyond its grid: the sundry items read on opening, the night listed,
// and the total's label.
struct TListedNight {
    TSundries Sundries;
    std::optional<TKintaiNippou> Night;
    // Null until SetUp has run; the form is its Qt parent and deletes it.
    QLabel* Total = nullptr;
};

} // namespace

TReportDefinition CompanionKintaiNippouReport(TDatabase& db)
{
    // The callbacks outlive this function, so they share the state through the pointer they copy.
    // db is captured by reference and has to outlive the definition.
    auto listed = std::make_shared<TListedNight>();
    return {
        .Name = u"CompanionKintaiNippouForm"_s,
        .Caption = u"キャスト出退勤日報"_s,
        .Frame = {.Size = {1366, 768},
                  .Run = {340, 8, 120, 64},
                  .Close = {1238, 8, 120, 64},
                  .GridTop = 84,
                  .Centred = false,
                  .Actions = {468, 8, 120, 64}},
        .RunCaption = u"表示"_s,
        .RunName = "DisplayButton",
        .Calc = [&db, listed](const TReportDates& d) -> std::optional<TReportTable> {
            // Only From is used, as the report covers a single day. A night without attendance
            // still returns a table, with headings and no rows.
            listed->Night = ReadNight(db, d.From, listed->Sundries);
            listed->Total->setText(KintaiNippouTotalLabel(&*listed->Night));
            return KintaiNippouTable(*listed->Night);
        },
        .SetUp =
            [&db, listed](TReportForm& form) {
                // Comes before the table is set and before any listing, because both take their
                // sundry columns from this list.
                listed->Sundries = ReadKintaiNippouSundries(db);
                form.DBGrid1->setObjectName(u"StringGrid1"_s);
                form.DBGrid1->setGeometry(8, 84, 1350, 630);
                form.DBGrid1->SetColumnUnits(KintaiNippouUnits);
                // An empty night gives the grid its headings before the first listing.
                form.DBGrid1->SetTable(KintaiNippouTable({.Day = {}, .Sundries = listed->Sundries, .Rows = {}}));
                listed->Total = new QLabel(KintaiNippouTotalLabel(nullptr), &form);
                listed->Total->setObjectName(u"TotalLabel"_s);
                listed->Total->setGeometry(8, 722, 1350, 36);
                QFont big = listed->Total->font();
                big.setPixelSize(20);
                listed->Total->setFont(big);
            },
        .Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, listed](TReportForm& form, const QDate& day) {
                             // Reads the date passed in and ignores listed->Night, so the printout
                             // shows the current records and works before anything has been
                             // listed.
                             QueueNight(form.Sinks, ReadNight(db, day, listed->Sundries));
                         },
                     .PrintsReceipt = true}},
    };
}

void PrintCompanionKintaiNippou(TDatabase& db, const TReportSinks& sinks, const QDate& day)
{
    // Checked first, so a terminal that prints no receipts does no database work.
    if (!sinks.ReceiptsPrint) return;
    TWaitCursor wait;
    QueueNight(sinks, ReadNight(db, day, ReadKintaiNippouSundries(db)));
}
