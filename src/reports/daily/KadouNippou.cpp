/*
 * Turns the recorded state changes of each table into a chart of bars over the opening hours, with
 * occupancy rates per table and per hour, and prints it. PrintChart drives the work: it reads the
 * day's records, passes each table to TKadouNippou::AddTable, then lets TKadouChartPainter draw
 * the finished chart page by page. Segments are clipped and stay time is summed as tables are
 * added, so the rates are final once the last table is in. The painter reads the chart and does
 * not change it.
 */
#include "reports/daily/KadouNippou.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reportengine/PrinterDevice.h"
#include "reports/ReportForm.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxZones = 24;
constexpr qint64 HourSeconds = 3600;

// Seconds common to two spans: 20:30-22:10 against 21:00-22:00 gives 3600. Spans that merely touch
// or lie apart give 0.
qint64 Overlap(const QDateTime& s1, const QDateTime& e1, const QDateTime& s2, const QDateTime& e2)
{
    const QDateTime s = std::max(s1, s2), e = std::min(e1, e2);
    return e > s ? s.secsTo(e) : 0;
}

QFont Font(const QString& family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

const QString Gothic = u"ＭＳ ゴシック"_s;
const QString Mincho = u"ＭＳ 明朝"_s;

} // namespace

// Cuts the opening hours into hourly zones, the last one shortened to the closing time. Open 20:00
// and close 01:30 give six zones, the sixth running from 01:00 to 01:30. The first zone is made
// unconditionally, as the loop reads FZones.back() straight away.
TKadouNippou::TKadouNippou(QDateTime open, QDateTime close) : FOpen(std::move(open)), FClose(std::move(close))
{
    FZones.push_back({FOpen, FOpen.addSecs(HourSeconds), 0});
    while (FZones.back().End < FClose && FZones.size() < size_t(MaxZones))
        FZones.push_back({FZones.back().End, FZones.back().End.addSecs(HourSeconds), 0});
    // A closing time at or before opening shrinks the single zone to zero length instead of a
    // negative one; ZoneRate then returns 0.
    if (FClose < FZones.back().End) FZones.back().End = std::max(FClose, FZones.back().Start);
}

// Each record ends the segment before it, so the records must be in time order. Codes 1 at 20:00,
// 0 at 22:00 and 2 at 23:00 give kind 0 from 20:00 to 22:00 and kind 1 from 23:00, left open for
// the last step.
std::vector<TKadouSegment> TKadouNippou::Segments(const std::vector<TKadouRecord>& records, const QDateTime& windowEnd,
                                                  const QDateTime& now)
{
    std::vector<TKadouSegment> segments;
    std::optional<TKadouSegment> current;
    for (const TKadouRecord& r : records) {
        // Closed before the vacant test, so that a vacant record ends the running segment without
        // starting one.
        if (current) {
            current->End = r.DateTime;
            segments.push_back(*current);
            current.reset();
        }
        if (r.ActionCode == 0) continue;   // vacant
        // Codes 1 to 5 are the kinds 0 to 4; stand-by (6) and any other code count as staying.
        current = TKadouSegment{r.DateTime, {}, r.ActionCode >= 1 && r.ActionCode <= 5 ? r.ActionCode - 1 : 0};
    }
    if (current) {
        // A segment still open ends now if now lies between its start and the window's end; for a
        // past day, or a start not yet reached, it runs to the window's end.
        current->End = now <= current->Start || windowEnd <= now ? windowEnd : now;
        segments.push_back(*current);
    }
    return segments;
}

void TKadouNippou::AddTable(int rptr, int number, const std::vector<TKadouRecord>& records, const QDateTime& windowEnd,
                            const QDateTime& now)
{
    TKadouTable table{rptr, number, {}, 0};
    for (const TKadouSegment& s : Segments(records, windowEnd, now)) {
        if (s.Start > FClose || s.End < FOpen) continue;
        const TKadouSegment drawn{std::max(s.Start, FOpen), std::min(s.End, FClose), s.Kind};
        // A closing time before opening can turn the clipped span backwards.
        if (drawn.End < drawn.Start) continue;
        table.Segments.push_back(drawn);
        // Other kinds are drawn but do not count towards the rates.
        if (drawn.Kind != 0) continue;
        table.StaySeconds += drawn.Start.secsTo(drawn.End);
        for (TKadouZone& z : FZones) z.StaySeconds += Overlap(drawn.Start, drawn.End, z.Start, z.End);
    }
    // Added even with no segments: the table still gets a row and counts in ZoneRate's divisor.
    FTables.push_back(std::move(table));
}

