/*
 * Turns reservation list items into bars on a six-hour axis and paints them.
 * BuildReserveTimelineView does the time arithmetic and yields fractional hours from the origin;
 * paintEvent only scales those hours to pixels. The widget keeps its source and start time but no
 * view, so every paint asks the source again. Labels and bars share one row index, the table's
 * Rptr.
 */
#include "floor/ReserveTimeline.h"

#include "devices/DataModules.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// HourLabels in the header holds one entry fewer than this, five, and BuildReserveTimelineView
// fills it with a literal 5. All three have to change together, since paintEvent indexes the
// labels up to WindowHours - 2.
constexpr int WindowHours = 6;
// The floor screen divides its height as for this many tables at least.
constexpr int FloorMinimumRows = 30;

QColor ConditionColor(TRoomCondition condition)
{
    switch (condition) {
    case rcVacant: return Qt::white;
    case rcStaying: return Qt::red;
    case rcCleaning: return Qt::green;
    case rcMaintenance: return Qt::yellow;
    case rcAfterCheck:
    case rcStandBy: return Qt::magenta;
    }
    return Qt::white;
}

// Negative when t lies before the origin, so callers clip first. Ninety minutes after the origin
// gives 1.5.
double HoursFrom(const QDateTime& origin, const QDateTime& t) { return double(origin.msecsTo(t)) / 3600000.0; }

} // namespace

QColor TimelineFill(TReserveListItem::TKind kind)
{
    switch (kind) {
    case TReserveListItem::rkSettled: return Qt::blue;
    case TReserveListItem::rkReserve: return Qt::red;
    case TReserveListItem::rkRunning: return Qt::magenta;
    case TReserveListItem::rkFree: return Qt::yellow;
    case TReserveListItem::rkFreeSmall: return Qt::gray;
    case TReserveListItem::rkEntry: return Qt::green;
    }
    return Qt::white;
}

QColor TimelineInk(TReserveListItem::TKind kind)
{
    switch (kind) {
    case TReserveListItem::rkReserve: return Qt::yellow;
    case TReserveListItem::rkFree: return Qt::black;
    default: return Qt::white;
    }
}

TReserveTimelineView BuildReserveTimelineView(const QDateTime& origin, std::vector<TTimelineRowLabel> labels,
                                              int rows, const std::vector<TReserveListItem>& items)
{
    TReserveTimelineView view;
    view.Origin = origin;
    view.Rows = std::max(rows, int(labels.size()));
    // The modulo carries the labels past midnight: an origin of 22:00 gives 23, 0, 1, 2, 3.
    for (int i = 0; i < 5; ++i) view.HourLabels[size_t(i)] = QString::number((origin.time().hour() + i + 1) % 24);
    view.Labels = std::move(labels);
    // Until a start has been set the origin is invalid; the table rows still show, without bars.
    if (!origin.isValid()) return view;
    const QDateTime end = origin.addSecs(WindowHours * 3600);
    for (const TReserveListItem& item : items) {
        if (item.Rptr < 0 || item.Rptr >= int(view.Labels.size())) continue;
        // Both comparisons are strict, so an item that only touches an edge stays in with no
        // length. One ending exactly at the origin runs from 0 to 0, and paintEvent gives it one
        // pixel.
        if (item.EndTime < origin || item.StartTime > end) continue;
        TTimelineBar bar;
        bar.Row = item.Rptr;
        bar.Kind = item.Kind;
        // With an origin of 18:00, an item from 17:30 to 19:15 becomes 0 to 1.25, and one from
        // 23:00 to 01:00 becomes 5 to 6.
        bar.From = item.StartTime < origin ? 0.0 : HoursFrom(origin, item.StartTime);
        bar.To = item.EndTime > end ? double(WindowHours) : HoursFrom(origin, item.EndTime);
        bar.Fill = TimelineFill(item.Kind);
        bar.Ink = TimelineInk(item.Kind);
        if (item.Kind != TReserveListItem::rkSettled) bar.Text = item.Name;
        if (item.Kind == TReserveListItem::rkRunning && item.EndTime <= end) bar.EndText = item.EndTime.toString(u"H:mm"_s);
        view.Bars.push_back(bar);
    }
    return view;
}

// Works with modules absent. Without the room or preset module there are no labels, and then no
// bar passes the row test either; without the reservation module the list is empty.
TReserveTimelineView FloorReserveTimelineView(const TDataModules& modules, int roomCount, const QDateTime& origin)
{
    const TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    const TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    const TReserveDataModule* reserve = modules.Find<TReserveDataModule>();
    std::vector<TTimelineRowLabel> labels;
    for (int i = 0; i < roomCount && rooms && presets; ++i)
        labels.push_back({QString::number(presets->GetRoomNumber(i)), ConditionColor(rooms->GetRoomCondition(i))});
    static const std::vector<TReserveListItem> none;
    return BuildReserveTimelineView(origin, std::move(labels), std::max(roomCount, FloorMinimumRows),
                                    reserve ? reserve->ReserveDataList() : none);
}

