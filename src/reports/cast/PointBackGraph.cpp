/*
 * Collects one cast's sales, attendance, nominations and points for each month of a year, and
 * shows them as grid rows or as a chart of bars and a line. CalcPointBackYear reads the data in
 * one transaction into arrays indexed by month; PointBackGridRows and PointBackChart then pick the
 * chosen figure from them without touching the database. PaintPointBackChart draws the chart data
 * with two separate scales, the bars against the left axis and the line against the right.
 */
#include "reports/cast/PointBackGraph.h"

#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastFigures.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

TPointBackYear CalcPointBackYear(TDatabase& db, int cast, int year, const QTime& dayChange)
{
    // The arrays are indexed by the month number itself, 1 to 12, which is why the loops over them
    // start at 1.
    TPointBackYear y;
    const QDate first(year, 1, 1), last(year, 12, 31);
    const TReportPeriod period(first, last, dayChange);
    TCastFigureVariant variant = CastFigureVariant(crPointBackGraph);
    // Set before TCastFigures is built from the variant. The results still come keyed by cast, so
    // they are looked up by cast below.
    variant.Cast = cast;
    TCastFigures figures(db, period, variant);
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot: the figures' reads join it

    const TCastSales sales = figures.SalesShare();
    // A cast without sales has no entry, and find leaves her months untouched instead of adding
    // one.
    if (const auto it = sales.find(cast); it != sales.end())
        for (const auto& [day, amount] : it->second) y.Sales[size_t(day.month())] += amount;
    {
        // Either time is enough: a row with a start but no end counts as a day worked, a row with
        // neither does not. Both ends of the date range are included.
        TQuery q(scope.Transaction(),
                 u"SELECT \"DataDate\" FROM \"Kintai\" WHERE \"CompanionCode\" = :Cast AND \"DataDate\" >= :F AND "
                 u"\"DataDate\" <= :T AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL)"_s);
        q.Param(u"Cast"_s).SetInteger(cast);
        q.Param(u"F"_s).SetDate(first);
        q.Param(u"T"_s).SetDate(last);
        q.Open();
        while (q.Next()) ++y.DaysWorked[size_t(q.Field(0).AsDate().month())];
    }
    {
        // Each guest party with a nomination of the cast counts once per kind of its items.
        TQuery q(scope.Transaction(),
                 u"SELECT U.\"CheckOutTime\", MAX(CASE WHEN M.\"ARankNominateFlag\" <> 0 THEN 1 ELSE 0 END), "
                 u"MAX(CASE WHEN M.\"BRankNominateFlag\" <> 0 THEN 1 ELSE 0 END), "
                 u"MAX(CASE WHEN M.\"AccompanyFlag\" <> 0 THEN 1 ELSE 0 END) "
                 u"FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" L ON L.\"ReceiptNo\" = U.\"ReceiptNo\" "
                 u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = L.\"ReceiptNo\" AND N.\"IndexNo\" = L.\"IndexNo\" "
                 u"JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" "
                 u"WHERE N.\"CompanionCode\" = :Cast AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                 u"GROUP BY U.\"ReceiptNo\", L.\"IndexNo\", U.\"CheckOutTime\""_s);
        q.Param(u"Cast"_s).SetInteger(cast);
        // Supplies the :S and :E markers. The range is half open: a check-out exactly at the end
        // belongs to the next period.
        period.Bind(q);
        q.Open();
        while (q.Next()) {
            // The shift is applied before the date is taken, so the month is that of the business
            // day. With a shift of minus six hours, a check-out on 1 September at 02:00 becomes 31
            // August 20:00 and counts for August.
            const size_t month = size_t(q.Field(0).AsDateTime().addMSecs(period.Shift()).date().month());
            // The three columns are 0 or 1 for a party. Two items flagged A and one flagged only
            // as accompaniment add 1 to the main nominations, 0 to the in-house ones and 1 to the
            // accompaniments.
            y.MainNominations[month] += int(q.Field(1).AsInteger());
            y.InHouseNominations[month] += int(q.Field(2).AsInteger());
            y.Accompaniments[month] += int(q.Field(3).AsInteger());
        }
    }
    // The codes are loaded once, so the loop over the cast's items needs no query for each of
    // them.
    std::set<int> nominationItems;
    {
        TQuery q(scope.Transaction(), u"SELECT \"Code\" FROM \"MenuItem\" WHERE \"ARankNominateFlag\" <> 0 "
                                      u"OR \"BRankNominateFlag\" <> 0"_s);
        q.Open();
        while (q.Next()) nominationItems.insert(int(q.Field(0).AsInteger()));
    }
    const TCastBacks backs = figures.OrderBacks();
    if (const auto own = backs.find(cast); own != backs.end())
        for (const auto& [day, items] : own->second.Days)
            for (const auto& [item, f] : items) {
                // The condition selects the array and the month then indexes it, so back points
                // land in exactly one of the two. Sales and free points are added whatever the
                // item's kind.
                const size_t month = size_t(day.month());
                // An adjustment's points are always back points.
                (item != BackAdjustItem && nominationItems.contains(item) ? y.NominatePoint
                                                                          : y.OrderbackPoint)[month] += f.BackPoint;
                y.Uriage[month] += f.Sales;
                y.FreePoint[month] += f.FreePoint;
            }
    scope.Commit();
    return y;
}

