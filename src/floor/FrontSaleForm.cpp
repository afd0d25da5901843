/*
 * Collects the member and the number of persons for a counter sale and passes them to FSale, which
 * takes and fills the pseudo table. A number that is typed, read from a card or picked in the
 * search ends up in MemberNoEdit and is resolved into FMember; EntryClick compares the two before
 * it prepares the sale. After a successful preparation the form closes with mrOk or emits
 * DoFrontSale, and the hold then lasts until RunSaleLoop has ended or the form is destroyed.
 * isCardIn carries the card read over to done, which decides by it whether the reader is reset.
 * Focus and key handling of both fields sits in eventFilter.
 */
#include "floor/FrontSaleForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/MemberPanel.h"
#include "floor/MemberSearchForm.h"
#include "floor/NewMemberEntryForm.h"
#include "floor/StaffFocus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString MemberHelp = u"会員番号を入力してください。"_s;
// Serves as the status hint of the persons field and as the warning when the count is zero.
const QString PersonsHelp = u"人数を入力してください。"_s;

QLabel* LargeCaption(QWidget* parent, const QString& text, const QRect& at, int pixels)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    return label;
}

TEditNumX* LargeNumberField(QWidget* parent, const QString& name, int fig, const QRect& at)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(name);
    e->SetFig(fig);
    e->SetZenkaku(true);
    e->SetZeroDsp(true);
    e->setGeometry(at);
    QFont f = e->font();
    f.setPixelSize(40);
    e->setFont(f);
    return e;
}

QPushButton* LargeButton(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    // In a dialog Enter would press an auto-default button; here Enter belongs to the two fields
    // and is handled in eventFilter.
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setPixelSize(28);
    b->setFont(f);
    return b;
}
} // namespace

TFrontSaleForm::TFrontSaleForm(TDataModules& modules, TPointCardModule* cards, TUse use, QWidget* parent)
    : TBaseForm(u"FrontSaleForm"_s, parent), FModules(modules), FUse(use), FSale(modules)
{
    if (use == Embedded) setWindowFlags(Qt::Widget);
    // FCardStep stays null on a terminal without a reader, so its uses test the pointer first.
    if (cards) {
        FCardStep = new TMemberCardStep(*cards, this);
        FCardStep->Taken = [this](const TCardRead& card) { return CardTaken(card); };
    }
    setWindowTitle(u"フロント販売"_s);
    // The coordinates in this constructor are design pixels for this size. Embed and FitToScreen
    // derive their scale from size(), so it has to be set before either runs.
    resize(1366, 768);
    LargeCaption(this, u"No."_s, {60, 60, 100, 80}, 40);
    MemberNoEdit = LargeNumberField(this, u"MemberNoEdit"_s, 8, {160, 60, 420, 80});
    MemberNoEdit->setProperty("Tag", 1);
    NsuuEdit = LargeNumberField(this, u"NsuuEdit"_s, 3, {640, 60, 170, 80});
    NsuuEdit->setProperty("Tag", 2);
    LargeCaption(this, u"名"_s, {820, 60, 60, 80}, 40);
    EntryButton = LargeButton(this, u"EntryButton"_s, u"入力"_s, {920, 60, 180, 80});
    MemberSearchButton = LargeButton(this, u"MemberSearchButton"_s, u"会員検索"_s, {1130, 60, 180, 80});
    Label3 = LargeCaption(this, u"F12"_s, {1130, 144, 180, 30}, 20);
    Label3->setObjectName(u"Label3"_s);
    Label3->setAlignment(Qt::AlignCenter);
    LargeCaption(this, u"この処理は客数、組数に加算されません。"_s, {60, 170, 900, 40}, 24)->setStyleSheet(u"color: red;"_s);

    MemberPanel = new QLabel(this);
    MemberPanel->setObjectName(u"MemberPanel"_s);
    MemberPanel->setGeometry(60, 230, 1000, 380);
    MemberPanel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    MemberPanel->setFrameShape(QFrame::Panel);
    MemberPanel->setTextFormat(Qt::RichText);
    QFont panelFont = MemberPanel->font();
    panelFont.setPixelSize(32);
    MemberPanel->setFont(panelFont);
    MemberPanel->hide();

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setGeometry(0, 738, 1366, 30);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    CloseButton()->setGeometry(1180, 640, 160, 70);
    // Without a focus policy a click leaves the focus in the field, so no FocusOut arrives. That
    // is why EntryClick itself has to notice a number typed without Enter.
    for (QPushButton* b : {EntryButton, MemberSearchButton, CloseButton()}) b->setFocusPolicy(Qt::NoFocus);
    if (use == Embedded) {
        for (QWidget* w : {(QWidget*)StatusBar1, (QWidget*)Label3, (QWidget*)CloseButton()}) w->hide();
        // Without access the form stays on the floor but starts no sale.
        EntryButton->setEnabled(AuthorityOK());
    }

    connect(EntryButton, &QPushButton::clicked, this, &TFrontSaleForm::EntryClick);
    connect(MemberSearchButton, &QPushButton::clicked, this, &TFrontSaleForm::MemberSearchClick);
    // Record 0 stands for a sale without a member; failed lookups and a declined registration
    // return to it as well.
    FModules.Members().GetMemberRecord(0, FMember);
    NsuuEdit->Setnum(1);
}

