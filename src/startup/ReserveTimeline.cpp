/*
 * Redraws the whole timeline on each paint from the room, preset and reservation modules, keeping
 * no copy of their data. One unit, the row height, sets the margins and the font size, and the
 * remaining width is split into six hour columns. The grid and table numbers come first and the
 * bars last, so bars cover the grid lines. SetStart requests a repaint, whereas a new room count
 * shows at the next paint.
 */
#include "startup/ReserveTimeline.h"

#include "devices/DataModules.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"

#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Colour of the table number in the navy side columns. The return after the switch covers a value
// outside the listed conditions.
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

} // namespace

TReserveTimeline::TReserveTimeline(const TDataModules& modules, QWidget* parent)
    : QWidget(parent), FModules(modules)
{
    setObjectName(u"PaintBox1"_s);
}

void TReserveTimeline::SetStart(const QDateTime& start)
{
    FStart = start;
    update();
}

void TReserveTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Counting at least 30 rows keeps rows from growing tall on a small floor. For 20 tables in
    // 1000 by 620 pixels, b is 620 / 31 = 20, x0 is 40, u is 920 / 6 = 153 and right is 958. The
    // right column absorbs the rounding and is 42 wide.
    const int rows = std::max(FRoomCount, 30);
    const int b = std::max(height() / (rows + 1), 2);
    QFont font(u"ＭＳ Ｐゴシック"_s);
    // The lower limit matters at the smallest row height, 2, where b - 2 would give a pixel size
    // of 0, which Qt rejects.
    font.setPixelSize(std::max(b - 2, 1));
    p.setFont(font);
    const int x0 = 2 * b;
    const int u = (width() - 4 * b) / 6;
    const int right = x0 + 6 * u;

    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 3 * b, b), Qt::AlignCenter, u"ﾃｰﾌﾞﾙ"_s);
    p.drawText(QRect(b + 6 * u, 0, 3 * b, b), Qt::AlignCenter, u"ﾃｰﾌﾞﾙ"_s);
    p.drawLine(0, b, width(), b);

    // Either module may be absent; the grid is then drawn without table numbers.
    const TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    const TRoomPresetDataModule* presets = FModules.Find<TRoomPresetDataModule>();
    p.fillRect(QRect(0, b, x0, rows * b), QColor(0, 0, 128));
    p.fillRect(QRect(right, b, width() - right, rows * b), QColor(0, 0, 128));
    p.drawLine(x0, b, x0, b * (rows + 1));
    p.drawLine(right, b, right, b * (rows + 1));
    for (int i = 0; i < FRoomCount && rooms && presets; ++i) {
        const int y = b * (i + 1);
        p.setPen(ConditionColor(rooms->GetRoomCondition(i)));
        const QString number = QString::number(presets->GetRoomNumber(i));
        p.drawText(QRect(0, y, x0, b), Qt::AlignCenter, number);
        p.drawText(QRect(right, y, width() - right, b), Qt::AlignCenter, number);
        p.setPen(Qt::black);
        p.drawLine(0, y + b, width(), y + b);
    }

    QPen dotted(Qt::black, 1, Qt::DotLine);
    p.setPen(dotted);
    p.drawLine(x0 + u / 2, b, x0 + u / 2, b * (rows + 1));
    for (int i = 1; i <= 5; ++i) {
        const int x = x0 + i * u;
        p.setPen(Qt::black);
        p.drawLine(x, b, x, b * (rows + 1));
        // The modulo carries the labels past midnight: a start at 20:00 gives 21, 22, 23, 0 and 1.
        p.drawText(QRect(x - u / 2, 0, u, b), Qt::AlignCenter, QString::number((FStart.time().hour() + i) % 24));
        p.setPen(dotted);
        p.drawLine(x + u / 2, b, x + u / 2, b * (rows + 1));
    }

    const TReserveDataModule* reserve = FModules.Find<TReserveDataModule>();
    if (!reserve || !FStart.isValid()) return;
    const QDateTime end = FStart.addSecs(6 * 3600);
    // Converts a time to a pixel by its distance from the start. With x0 = 40 and u = 153, 90
    // minutes give 1.5 * 153 = 229 after truncation, so x is 269.
    const auto xOf = [&](const QDateTime& t) { return x0 + int(double(FStart.msecsTo(t)) / 3600000.0 * u); };
    for (const TReserveListItem& item : reserve->ReserveDataList()) {
        // Drops entries for tables not shown and those wholly outside the window. One that ends
        // exactly at the start or begins exactly at the end is outside.
        if (item.Rptr < 0 || item.Rptr >= FRoomCount || item.EndTime <= FStart || item.StartTime >= end) continue;
        // Entries that cross an edge are cut there, so bars do not run into the number columns.
        const int left = item.StartTime < FStart ? x0 : xOf(item.StartTime);
        const int barRight = item.EndTime > end ? right : xOf(item.EndTime);
        // The minimum width of 1 keeps a very short entry visible.
        const QRect bar(left, b * (item.Rptr + 1) + 1, std::max(barRight - left, 1), b - 2);
        const QColor fill = item.Kind == TReserveListItem::rkSettled ? QColor(Qt::blue)
                          : item.Kind == TReserveListItem::rkReserve ? QColor(Qt::red)
                                                                      : QColor(Qt::magenta);
        p.setPen(Qt::black);
        p.setBrush(fill);
        p.drawRect(bar);
        if (item.Kind == TReserveListItem::rkSettled) continue;
        p.setPen(item.Kind == TReserveListItem::rkReserve ? Qt::yellow : Qt::white);
        p.drawText(bar, Qt::AlignLeft | Qt::AlignVCenter, item.Name);
        // A running visit shows its end time only if that end lies within the window, since a cut
        // bar does not stop at the true end. The box is 2.5 font heights wide, 45 pixels for an 18
        // pixel font, and does not start left of x0.
        if (item.Kind == TReserveListItem::rkRunning && item.EndTime <= end) {
            const int boxLeft = std::max(x0, barRight - int(2.5 * font.pixelSize()));
            p.drawText(QRect(boxLeft, bar.top(), barRight - boxLeft, bar.height()), Qt::AlignRight | Qt::AlignVCenter,
                       item.EndTime.toString(u"H:mm"_s));
        }
    }
}
