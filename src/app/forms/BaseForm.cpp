#include "app/forms/BaseForm.h"

#include "app/DrawerService.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "app/forms/KeyboardReturn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

TBaseForm::TAuthorityCheck& InstalledCheck()
{
    static TBaseForm::TAuthorityCheck check;
    return check;
}

} // namespace

void TBaseForm::SetAuthorityCheck(TAuthorityCheck check)
{
    InstalledCheck() = std::move(check);
}

TBaseForm::TBaseForm(const QString& name, QWidget* parent)
    : TBaseForm(name, parent, TAccessCheck::Check)
{
}

TBaseForm::TBaseForm(const QString& name, QWidget* parent, TAccessCheck check)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(16);
    setFont(f);
    resize(1366, 768);   // the design screen, until the screen gives its own design size
    FCloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    FCloseButton->setObjectName(QStringLiteral("CloseButton"));
    FCloseButton->setAutoDefault(false);
    connect(FCloseButton, &QPushButton::clicked, this, &TBaseForm::reject);
    // Key preview: the form sees every key before the focused control.
    qApp->installEventFilter(this);
    KeepKeyboardAfterDialogs();
    // Fitted again to the frame the window manager gives it: a centred dialog keeps its scale
    // unless the frame would leave the screen.
    FFrame = new TFrameFit(*this, [this] {
        if (FFit == TFit::FullScreen) FitToScreen();
        else if (FFit == TFit::Centred) ScaleCentred(1.0);
    });
    if (check == TAccessCheck::Check) {
        CheckAuthority();
    } else {
        FAuthorityOK = true;
        AlreadyAuthorityCheck = true;
    }
}

TBaseForm::~TBaseForm() = default;

void TBaseForm::CheckAuthority()
{
    // Without the access module nothing can vouch for the operator.
    const TAuthorityCheck& check = InstalledCheck();
    FAuthorityOK = check && check(objectName());
    AlreadyAuthorityCheck = true;
    if (!FAuthorityOK) QMetaObject::invokeMethod(this, &TBaseForm::reject, Qt::QueuedConnection);
}

void TBaseForm::reject()
{
    done(mrCancel);
}

void TBaseForm::BindFieldKeys(std::initializer_list<QWidget*> fields)
{
    for (QWidget* w : fields) FBoundFields.emplace_back(w);
}

void TBaseForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!FAuthorityOK) QMetaObject::invokeMethod(this, &TBaseForm::reject, Qt::QueuedConnection);
    FitBeforeShowing();
    FocusFirstField();
}

void TBaseForm::FocusFirstField()
{
    if (focusWidget()) return;
    // Left alone, the window's activation would give the focus to the first widget made, the
    // close button, which the tab order reaches last. A field comes before the buttons and the
    // lists (a grid made after the order was set stands behind the close button).
    QWidget* first = nullptr;
    for (QWidget* w = FCloseButton->nextInFocusChain(); w != FCloseButton; w = w->nextInFocusChain()) {
        if (w == this || w->window() != this || !w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractItemView*>(w)) {
            first = w;
            break;
        }
        if (!first) first = w;
    }
    if (first) first->setFocus(Qt::TabFocusReason);
}

void TBaseForm::FitBeforeShowing()
{
    if (FFitted) return;
    // A screen that did not place the close button gets it at the bottom right.
    if (FCloseButton->pos() == QPoint(0, 0))
        FCloseButton->setGeometry(width() - 128, height() - 56, 120, 48);
    FitToScreen();
    FFitted = true;
}

QRect TBaseForm::ScreenRect() const
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1366, 768};
    return LocalPreset.OptionFlag[loAlwaysShowTaskbar] ? s->availableGeometry() : s->geometry();
}

void TBaseForm::ScaleFontFirst(const QFont& designFont)
{
    FFontScale = FillScale(ScreenRect().size().shrunkBy(WindowFrame(*this)), size());
    setFont(ScaledFont(designFont, FFontScale));
}

void TBaseForm::FitToScreen()
{
    const QRect screen = ScreenRect();
    const QSize inside = screen.size().shrunkBy(FFrame->Count());
    if (FFontScale > 0 && !FFitted) ScalePlaces(*this, FFontScale);
    // Whatever the font's scale left over: a frame other than counted then, or at a refit.
    const double rest = FillScale(inside, size());
    ScaleForm(*this, rest);
    if (FFontScale > 0) FFontScale *= rest;
    resize(inside);
    PinWindow(*this, screen.topLeft());
    FFit = TFit::FullScreen;
}

void TBaseForm::ScaleCentred(double factor)
{
    const QRect screen = ScreenRect();
    const QMargins frame = FFrame->Count();
    // A window manager's frame stays on the screen too: a dialog as tall or as wide as the
    // screen gives way to it.
    const QSize room = screen.size().shrunkBy(frame);
    if (!frame.isNull() && (width() * factor > room.width() || height() * factor > room.height()))
        factor = std::min(double(room.width()) / width(), double(room.height()) / height());
    ScaleForm(*this, factor);
    const QSize framed = size().grownBy(frame);
    const QPoint centred = screen.center() - QPoint(framed.width() / 2, framed.height() / 2);
    PinWindow(*this, {std::max(centred.x(), screen.left()), std::max(centred.y(), screen.top())});
    FFit = TFit::Centred;
}

bool TBaseForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (!AlreadyAuthorityCheck) CheckAuthority();
        raise();
    }
    return QDialog::event(e);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Once per key: on its first receiver, the focused control of this form (or the form).
    QWidget* focus = QApplication::focusWidget();
    if (!w || w != (focus ? focus : this) || !(w == this || isAncestorOf(w))) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    try {
        if (FormKeyDown(key)) return true;
        for (const QPointer<QWidget>& field : FBoundFields)
            if (field == w) return FieldKey(w, key);
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
            return ButtonKey(static_cast<QAbstractButton*>(w), key);
    } catch (const std::exception& ex) {
        // Nothing thrown by a key's work may leave the event loop.
        Prompt().Error(QString::fromUtf8(ex.what()));
        return true;
    }
    return false;
}

bool TBaseForm::FormKeyDown(QKeyEvent* key)
{
    if ((key->key() == Qt::Key_D && key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_Pause) {
        DrawerOpen(dsExchange);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // A window this form opened and left open (a report's preview) closes first: the form
        // behind it keeps what it shows.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible()) {
                child->close();
                return true;
            }
        reject();
        return true;
    }
    return false;
}

bool TBaseForm::ButtonKey(QAbstractButton* button, QKeyEvent* key)
{
    // Enter on a focused button presses it, as Space does: a form is worked from the keyboard
    // alone (a field's Enter moves on to the button, the next Enter acts). No button is the
    // dialog's default, so Enter never acts on a button that does not have the focus.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->isAutoRepeat() || !button->isEnabled()) return true;
    button->click();
    return true;
}

bool TBaseForm::FieldKey(QWidget* field, QKeyEvent* key)
{
    auto* combo = qobject_cast<QComboBox*>(field);
    const bool dropped = combo && combo->view()->isVisible();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dropped) return false;
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Up:
        if (dropped) return false;
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        if (dropped || key->modifiers() & Qt::AltModifier) return false;
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Space:
        if (!combo) return false;
        if (!dropped) combo->showPopup();
        return true;
    default:
        return false;
    }
}
