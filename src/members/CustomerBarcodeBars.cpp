/*
 * Turns barcode text into bar kinds through a pattern table, and measures or draws the result.
 * Width and drawing both start from CustomerBarcodeBars, so they agree on the number of bars, and
 * a text with an unknown character has width 0 and draws nothing.
 */
#include "members/CustomerBarcodeBars.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr double BarWidth = 0.6, BarPitch = 1.2;

// The postal service's table: 1 long bar, 2 ascender, 3 descender, 4 timing bar.
struct TPattern {
    char16_t Char;
    const char* Bars;
};
constexpr TPattern Patterns[] = {
    {u'1', "114"}, {u'2', "132"}, {u'3', "312"}, {u'4', "123"}, {u'5', "141"}, {u'6', "321"}, {u'7', "213"},
    {u'8', "231"}, {u'9', "411"}, {u'0', "144"}, {u'-', "414"},
    // The control codes CC1 to CC8.
    {u'A', "324"}, {u'B', "342"}, {u'C', "234"}, {u'D', "432"}, {u'E', "243"}, {u'F', "423"}, {u'G', "441"},
    {u'H', "111"},
    // Start and stop codes.
    {u'(', "13"}, {u')', "31"},
};

const char* PatternOf(QChar c)
{
    for (const TPattern& p : Patterns)
        if (p.Char == c.unicode()) return p.Bars;
    return nullptr;
}

} // namespace

std::vector<TBarKind> CustomerBarcodeBars(const QString& barcode)
{
    std::vector<TBarKind> bars;
    for (const QChar c : barcode) {
        const char* pattern = PatternOf(c);
        if (!pattern) return {};
        // The table's digits count from 1 and the enum from 0, so the order of TBarKind must match
        // the digits: '1' becomes bkLong.
        for (const char* b = pattern; *b; ++b) bars.push_back(TBarKind(*b - '1'));
    }
    return bars;
}

double CustomerBarcodeWidthMM(const QString& barcode)
{
    const size_t count = CustomerBarcodeBars(barcode).size();
    // The last bar has no gap after it. A full barcode has 2 + 21 × 3 + 2 = 67 bars: 66 × 1.2 +
    // 0.6 = 79.8 mm. Without the test for 0, the unsigned count - 1 would wrap round.
    return count == 0 ? 0 : (count - 1) * BarPitch + BarWidth;
}

void PaintCustomerBarcode(QPainter& painter, QPointF origin, double unit, const QString& barcode)
{
    // Paired with restore() below, so that the caller gets its own pen and brush back.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    double x = 0;
    for (const TBarKind bar : CustomerBarcodeBars(barcode)) {
        // Top and bottom of the bar in millimetres from the top of the long bar.
        const double top = bar == TBarKind::bkLong || bar == TBarKind::bkAscender ? 0 : 1.4;
        // Together with top this gives 0 to 3.6 for a long bar, 0 to 2.2 for an ascender, 1.4 to
        // 3.6 for a descender and 1.4 to 2.2 for a timing bar.
        const double bottom = bar == TBarKind::bkLong || bar == TBarKind::bkDescender ? 3.6 : 2.2;
        painter.drawRect(QRectF(origin.x() + x * unit, origin.y() + top * unit, BarWidth * unit, (bottom - top) * unit));
        x += BarPitch;
    }
    painter.restore();
}
