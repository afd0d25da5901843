/*
 * Collects money a member owes: a member is chosen by number, search or card, the ledger and
 * balance are shown, and an amount is collected as cash, transfer or credit. FMember, FLoaded,
 * FLedger and FBalance describe the member on screen and change together through LoadMember,
 * ClearMember and ReloadLedger. Focus drives the flow: entering the number field drops the current
 * member, and loading one moves on to the amount. After a successful collection the form returns
 * to the number field for the next member.
 */
#include "devices/cash/UrikakeKaishuuForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashScreenParts.h"
#include "app/controls/NumberEdit.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// These buttons take no focus when clicked, because TenKey acts on the field that has it; a pad
// key that took the focus would have nowhere to type.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(58);
    return b;
}
}

// cards may be null and search may be empty; the form then works without the card reader or with
// the search button disabled. The ledger list holds no data of its own but calls ReadLedger
// whenever it is opened.
TUrikakeKaishuuForm::TUrikakeKaishuuForm(TReceivableCollection& collection, TPointCardModule* cards,
                                         std::function<int(QWidget*, int&)> search, QWidget* parent)
    : TBaseForm(u"UrikakeKaishuuForm"_s, parent), FCollection(collection), FSearch(std::move(search)),
      FLedgerList(new TGridModel({.Read = [this] { return ReadLedger(); }},
                                 {{u"DateTime"_s, u"日　時"_s, {.Share = 3}},
                                  {u"Bill"_s, u"金　額"_s, {.Share = 2, .Right = true}}},
                                 this))
{
    setWindowTitle(u"売掛回収処理"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(15);
    setFont(big);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 24, 30, 24);
    grid->setHorizontalSpacing(30);

    // The member and the ledger on the left.
    auto* left = new QGridLayout;
    MemberNoEdit = new TEditNumX(this);
    MemberNoEdit->setObjectName(u"MemberNoEdit"_s);
    MemberNoEdit->SetFig(8);
    MemberNoEdit->SetZeroDsp(true);
    MemberNoEdit->SetZenkaku(true);
    MemberNoEdit->installEventFilter(this);
    SpeedButton16 = new QPushButton(u"検"_s, this);
    SpeedButton16->setObjectName(u"SpeedButton16"_s);
    SpeedButton16->setToolTip(u"検索"_s);
    SpeedButton16->setAutoDefault(false);
    SpeedButton16->setEnabled(bool(FSearch));
    EjectButton = Button(this, u"EjectButton"_s, u"カード排出"_s);
    EjectButton->hide();
    MemberNameEdit = new QLineEdit(this);
    MemberNameEdit->setObjectName(u"MemberNameEdit"_s);
    MemberNameEdit->setReadOnly(true);
    MemberNameEdit->setFocusPolicy(Qt::NoFocus);
    left->addWidget(new QLabel(u"No."_s, this), 0, 0);
    left->addWidget(MemberNoEdit, 0, 1);
    left->addWidget(SpeedButton16, 0, 2);
    left->addWidget(EjectButton, 0, 3);
    left->addWidget(MemberNameEdit, 1, 1, 1, 3);
    DBGrid1 = new TCashList(*FLedgerList, u"DBGrid1"_s, this, true);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    left->addWidget(DBGrid1, 2, 0, 1, 4);
    CheckBox1 = new QCheckBox(u"回収済みの過去の記録も表示する"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    left->addWidget(CheckBox1, 3, 0, 1, 4);
    auto* note = new QLabel(u"マイナスの金額は回収した金額です"_s, this);
    note->setObjectName(u"Label3"_s);
    left->addWidget(note, 4, 0, 1, 4);
    left->setColumnStretch(1, 1);
    grid->addLayout(left, 0, 0);

    // The amounts, the ten-key pad and the payment on the right.
    auto* right = new QGridLayout;
    UrikakeEdit = new TEditCurrency(this);
    UrikakeEdit->setObjectName(u"UrikakeEdit"_s);
    UrikakeEdit->SetFig(9);
    UrikakeEdit->setReadOnly(true);
    UrikakeEdit->setFocusPolicy(Qt::NoFocus);
    AzukariEdit = new TEditCurrency(this);
    AzukariEdit->setObjectName(u"AzukariEdit"_s);
    AzukariEdit->SetFig(9);
    AzukariEdit->installEventFilter(this);
    right->addWidget(new QLabel(u"売掛残高"_s, this), 0, 0);
    right->addWidget(UrikakeEdit, 0, 1, 1, 3);
    right->addWidget(new QLabel(u"回収金額"_s, this), 1, 0);
    right->addWidget(AzukariEdit, 1, 1, 1, 3);
    const QStringList keys{u"７"_s, u"８"_s, u"９"_s, u"AC"_s, u"４"_s, u"５"_s, u"６"_s, u"Ｃ"_s,
                           u"１"_s, u"２"_s, u"３"_s, u"全"_s, u"０"_s, u"00"_s, u"Enter"_s};
    // The pad is four keys wide from grid row 2: index 6, the ６, lands in row 3, column 2. Enter
    // is the last key and fills the two columns left in row 5.
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton* key = Button(this, u"TenKey%1"_s.arg(i), keys[i]);
        // The caption is captured by value because keys is gone once the constructor returns.
        connect(key, &QPushButton::clicked, this, [this, k = keys[i]] { TenKey(k); });
        if (keys[i] == u"Enter"_s) right->addWidget(key, 5, 2, 1, 2);
        else right->addWidget(key, 2 + i / 4, i % 4);
    }
    CalcTotalButton = Button(this, u"CalcTotalButton"_s, u"合計"_s);
    right->addWidget(CalcTotalButton, 6, 0, 1, 4);
    GenkinButton = Button(this, u"GenkinButton"_s, u"現金"_s);
    HurikomiButton = Button(this, u"HurikomiButton"_s, u"振込み"_s);
    CreditButton = Button(this, u"CreditButton"_s, u"クレジット"_s);
    // The group makes the three checkable buttons exclusive, so choosing one releases the others;
    // cash is checked at the start.
    auto* payment = new QButtonGroup(this);
    for (QPushButton* b : {GenkinButton, HurikomiButton, CreditButton}) {
        b->setCheckable(true);
        payment->addButton(b);
    }
    right->addWidget(GenkinButton, 7, 0);
    right->addWidget(HurikomiButton, 7, 1);
    right->addWidget(CreditButton, 7, 2, 1, 2);
    GenkinButton->setChecked(true);
    CreditLabel = new QLabel(u"クレジット会社"_s, this);
    CreditComboBox = new QComboBox(this);
    CreditComboBox->setObjectName(u"CreditComboBox"_s);
    CreditComboBox->setFocusPolicy(Qt::NoFocus);
    right->addWidget(CreditLabel, 8, 0, 1, 2);
    right->addWidget(CreditComboBox, 8, 2, 1, 2);
    ExecButton = Button(this, u"ExecButton"_s, u"入金"_s);
    ExecButton->setEnabled(false);
    right->addWidget(ExecButton, 9, 0, 1, 2);
    CloseButton()->setMinimumHeight(58);
    CloseButton()->setFocusPolicy(Qt::NoFocus);
    right->addWidget(CloseButton(), 9, 2, 1, 2);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    const auto creditShown = [this] {
        const bool on = CreditButton->isChecked();
        CreditComboBox->setEnabled(on);
        CreditLabel->setEnabled(on);
    };
    connect(payment, &QButtonGroup::buttonClicked, this, creditShown);
    // buttonClicked comes only from a click, so the starting state has to be set by hand.
    creditShown();
    connect(AzukariEdit, &TEditCurrency::Change, this, &TUrikakeKaishuuForm::AmountChanged);
    connect(CalcTotalButton, &QPushButton::clicked, this, &TUrikakeKaishuuForm::CalcTotal);
    connect(ExecButton, &QPushButton::clicked, this, &TUrikakeKaishuuForm::Collect);
    connect(SpeedButton16, &QPushButton::clicked, this, [this] {
        // The search receives the number now in the field and writes its choice back into the same
        // variable; a cancelled search or a negative number changes nothing.
        int number = int(MemberNoEdit->num());
        if (FSearch(this, number) == mrOk && number >= 0) {
            MemberNoEdit->Setnum(number);
            LoadMember(number);
        }
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] {
        ReloadLedger();
        FocusMemberNo();   // the member is read again under the new choice
    });

    // Without a card module FCardStep is not created, so its other uses in this class test it
    // first.
    if (cards) {
        FCardStep = new TMemberCardStep(*cards, this);
        FCardStep->ReadFailed = [this](const QString& error) {
            Prompt().Error(error);
            AzukariEdit->SetValue(Currency());
            MemberNoEdit->Setnum(0);
        };
        FCardStep->Taken = [this](const TCardRead& card) -> TCardAnswer {
            if (card.MemberNumber < 0)
                return {TCardAnswer::Eject, u"会員カードでないかテストカードです"_s, [this] {
                            // Setting the focus on a field that already has it raises no FocusIn.
                            // The detour over the amount field makes sure one comes, and with it
                            // ClearMember, which arms the reader for the next card.
                            AzukariEdit->setFocus();
                            MemberNoEdit->setFocus();
                        }};
            MemberNoEdit->Setnum(card.MemberNumber);
            return {TCardAnswer::Keep, {}, [this, n = card.MemberNumber] { LoadMember(n); }};
        };
        connect(EjectButton, &QPushButton::clicked, FCardStep, &TMemberCardStep::Eject);
    }
}