// Rounds a started hour up: 5 h 30 min is 19800 s, giving 5 + 1 = 6. The result lies between 1 and
// 24, which Paint relies on when it divides by it.
int TKadouNippou::HourCount() const
{
    const qint64 seconds = std::max<qint64>(0, FOpen.secsTo(FClose));
    const int hours = int(seconds / HourSeconds) + (seconds % HourSeconds ? 1 : 0);
    return hours == 0 ? MaxZones : std::min(hours, MaxZones);
}

double TKadouNippou::TableRate(const TKadouTable& table) const
{
    const qint64 length = FOpen.secsTo(FClose);
    return length > 0 ? table.StaySeconds * 100.0 / double(length) : 0.0;
}

// Stay time over the zone's length times the number of tables: 5400 s with 3 tables in a full hour
// is 540000 / 10800 = 50.0. A zone index past the end gives 0, as HourCount may exceed the number
// of zones.
double TKadouNippou::ZoneRate(size_t zone) const
{
    if (zone >= FZones.size() || FTables.empty()) return 0.0;
    const qint64 length = FZones[zone].Start.secsTo(FZones[zone].End);
    return length > 0 ? FZones[zone].StaySeconds * 100.0 / (double(FTables.size()) * double(length)) : 0.0;
}

std::map<int, std::vector<TKadouRecord>> ReadKadouRecords(TDatabase& db, const QDateTime& start, const QDateTime& end)
{
    std::map<int, std::vector<TKadouRecord>> records;
    TTransactionScope scope(db, {.ReadOnly = true});
    // BETWEEN includes both ends. SerialNo settles the order of records with the same time, which
    // Segments depends on.
    TQuery q(scope.Transaction(), u"SELECT \"Rptr\", \"DateTime\", \"ActionCode\" FROM \"Kadou\" "
                                  u"WHERE \"DateTime\" BETWEEN :S AND :E ORDER BY \"Rptr\", \"DateTime\", \"SerialNo\""_s);
    q.Param(u"S"_s).SetDateTime(start);
    q.Param(u"E"_s).SetDateTime(end);
    q.Open();
    while (q.Next()) records[int(q.Field(0).AsInteger())].push_back({q.Field(1).AsDateTime(), int(q.Field(2).AsInteger())});
    scope.Commit();
    return records;
}

// ---------------------------------------------------------------------------------------------

struct TKadouChartPainter::TLayout {
    int Width = 0, Height = 0;
    int Px = 0;          // the height of a row's text
    int Feed = 0;        // row pitch
    int Left = 0, Right = 0;
    int HourCount = 0, HourWidth = 0, DayWidth = 0;
    int Bottom = 0;      // rows end above the legend
};

TKadouChartPainter::TKadouChartPainter(const TKadouNippou& chart, const QDate& day, bool grey, const QDateTime& printedAt)
    : FChart(chart), FDay(day), FGrey(grey), FPrintedAt(printedAt)
{
}

QColor TKadouChartPainter::KindColor(int kind, bool grey)
{
    static const QColor colours[] = {{255, 0, 255}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}, {128, 0, 128}};
    static const QColor greys[] = {{238, 238, 238}, {170, 170, 170}, {102, 102, 102}, {136, 136, 136}, {204, 204, 204}};
    const int k = std::clamp(kind, 0, 4);
    return grey ? greys[k] : colours[k];
}

// Scales by the full hours drawn, not by the closing time: with 6 hours over 1200 units, 5 h 30
// min lands at 19800 * 1200 / 21600 = 1100 from Left. Multiplying first keeps the precision.
int TKadouChartPainter::X(const TLayout& l, const QDateTime& t) const
{
    const qint64 s = FChart.Open().secsTo(t);
    return l.Left + int(s * l.DayWidth / (qint64(l.HourCount) * HourSeconds));
}

