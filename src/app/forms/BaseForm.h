#pragma once
// The base of the system's screens and dialogs. A screen derives from it, lays its widgets
// out in design pixels on a form of its design size (resize() in its constructor), and gets:
//
//  - the access check: the form's name (its objectName, given to the constructor) is
//    checked with the check the composition root installs (SetAuthorityCheck) on creation (a form made ahead of
//    its use skips it there and calls CheckAuthority as it opens), and again on activation
//    while AlreadyAuthorityCheck is false; a refused form closes itself as soon as it runs,
//    so a modal caller sees it end with mrCancel;
//  - screen fitting: on first showing the form and its contents are scaled from the design
//    size to the screen (the work area with the terminal option loAlwaysShowTaskbar) and
//    the form fills it at the top left, a window manager's frame counted: the frame lies on
//    the screen, the contents fill what it leaves (fitted again once the manager has framed
//    the form, when its frame is not the one counted); it cannot be dragged away from there;
//  - the keyboard: a dialog opened from the form gives it back when it closes, with or
//    without a window manager (KeepKeyboardAfterDialogs);
//  - keys: Esc closes the form; Alt+D and Pause open the cash drawer (dsExchange) whichever
//    control has the focus; in the fields given to BindFieldKeys, Enter and Down move to
//    the next field in tab order, Up to the previous one (a dropped-down list keeps its
//    keys, Alt+Down opens a combo box's list) and Space drops a combo box's list down;
//    Enter on a focused button presses it;
//  - CloseButton ("閉じる"), which closes the form; a descendant places it. Made before the
//    screen's own widgets, it ends the tab order: a form opens with the focus in the first
//    widget after it (where staff type first), unless the screen put the focus elsewhere.
//
//     class TTenpoInfoForm : public TBaseForm {
//     public:
//         explicit TTenpoInfoForm(QWidget* parent) : TBaseForm(u"TenpoInfoForm"_s, parent)
//         {
//             resize(1024, 768);                      // design size
//             ... widgets at design positions ...
//             BindFieldKeys({NameEdit, ZipEdit, TelEdit});
//         }
//         int Execute() { return exec(); }            // the one entry operation
//     };

#include <QDialog>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QPushButton;
class TFrameFit;

// Modal results of the system's forms.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

class TBaseForm : public QDialog {
    Q_OBJECT
public:
    // name: the form's name as the access levels know it ("TenpoInfoForm").
    explicit TBaseForm(const QString& name, QWidget* parent = nullptr);
    ~TBaseForm() override;

    // Whether the operator may open the form of that name now: the authority module's check.
    using TAuthorityCheck = std::function<bool(const QString& formName)>;
    // The composition root installs its authority module's check while that module lives and
    // takes it away (an empty check) before it goes; without one every form is refused.
    static void SetAuthorityCheck(TAuthorityCheck check);

    // The access check passed.
    bool AuthorityOK() const { return FAuthorityOK; }
    QPushButton* CloseButton() const { return FCloseButton; }

    // Esc, CloseButton and a refused access check end the form with mrCancel.
    void reject() override;

protected:
    // Skip: for the password prompt itself, which must not ask for a password to open, and for
    // a form made ahead of its use, which checks as it opens.
    enum class TAccessCheck { Check, Skip };
    TBaseForm(const QString& name, QWidget* parent, TAccessCheck check);

    // Enter, Up, Down and Space of these fields move between fields as described above.
    void BindFieldKeys(std::initializer_list<QWidget*> fields);

    // The check has been made for this showing. A form kept alive between uses clears it
    // when it closes, so that the next activation checks again.
    bool AlreadyAuthorityCheck = false;

    // Fits the form on its first showing: full screen by default, with the window manager's
    // frame (WindowFrame) on the screen; called again when the manager frames the form other
    // than counted. Dialogs that keep their size override it with ScaleCentred.
    virtual void FitToScreen();
    // Gives a full-screen form its font at the screen's scale now, before it makes its widgets
    // (after resize() to its design size): they inherit it from the start, and the fitting
    // scales their places alone. A font changed once the widgets are there runs through every
    // one of them (grids measure again, a combo box makes its list), which a screen built anew
    // for each use pays at each opening. Widgets made before the call take the change as they
    // would at the fitting; after it, the screen sets no font of design size on a widget: the
    // fitting leaves fonts as they are.
    void ScaleFontFirst(const QFont& designFont);
    // The scale ScaleFontFirst took, with what the fitting added (0 without it): for widgets a
    // screen makes after fitting.
    double FontScale() const { return FFontScale; }
    // Fits the form now, once, instead of at its first showing: a screen built anew for each
    // use then takes its scaled fonts and places while hidden, and is not laid out again on
    // the screen.
    void FitBeforeShowing();
    bool Fitted() const { return FFitted; }
    // The access check of the operator at hand, as on creation: for a form made ahead of its use
    // with TAccessCheck::Skip.
    void CheckAuthority();
    // Scales the form by factor (less where a window manager's frame would leave the screen),
    // centres it with its frame on its screen and keeps it there.
    void ScaleCentred(double factor);
    QRect ScreenRect() const;

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Puts the focus, where the screen has put none, in the first widget of the tab order after
    // the close button.
    void FocusFirstField();
    bool FormKeyDown(QKeyEvent* key);
    bool FieldKey(QWidget* field, QKeyEvent* key);
    bool ButtonKey(QAbstractButton* button, QKeyEvent* key);

    bool FAuthorityOK = false;
    bool FFitted = false;
    enum class TFit { None, FullScreen, Centred };
    TFit FFit = TFit::None;     // how the form was fitted: by FitToScreen of the base, or ScaleCentred
    TFrameFit* FFrame;          // fits it again to the frame the window manager gives it
    double FFontScale = 0;      // set by ScaleFontFirst
    QPushButton* FCloseButton;
    std::vector<QPointer<QWidget>> FBoundFields;
};
