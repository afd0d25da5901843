/*
 * Scales forms to the screen, holds them in place and finds the width of their window frame.
 * FillScale and DesignScale give a factor; ScaleForm applies it to the fonts and then, through
 * ScalePlaces, to the geometry. PinWindow and TFrameFit each work through an event filter that is
 * a child of the form and so is deleted with it.
 */
#include "app/forms/FormScaling.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Compares whole percents, cut by the integer division; equal ones give false. For a screen of
// 1366 × 768 and a form of 964 × 523, h is 146 and w is 141, so the width decides.
bool HeightShareSmaller(const QSize& screen, const QSize& form)
{
    const int h = screen.height() * 100 / std::max(1, form.height());
    const int w = screen.width() * 100 / std::max(1, form.width());
    return h < w;
}

class TWindowPin : public QObject {
public:
    TWindowPin(QWidget& form, const QPoint& at) : QObject(&form), At(at) { form.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Move) {
            auto* w = static_cast<QWidget*>(watched);
            // The correcting move raises a Move event of its own; this test ends the round.
            if (w->pos() != At)
                QTimer::singleShot(0, w, [w, at = At] {
                    if (w->pos() != at) w->move(at);
                });
        }
        return false;
    }
    QPoint At;
};

} // namespace

void PinWindow(QWidget& form, const QPoint& at)
{
    TWindowPin* pin = nullptr;
    for (QObject* child : form.children())
        if ((pin = dynamic_cast<TWindowPin*>(child))) break;
    // The target changes before form.move, or the filter would take that move for a foreign one
    // and bring the form back to the old place.
    if (pin) pin->At = at;
    else new TWindowPin(form, at);
    form.move(at);
}

QMargins OwnWindowFrame(const QWidget& form)
{
    const QWindow* window = form.windowHandle();
    return window ? window->frameMargins() : QMargins();
}

QMargins WindowFrame(const QWidget& form)
{
    if (const QMargins own = OwnWindowFrame(form); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &form && other->isVisible() && !other->testAttribute(Qt::WA_DontShowOnScreen))
            if (const QMargins frame = OwnWindowFrame(*other); !frame.isNull()) return frame;
    return {};
}

TFrameFit::TFrameFit(QWidget& form, std::function<void()> refit) : QObject(&form), FForm(form), FRefit(std::move(refit))
{
    form.installEventFilter(this);
}

QMargins TFrameFit::Count()
{
    FCounted = WindowFrame(FForm);
    return FCounted;
}

bool TFrameFit::eventFilter(QObject* watched, QEvent* e)
{
    // The manager frames a window once it is shown, moving it into the frame; an offscreen or
    // a bare X window has its frame, none, from the start.
    const QEvent::Type type = e->type();
    if (watched != &FForm || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)) return false;
    if (FRefitting || !FForm.isVisible() || FForm.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    const QMargins own = OwnWindowFrame(FForm);
    // A null frame means the manager has not framed the form yet; a frame equal to the counted one
    // means the present fit still holds.
    if (own.isNull() || own == FCounted) return false;
    // A refit may move or resize the form, and those events come back to this filter; the flag
    // keeps them from starting another refit.
    FRefitting = true;
    FRefit();
    FRefitting = false;
    return false;
}

double FillScale(const QSize& target, const QSize& form)
{
    return HeightShareSmaller(target, form) ? double(target.height()) / std::max(1, form.height())
                                            : double(target.width()) / std::max(1, form.width());
}

double DesignScale(const QSize& screen, const QSize& form, int designWidth, int designHeight)
{
    // The form's shares only choose the axis; the factor is screen over design size. On 1920 ×
    // 1080 a form of 964 × 523 has shares of 206 and 199, so the factor is 1920 / 1366, about
    // 1.41.
    if (designWidth <= 0 || HeightShareSmaller(screen, form)) return double(screen.height()) / designHeight;
    return double(screen.width()) / designWidth;
}

QFont ScaledFont(QFont font, double factor)
{
    // pixelSize() is -1 for a font given in points. Both branches keep the size at 1 or more, as
    // Qt refuses smaller pixel sizes than that.
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    else font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    return font;
}

void ScaleForm(QWidget& form, double factor)
{
    if (factor == 1.0) return;
    for (QWidget* w : form.findChildren<QWidget*>())
        // A font the widget inherits is scaled once, with its parent's.
        if (!w->isWindow() && w->testAttribute(Qt::WA_SetFont)) w->setFont(ScaledFont(w->font(), factor));
    form.setFont(ScaledFont(form.font(), factor));
    ScalePlaces(form, factor);
}

void ScalePlaces(QWidget& form, double factor)
{
    if (factor == 1.0) return;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // A layout places its widgets itself and would undo a change made here. Positions are
        // relative to the parent, so scaling each widget once scales the nested ones correctly
        // too.
        if (!w->isWindow() && parent && !parent->layout()) {
            const QRect g = w->geometry();
            w->setGeometry(qRound(g.x() * factor), qRound(g.y() * factor), qRound(g.width() * factor),
                           qRound(g.height() * factor));
        }
    }
    form.resize(qRound(form.width() * factor), qRound(form.height() * factor));
}
