/*
 * Asks for the advance at check-in: it proposes an amount for the chosen way of paying, takes the
 * money received and shows the change. Execute stores the charge and service pattern, has Propose
 * fill in the amount and runs the dialog; on OK it hands back the amount, the settlement code and
 * the card fee. Nothing is saved here, as the database is only read for the list of cards. The
 * on-screen pad and the keyboard's Enter share ReceivedEnter, and the pad acts according to which
 * field has the focus.
 */
#include "floor/CheckInAdvanceForm.h"

#include "app/DrawerService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/AdvanceProposal.h"
#include "floor/CheckIn.h"
#include "model/QueryRows.h"
#include "platform/JapaneseText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
TEditCurrency* AmountField(QWidget* parent, const QString& name, int y)
{
    auto* e = new TEditCurrency(parent);
    e->setObjectName(name);
    e->SetFig(10);
    e->SetCommaDsp(true);
    e->setGeometry(150, y, 220, 48);
    return e;
}
} // namespace

TCheckInAdvanceForm::TCheckInAdvanceForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"CheckInAdvanceForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"前受金"_s);
    resize(794, 427);
    const std::vector<std::pair<QString, int>> labels = {
        {u"前受金"_s, 20}, {u"お預かり"_s, 80}, {u"おつり"_s, 140}, {u"支払種別"_s, 200}};
    for (const auto& [text, y] : labels) (new QLabel(text, this))->setGeometry(20, y, 120, 48);
    EditCurrency1 = AmountField(this, u"EditCurrency1"_s, 20);
    EditCurrency2 = AmountField(this, u"EditCurrency2"_s, 80);
    EditCurrency3 = AmountField(this, u"EditCurrency3"_s, 140);
    // Read-only and out of the focus order, since only ShowChange fills it.
    EditCurrency3->setReadOnly(true);
    EditCurrency3->setFocusPolicy(Qt::NoFocus);
    EditCurrency3->setStyleSheet(u"background-color: rgb(255, 192, 255)"_s);
    SeisanClassComboBox = new QComboBox(this);
    SeisanClassComboBox->setObjectName(u"SeisanClassComboBox"_s);
    SeisanClassComboBox->setGeometry(150, 200, 220, 48);
    // Added first, so cash is the current choice when the dialog opens. Each item carries its
    // settlement code as data, which Propose and Execute read back.
    SeisanClassComboBox->addItem(u"現金"_s, AdvanceCashClass);
    const TQueryRows cards = TQueryRows::Read(
        modules.Database(), u"SELECT \"Code\", \"Name\" FROM \"SeisanClass\" WHERE \"Code\" >= 100 AND \"Code\" < 200 "
                            u"ORDER BY \"Code\""_s);
    for (int i = 0; i < cards.Count(); ++i)
        SeisanClassComboBox->addItem(cards.Field(i, u"Name"_s).AsString(), int(cards.Field(i, u"Code"_s).AsInteger()));

    const QStringList pad = {u"７"_s, u"８"_s, u"９"_s, u"全"_s, u"４"_s, u"５"_s, u"６"_s, u"AC"_s,
                             u"１"_s, u"２"_s, u"３"_s, u"Ｃ"_s, u"０"_s, u"00"_s, u"Enter"_s};
    for (int i = 0; i < pad.size(); ++i) {
        auto* b = new QPushButton(pad[i], this);
        b->setObjectName(u"PadButton%1"_s.arg(i + 1));
        // Four buttons to a row, 94 apart. The last one, Enter, is 182 wide: two buttons of 88 and
        // the gap of 6 between them.
        b->setGeometry(400 + (i % 4) * 94, 20 + (i / 4) * 70, i == 14 ? 182 : 88, 64);
        // A pad button must not take the focus, because PadKey looks at which field has it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, key = pad[i]] { PadKey(key); });
    }
    OKButton = new QPushButton(u"OK"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setGeometry(20, 340, 170, 64);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(200, 340, 170, 64);
    for (QPushButton* b : {OKButton, CloseButton()}) b->setAutoDefault(false);

    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(EditCurrency1, &TEditCurrency::Change, this, &TCheckInAdvanceForm::ShowChange);
    connect(EditCurrency2, &TEditCurrency::Change, this, &TCheckInAdvanceForm::ShowChange);
    // Connected after the list is filled, so that filling it proposes nothing before Execute has
    // set the charge. Choosing another way of paying replaces an amount typed by hand.
    connect(SeisanClassComboBox, &QComboBox::currentIndexChanged, this, &TCheckInAdvanceForm::Propose);
    // Enter on these two is handled in eventFilter.
    EditCurrency2->installEventFilter(this);
    OKButton->installEventFilter(this);
    BindFieldKeys({EditCurrency1, SeisanClassComboBox});
}

void TCheckInAdvanceForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// totalCharge works both ways: it brings in the sum the proposal is based on and takes back the
// advance entered. Unless the result is mrOk, none of the three references is touched.
int TCheckInAdvanceForm::Execute(int rptr, int servicePattern, Currency& totalCharge, Currency& cardFee,
                                 int& advanceSeisanClass)
{
    Q_UNUSED(rptr);
    FServicePattern = servicePattern;
    FTotalCharge = totalCharge;
    // Needed here because opening the dialog does not change the payment choice, which is what
    // otherwise triggers a proposal.
    Propose();
    const int result = exec();
    if (result != mrOk) return result;
    totalCharge = EditCurrency1->Value();
    advanceSeisanClass = SeisanClassComboBox->currentData().toInt();
    cardFee = FCardFee;
    return mrOk;
}

void TCheckInAdvanceForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // The pad's digits work only while this field has the focus.
    EditCurrency2->setFocus();
    DrawerOpen(dsAdvance);
}

void TCheckInAdvanceForm::Propose()
{
    const TAdvanceProposal p =
        ProposeAdvance(FTotalCharge, FServicePattern, SeisanClassComboBox->currentData().toInt(), FModules.Tax());
    // The fee has no field on the form; it is kept here until Execute returns it.
    FCardFee = p.CardFee;
    EditCurrency1->SetValue(p.Amount);
}

void TCheckInAdvanceForm::ShowChange()
{
    // 10000 received for an advance of 8500 shows 1500; while nothing is entered yet, the result
    // is -8500.
    EditCurrency3->SetValue(EditCurrency2->Value() - EditCurrency1->Value());
}

void TCheckInAdvanceForm::ReceivedEnter()
{
    // Enter on an empty field means the exact sum was paid, so the change becomes zero. An amount
    // already typed is kept.
    if (EditCurrency2->Value() == Currency()) EditCurrency2->SetValue(EditCurrency1->Value());
    // A second Enter then confirms the dialog.
    OKButton->setFocus();
}

void TCheckInAdvanceForm::PadKey(const QString& key)
{
    // This key and AC work whichever field has the focus.
    if (key == u"全"_s) {
        EditCurrency2->SetValue(EditCurrency1->Value());
    } else if (key == u"AC"_s) {
        EditCurrency2->SetValue(Currency());
    } else if (key == u"Enter"_s) {
        if (EditCurrency2->hasFocus()) ReceivedEnter();
        else if (OKButton->hasFocus()) OKButton->click();
        else focusNextChild();
    } else if (EditCurrency2->hasFocus()) {
        // Digits, "00" and "Ｃ" type into the money received only.
        const QString keys = key == u"Ｃ"_s ? QString() : ToHankaku(key);
        if (keys.isEmpty()) {
            // Ｃ takes off one character, whereas AC sets the field to zero. sendEvent delivers at
            // once, so an event on the stack is enough.
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(EditCurrency2, &back);
        }
        // "00" is sent as two presses. The key code is counted up from Key_0, which is why the
        // full-width digits were made half-width first: '7' - '0' is 7, giving Key_7.
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(EditCurrency2, &press);
        }
    }
}

bool TCheckInAdvanceForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and the numeric pad's Enter are separate key codes. Returning true stops the key
        // here, so that it is not handled a second time by the field or the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == EditCurrency2) {
            ReceivedEnter();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == OKButton) {
            OKButton->click();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