// Resets the card step while the fields its callbacks use still exist.
TUrikakeKaishuuForm::~TUrikakeKaishuuForm()
{
    if (FCardStep) FCardStep->Reset(u".FormDestroy:"_s);
}

// A failed read of the card companies does not stop the form: the box stays empty, cash and
// transfer work as usual, and a credit payment goes in as ckCreditUnknown.
int TUrikakeKaishuuForm::Execute()
{
    try {
        for (const TCardCompany& company : FCollection.CardCompanies()) CreditComboBox->addItem(company.Name, company.Code);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"クレジット会社読み込み"_s));
    }
    FocusMemberNo();
    return exec();
}

// Makes sure ClearMember has run once on return. setFocus normally reaches it through eventFilter,
// which sets FCleared; if no focus event came, it is called here. Calling it regardless would
// eject and arm the card reader twice.
void TUrikakeKaishuuForm::FocusMemberNo()
{
    FCleared = false;
    MemberNoEdit->setFocus();
    if (!FCleared) ClearMember();   // the field had the focus already, or the window is not shown yet
}

// FLoaded has to be false before ReloadLedger: ReadLedger then skips the database and returns no
// rows, which brings the balance to zero and disables ExecButton.
void TUrikakeKaishuuForm::ClearMember()
{
    FCleared = true;
    if (FCardStep) {
        FCardStep->Eject();
        FCardStep->Arm();
    }
    EjectButton->hide();
    FMember = TMemberRecord{};
    FLoaded = false;
    MemberNoEdit->Setnum(0);
    AzukariEdit->SetValue(Currency());
    MemberNameEdit->clear();
    ReloadLedger();
}