QString FigureCaption(TGraphFigure figure)
{
    // The figure's value is the index, so the order must follow that of TGraphFigure.
    static const QString captions[] = {u"指名ポイント"_s, u"オーダーバック"_s, u"Other1"_s, u"Other2"_s};
    return captions[figure];
}

const TPointBackYear::TMonths<Currency>& FigureMonths(const TPointBackYear& year, TGraphFigure figure)
{
    // The result refers into year, which has to outlive it. The free points leave the switch by
    // break, so the function ends with a return on all paths.
    switch (figure) {
    case gfNominatePoint: return year.NominatePoint;
    case gfOrderbackPoint: return year.OrderbackPoint;
    case gfUriage: return year.Uriage;
    case gfFreePoint: break;
    }
    return year.FreePoint;
}

QString FigureText(TGraphFigure figure, const Currency& value)
{
    // Sales use the money format; the other figures show two decimals, so 12.5 reads "12.50".
    return figure == gfUriage ? AnsiFormat(u"%.0m"_s, {value}) : AnsiFormat(u"%.2f"_s, {value.ToDouble()});
}

std::vector<QStringList> PointBackGridRows(const TPointBackYear& year, TGraphFigure figure)
{
    // Each row starts with its caption and then gets twelve months, 13 cells in all; the empty
    // text in row 0 fills the corner above the captions.
    std::vector<QStringList> rows(7);
    rows[0] << QString();
    rows[1] << u"精算売上金額"_s;
    rows[2] << FigureCaption(figure);
    rows[3] << u"出勤日数"_s;
    rows[4] << u"本指名本数"_s;
    rows[5] << u"場内指名本数"_s;
    rows[6] << u"同伴回数"_s;
    const auto& line = FigureMonths(year, figure);
    for (size_t m = 1; m <= 12; ++m) {
        rows[0] << QString::number(m) + u"月"_s;
        rows[1] << AnsiFormat(u"%.0m"_s, {year.Sales[m]});
        rows[2] << FigureText(figure, line[m]);
        rows[3] << QString::number(year.DaysWorked[m]);
        rows[4] << AnsiFormat(u"%.0n"_s, {qint64(year.MainNominations[m])});
        rows[5] << AnsiFormat(u"%.0n"_s, {qint64(year.InHouseNominations[m])});
        rows[6] << AnsiFormat(u"%.0n"_s, {qint64(year.Accompaniments[m])});
    }
    return rows;
}

TPointBackChart PointBackChart(const TPointBackYear& year, TGraphFigure figure)
{
    TPointBackChart chart;
    chart.BarTitle = u"精算金額"_s;
    chart.BarColor = QColor(0, 128, 255);
    chart.LineTitle = FigureCaption(figure);
    chart.LineColor = QColor(128, 0, 128);
    const auto& line = FigureMonths(year, figure);
    // Labels, bars and line grow together. The painter counts the labels and uses that number to
    // index the other two, so their lengths must stay equal.
    for (size_t m = 1; m <= 12; ++m) {
        chart.Labels << QString::number(m) + u"月"_s;
        chart.Bars.push_back(year.Sales[m].ToDouble());
        chart.Line.push_back(line[m].ToDouble());
    }
    return chart;
}

