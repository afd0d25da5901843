#include "app/controls/ColourButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void TColourButton::SetColours(const QColor& caption, const QColor& face)
{
    if (caption == FCaption && face == FFace) return;
    FCaption = caption;
    FFace = face;
    update();
}

void TColourButton::paintEvent(QPaintEvent*)
{
    // As QPushButton paints itself on the palette every button shares; the face inside the
    // frame, and the caption, in the button's own colours.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (FFace.isValid()) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        painter.fillRect(option.rect.adjusted(frame, frame, -frame, -frame), FFace);
    }
    option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    option.palette.setColor(QPalette::ButtonText, FCaption);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