TReserveTimeline::TReserveTimeline(TViewSource source, QWidget* parent) : QWidget(parent), FSource(std::move(source))
{
    setObjectName(u"PaintBox1"_s);
}

void TReserveTimeline::SetStart(const QDateTime& start)
{
    FStart = start;
    update();
}

QFont TReserveTimeline::BarFont(int rowHeight)
{
    // The whole line, ascent and descent, fits in a bar (two pixels lower than its row): a
    // Japanese font's line is well taller than its pixel size.
    QFont font(u"ＭＳ Ｐゴシック"_s);
    // Starts at the bar's height and steps down a pixel at a time. The lower limit of 1 matters
    // because Qt does not accept a pixel size of zero.
    int size = std::max(rowHeight - 2, 1);
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > rowHeight - 2) font.setPixelSize(--size);
    return font;
}

void TReserveTimeline::paintEvent(QPaintEvent*)
{
    // Taken once and held for the whole paint, so that labels and bars come from the same state.
    const TReserveTimelineView view = View();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int rows = std::max(view.Rows, 1);
    // The header takes one row of its own, hence rows + 1: a height of 620 with 30 rows gives 20
    // pixels each. The minimum of 2 keeps the bar height b - 2 from going negative.
    const int b = std::max(height() / (rows + 1), 2);
    const QFont font = BarFont(b);
    p.setFont(font);
    const int x0 = 2 * b;
    // The table columns take 2 * b on each side. At b = 20 a width of 1040 leaves 960, or 160
    // pixels an hour; what the division drops goes to the right-hand column.
    const int u = std::max((width() - 4 * b) / WindowHours, 1);
    const int right = x0 + WindowHours * u;
    const int bottom = b * (rows + 1);

    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 3 * b, b), Qt::AlignCenter, u"ﾃｰﾌﾞﾙ"_s);
    // The headings are 3 * b wide over columns of 2 * b, so this one starts b to the left of the
    // column, mirroring the first.
    p.drawText(QRect(b + WindowHours * u, 0, 3 * b, b), Qt::AlignCenter, u"ﾃｰﾌﾞﾙ"_s);
    p.drawLine(0, b, width(), b);

    const QColor navy(0, 0, 128);
    // The columns are filled before the numbers are drawn, or the fill would cover them.
    p.fillRect(QRect(0, b, x0, rows * b), navy);
    p.fillRect(QRect(right, b, width() - right, rows * b), navy);
    p.drawLine(x0, b, x0, bottom);
    p.drawLine(right, b, right, bottom);
    for (int i = 0; i < int(view.Labels.size()); ++i) {
        const int y = b * (i + 1);
        p.setPen(view.Labels[size_t(i)].Ink);
        p.drawText(QRect(0, y, x0, b), Qt::AlignCenter, view.Labels[size_t(i)].Number);
        p.drawText(QRect(right, y, width() - right, b), Qt::AlignCenter, view.Labels[size_t(i)].Number);
        p.setPen(Qt::black);
        p.drawLine(0, y + b, width(), y + b);
    }

    const QPen dotted(Qt::black, 1, Qt::DotLine);
    p.setPen(dotted);
    // The loop below draws each half-hour line to the right of its hour line and starts at 1, so
    // the first half hour needs its own.
    p.drawLine(x0 + u / 2, b, x0 + u / 2, bottom);
    for (int i = 1; i < WindowHours; ++i) {
        const int x = x0 + i * u;
        p.setPen(Qt::black);
        p.drawLine(x, b, x, bottom);
        p.drawText(QRect(x - u / 2, 0, u, b), Qt::AlignCenter, view.HourLabels[size_t(i - 1)]);
        p.setPen(dotted);
        p.drawLine(x + u / 2, b, x + u / 2, bottom);
    }

    // The whole pixels of a span's hours, as the hour columns are laid out.
    const auto xOf = [&](double hours) { return x0 + int(hours * u); };
    for (const TTimelineBar& bar : view.Bars) {
        const int left = xOf(bar.From);
        const int barRight = xOf(bar.To);
        // Row 0 begins below the header, hence Row + 1. The box starts a pixel inside its row so
        // that the row lines stay visible.
        const QRect box(left, b * (bar.Row + 1) + 1, std::max(barRight - left, 1), b - 2);
        p.setPen(Qt::black);
        p.setBrush(bar.Fill);
        p.drawRect(box);
        if (bar.Text.isEmpty() && bar.EndText.isEmpty()) continue;
        p.setPen(bar.Ink);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, bar.Text);
        if (!bar.EndText.isEmpty()) {
            // The end time gets a box 2.5 font sizes wide against the bar's right end, which may
            // reach left of a short bar but not into the table column.
            const int boxLeft = std::max(x0, barRight - int(2.5 * font.pixelSize()));
            p.drawText(QRect(boxLeft, box.top(), barRight - boxLeft, box.height()), Qt::AlignRight | Qt::AlignVCenter,
                       bar.EndText);
        }
    }
    p.setBrush(Qt::NoBrush);
}
