#pragma once
// Scaling of forms laid out in design pixels to the screen they run on.

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

class QWidget;

// The base-form rule: the factor that fits a form of size form into target, by height
// when the height share (whole percent) is the smaller, else by width (a tie by width).
double FillScale(const QSize& target, const QSize& form);
// The rule of menus and dialogs: against the design screen of 1366 × 768 (or a design
// height of designHeight alone when designWidth is 0), by the smaller share as above.
double DesignScale(const QSize& screen, const QSize& form, int designWidth = 1366, int designHeight = 768);
// Scales form and everything on it by factor: fonts set on a widget, the geometry of
// widgets placed without a layout, and the form's own size.
void ScaleForm(QWidget& form, double factor);
// The places alone: the geometry of widgets placed without a layout and the form's own size,
// for a form that took its font at that scale before it made its widgets.
void ScalePlaces(QWidget& form, double factor);
// font at factor: a pixel size rounded to whole pixels, a point size as it comes.
QFont ScaledFont(QFont font, double factor);
// Keeps form at its place: a move by anyone else (dragging the title bar) is undone.
// Calling it again moves the pin. A window's place is that of its frame.
void PinWindow(QWidget& form, const QPoint& at);
// The frame a window manager puts around form: its own once the manager has framed it, before
// that the frame of another framed window of the program (a manager frames them alike); none
// without a window manager.
QMargins WindowFrame(const QWidget& form);
// The frame the window manager has put around form itself; none before it is framed.
QMargins OwnWindowFrame(const QWidget& form);
// Keeps a form fitted to the frame a window manager puts around it. The fitting takes the frame
// it counts from Count() (WindowFrame); once the manager has framed the form on the screen, a
// frame other than the one counted calls refit, which counts again.
class TFrameFit : public QObject {
public:
    TFrameFit(QWidget& form, std::function<void()> refit);
    QMargins Count();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget& FForm;
    std::function<void()> FRefit;
    QMargins FCounted;
    bool FRefitting = false;
};