QString ChartValueText(double value)
{
    // "#,##0.##": grouped, up to two decimals, no trailing zeros.
    QString text = AnsiFormat(u"%.2n"_s, {value});
    while (text.endsWith(u'0')) text.chop(1);
    // The decimal point stops the removal of zeros: 1500 goes from "1,500.00" to "1,500." and then
    // to "1,500", keeping the zeros of the whole part. 12.5 ends as "12.5".
    if (text.endsWith(u'.')) text.chop(1);
    // A tiny negative value that rounds to zero would otherwise keep its minus sign.
    return text == u"-0"_s ? u"0"_s : text;
}

namespace {

// An axis from min to max in round steps covering the values (0 always in it).
struct TAxis {
    double Min = 0, Max = 1, Step = 1;
    // whole: steps of whole units at least (the yen axis).
    static TAxis Of(const std::vector<double>& values, bool whole)
    {
        // Both limits start at 0, which keeps zero on the axis even when the values are all
        // positive or all negative.
        double lo = 0, hi = 0;
        for (double v : values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // With no values, or only zeros, the span would be 0 and the logarithm below would have no
        // finite result.
        if (hi - lo <= 0) hi = lo + 1;
        // Aims at about five steps. For a highest value of 730 raw is 146 and magnitude 100; 100
        // is too small, so the step is 200 and the axis ends at 800.
        const double raw = (hi - lo) / 5;
        const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        double step = magnitude;
        // raw lies between magnitude and ten times magnitude, so the last factor is there to catch
        // what 5 does not reach.
        for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (f * magnitude >= raw) {
                step = f * magnitude;
                break;
            }
        // For all-zero sales the step would be about 0.2, and the rounded labels would repeat 0
        // and 1. With a step of 1 the axis runs 0, 1, 2.
        if (whole) step = std::max(step, 1.0);
        // Room above the highest value for its label.
        const double max = std::ceil(hi / step) * step;
        // Less than a quarter step of room adds another step. With a step of 200, a highest value
        // of 730 leaves 70 and keeps 800, while 760 leaves only 40 and moves the top to 1000.
        return {std::floor(lo / step) * step, max - hi < step / 4 ? max + step : max, step};
    }
    // Pixel rows grow downwards, so the value is taken off the bottom edge. Of makes Max greater
    // than Min, which keeps the division valid.
    double Y(double v, const QRect& plot) const { return plot.bottom() - (v - Min) / (Max - Min) * plot.height(); }
};

} // namespace

void PaintPointBackChart(QPainter& painter, const QRect& rect, const TPointBackChart& chart)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    // Measured with the font the caller has set on the painter; all distances derived from text
    // follow it.
    const QFontMetrics fm = painter.fontMetrics();
    const int lineHeight = fm.height();
    const TAxis left = TAxis::Of(chart.Bars, true), right = TAxis::Of(chart.Line, false);
    const auto widest = [&](const TAxis& axis, bool money) {
        int w = 0;
        // Adding the step repeatedly gathers rounding errors, and the half step of tolerance keeps
        // the last label from being lost. The drawing loops use the same bound so that they meet
        // the same labels.
        for (double v = axis.Min; v <= axis.Max + axis.Step / 2; v += axis.Step)
            w = std::max(w, fm.horizontalAdvance(money ? ChartValueText(std::round(v)) : ChartValueText(v)));
        return w;
    };
    const int leftLabels = widest(left, true), rightLabels = widest(right, false);
    const int legendHeight = lineHeight + 8;
    // The label widths must be known first, as they set the margins. With a rect 800 wide, a line
    // height of 16 and labels of 60 and 40, the margins are 90 and 70 and the plot is 640 wide.
    const QRect plot(rect.left() + lineHeight + leftLabels + 14, rect.top() + legendHeight + 8,
                     rect.width() - (lineHeight + leftLabels + 14) - (lineHeight + rightLabels + 14),
                     rect.height() - legendHeight - 8 - lineHeight - 8);
    // In too small an area only the white background remains. This early exit needs its own
    // restore to match the save above.
    if (plot.width() < 24 || plot.height() < 24) {
        painter.restore();
        return;
    }

    // Legend above the plot, centred: a box for the bars, a marker on a line for the line.
    const int barLegend = 14 + 4 + fm.horizontalAdvance(chart.BarTitle);
    const int lineLegend = 20 + 4 + fm.horizontalAdvance(chart.LineTitle);
    // Centres both entries together with the gap of 16 between them.
    int x = rect.left() + (rect.width() - barLegend - 16 - lineLegend) / 2;
    const int legendY = rect.top() + 4;
    painter.setPen(Qt::black);
    painter.fillRect(QRect(x, legendY + (lineHeight - 12) / 2, 14, 12), chart.BarColor);
    painter.drawText(QRect(x + 18, legendY, barLegend, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, chart.BarTitle);
    x += barLegend + 16;
    painter.setPen(QPen(chart.LineColor, 2));
    painter.drawLine(x, legendY + lineHeight / 2, x + 20, legendY + lineHeight / 2);
    painter.fillRect(QRect(x + 7, legendY + lineHeight / 2 - 3, 7, 7), chart.LineColor);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x + 24, legendY, lineLegend, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, chart.LineTitle);