void TKadouChartPainter::Paint(QPainter& p, const QSize& pageSize, const std::function<void()>& newPage) const
{
    TLayout l;
    l.Width = pageSize.width();
    l.Height = pageSize.height();
    l.Px = QFontMetrics(Font(Mincho, 9), p.device()).height();
    l.Feed = l.Px * 5 / 4;
    l.Left = l.Px * 5 / 2;
    l.Right = l.Px * 3;
    l.HourCount = FChart.HourCount();
    // Whole units per hour keep the hour lines evenly spaced; DayWidth is taken from the rounded
    // width so that bars and lines agree.
    l.HourWidth = (l.Width - l.Left - l.Right) / l.HourCount;
    l.DayWidth = l.HourWidth * l.HourCount;
    l.Bottom = l.Height - l.Px * 3;

    const auto& tables = FChart.Tables();
    size_t next = 0;
    for (int page = 1;; ++page) {
        if (page > 1) newPage();
        const int top = PageHeader(p, l, page);
        int rows = 0;
        while (next + size_t(rows) < tables.size() && top + (rows + 1) * l.Feed <= l.Bottom) ++rows;
        // The rates go below the last table if one more row fits. With room for 30 rows and 30
        // tables, page 1 holds the tables and page 2 the rates alone.
        const bool rates = next + size_t(rows) == tables.size() && top + (rows + 1) * l.Feed <= l.Bottom;
        // Without this the loop would add pages for ever, as next would not advance.
        if (rows == 0 && !rates) return;   // a page too small for a row
        HourLines(p, l, top, rows + (rates ? 1 : 0));
        for (int r = 0; r < rows; ++r) TableRow(p, l, tables[next + size_t(r)], top + r * l.Feed);
        next += size_t(rows);
        if (rates) {
            RatesRow(p, l, top + rows * l.Feed);
            return;
        }
    }
}

// Draws what lies outside the rows, including the legend and page number at the foot, and returns
// the top of the first row.
int TKadouChartPainter::PageHeader(QPainter& p, const TLayout& l, int page) const
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.setFont(Font(Gothic, 16));
    const int titleHeight = QFontMetrics(p.font(), p.device()).height();
    const QRect title(0, 0, l.Width, titleHeight);
    p.drawText(title, Qt::AlignHCenter | Qt::AlignTop, u"テーブル別稼動表"_s);
    p.setFont(Font(Gothic, 9));
    p.drawText(title, Qt::AlignRight | Qt::AlignBottom, u"印刷日時 "_s + FPrintedAt.toString(u"yyyy/MM/dd hh:mm"_s));
    p.drawText(QRect(0, l.Height - l.Px - 1, l.Width, l.Px), Qt::AlignHCenter, AnsiFormat(u"- %d -"_s, {page}));
    p.setFont(Font(Gothic, 11));
    p.drawText(title, Qt::AlignLeft | Qt::AlignBottom,
               AnsiFormat(u"%.4d年%2d月%2d日分"_s, {FDay.year(), FDay.month(), FDay.day()}));
    int y = titleHeight + l.Px / 2;
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(0, y, l.Width, y);
    y += 3;

    // The hours above their lines (HourLines).
    p.setFont(Font(Gothic, 9));
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i <= l.HourCount; ++i) {
        const int x = l.Left + l.HourWidth * i;
        // The hour comes from the clock time, so it wraps at midnight: opening at 20:00, i = 5
        // prints 1.
        const int hour = FChart.Open().addSecs(qint64(i) * HourSeconds).time().hour();
        p.drawText(QRect(x - l.HourWidth / 2, y, l.HourWidth, l.Px), Qt::AlignCenter, QString::number(hour));
    }
    p.drawText(QRect(l.Width - l.Right, y, l.Right, l.Px), Qt::AlignRight | Qt::AlignVCenter, u"稼働率"_s);

    // The legend above the page number.
    static const QString texts[] = {u"：滞在"_s, u"：待機"_s, u"：来店取消"_s, u"：待機"_s, u"：退席待ち"_s};
    const int legendY = l.Height - l.Px * 2 - 2;
    int x = l.Left;
    for (int kind = 0; kind < 5; ++kind) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(KindColor(kind, FGrey));
        p.drawRect(x, legendY, 3 * l.Px, l.Px);
        x += 3 * l.Px;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        const int width = QFontMetrics(p.font(), p.device()).horizontalAdvance(texts[kind]);
        p.drawText(QRect(x, legendY, width + l.Px, l.Px), Qt::AlignLeft | Qt::AlignVCenter, texts[kind]);
        x += width + 2 * l.Px;
    }
    // The rows are drawn with the font left here.
    p.setFont(Font(Mincho, 9));
    return y + l.Feed;
}

void TKadouChartPainter::HourLines(QPainter& p, const TLayout& l, int top, int rows) const
{
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i <= l.HourCount; ++i) {
        const int x = l.Left + l.HourWidth * i;
        p.drawLine(x, top - l.Feed + l.Px, x, top + l.Feed * rows - l.Px / 2);
    }
}

