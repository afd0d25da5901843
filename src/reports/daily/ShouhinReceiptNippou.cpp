/*
 * Prints product sales on the receipt printer, for a whole business day or split by the report
 * time zones. Both screens come from ShouhinReport, which supplies the print button and passes the
 * day's period to a print function. That function reads the sales of a window with
 * ReadShouhinSales, lets ShouhinReceiptText write them as lines, and queues the result.
 * ShouhinZones decides which window each time zone reads.
 */
#include "reports/daily/ShouhinReceiptNippou.h"

#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/daily/ReceiptReport.h"

#include <QCheckBox>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Unlike a test for a positive sum, <> 0 keeps a product whose quantities add up to less than
// zero; one that cancels out to exactly zero is dropped.
const QString ShouhinUriageQuery =
    u"SELECT M.\"Code\", M.\"UriageCode\", M.\"Name\", SUM(O.\"Quantity\"), SUM(O.\"Quantity\" * O.\"Price\") "
    u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND M.\"UriageCode\" BETWEEN 2 AND 8999 "
    u"GROUP BY M.\"Code\", M.\"UriageCode\", M.\"Name\" HAVING SUM(O.\"Quantity\") <> 0 ORDER BY M.\"Code\""_s;

} // namespace

std::vector<TShouhinSale> ReadShouhinSales(TDatabase& db, const TTimeWindow& window)
{
    std::vector<TShouhinSale> sales;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), ShouhinUriageQuery);
    window.Bind(q);
    q.Open();
    while (q.Next())
        sales.push_back({int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()),
                         q.Field(2).IsNull() ? QString() : q.Field(2).AsString(), q.Field(3).AsInteger(),
                         q.Field(4).IsNull() ? Currency() : q.Field(4).AsCurrency()});
    scope.Commit();
    return sales;
}

// Start and End stay as set, for the printed range, while Read is the window actually queried. The
// first zone is stretched back to the start of the day and the last on to its end, so sales
// outside the set hours at either end are still counted.
std::vector<TShouhinZone> ShouhinZones(const TReportTimeZones& zones, const TReportPeriod& day)
{
    std::vector<TShouhinZone> used;
    for (int n = 0; n < ReportTimeZoneCount; ++n)
        if (zones.InUse(n)) used.push_back({n, zones.Zones[size_t(n)].Start, zones.Zones[size_t(n)].End, zones.Window(n, day)});
    // Without a zone in use there is no element for the iterators below to stand on.
    if (used.empty()) return used;
    auto earliest = used.begin(), latest = used.begin();
    for (auto z = used.begin(); z != used.end(); ++z) {
        // On equal starts the first zone wins, and on equal ends, by >=, the last one, so a single
        // zone is widened at each end.
        if (z->Read.Start < earliest->Read.Start) earliest = z;
        if (z->Read.End >= latest->Read.End) latest = z;
    }
    // For a day from 5:00 to 5:00 with zones 10:00 to 15:00 and 17:00 to 22:00, the first reads
    // 5:00 to 15:00 and the second 17:00 to 5:00. With one zone both lines change the same entry,
    // which then reads the whole day.
    earliest->Read.Start = day.Start;
    latest->Read.End = day.End;
    return used;
}

QString ShouhinZoneRange(const TShouhinZone& zone)
{
    return ToZenkaku(zone.Start.toString(u"h:mm"_s)) + u" ～ "_s + ToZenkaku(zone.End.toString(u"h:mm"_s));
}

// Writes the heading, the product lines and the total to r and returns r, so the caller can go
// straight on to Result(). With no sales the heading and a total of zero are still written.
TReceiptReport& ShouhinReceiptText(const std::vector<TShouhinSale>& sales, TReceiptReport& r)
{
    // The gap takes up the extra width of the wider paper. A product line has fields of 5 + 20 + 2
    // + 5 + 10 = 42, or 48 when wide.
    const QString gap = r.Wide() ? QString(8, u' ') : QString(2, u' ');
    r.Line(u"ｺｰﾄﾞ "_s + AnsiFormat(u"%-20s"_s + gap + u"数量 %.10s"_s, {u"商品名"_s, u" 金  額"_s}));
    r.Separator();
    Currency total;
    for (const TShouhinSale& s : sales) {
        // Both forms fill five places, so the names start in the same column.
        const QString code = s.Code <= 999 ? AnsiFormat(u"%4d "_s, {s.Code}) : u"**** "_s;
        // The name is cut at its field, so no line runs wider than the printer.
        QString line = code + AnsiFormat(u"%-20.20s"_s, {s.ItemName}) + gap + AnsiFormat(u"%4d "_s, {s.Quantity});
        // Items of this class show their amount with a star and stay out of the total, as the
        // closing note says: 1,000 and *500 give a total of 1,000. The star is joined to the
        // number before padding, so it stands right beside it.
        if (s.UriageCode == 2) {
            line += AnsiFormat(u"%10s"_s, {AnsiFormat(u"*%.0n"_s, {s.Kingaku})});
        } else {
            line += AnsiFormat(u"%10.0n"_s, {s.Kingaku});
            total += s.Kingaku;
        }
        r.Line(line);
    }
    r.Separator();
    // The 30 covers code, name and quantity (5 + 20 + 5), which puts the total under the amounts.
    r.Line(AnsiFormat(u"%-30s"_s + gap + u"%10.0n"_s, {u"合計金額"_s, total}));
    r.Separator();
    r.Line(u"金額に＊がある商品は合計に含まれません。"_s);
    return r;
}

