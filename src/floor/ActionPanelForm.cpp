/*
 * Shows the one-line keypad bar and turns keys and button clicks into calls on a TActionPanel,
 * which decides what they mean. DoSubAction builds that panel for one action, fills labels and
 * buttons from it and runs the dialog modally. Enter and the choice buttons all end in Answer,
 * which resets the number, ignores the input or closes with the result. DoSubAction has to run
 * first, because the input handlers use FPanel without checking it.
 */
#include "floor/ActionPanelForm.h"

#include "app/DataBaseModule.h"
#include "app/controls/EditNumX.h"
#include "floor/ActionPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int PanelDesignWidth = 792, PanelDesignHeight = 63;
constexpr int PanelButtonWidth = 56, PanelButtonHeight = 24;
} // namespace

TActionPanelForm::TActionPanelForm(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, TDatabase& db,
                                   quint8 terminalMode, QWidget* parent)
    : TBaseForm(u"ActionPanelForm"_s, parent), FRooms(rooms), FPresets(presets), FDb(db), FTerminalMode(terminalMode)
{
    setWindowFlag(Qt::FramelessWindowHint);
    resize(PanelDesignWidth, PanelDesignHeight);
    // The colours are style sheets of the panel's own widgets, none of the form's: a form's style
    // sheet reaches the screens it opens (its child windows, the settlement among them), whose
    // captions then no longer take their screen's font.
    Back = new QWidget(this);
    // Created before its siblings, so Qt stacks it beneath the labels, field and buttons.
    Back->setObjectName(u"PanelBack"_s);
    Back->setStyleSheet(u"background-color: rgb(0, 0, 192);"_s);
    Back->setGeometry(rect());
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(8, 4, 120, 30);
    QFont big = Label2->font();
    big.setPixelSize(22);
    big.setBold(true);
    Label2->setFont(big);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    for (QLabel* l : {Label1, Label2}) l->setStyleSheet(u"color: white;"_s);
    Label1->setGeometry(136, 4, 360, 30);
    QFont prompt = Label1->font();
    prompt.setPixelSize(18);
    Label1->setFont(prompt);
    EditNumX1 = new TEditNumX(this);
    EditNumX1->setObjectName(u"EditNumX1"_s);
    EditNumX1->SetZenkaku(true);
    EditNumX1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditNumX1->setGeometry(504, 4, 120, 30);
    EditNumX1->setFont(big);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"SpeedButton%1"_s.arg(i + 1));
        // A click must not take the focus from the number field: eventFilter acts only for the
        // focused widget.
        b->setFocusPolicy(Qt::NoFocus);
        // Eleven choices along the bottom, "戻る" at the right end.
        b->setGeometry(i < 11 ? 8 + i * (PanelButtonWidth + 4) : PanelDesignWidth - PanelButtonWidth - 8, 36, PanelButtonWidth,
                       PanelButtonHeight);
        connect(b, &QToolButton::clicked, this, [this, i] { ButtonClick(i + 1); });
        FButtons[size_t(i)] = b;
    }
    FButtons[11]->setText(u"戻る"_s);
    CloseButton()->hide();
}

// Defined here because unique_ptr needs the complete TActionPanel to delete it.
TActionPanelForm::~TActionPanelForm() = default;

void TActionPanelForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    // Qt holds back the resize event of a hidden widget until it is shown, so the constructor's
    // own resize does not arrive before Back exists.
    Back->setGeometry(rect());
}

void TActionPanelForm::FitToScreen()
{
    // Over the floor screen's function bar: the owner's bottom edge, at least its width.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) {
        ScaleCentred(1.0);
        return;
    }
    resize(std::max(PanelDesignWidth, owner->width()), PanelDesignHeight);
    // With an owner 768 high the bar's top lies at 768 - 63 = 705, in the owner's coordinates.
    move(owner->mapToGlobal(QPoint(0, owner->height() - PanelDesignHeight)));
}

int TActionPanelForm::DoSubAction(TEntryStatus status)
{
    // A sub-choice runs in a second form that is a child of this one and lives only for the call;
    // its modal result goes back to the rules that asked for it.
    FPanel = std::make_unique<TActionPanel>(status, FRooms, FPresets, FDb, this, [this](TEntryStatus sub) {
        TActionPanelForm panel(FRooms, FPresets, FDb, FTerminalMode, this);
        return panel.DoSubAction(sub);
    });
    Label2->setText(FPanel->ActionName());
    Label1->setText(FPanel->Prompt());
    EditNumX1->SetFig(FPanel->Digits());
    EditNumX1->Setnum(0);
    const bool front = FTerminalMode == tmFront;
    for (int i = 0; i < 11; ++i) {
        const QString caption = FPanel->ButtonCaption(i + 1, front);
        FButtons[size_t(i)]->setText(caption);
        FButtons[size_t(i)]->setVisible(!caption.isEmpty());
    }
    EditNumX1->setFocus();
    return exec();
}

void TActionPanelForm::Answer(int result)
{
    // The earlier Enter is still running, so even the number stays untouched.
    if (result == prIgnored) return;
    if (result == prReset) {
        EditNumX1->Setnum(0);
        EditNumX1->setFocus();
        return;
    }
    done(result);
}

void TActionPanelForm::ButtonClick(int button)
{
    if (button == 12) {
        reject();
        return;
    }
    Answer(FPanel->Button(button));
}

bool TActionPanelForm::eventFilter(QObject* watched, QEvent* e)
{
    // A key the field does not accept travels on to the form and could pass here twice; only the
    // focused widget, or the form when nothing has the focus, acts on it.
    if (e->type() == QEvent::KeyPress && (watched == EditNumX1 || watched == this)
        && watched == (QApplication::focusWidget() ? QApplication::focusWidget() : this)) {
        auto* key = static_cast<QKeyEvent*>(e);
        const int k = key->key();
        // F1 gives 1 and F12 gives 12, the closing button. Combinations with Alt, such as Alt+F4,
        // are left to the base class.
        if (k >= Qt::Key_F1 && k <= Qt::Key_F12 && !(key->modifiers() & Qt::AltModifier)) {
            ButtonClick(k - Qt::Key_F1 + 1);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Answer(FPanel->Enter(int(EditNumX1->num())));
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
