/*
 * Takes a member from the card reader or from a typed number, shows the record and adds the visit
 * points on request. CardMode chooses the path: with a card, FCardStep calls back with each card
 * read; without one, Enter in NumberEdit looks the number up. Both paths check through FUpdate and
 * end in ShowMember, which stores FMember and enables AddButton; HideMember disables it again.
 * That enabled state also tells reject whether a member is on show.
 */
#include "members/RaitenPointUpdateForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/ScreenAction.h"
#include "model/PointDataModule.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString InsertCardText = u"カードを入れてください。"_s;

QString Figure(int value) { return QLocale().toString(value); }
} // namespace

TRaitenPointUpdateForm::TRaitenPointUpdateForm(TRaitenPointUpdate& update, TMemberDataModule& members,
                                               TPointCardModule* cards, int pointUnit, QWidget* parent)
    : TBaseForm(u"RaitenPointUpdateForm"_s, parent), FUpdate(update), FMembers(members), FCards(cards),
      FPointUnit(pointUnit)
{
    setWindowTitle(u"来店ポイント処理"_s);
    resize(1366, 768);
    auto* caption = new QLabel(u"会員番号"_s, this);
    caption->setGeometry(40, 40, 120, 40);
    NumberEdit = new TEditNumX(this);
    NumberEdit->setObjectName(u"NumberEdit"_s);
    NumberEdit->SetFig(8);
    NumberEdit->setGeometry(170, 40, 200, 40);
    // The field stays locked until showEvent finds that numbers are to be typed; in card mode it
    // just displays the number read.
    NumberEdit->setReadOnly(true);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(u"MessageLabel"_s);
    MessageLabel->setGeometry(400, 40, 900, 40);
    QFont big = MessageLabel->font();
    big.setPointSize(16);
    MessageLabel->setFont(big);

    MemberPanel = new QWidget(this);
    MemberPanel->setObjectName(u"MemberPanel"_s);
    MemberPanel->setGeometry(40, 100, 1286, 540);
    NameLabel = new QLabel(MemberPanel);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setGeometry(0, 0, 1286, 50);
    NameLabel->setFont(big);
    FiguresLabel = new QLabel(MemberPanel);
    FiguresLabel->setObjectName(u"FiguresLabel"_s);
    FiguresLabel->setGeometry(0, 60, 1286, 50);
    FiguresLabel->setFont(big);
    LastComeLabel = new QLabel(MemberPanel);
    LastComeLabel->setObjectName(u"LastComeLabel"_s);
    LastComeLabel->setGeometry(0, 120, 1286, 40);
    MemoEdit = new QPlainTextEdit(MemberPanel);
    MemoEdit->setReadOnly(true);
    MemoEdit->setGeometry(0, 170, 1286, 360);

    AddButton = new QPushButton(u"加算"_s, this);
    AddButton->setObjectName(u"AddButton"_s);
    AddButton->setGeometry(900, 680, 200, 60);
    AddButton->setEnabled(false);
    CloseButton()->setGeometry(1126, 680, 200, 60);
    // "閉じる" closes whatever is shown; Esc (reject) gives up the member first.
    disconnect(CloseButton(), &QPushButton::clicked, this, nullptr);
    connect(CloseButton(), &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddClicked(); });

    if (FCards) {
        FCardStep = new TMemberCardStep(*FCards, this);
        // A refused card is answered with Again and the reason; an accepted one fills the screen
        // just as a typed number does.
        FCardStep->Taken = [this](const TCardRead& card) -> TCardAnswer {
            TMemberRecord member;
            const QString refusal = FUpdate.CheckCard(card, member);
            if (!refusal.isEmpty())
                return {TCardAnswer::Again, refusal};
            NumberEdit->Setnum(member.Number);
            ShowMember(member);
            return {TCardAnswer::Keep};
        };
    }
    HideMember();
}

bool TRaitenPointUpdateForm::CardMode() const { return FCardStep && FCardStep->Enabled(); }

void TRaitenPointUpdateForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Acting on them would arm the reader again while a member may be on show.
    if (e->spontaneous())
        return;
    if (CardMode()) {
        WaitForCard();
    } else if (FPointUnit == puInternal) {
        NumberEdit->setReadOnly(false);
        NumberEdit->setFocus();
    } else {
        // Neither a card unit nor numbers kept here: the screen closes itself. The zero timer puts
        // that off until the show event has been handled and the event loop runs.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

void TRaitenPointUpdateForm::WaitForCard()
{
    MessageLabel->setText(InsertCardText);
    FCardStep->Arm();
}

void TRaitenPointUpdateForm::done(int result)
{
    // The close button comes straight here without passing reject, so the card step is reset at
    // this point.
    if (CardMode())
        FCardStep->Reset(u".OnClose:"_s);
    TBaseForm::done(result);
}

// Acts on NumberEdit while it accepts typing. Enter is swallowed after the lookup, so the dialog
// does not also treat it as a press of its default button. Focus returning to the field hides the
// member, so a new number cannot be typed while the previous member could still be added.
bool TRaitenPointUpdateForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == NumberEdit && !NumberEdit->isReadOnly()) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                NumberEntered();
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            HideMember();
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TRaitenPointUpdateForm::reject()
{
    // With no member on show there is nothing to give up, so Esc closes the screen.
    if (!AddButton->isEnabled()) {
        TBaseForm::reject();
        return;
    }
    // Esc gives the member shown up: the card comes out and the next one is waited for.
    if (CardMode()) {
        FCardStep->Eject();
        WaitForCard();
    }
    // In card mode HideMember leaves the message alone, so the prompt WaitForCard has just set
    // stays visible.
    HideMember();
    NumberEdit->Setnum(0);
    CloseButton()->setFocus();
}

void TRaitenPointUpdateForm::NumberEntered()
{
    TMemberRecord member;
    QString refusal;
    // When the lookup itself fails the typed number stays and no member is shown; a refusal is a
    // normal result and is reported below.
    if (!RunScreenAction(u"来店ポイント処理"_s, [&] { refusal = FUpdate.CheckNumber(int(NumberEdit->num()), member); }))
        return;
    if (!refusal.isEmpty()) {
        WarningMessage(refusal);
        NumberEdit->setFocus();
        return;
    }
    ShowMember(member);
}

void TRaitenPointUpdateForm::ShowMember(const TMemberRecord& member)
{
    FMember = member;
    const QColor colour = member.Sex == 1 ? Qt::blue : member.Sex == 2 ? Qt::red : Qt::black;
    NameLabel->setText(u"氏名："_s + member.Name);
    NameLabel->setStyleSheet(u"color: %1"_s.arg(colour.name()));
    const int age = member.Sex == 0 ? 20 : CalcAge(member.Birth);
    const QString ageText = age < 0 || age > 120 ? u"???"_s : QString::number(age);
    const QString ageColour = age < 20 ? u"#C0C000"_s : age > 120 ? u"red"_s : u"black"_s;
    // One arg call with all the texts replaces the markers in a single pass, so a "%1" inside a
    // class name would not be taken for a marker.
    FiguresLabel->setText(u"<span style='color:%1'>%2</span>才 来店回数 %3　%4　精算ポイント %5　来店ポイント %6"_s.arg(
        ageColour, ageText, Figure(member.Raiten), FMembers.GetMemberClassName(member.MemberClass),
        Figure(member.SeisanPoint), Figure(member.RaitenPoint)));
    LastComeLabel->setText(u"最終来店日 "_s +
                           (member.LastCome.isValid() ? member.LastCome.toString(u"yyyy/MM/dd"_s) : u"****/**/**"_s));
    MemoEdit->setPlainText(member.Memo);
    MemberPanel->show();
    MessageLabel->setText(u"←を押すとポイントを加算します"_s);
    AddButton->setEnabled(true);
    AddButton->setFocus();
}

void TRaitenPointUpdateForm::HideMember()
{
    MemberPanel->hide();
    AddButton->setEnabled(false);
    if (!CardMode())
        MessageLabel->clear();
}

void TRaitenPointUpdateForm::AddClicked()
{
    // Disabled before the work starts, so a second press cannot add the points twice.
    AddButton->setEnabled(false);
    const int number = FMember.Number;
    RunScreenAction(u"会員情報の更新"_s, [&] { FUpdate.Add(FMember); });
    if (CardMode()) {
        // Written after the commit, with what the member row now holds; then the next card.
        MessageLabel->setText(u"カードに書き込んでいます"_s);
        FCards->WriteMemberCard(number, cwmUpdate, this, [this](const QString& error) {
            if (!error.isEmpty())
                WarningMessage(error);
            // The next card is waited for once the write has reported back, whether or not it
            // failed.
            WaitForCard();
        });
    } else {
        MessageLabel->clear();
    }
    HideMember();
    NumberEdit->Setnum(0);
    CloseButton()->setFocus();
}
