/*
 * Implements a push button on a bare QWidget, painting it completely and turning mouse, Enter and
 * Esc input into Click. The input handlers record the pressed state in fgMouseDown and request a
 * repaint; paintEvent derives the look from it, layer by layer. A mouse click or Esc runs DoClick,
 * which can also end the dialog with a result, while Enter emits Click alone. Round styles carry a
 * widget mask that has to be rebuilt whenever style, diameter or size changes.
 */
#include "app/controls/PlButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <numeric>

TplButton::TplButton(QWidget* parent)
    : QWidget(parent)
    , FColor(palette().color(QPalette::Button))
{
    resize(75, 26);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);   // the paint covers everything
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        // While FCaptionIsName is set, the first caption follows the object name.
        if (!FCaptionIsName) return;
        FCaptionA.Caption = name;
        update();
    });
}

void TplButton::SetButtonStyle(TplButtonStyle style)
{
    FButtonStyle = style;
    UpdateRegion();
    update();
}

void TplButton::SetCancel(bool on)
{
    FCancel = on;
    // The shortcut is created on first use and afterwards only enabled or disabled; as a child of
    // the button it goes away with it. Only one button per window should have it enabled, since Qt
    // does not raise activated for an ambiguous key.
    if (on && !FCancelKey) {
        // Esc anywhere in the window, without Shift, Ctrl or Alt.
        FCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        FCancelKey->setContext(Qt::WindowShortcut);
        connect(FCancelKey, &QShortcut::activated, this, [this] {
            if (isEnabled() && FHasFocus) DoClick();
        });
    }
    if (FCancelKey) FCancelKey->setEnabled(on);
}

void TplButton::SetHasFocus(bool on)
{
    // FHasFocus says whether the button may take focus, unlike Qt's hasFocus(), which says whether
    // it has it now. When off, the pressed look, the focus mark and Esc are gone, but mouse clicks
    // still work.
    FHasFocus = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void TplButton::SetRoundDiameter(int d)
{
    FRoundDiameter = d;
    UpdateRegion();
    update();
}

void TplButton::UpdateRegion()
{
    if (!RoundStyle()) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), FRoundDiameter / 2.0, FRoundDiameter / 2.0);
    // The mask cuts the corners off for display and for the mouse alike.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TplButton::DoClick()
{
    // Cleared before the signal, so a repaint during the handler shows the button released.
    fgMouseDown = false;
    // The window may go away in the click handler or through the result.
    QPointer<TplButton> self(this);
    emit Click();
    if (!self) return;
    // Zero means no result, and the dialog stays open. Otherwise done() closes it with this value,
    // provided the window is a QDialog.
    if (FModalResult != 0)
        if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(FModalResult);
    if (self) update();
}

void TplButton::resizeEvent(QResizeEvent*)
{
    UpdateRegion();
}

void TplButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    if (FHasFocus) setFocus(Qt::MouseFocusReason);
    fgMouseDown = true;
    update();
}

void TplButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    // The state is kept before it is cleared. A click needs both the press and the release on the
    // button, so dragging off before letting go cancels it.
    const bool wasDown = fgMouseDown;
    fgMouseDown = false;
    update();
    if (wasDown && rect().contains(e->position().toPoint())) DoClick();
}

void TplButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        // Enter on the focused button runs only the click handler, never the dialog result.
        fgMouseDown = true;
        update();
        // Nothing after the signal touches the button, as the handler may have deleted it. The
        // pressed look lasts until keyReleaseEvent.
        emit Click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TplButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        fgMouseDown = false;
        update();
    }
    QWidget::keyReleaseEvent(e);
}

void TplButton::enterEvent(QEnterEvent*)
{
    emit MouseEnter();
    update();
}

void TplButton::leaveEvent(QEvent*)
{
    // Leaving drops the press, so a later release does not count as a click.
    fgMouseDown = false;
    emit MouseLeave();
    update();
}

void TplButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
    QWidget::changeEvent(e);
}

void TplButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    const bool pressed = fgMouseDown && FHasFocus;

    // 1. Face.
    if (FGradation) {
        for (int y = 0; y < h; ++y) {
            // Interpolates from the first row to the last: with height 26, a channel going from 0
            // to 250 is 5 * 250 / 25 = 50 in row 5. A height of 1 keeps the begin colour and
            // avoids dividing by zero.
            auto channel = [&](int b, int e) { return h > 1 ? b + y * (e - b) / (h - 1) : b; };
            p.setPen(QColor(channel(FGradBegin.red(), FGradEnd.red()), channel(FGradBegin.green(), FGradEnd.green()),
                            channel(FGradBegin.blue(), FGradEnd.blue())));
            p.drawLine(0, y, w - 1, y);
        }
    } else {
        p.fillRect(rect(), FColor);
    }

    // 2. Picture.
    if (FImage.Visible && !FImage.Picture.isNull()) {
        int left = FImage.HorzCenter ? (w - FImage.Picture.width()) / 2 : FImage.Left;
        int top = FImage.VertCenter ? (h - FImage.Picture.height()) / 2 : FImage.Top;
        // Picture and captions move one pixel right and down together while pressed.
        if (pressed) ++left, ++top;
        if (DrawDisabled()) p.drawImage(left, top, GreyedImage(FImage.Picture.toImage()));
        else p.drawPixmap(left, top, FImage.Picture);
    }

    // 3, 4. Captions.
    p.setFont(font());
    const QFontMetrics fm(font());
    const int a = fm.height();
    int top = FCaptionTop;
    if (FCaptionVertCenter) {
        // Two lines are centred as one block with the line space between them. At height 26 with
        // 12-pixel text and no space the top is 1; a single line gives 7 + 1 = 8. The result
        // replaces the stored FCaptionTop.
        top = !FCaptionB.Caption.isEmpty() ? (h - 2 * a - FCaptionLineSpace) / 2 : (h - a) / 2 + 1;
        FCaptionTop = top;
    }
    auto drawLine = [&](const TplBtnCaption& c, int y) {
        if (c.Caption.isEmpty()) return;
        std::vector<int> xs;
        std::vector<QString> parts;
        // Even spacing draws every character as its own part at its own position; the other
        // alignments draw the caption as one part. Both keep two pixels beyond the margins, except
        // centring, which uses the full width and ignores them.
        if (c.Alignment == taEven) {
            std::vector<int> widths;
            for (const QChar ch : c.Caption) {
                parts.emplace_back(ch);
                widths.push_back(fm.horizontalAdvance(ch));
            }
            xs = EvenCharPositions(widths, c.Left + 2, w - c.Right - 2);
        } else {
            const int tw = fm.horizontalAdvance(c.Caption);
            parts.push_back(c.Caption);
            xs.push_back(c.Alignment == taLeft ? c.Left + 2 : c.Alignment == taRight ? w - c.Right - 2 - tw : w / 2 - tw / 2);
        }
        const int dx = pressed ? 1 : 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const int x = xs[i] + dx, base = y + dx + fm.ascent();
            // Disabled text looks engraved: a light copy one pixel right and down, then the dark
            // text over it. The order matters, since the later text covers the earlier.
            if (DrawDisabled()) {
                p.setPen(palette().color(QPalette::Active, QPalette::Light));
                p.drawText(x + 1, base + 1, parts[i]);
                p.setPen(palette().color(QPalette::Active, QPalette::Dark));
            } else {
                p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
            }
            p.drawText(x, base, parts[i]);
        }
    };
    drawLine(FCaptionA, top);
    // Without a first caption the second takes its place instead of sitting one line lower.
    if (FCaptionA.Caption.isEmpty())
        drawLine(FCaptionB, FCaptionVertCenter ? (h - fm.height()) / 2 : FCaptionTop);
    else
        drawLine(FCaptionB, top + a + FCaptionLineSpace);

    // 5. Frame.
    p.setBrush(Qt::NoBrush);
    const QColor light = palette().color(QPalette::Active, QPalette::Light), shadow = palette().color(QPalette::Active, QPalette::Dark);
    // Draws one bevel ring, inset pixels from the border. The second colour is drawn last and so
    // owns the top-right and bottom-left corners; two calls with insets 0 and 1 make a double
    // frame.
    auto edge = [&](const QColor& tl, const QColor& br, int inset) {
        p.setPen(tl);
        p.drawLine(inset, inset, w - 1 - inset, inset);
        p.drawLine(inset, inset, inset, h - 1 - inset);
        p.setPen(br);
        p.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        p.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
    };
    switch (FButtonStyle) {
    case bsNormal:
        if (pressed) {
            p.setPen(shadow);
            p.drawRect(0, 0, w - 1, h - 1);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(1, 1, w - 3, h - 3);
        } else {
            edge(light, Qt::black, 0);
            edge(light, shadow, 1);
        }
        break;
    case bsFlat:
        if (FFlatFrameType == bffEtched) {
            edge(shadow, light, 0);
            edge(light, shadow, 1);
        } else if (FFlatFrameType == bffBump) {
            edge(light, shadow, 0);
            edge(shadow, light, 1);
        } else {
            edge(light, shadow, 0);
        }
        break;
    case bsRoundRect:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(117, 117, 117));
        p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), FRoundDiameter / 2.0, FRoundDiameter / 2.0);
        break;
    case bsFlatNoFrame:
    case bsRoundRectNoFrame:
        break;
    }

    // 6. Focus mark.
    if (hasFocus() && FHasFocus) {
        if (RoundStyle()) {
            p.setPen(QPen(QColor(32, 32, 32), 1, Qt::DotLine));
            // The mark lies two pixels inside the frame, and the smaller radius keeps its corners
            // within the frame's curve.
            const qreal r = (FRoundDiameter - 2) / 2.0;
            p.drawRoundedRect(QRect(2, 2, w - 5, h - 5), r, r);
        } else {
            int inset = 2;
            if (FButtonStyle == bsFlat && FFlatFrameType == bffBump) inset = 3;
            if (FButtonStyle == bsFlat && FFlatFrameType == bffEtched) inset = 1;
            p.setPen(QPen(palette().color(QPalette::Active, QPalette::WindowText), 1, Qt::DotLine));
            // A drawn rectangle covers one pixel more than its size: with width 75 and inset 2 the
            // lines fall at 2 and 72, equally far from both sides.
            p.drawRect(inset, inset, w - 1 - 2 * inset, h - 1 - 2 * inset);
        }
    }
}

