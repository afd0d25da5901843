#pragma once
// "テーブル別稼動日報": each table's states over one business day as segments on a time axis
// from the day's opening to its closing time (staying, cleaning, cancelled check-in,
// maintenance, waiting after the bill), each table's utilisation and the utilisation per hour.
// TKadouNippou computes it from the state history; TKadouChartPainter draws it on A4
// landscape pages (its screen, KadouNippouReport, prints them).
//
//     TKadouNippou chart(open, close);
//     for (table …) chart.AddTable(rptr, number, records[rptr], window.End, TClock::Now());
//     TKadouChartPainter(chart, day, grey, TClock::Now()).Paint(painter, page, newPage);

#include "model/KadouDataModule.h"

#include <QColor>
#include <QDateTime>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QPainter;
class TDatabase;
struct TReportDefinition;

// A period of one state: Kind 0 staying (and stand-by), 1 cleaning, 2 cancelled check-in,
// 3 maintenance, 4 after the bill.
struct TKadouSegment {
    QDateTime Start, End;
    int Kind = 0;
    friend bool operator==(const TKadouSegment&, const TKadouSegment&) = default;
};

// An hour of the axis (the last one ends at the closing time) and the staying time of all
// tables within it.
struct TKadouZone {
    QDateTime Start, End;
    qint64 StaySeconds = 0;
};

struct TKadouTable {
    int Rptr = 0;
    int Number = 0;
    std::vector<TKadouSegment> Segments;   // within the opening hours, as drawn
    qint64 StaySeconds = 0;
};

class TKadouNippou {
public:
    TKadouNippou(QDateTime open, QDateTime close);

    // The periods of a table's history (in time order): a state lasts until the next record;
    // vacant (code 0) makes none; the last one open is closed at end of the window, or now
    // while the window is still running.
    static std::vector<TKadouSegment> Segments(const std::vector<TKadouRecord>& records, const QDateTime& windowEnd,
                                               const QDateTime& now);
    // Adds a table: its segments cut to the opening hours, its staying time and that of the hours.
    void AddTable(int rptr, int number, const std::vector<TKadouRecord>& records, const QDateTime& windowEnd,
                  const QDateTime& now);

    const QDateTime& Open() const { return FOpen; }
    const QDateTime& Close() const { return FClose; }
    // The hours of the axis: a started hour counts whole; 24 for a day without length.
    int HourCount() const;
    const std::vector<TKadouZone>& Zones() const { return FZones; }
    const std::vector<TKadouTable>& Tables() const { return FTables; }
    // Percentages; 0 when there is no table or no length to divide by.
    double TableRate(const TKadouTable& table) const;
    double ZoneRate(size_t zone) const;

private:
    QDateTime FOpen, FClose;
    std::vector<TKadouZone> FZones;
    std::vector<TKadouTable> FTables;
};

// The state history of every table from start to end (both included), by table pointer, in
// time order: one statement.
std::map<int, std::vector<TKadouRecord>> ReadKadouRecords(TDatabase& db, const QDateTime& start, const QDateTime& end);

class TKadouChartPainter {
public:
    // grey: "白黒で印刷する", grey shades instead of colours.
    TKadouChartPainter(const TKadouNippou& chart, const QDate& day, bool grey, const QDateTime& printedAt);

    static QColor KindColor(int kind, bool grey);

    // Paints the pages on painter (a page of pageSize pixels); newPage moves to the next page.
    void Paint(QPainter& painter, const QSize& pageSize, const std::function<void()>& newPage) const;

private:
    struct TLayout;
    int PageHeader(QPainter& p, const TLayout& l, int page) const;
    // A line at each hour from under its label down through the page's rows (rows with the
    // rates row on the last page), drawn before the rows, whose periods cover it.
    void HourLines(QPainter& p, const TLayout& l, int top, int rows) const;
    void TableRow(QPainter& p, const TLayout& l, const TKadouTable& table, int y) const;
    void RatesRow(QPainter& p, const TLayout& l, int y) const;
    int X(const TLayout& l, const QDateTime& t) const;

    const TKadouNippou& FChart;
    QDate FDay;
    bool FGrey;
    QDateTime FPrintedAt;
};

// "テーブル別稼動日報" (daily menu button 10): "印刷" draws the chart of the business day in the
// date fields (TKadouNippou, TKadouChartPainter) on A4 landscape on the sinks' printer; with
// "白黒で印刷する" (MonoCheckBox) in grey shades. A store without tables prints nothing.
// The opening and closing time of the business day of a moment.
using TKadouOpenClose = std::function<void(const QDateTime& at, QDateTime& open, QDateTime& close)>;

// tables: the pointer and number of every table, in pointer order.
TReportDefinition KadouNippouReport(TDatabase& db, TKadouOpenClose openClose, std::vector<std::pair<int, int>> tables);