    // Grid lines and the two axes' labels.
    painter.setPen(QColor(192, 192, 192));
    for (double v = left.Min; v <= left.Max + left.Step / 2; v += left.Step) {
        const int y = int(std::lround(left.Y(v, plot)));
        painter.setPen(QColor(220, 220, 220));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(plot.left() - leftLabels - 6, y - lineHeight / 2, leftLabels, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, ChartValueText(std::round(v)));
    }
    // The right axis gets labels but no grid lines, since its steps need not meet those of the
    // left axis.
    for (double v = right.Min; v <= right.Max + right.Step / 2; v += right.Step) {
        const int y = int(std::lround(right.Y(v, plot)));
        painter.drawText(QRect(plot.right() + 6, y - lineHeight / 2, rightLabels, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, ChartValueText(v));
    }
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    // Axis titles, turned.
    const auto turned = [&](const QString& text, int cx, int angle) {
        // The origin moves to the title's centre before turning, so the text box is laid out
        // around 0 with the plot's height as its length. The inner save and restore undo the turn
        // for what is drawn next.
        painter.save();
        painter.translate(cx, plot.center().y());
        painter.rotate(angle);
        painter.drawText(QRect(-plot.height() / 2, -lineHeight / 2, plot.height(), lineHeight), Qt::AlignCenter, text);
        painter.restore();
    };
    turned(chart.BarTitle, rect.left() + lineHeight / 2 + 2, -90);
    turned(chart.LineTitle, rect.right() - lineHeight / 2 - 2, 90);

    // Bars and month labels.
    const int n = int(chart.Labels.size());
    // Without labels the divisor is 1, and the loops below draw nothing.
    const double slot = double(plot.width()) / std::max(n, 1);
    // Bars start at the zero line, not at the plot's bottom, so a negative month hangs down from
    // it.
    const int zeroY = int(std::lround(left.Y(0, plot)));
    for (int i = 0; i < n; ++i) {
        const int cx = plot.left() + int(std::lround(slot * (i + 0.5)));
        const int half = std::max(2, int(slot * 0.3));
        const int y = int(std::lround(left.Y(chart.Bars[size_t(i)], plot)));
        // A QRect made from two points includes both corners, hence the minus 1. A month of zero
        // gives a height of 0 and no bar.
        painter.fillRect(QRect(QPoint(cx - half, std::min(y, zeroY)), QPoint(cx + half, std::max(y, zeroY) - 1)),
                         chart.BarColor);
        painter.drawText(QRect(cx - int(slot / 2), plot.bottom() + 4, int(slot), lineHeight), Qt::AlignCenter,
                         chart.Labels[i]);
    }
    // The line with square markers and its values.
    std::vector<QPoint> points;
    // The points share the bars' slot centres, but take their height from the right axis.
    for (int i = 0; i < n; ++i)
        points.emplace_back(plot.left() + int(std::lround(slot * (i + 0.5))),
                            int(std::lround(right.Y(chart.Line[size_t(i)], plot))));
    painter.setPen(QPen(chart.LineColor, 2));
    for (size_t i = 1; i < points.size(); ++i) painter.drawLine(points[i - 1], points[i]);
    // Markers and values come after all the segments, so the line does not run across them.
    for (size_t i = 0; i < points.size(); ++i) {
        painter.fillRect(QRect(points[i].x() - 3, points[i].y() - 3, 7, 7), chart.LineColor);
        const QString text = ChartValueText(chart.Line[i]);
        const int w = fm.horizontalAdvance(text) + 6;
        // The box is centred over the point and ends about 6 pixels above it; the extra width
        // leaves 3 pixels on each side of the text.
        const QRect box(points[i].x() - w / 2, points[i].y() - 6 - lineHeight, w, lineHeight);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(QColor(255, 255, 225));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    // Gives the caller back the pen, brush and render hint changed above.
    painter.restore();
}