// The record is read into a local first, so a database error or an unknown number does not
// overwrite FMember. For number 0 the name is shown but FLoaded stays false, so no ledger is read
// and nothing can be collected.
void TUrikakeKaishuuForm::LoadMember(int number)
{
    TMemberRecord member;
    bool found = false;
    try {
        found = FCollection.Load(number, member);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"会員読み込み"_s));
        return;
    }
    if (!found) {
        if (FCardStep) FCardStep->Eject();
        Prompt().Warning(u"その番号の会員は存在しません"_s);
        MemberNoEdit->setFocus();
        return;
    }
    FMember = member;
    FLoaded = number > 0;   // the walk-in guest has no receivable
    MemberNoEdit->Setnum(number);
    MemberNameEdit->setText(member.Name);
    const QString colour = member.Sex == 1 ? u"blue"_s : member.Sex == 2 ? u"red"_s : u"black"_s;
    MemberNameEdit->setStyleSheet(u"color: %1;"_s.arg(colour));
    EjectButton->setVisible(FCardStep && FCardStep->Enabled());
    // Comes after FMember and FLoaded are set, since ReadLedger takes the store, the number and
    // the permission to read from them.
    ReloadLedger();
    AzukariEdit->setFocus();
}

// Fills FLedger and the grid records in the same order, so grid row r is FLedger[r]; CalcTotal
// relies on this. After a failed read the ledger is empty, not left with the previous member's
// rows.
std::vector<TGridRecord> TUrikakeKaishuuForm::ReadLedger()
{
    FLedger.clear();
    if (FLoaded) {
        try {
            FLedger = FCollection.Ledger(FMember.StoreNo, FMember.Number, CheckBox1->isChecked());
        } catch (const EDatabaseError& e) {
            Prompt().Error(e.FailureText(u"売掛金記録読み込み"_s));
        }
    }
    std::vector<TGridRecord> records;
    for (const TBillLogRow& row : FLedger)
        records.push_back({{u"DateTime"_s, row.DateTime.toString(u"yyyy/MM/dd hh:mm"_s)},
                           {u"Bill"_s, GroupedNumber(row.Bill.Round())}});
    return records;
}

// Open comes first because it refills FLedger through ReadLedger, and the balance is worked out
// from that. AmountChanged follows to bring ExecButton into line with the member now loaded.
void TUrikakeKaishuuForm::ReloadLedger()
{
    FLedgerList->Open();
    FBalance = TReceivableCollection::Balance(FLedger);
    UrikakeEdit->SetValue(FBalance);
    AmountChanged();
}

// Only tests for a loaded member and an amount other than zero. The upper limit is left to
// AmountEntered and Collect, so an excessive amount still enables the button.
void TUrikakeKaishuuForm::AmountChanged()
{
    ExecButton->setEnabled(AzukariEdit->Value() != Currency() && FLoaded);
}