void TKadouChartPainter::TableRow(QPainter& p, const TLayout& l, const TKadouTable& table, int y) const
{
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRect(0, y, l.Left, l.Px), Qt::AlignLeft | Qt::AlignVCenter, AnsiFormat(u"%4d"_s, {table.Number}));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(l.Left, y + l.Px / 2, l.Width - l.Right - 1, y + l.Px / 2);
    p.setPen(Qt::NoPen);
    for (const TKadouSegment& s : table.Segments) {
        // Corner points belong to a QRect, hence Px - 1 for a height of Px; a segment of no length
        // still shows one unit wide.
        const QRect r(QPoint(X(l, s.Start), y), QPoint(X(l, s.End), y + l.Px - 1));
        p.fillRect(r, Qt::white);
        p.fillRect(r, KindColor(s.Kind, FGrey));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRect(l.Width - l.Right, y, l.Right, l.Px), Qt::AlignLeft | Qt::AlignVCenter,
               AnsiFormat(u"%5.1f%%"_s, {FChart.TableRate(table)}));
}

void TKadouChartPainter::RatesRow(QPainter& p, const TLayout& l, int y) const
{
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < l.HourCount; ++i)
        p.drawText(QRect(l.Left + i * l.HourWidth, y, l.HourWidth, l.Px), Qt::AlignCenter,
                   AnsiFormat(u"%.1f%%"_s, {FChart.ZoneRate(size_t(i))}));
}

namespace {

constexpr int A4PaperCode = 9;

void PrintChart(TDatabase& db, const TKadouOpenClose& openClose, const std::vector<std::pair<int, int>>& tables,
                const QDate& date, bool mono, TReportSinks& sinks)
{
    const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
    // One millisecond short of the next day, because the query includes its end.
    const QDateTime windowEnd = day.End.addMSecs(-1);
    QDateTime open, close;
    openClose(day.Start, open, close);
    TKadouNippou chart(open, close);
    const auto records = ReadKadouRecords(db, day.Start, windowEnd);
    // Taken once, so open segments that end now do so at the same moment in all tables, which is
    // also the printed time.
    const QDateTime now = TClock::Now();
    for (const auto& [rptr, number] : tables) {
        const auto it = records.find(rptr);
        chart.AddTable(rptr, number, it == records.end() ? std::vector<TKadouRecord>{} : it->second, windowEnd, now);
    }
    if (chart.Tables().empty()) return;   // nothing to draw: no job

    const std::unique_ptr<TPrinterDevice> printer = sinks.Printer();
    TDeviceMode mode = printer->GetDeviceMode().value_or(TDeviceMode{});
    mode.Fields |= TDeviceMode::dmOrientation | TDeviceMode::dmPaperSize;
    mode.Orientation = 2;
    mode.PaperSize = A4PaperCode;
    printer->SetDeviceMode(mode);
    printer->SetTitle(u"テーブル別稼動表"_s);
    // Outside the try block: a job that did not begin is not aborted.
    if (!printer->BeginDoc()) throw std::runtime_error("プリンタに印刷できません。");
    try {
        TKadouChartPainter(chart, day.StartDate, mono, now).Paint(*printer->Canvas(), printer->PageSize(), [&] {
            printer->NewPage();
        });
    } catch (...) {
        // A failure while drawing drops the job and passes the error on, so EndDoc is reached
        // after Paint has returned normally.
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

} // namespace

TReportDefinition KadouNippouReport(TDatabase& db, TKadouOpenClose openClose, std::vector<std::pair<int, int>> tables)
{
    // Holds the check box that SetUp makes; the print action reads it when pressed.
    auto mono = std::make_shared<QCheckBox*>(nullptr);
    return {.Name = u"KadouNippouForm"_s,
            .Key = rsKadouNippou,
            .Frame = ReceiptFrame(152),
            .SetUp =
                [mono](TReportForm& form) {
                    *mono = new QCheckBox(u"白黒で印刷する"_s, &form);
                    (*mono)->setObjectName(u"MonoCheckBox"_s);
                    (*mono)->setGeometry(8, 116, 240, 28);
                },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [&db, openClose = std::move(openClose), tables = std::move(tables), mono](TReportForm& form,
                                                                                                        const QDate& day) {
                                 PrintChart(db, openClose, tables, day, (*mono)->isChecked(), form.Sinks);
                             },
                         .FocusDay = false}}};
}