TFrontSaleForm::~TFrontSaleForm()
{
    // An embedded form ends with the floor screen: the reader stops waiting for it.
    if (FUse == Embedded && FCardStep && FCardStep->Enabled()) FCardStep->Reset(u".OnDestroy:"_s);
}

int TFrontSaleForm::Execute()
{
    MemberNoEdit->setFocus();
    return exec();
}

void TFrontSaleForm::Embed()
{
    QWidget* area = parentWidget();
    if (!area) return;
    // The scale is taken while the form still has its design size. After setGeometry size() would
    // already be that of the area, and the contents would no longer be scaled to it.
    ScaleForm(*this, FillScale(area->size(), size()));
    setGeometry(area->rect());
    show();
    MemberNoEdit->setFocus();
}

void TFrontSaleForm::FitToScreen()
{
    // Embedded, the floor screen places the form; shown alone it keeps its proportions.
    if (FUse == Modal) ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TFrontSaleForm::reject()
{
    if (FUse == Modal) TBaseForm::reject();
}

void TFrontSaleForm::done(int result)
{
    // Only mrOk together with isCardIn leaves the reader alone. Closing without a sale after a
    // card was read resets it, and so does mrOk with a typed number while isCardIn is false.
    if (FCardStep && FCardStep->Enabled() && !(result == mrOk && isCardIn)) FCardStep->Reset(u".OnClose:"_s);
    TBaseForm::done(result);
}

int TFrontSaleForm::RunSaleLoop(QWidget* owner)
{
    // The destructor runs after the loop has produced its result, and also when the loop throws,
    // so the fields are reset on either way out.
    struct TNext {
        TFrontSaleForm* Form;
        ~TNext() { Form->ResetEntry(); }
    } next{this};
    return FSale.RunSaleLoop(owner);
}

void TFrontSaleForm::ResetEntry()
{
    MemberNoEdit->Setnum(0);
    NsuuEdit->Setnum(1);
    // When the field did not have the focus yet, this raises the FocusIn that eventFilter uses to
    // hide the member panel.
    MemberNoEdit->setFocus();
}

void TFrontSaleForm::FocusPersons() { NsuuEdit->setFocus(); }

void TFrontSaleForm::ShowStatus(const QString& text) { StatusBar1->setText(text); }

// Puts the card's number into the member field and hands the lookup back as a callback instead of
// running it here. A negative number is turned down and another card is asked for.
TCardAnswer TFrontSaleForm::CardTaken(const TCardRead& card)
{
    if (card.MemberNumber < 0) return {TCardAnswer::Again, u"カードが無効です。"_s};
    MemberNoEdit->Setnum(card.MemberNumber);
    isCardIn = true;
    // The card stays inside for the settlement, which writes the visit on it.
    return {TCardAnswer::Keep, {}, [this] {
                // MemberNoEnter goes first because it settles FMember, and may change the number
                // in the field, before ShowMember reads both.
                MemberNoEnter();
                ShowMember();
            }};
}

// Resolves the number in the field into FMember. An unknown number can be registered on the spot;
// if that is declined, the field returns to 0 and keeps the focus, otherwise the entry moves on to
// the persons.
void TFrontSaleForm::MemberNoEnter()
{
    TMemberDataModule& members = FModules.Members();
    const int mno = int(MemberNoEdit->num());
    // Loaded before the test, so that number 0 replaces an earlier member with none.
    members.GetMemberRecord(0, FMember);
    if (mno != 0 && !members.GetMemberRecord(mno, FMember)) {
        if (!RegisterMemberOnTheSpot(members, mno, this)) {
            MemberNoEdit->Setnum(0);
            members.GetMemberRecord(0, FMember);
            MemberNoEdit->setFocus();
            return;
        }
        // The lookup above failed because the member did not exist yet; the record just registered
        // is read now.
        members.GetMemberRecord(mno, FMember);
    }
    NsuuEdit->setFocus();
}

void TFrontSaleForm::ShowMember()
{
    // Works on a copy, so that showing a number does not confirm it. With FMember at 0 and 1234
    // typed, leaving the field shows the panel for 1234 while FMember stays at 0, and EntryClick
    // still makes its checked lookup.
    TMemberRecord shown = FMember;
    const int mno = int(MemberNoEdit->num());
    if (shown.Number != mno) FModules.Members().GetMemberRecord(mno, shown);
    MemberPanel->setText(MemberPanelText(shown, FModules.Members().GetMemberClassName(shown.MemberClass), false));
    MemberPanel->show();
}

void TFrontSaleForm::MemberSearchClick()
{
    // A number that is still negative after the search means nothing was chosen; the field and
    // FMember then stay as they were.
    int mno = -1;
    {
        MemberSearchButton->setEnabled(false);
        // The guard ends with the inner block, so the button is usable again before the warning or
        // the panel appears.
        struct TReenable {
            QPushButton* LargeButton;
            ~TReenable() { LargeButton->setEnabled(true); }
        } reenable{MemberSearchButton};
        TMemberSearchForm(FModules.Members(), this).ExecuteMemberSearch(mno);
    }
    if (mno < 0) return;
    MemberNoEdit->Setnum(mno);
    if (!FModules.Members().GetMemberRecord(mno, FMember)) {
        FModules.Members().GetMemberRecord(0, FMember);
        Prompt().Warning(u"その会員番号は登録されていません。"_s);
        return;
    }
    ShowMember();
    NsuuEdit->setFocus();
}

void TFrontSaleForm::EntryClick()
{
    // Besides stopping a second press during a running one, this protects the guard below: it
    // enables the button unconditionally, and would otherwise unlock one that the constructor
    // disabled for missing access.
    if (!EntryButton->isEnabled()) return;
    EntryButton->setEnabled(false);
    struct TReenable {
        QPushButton* LargeButton;
        ~TReenable() { LargeButton->setEnabled(true); }
    } reenable{EntryButton};
    ShowStatus(QString());
    const int mno = int(MemberNoEdit->num());
    // A number changed without Enter is looked up first.
    if (FMember.Number != mno) {
        if (!FModules.Members().GetMemberRecord(mno, FMember)) {
            FModules.Members().GetMemberRecord(0, FMember);
            Prompt().Warning(u"その会員番号は登録されていません。"_s);
            MemberNoEdit->setFocus();
            return;
        }
        ShowMember();
    }
    // A failed preparation starts no sale: no order entry runs on a pseudo table that does
    // not hold this sale.
    if (!FSale.Prepare(FMember, int(NsuuEdit->num()))) return;
    // FSale keeps the hold on both paths. The modal caller has to follow up with RunSaleLoop, the
    // embedded form leaves that to the receiver of the signal.
    if (FUse == Embedded) emit DoFrontSale();
    else done(mrOk);
}

// The form sees its fields' events through the key preview of its base (an application filter).
bool TFrontSaleForm::eventFilter(QObject* watched, QEvent* e)
{
    // Events of other objects pass through here too. An object that is no widget gives null, which
    // matches neither field.
    auto* field = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::FocusIn && field == MemberNoEdit) {
        ShowStatus(MemberHelp);
        MemberPanel->hide();
        if (FCardStep && FCardStep->Enabled() && ByStaff(e)) {
            // Returning to the member field starts the number over: a card read earlier no longer
            // counts, and the reader is reset before it is armed for the next card.
            isCardIn = false;
            FCardStep->Reset(u".MemberNoEditEnter:"_s);
            FCardStep->Arm();
        }
    } else if (e->type() == QEvent::FocusIn && field == NsuuEdit) {
        ShowStatus(PersonsHelp);
    } else if (e->type() == QEvent::FocusOut && field == MemberNoEdit && ByStaff(e)) {
        ShowMember();
    } else if (e->type() == QEvent::FocusOut && field == NsuuEdit && ByStaff(e) && NsuuEdit->num() == 0) {
        Prompt().Warning(PersonsHelp);
        NsuuEdit->Setnum(1);
        // The focus is still changing while FocusOut is handled, so it is set back from the event
        // loop afterwards. With NsuuEdit as context the call is dropped if the field is destroyed
        // first.
        QTimer::singleShot(0, NsuuEdit, [this] { NsuuEdit->setFocus(); });
    } else if (e->type() == QEvent::KeyPress && (field == MemberNoEdit || field == NsuuEdit)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Embedded, F12 is not taken here and goes on to the base.
        if (key == Qt::Key_F12 && FUse == Modal) {
            MemberSearchClick();
            return true;
        }
        if (field == MemberNoEdit && enter) {
            MemberNoEnter();
            // Returning true consumes the key, so the dialog does not act on the same Enter.
            return true;
        }
        if (field == NsuuEdit && enter) {
            if (NsuuEdit->num() == 0) {
                Prompt().Warning(PersonsHelp);
                NsuuEdit->Setnum(1);
            } else {
                // click() does nothing on a disabled button, so Enter obeys the same lock as the
                // mouse.
                EntryButton->click();
            }
            return true;
        }
        if (field == NsuuEdit && key == Qt::Key_Left) {
            MemberNoEdit->setFocus();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