// With a balance of 5,000, an entry of 6,000 is warned about, 5,000 moves on to ExecButton, and 0
// asks for an amount. Nothing is collected here.
void TUrikakeKaishuuForm::AmountEntered()
{
    const Currency amount = AzukariEdit->Value();
    if (amount > FBalance) Prompt().Warning(u"回収金額が多すぎます"_s);
    else if (amount != Currency() && ExecButton->isEnabled()) ExecButton->setFocus();
    else if (amount == Currency()) Prompt().Warning(u"回収金額を入力してください"_s);
}

// Return is consumed in both fields, so the dialog does not act on it as well. Other events pass
// on to the base class.
bool TUrikakeKaishuuForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && watched == MemberNoEdit) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A message box or popup that closes gives the focus back with one of these two reasons;
        // clearing then would lose the member just loaded.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ClearMember();
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == MemberNoEdit) {
                LoadMember(int(MemberNoEdit->num()));
                return true;
            }
            if (watched == AzukariEdit) {
                AmountEntered();
                return true;
            }
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

// 全 sets the whole balance wherever the focus is; the other keys work only while the amount or
// number field has it. Digits, Ｃ and Enter are sent as key events, so they pass through
// eventFilter, and Enter on the pad does the same as Return on the keyboard.
void TUrikakeKaishuuForm::TenKey(const QString& key)
{
    if (key == u"全"_s) {
        AzukariEdit->SetValue(FBalance);
        return;
    }
    QWidget* field = QApplication::focusWidget();
    if (field != AzukariEdit && field != MemberNoEdit) return;
    if (key == u"AC"_s) {
        if (field == AzukariEdit) AzukariEdit->SetValue(Currency());
        else MemberNoEdit->Setnum(0);
        return;
    }
    const auto press = [field](int code, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(field, &down);
    };
    if (key == u"Ｃ"_s) press(Qt::Key_Backspace, {});
    else if (key == u"Enter"_s) press(Qt::Key_Return, u"\r"_s);
    else if (key == u"00"_s) {
        press(Qt::Key_0, u"0"_s);
        press(Qt::Key_0, u"0"_s);
    } else {
        // Turns a full-width digit into its plain one by its distance from ０: ７ is 7 places on,
        // giving the character 7 and the code Qt::Key_7.
        const QString digit = QString(QChar(u'0' + (key.at(0).unicode() - u'０')));
        press(Qt::Key_0 + digit.toInt(), digit);
    }
}

// Adds up the selected ledger rows with their signs, so rows of 3,000 and -1,000 give 2,000; with
// no selection it takes the whole balance.
void TUrikakeKaishuuForm::CalcTotal()
{
    const std::vector<int> rows = DBGrid1->SelectedRows();
    if (rows.empty()) {
        AzukariEdit->SetValue(FBalance);
        return;
    }
    Currency sum;
    for (const int r : rows) sum += FLedger[size_t(r)].Bill;
    AzukariEdit->SetValue(sum);
}

// The company code travels as item data, put there by Execute. An index below 0 means no company
// is chosen, for instance because the list is empty.
int TUrikakeKaishuuForm::PaymentClass() const
{
    if (GenkinButton->isChecked()) return ckCash;
    if (HurikomiButton->isChecked()) return ckTransfer;
    return CreditComboBox->currentIndex() < 0 ? ckCreditUnknown : CreditComboBox->currentData().toInt();
}

void TUrikakeKaishuuForm::Collect()
{
    // The focus leaves ExecButton before it is disabled, since Qt moves it off a disabled widget
    // to the next one, and landing in the number field would clear the member.
    AzukariEdit->setFocus();
    ExecButton->setEnabled(false);
    const Currency amount = AzukariEdit->Value();
    // Tested against the balance on screen for a quick answer; the collection tests again against
    // the balance it reads itself.
    if (const std::optional<QString> refusal = TReceivableCollection::Refusal(amount, FBalance)) {
        Prompt().Warning(*refusal);
        ExecButton->setEnabled(true);
        return;
    }
    try {
        FCollection.Collect(FMember, amount, PaymentClass());
    } catch (const ECollectionRefused& e) {
        Prompt().Warning(e.Message());
        // A refusal here means the balance on screen is out of date. Reloading shows the present
        // one, and AmountChanged enables the button again if the amount still allows it.
        ReloadLedger();
        return;
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"売掛回収記録の書き込みで問題発生\r"_s + e.Message());
        // The member and the amount stay as entered, so the collection can be tried again.
        ExecButton->setEnabled(true);
        return;
    } catch (const ESuitouError& e) {
        Prompt().Error(u"現金出納ファイルの書き込み中に例外発生\r"_s + e.Message());
        ExecButton->setEnabled(true);
        return;
    }
    FocusMemberNo();
}

// Keeps the search button square at the height the number field asks for, worked out anew at each
// resize because that height follows the font.
void TUrikakeKaishuuForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    SpeedButton16->setFixedSize(MemberNoEdit->sizeHint().height(), MemberNoEdit->sizeHint().height());
}
