#pragma once
// "月間ポイント比較グラフ": one cast's twelve months of a year: her sales share, nomination
// points, other back points, Other1 and Other2, days worked and her main, in-house and
// accompaniment nomination counts, each month by the business date. The chart (a bar per month
// for the share on the left axis, a line of one chosen figure on the right axis) is a plain
// model painted with QPainter, so switching the figure redraws from memory.
//
//     const TPointBackYear year = CalcPointBackYear(db, cast, 2026, SystemPreset.UpdateTime);
//     PaintPointBackChart(painter, rect, PointBackChart(year, gfOrderbackPoint));

#include "platform/Currency.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <vector>

class QPainter;
class QRect;
class TDatabase;

// The figures of the months 1 to 12 (index 0 unused).
struct TPointBackYear {
    template <class T>
    using TMonths = std::array<T, 13>;
    TMonths<Currency> Sales{};            // "精算売上金額": the sales share
    TMonths<Currency> NominatePoint{};    // back points of nomination items
    TMonths<Currency> OrderbackPoint{};   // other back points and the adjustments' points
    TMonths<Currency> Uriage{};           // Other1
    TMonths<Currency> FreePoint{};        // Other2
    TMonths<int> DaysWorked{};
    TMonths<int> MainNominations{};       // "本指名本数"
    TMonths<int> InHouseNominations{};    // "場内指名本数"
    TMonths<int> Accompaniments{};        // "同伴回数"
};

// The cast's year: receipts and order lines of the business dates 1 January to 31 December,
// attendance and adjustments of those dates.
TPointBackYear CalcPointBackYear(TDatabase& db, int cast, int year, const QTime& dayChange);

// The four figures of the line, in the order of the choice buttons' tags.
enum TGraphFigure { gfNominatePoint, gfOrderbackPoint, gfUriage, gfFreePoint };
QString FigureCaption(TGraphFigure figure);   // "指名ポイント", "オーダーバック", "Other1", "Other2"
const TPointBackYear::TMonths<Currency>& FigureMonths(const TPointBackYear& year, TGraphFigure figure);
// A month's value as the grid shows it: "%.2f", Other1 "%.0m".
QString FigureText(TGraphFigure figure, const Currency& value);

// The grid: row 0 the months, then one row per figure with its caption in column 0.
std::vector<QStringList> PointBackGridRows(const TPointBackYear& year, TGraphFigure figure);

// What the chart shows.
struct TPointBackChart {
    QStringList Labels;                   // "1月" … "12月"
    QString BarTitle;                     // "精算金額"
    QColor BarColor;
    std::vector<double> Bars;             // yen
    QString LineTitle;                    // the figure's caption, also the right axis' title
    QColor LineColor;
    std::vector<double> Line;
};
TPointBackChart PointBackChart(const TPointBackYear& year, TGraphFigure figure);
// A line value's label: "#,##0.##".
QString ChartValueText(double value);
// Paints the chart into rect: axes with their titles, the bars, the line with square markers
// and value labels, the month labels and the legend.
void PaintPointBackChart(QPainter& painter, const QRect& rect, const TPointBackChart& chart);
