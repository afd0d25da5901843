/*
 * Converts a frame's width from points to device pixels and fills each selected side as a solid
 * bar along the inside of the rectangle.
 */
#include "reportengine/BRFrame.h"

#include <QPainter>
#include <cmath>

int TBRFrame::Thickness(double Factor) const
{
    if (Width == -1)
        return 1;
    // 72 points are 254 tenths of a millimetre: Width 1 at Factor 2 gives 7.06, so 7 pixels.
    const int t = int(std::lround(Factor / 72 * 254 * Width));
    return t < 1 && Width > 0 ? 1 : t;
}

int TBRFrame::NativeWidth() const { return int(std::lround(Width / 72.0 * 254)); }

void TBRFrame::DrawFrame(QPainter& Canvas, const QRect& Rect, double XFactor, double YFactor) const
{
    if (!AnyFrame())
        return;
    const int tv = Thickness(XFactor);
    const int th = Thickness(YFactor);
    const int left = Rect.left(), top = Rect.top();
    const int right = Rect.left() + Rect.width(), bottom = Rect.top() + Rect.height();
    // QRect includes both corner points, hence the minus one on the exclusive right and bottom.
    auto fill = [&](int l, int t, int r, int b) { Canvas.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), Color); };
    if (DrawTop)
        fill(left, top, right, top + th);
    if (DrawBottom)
        fill(left, bottom - th, right, bottom);
    if (DrawLeft)
        fill(left, top, left + tv, bottom);
    if (DrawRight)
        fill(right - tv, top, right, bottom);
}