// Spreads the characters so that the first starts at left and the last ends at right. Widths 10,
// 10, 10 between 0 and 41 leave 11 pixels for two gaps: 5 each, the odd one going to the first, so
// the positions are 0, 16 and 31. Text that is too wide gets negative gaps and overlaps.
std::vector<int> EvenCharPositions(const std::vector<int>& widths, int left, int right)
{
    std::vector<int> xs;
    if (widths.empty()) return xs;
    // One character has no gaps to divide by, so it is centred.
    if (widths.size() == 1) {
        xs.push_back(left + (right - left - widths[0]) / 2);
        return xs;
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    const int gaps = int(widths.size()) - 1;
    const int free = right - left - total;
    const int each = free / gaps, extra = free % gaps;
    int x = left;
    for (size_t i = 0; i < widths.size(); ++i) {
        xs.push_back(x);
        x += widths[i] + each + (int(i) < extra ? 1 : 0);
    }
    return xs;
}

QImage GreyedImage(const QImage& image)
{
    // Converting gives the 32-bit pixels that the QRgb pointer below needs, and leaves the
    // caller's image unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Halving the mean and adding 120 squeezes the range to 120 for black up to 247 for
            // white, a pale, low-contrast picture. Alpha is kept, so transparent parts stay
            // transparent.
            const int g = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3 / 2 + 120;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}