namespace {

// "印刷" at top, the close button at the right of its row.
TReportFrame ShouhinFrame(int top)
{
    return {.Size = {520, top + 56}, .Close = {402, top, 110, 44}, .Actions = {8, top, 110, 44}};
}

// The definition of either screen: "印刷" queues what print makes for the day, on where the
// terminal's receipts print.
TReportDefinition ShouhinReport(const QString& name, const QString& caption, int top,
                        std::function<void(TReportForm& form, const TReportPeriod& day, const TReceiptText& text)> print,
                        std::function<void(TReportForm& form)> setUp = {})
{
    return {.Name = name,
            .Caption = caption,
            .Frame = ShouhinFrame(top),
            .SetUp = std::move(setUp),
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [print = std::move(print)](TReportForm& form, const QDate& day) {
                                 // The period and the receipt text are obtained at the click, so
                                 // they follow the settings of that moment.
                                 print(form, TReportPeriod::Day(day, SystemPreset.UpdateTime), form.Sinks.ReceiptText());
                             },
                         .PrintsReceipt = true}}};
}

} // namespace

TReportDefinition ShouhinReceiptNippouReport(TDatabase& db)
{
    // The screen has no controls between the date and the button, so the button row sits at 64.
    return ShouhinReport(u"ShouhinReceiptNippouForm"_s, u"商品売上日報(ﾚｼｰﾄ)"_s, 64,
                       [&db](TReportForm& form, const TReportPeriod& period, const TReceiptText& text) {
                           TReceiptReport r(text);
                           r.Header(u"商品売上日報"_s, form.Sinks.StoreName, period.StartDate).Empty().Empty();
                           // The receipt's reader of the window (the A4 list has one of the period).
                           const TTimeWindow& window = period;
                           // A receipt is queued for a day without sales too, with a total of
                           // zero.
                           form.Sinks.QueueReceipt(ShouhinReceiptText(ReadShouhinSales(db, window), r).Result());
                       });
}

// The zones are copied into the definition, so a later change to them shows once a new definition
// is made; the database is held by reference.
TReportDefinition ShouhinZoneReceiptNippouReport(TDatabase& db, const TReportTimeZones& zones)
{
    using TZoneChecks = std::array<QCheckBox*, ReportTimeZoneCount>;
    // Shared by the two functions below: setUp stores the check boxes and the print function reads
    // them. The pointers are null until setUp has run, so it must come first. The boxes belong to
    // the form, which is their parent.
    auto checks = std::make_shared<TZoneChecks>();
    constexpr int Top = 64;
    const auto setUp = [zones, checks](TReportForm& form) {
        for (int n = 0; n < ReportTimeZoneCount; ++n) {
            // Adds n to the full-width digit one, so the zones read １, ２ and so on; a zone not in
            // use gets no hours.
            QString caption = u"時間帯%1 "_s.arg(QChar(u'１' + n));
            if (zones.InUse(n))
                caption += zones.Zones[size_t(n)].Start.toString(u"hh:mm"_s) + u" ～ "_s
                           + zones.Zones[size_t(n)].End.toString(u"hh:mm"_s);
            auto* check = new QCheckBox(caption, &form);
            check->setObjectName(u"ZoneCheck%1"_s.arg(n + 1));
            check->setGeometry(16, Top + 32 * n, 300, 28);
            check->setChecked(true);
            // A zone not in use stays ticked but cannot be changed; this does no harm to printing,
            // as ShouhinZones leaves it out.
            check->setEnabled(zones.InUse(n));
            (*checks)[size_t(n)] = check;
        }
    };
    // With four zones the boxes stand at 64, 96, 128 and 160, and the button row at 64 + 128 + 8 =
    // 200.
    return ShouhinReport(
        u"ShouhinReceiptNippou2Form"_s, u"時間帯別商品日報"_s, Top + 32 * ReportTimeZoneCount + 8,
        [&db, zones, checks](TReportForm& form, const TReportPeriod& period, const TReceiptText& text) {
            // The widening is worked out over the zones in use, ticked or not, so unticking the
            // first zone does not move its early sales to the next one.
            for (const TShouhinZone& zone : ShouhinZones(zones, period)) {
                if (!(*checks)[size_t(zone.Zone)]->isChecked()) continue;
                // A new report per zone, so each ticked zone becomes a receipt of its own with its
                // own total.
                TReceiptReport r(text);
                r.Header(u"時間帯別商品売上日報"_s, form.Sinks.StoreName, period.StartDate).Empty();
                r.Line(text.Centering(ShouhinZoneRange(zone))).Empty().Empty();
                form.Sinks.QueueReceipt(ShouhinReceiptText(ReadShouhinSales(db, zone.Read), r).Result());
            }
        },
        setUp);
}
