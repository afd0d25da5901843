/*
 * Takes the bill of a table or a front sale from its first display to the recorded settlement. The
 * bill itself lives in FCheckOut: the buttons change it there, mostly through WithButton, and
 * ShowAll then redraws the screen from it. ExecCheckOut opens the bill before the modal loop, and
 * CheckOutButtonClick commits it, locks the screen, writes the member's card and starts the
 * closing timer. FCheckOut.Done() separates the time before the commit from the time after it and
 * decides what can still be pressed. Closing goes through done(), which does its closing work
 * once.
 */
#include "floor/settlement/CheckOutForm.h"

#include "floor/settlement/CreditEntryForm.h"
#include "floor/settlement/KinkenEntryForm.h"
#include "floor/settlement/MaeukeEntryForm.h"
#include "floor/settlement/PanelLabels.h"
#include "floor/settlement/PointDiscountEntryForm.h"
#include "floor/settlement/TatekaekinEntryForm.h"
#include "floor/settlement/TicketEntryForm.h"
#include "floor/settlement/WaribikiEntry.h"
#include "floor/settlement/WaribikiEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/MinuteWorkPause.h"
#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/HourlyBillingTimeEditForm.h"
#include "floor/RoomMemoForm.h"
#include "floor/ScreenAction.h"
#include "floor/SelectServicePatternForm.h"
#include "floor/RowList.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A list that takes no focus, so that a click on a line leaves the number keys typing into the
// cash field.
QTableWidget* Grid(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at)
{
    QTableWidget* t = NewRowList(parent, name, titles, at);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

} // namespace

// The usual way in: access is checked while the form is built. MadeAhead uses the constructor
// below with Skip and leaves the check to ExecCheckOut.
TCheckOutForm::TCheckOutForm(TDataModules& modules, QWidget* parent) : TCheckOutForm(modules, parent, TAccessCheck::Check) {}

// Makes and connects the controls without reading a bill, which lets a form be built before its
// table is known. What depends on the settings of the moment, such as the guide list, waits for
// ApplySettings.
TCheckOutForm::TCheckOutForm(TDataModules& modules, QWidget* parent, TAccessCheck check)
    : TBaseForm(u"CheckOutForm"_s, parent, check), FModules(modules), FCheckOut(modules)
{
    setWindowTitle(u"精算処理"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPixelSize(22);
    setFont(big);
    // The grids take their rows' height, and the card notice its font (through its style
    // sheet), from the font they are made with: the design's, as ever. The rest is made at
    // the screen's scale, so that no font change runs through it at the fitting.
    ChargeGrid = Grid(this, u"ChargeGrid"_s, {u"売上項目"_s, u"数量"_s, u"金  額"_s}, {10, 106, 440, 390});
    SeisanGrid = Grid(this, u"SeisanGrid"_s, {u"精算項目"_s, u"数量"_s, u"金  額"_s}, {460, 106, 440, 240});
    OrderGrid = Grid(this, u"OrderGrid"_s, {u"ｺｰﾄﾞ"_s, u"商  品  名"_s, u"数量"_s, u"金  額"_s}, {910, 106, 446, 440});
    CardPanel = PanelCaption(this, u"カードを入れてください"_s, {910, 552, 446, 44});
    CardPanel->setObjectName(u"CardPanel"_s);
    CardPanel->setAlignment(Qt::AlignCenter);
    CardPanel->setStyleSheet(u"color: red"_s);
    CardPanel->hide();
    ScaleFontFirst(big);

    // ---- Header: the table and the visit
    TitleLabel = PanelCaption(this, u"テーブル"_s, {10, 8, 100, 40});
    RoomNoLabel = PanelField(this, u"RoomNoLabel"_s, {110, 8, 70, 40});
    RoomNameLabel = PanelField(this, u"RoomNameLabel"_s, {185, 8, 170, 40}, false);
    PanelCaption(this, u"来店"_s, {370, 8, 60, 40})->setObjectName(u"InTimeCaption"_s);
    InTimeLabel = PanelField(this, u"InTimeLabel"_s, {430, 8, 90, 40});
    PanelCaption(this, u"お帰り"_s, {530, 8, 80, 40})->setObjectName(u"OutTimeCaption"_s);
    OutTimeLabel = PanelField(this, u"OutTimeLabel"_s, {610, 8, 90, 40});
    PanelCaption(this, u"滞在"_s, {710, 8, 60, 40})->setObjectName(u"StayCaption"_s);
    StayLabel = PanelField(this, u"StayLabel"_s, {770, 8, 90, 40});
    PanelCaption(this, u"精算時人数"_s, {870, 8, 120, 40});
    PersonLabel = PanelField(this, u"PersonLabel"_s, {990, 8, 90, 40});
    ChargeStopLabel = PanelField(this, u"ChargeStopLabel"_s, {1090, 8, 150, 40}, false);
    MemoButton = Button(u"MemoButton"_s, u"メモ"_s, {1250, 8, 106, 40});
    MemoButton->setToolTip(u"メモがあります"_s);

    // ---- The member
    PanelCaption(this, u"番号"_s, {10, 56, 60, 40});
    MemberNoLabel = PanelField(this, u"MemberNoLabel"_s, {70, 56, 130, 40});
    PanelCaption(this, u"年齢"_s, {210, 56, 60, 40});
    AgeLabel = PanelField(this, u"AgeLabel"_s, {270, 56, 60, 40});
    PanelCaption(this, u"氏名"_s, {340, 56, 60, 40});
    MemberNameLabel = PanelField(this, u"MemberNameLabel"_s, {400, 56, 330, 40}, false);
    PanelCaption(this, u"精算P"_s, {740, 56, 70, 40})->setObjectName(u"SeisanPointCaption"_s);
    SeisanPointLabel = PanelField(this, u"SeisanPointLabel"_s, {810, 56, 100, 40});
    PanelCaption(this, u"来店P"_s, {920, 56, 70, 40})->setObjectName(u"RaitenPointCaption"_s);
    RaitenPointLabel = PanelField(this, u"RaitenPointLabel"_s, {990, 56, 90, 40});
    MemberMemoLabel = PanelField(this, u"MemberMemoLabel"_s, {1090, 56, 266, 40}, false);

    // ---- The lines
    PanelCaption(this, u"請求金額"_s, {10, 502, 140, 44});
    BilledLabel = PanelField(this, u"BilledLabel"_s, {150, 502, 300, 44});
    PanelCaption(this, u"立替金"_s, {10, 552, 140, 44})->setObjectName(u"TatekaeCaption"_s);
    TatekaeLabel = PanelField(this, u"TatekaeLabel"_s, {150, 552, 300, 44});
    PanelCaption(this, u"請求残"_s, {460, 352, 150, 44});
    RemainLabel = PanelField(this, u"RemainLabel"_s, {610, 352, 290, 44});
    PanelCaption(this, u"割り勘(1人)"_s, {460, 402, 150, 44});
    SplitLabel = PanelField(this, u"SplitLabel"_s, {610, 402, 170, 44});
    PanelCaption(this, u"余り"_s, {790, 402, 50, 44});
    SplitRemainderLabel = PanelField(this, u"SplitRemainderLabel"_s, {840, 402, 60, 44});
    PanelCaption(this, u"現金"_s, {460, 452, 150, 44});
    CashEdit = new TEditCurrency(this);
    CashEdit->setObjectName(u"CashEdit"_s);
    CashEdit->setGeometry(610, 452, 290, 44);
    CashEdit->SetFig(9);
    CashEdit->SetCommaDsp(true);
    PanelCaption(this, u"おつり"_s, {460, 502, 150, 44});
    ChangeLabel = PanelField(this, u"ChangeLabel"_s, {610, 502, 290, 44});
    PanelCaption(this, u"延長会計金額"_s, {460, 552, 150, 44})->setObjectName(u"ExtendCaption"_s);
    ExtendLabel = PanelField(this, u"ExtendLabel"_s, {610, 552, 290, 44});
    ExtendSetLabel = PanelCaption(this, QString(), {460, 596, 440, 24});
    ExtendSetLabel->setObjectName(u"ExtendSetLabel"_s);
    FitNameColumn(ChargeGrid, 0);
    FitNameColumn(SeisanGrid, 0);
    // The orders have their name in the second column, behind the code; the other two lists begin
    // with it.
    FitNameColumn(OrderGrid, 1);
    GuideCaption = PanelCaption(this, u"紹介案内所"_s, {10, 602, 140, 40});
    GuideCombo = new QComboBox(this);
    GuideCombo->setObjectName(u"GuideCombo"_s);
    GuideCombo->setGeometry(150, 602, 300, 40);
    PrintWaitLabel = PanelCaption(this, QString(), {910, 600, 200, 24});
    PrintWaitLabel->setObjectName(u"PrintWaitLabel"_s);
    PrintWaitLabel->hide();

    // ---- Side buttons
    const int sideY = 628, sideW = 166, sideH = 52;
    SetListButton = Button(u"SetListButton"_s, u"セット一覧"_s, {10, sideY, sideW, sideH});
    BillButton = Button(u"BillButton"_s, u"会計伝票"_s, {180, sideY, sideW, sideH});
    KeypadButton = Button(u"KeypadButton"_s, u"数字キー"_s, {350, sideY, sideW, sideH});
    KeypadButton->setCheckable(true);
    CardFeeOffButton = Button(u"CardFeeOffButton"_s, u"C手数料OFF"_s, {520, sideY, sideW, sideH});
    CardFeeOffButton->setCheckable(true);
    TatekaeButton = Button(u"TatekaeButton"_s, u"立替金"_s, {690, sideY, sideW, sideH});
    HourlyButton = Button(u"HourlyButton"_s, u"時間オーダー"_s, {860, sideY, sideW, sideH});
    ServiceButton = Button(u"ServiceButton"_s, u"サービス料"_s, {1030, sideY, sideW, sideH});
    ExtendButton = Button(u"ExtendButton"_s, u"時間延長"_s, {1200, sideY, 156, sideH});

    // ---- Bottom row, the function keys under the first seven
    const int bottomY = 684, bw = 132, bh = 58;
    TicketButton = Button(u"TicketButton"_s, u"割引券"_s, {10, bottomY, bw, bh});
    UrikakeButton = Button(u"UrikakeButton"_s, u"売掛金"_s, {145, bottomY, bw, bh});
    KinkenButton = Button(u"KinkenButton"_s, u"金券"_s, {280, bottomY, bw, bh});
    WaribikiButton = Button(u"WaribikiButton"_s, u"割引"_s, {415, bottomY, bw, bh});
    CreditButton = Button(u"CreditButton"_s, u"クレジット"_s, {550, bottomY, bw, bh});
    MaeukeButton = Button(u"MaeukeButton"_s, u"前受金"_s, {685, bottomY, bw, bh});
    PointButton = Button(u"PointButton"_s, u"ポイント"_s, {820, bottomY, bw, bh});
    OrderButton = Button(u"OrderButton"_s, u"オーダ入力"_s, {955, bottomY, bw, bh});
    CheckOutButton = Button(u"CheckOutButton"_s, u"精算"_s, {1090, bottomY, bw, bh});
    ReceiptButton = Button(u"ReceiptButton"_s, u"領収証"_s, {1090, bottomY, bw, bh});
    CancelButton = Button(u"CancelButton"_s, u"取消"_s, {1225, bottomY, bw, bh});
    CloseAfterButton = Button(u"CloseAfterButton"_s, u"閉じる"_s, {1225, bottomY, bw, bh});
    // These two lie exactly on the places of "精算" and "取消" and take over after the commit, so one
    // button of each pair must always be hidden.
    ReceiptButton->hide();
    CloseAfterButton->hide();
    CloseButton()->hide();
    // The keyboard's way through a bill: the cash, then "精算", then "閉じる". The other buttons
    // keep the focus where it is when clicked: the number keys type into the cash field.
    for (QPushButton* b : {CheckOutButton, CloseAfterButton}) b->setFocusPolicy(Qt::TabFocus);
    setTabOrder(CashEdit, CheckOutButton);
    // The order of this list counts: ShowMember reaches the labels by position, 1 for the
    // receivable and 6 for the points. The numbers shown must agree with the keys handled in
    // keyPressEvent.
    const std::vector<std::pair<QPushButton*, int>> fkeys = {{TicketButton, 1}, {UrikakeButton, 2}, {KinkenButton, 3},
                                                             {WaribikiButton, 8}, {CreditButton, 9}, {MaeukeButton, 10},
                                                             {PointButton, 11}};
    for (const auto& [b, n] : fkeys) {
        // The label goes right under its button: 684 + 58 puts it at 742, and its height of 22
        // ends at 764, inside the 768 of the design.
        QLabel* l = PanelCaption(this, QString::number(n), {b->x(), bottomY + bh, bw, 22});
        l->setAlignment(Qt::AlignCenter);
        l->setObjectName(u"KeyLabel%1"_s.arg(n));
        KeyLabels.push_back(l);
    }
    // The set-charge check and the stay time change are the floor's screens, from the registry.
    SetListButton->setEnabled(bool(MainScreenServices().CheckChargeSet));
    // The click handlers call these services without testing them. A button disabled here is what
    // keeps an empty function from being called.
    ExtendButton->setEnabled(bool(MainScreenServices().ExtendTime));

    ReceiptTimer = new QTimer(this);
    ReceiptTimer->setInterval(1000);
    CloseTimer = new QTimer(this);
    CloseTimer->setInterval(CloseAfterCommitMs);
    CloseTimer->setSingleShot(true);

    if (auto* cards = FModules.Find<TPointCardModule>()) {
        FCardStep = new TMemberCardStep(*cards, this);
        // Decides on each card that is read. A visit with a member accepts that member's card, or
        // a card with a negative number once the staff confirm it. A visit without a member takes
        // its member from the card. Again refuses the card, with a text where there is something
        // to say; Keep accepts it.
        FCardStep->Taken = [this](const TCardRead& card) -> TCardAnswer {
            if (FCheckOut.HasMember()) {
                if (card.MemberNumber < 0) {
                    if (Prompt().Confirm(u"無効なカードです。このまま書き込みますか？"_s, mbYesNo) != idYes)
                        return {TCardAnswer::Again, {}, {}};
                } else if (card.MemberNumber != FCheckOut.Info().MemberNumber) {
                    return {TCardAnswer::Again, u"カードの会員番号が違います。"_s, {}};
                }
            } else if (FCheckOut.Rptr() > FrontPointer) {
                // The number must belong to a registered member before the bill takes it over; a
                // record that comes back with Number 0 counts as not found. If attaching fails,
                // the card is refused and the visit goes on without a member.
                TMemberRecord member;
                if (!FModules.Members().GetMemberRecord(card.MemberNumber, member) || member.Number == 0)
                    return {TCardAnswer::Again, u"その会員番号は登録されていません。"_s, {}};
                if (!RunScreenAction(u"会員の読み込み"_s, [&] { FCheckOut.AttachMember(card.MemberNumber); }))
                    return {TCardAnswer::Again, {}, {}};
                // The new member brings a name, points and the receivable and point buttons, and
                // may change the lines.
                ShowAll();
            }
            // CardReadEnd is handed over as a follow-up and not called here, so FCardReady turns
            // true only when the card step runs it.
            return {TCardAnswer::Keep, {}, [this] { CardReadEnd(); }};
        };
    }

    // The change and the state of "精算" follow the cash while it is typed. Only the figures are
    // redrawn; the lists do not depend on the cash.
    connect(CashEdit, &TNumberEdit::Change, this, [this] {
        FCheckOut.SetCash(CashEdit->Value());
        ShowFigures();
    });
    CashEdit->installEventFilter(this);
    connect(BillButton, &QPushButton::clicked, this, &TCheckOutForm::PrintBill);
    // The keypad is made on its first use and lies over the order list, so showing one hides the
    // other. The focus goes to the cash field because the keypad types there only while the field
    // has it.
    connect(KeypadButton, &QPushButton::toggled, this, [this](bool down) {
        if (down && !Keypad) MakeKeypad();
        if (Keypad) Keypad->setVisible(down);
        OrderGrid->setVisible(!down);
        if (down) CashEdit->setFocus();
    });
    connect(UrikakeButton, &QPushButton::clicked, this, &TCheckOutForm::ReceivableClick);
    // Only the result is given here: the caller learns from mrAddOrder that orders are to be
    // added, and the bill is closed meanwhile.
    connect(OrderButton, &QPushButton::clicked, this, [this] { done(mrAddOrder); });
    connect(CheckOutButton, &QPushButton::clicked, this, &TCheckOutForm::CheckOutButtonClick);
    connect(ReceiptButton, &QPushButton::clicked, this, &TCheckOutForm::ReceiptButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(CloseAfterButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(MemoButton, &QPushButton::clicked, this, [this] {
        TRoomMemoForm(FModules.Rooms(), FModules.RoomPresets(), this).Display(FCheckOut.Rptr());
    });
    connect(ServiceButton, &QPushButton::clicked, this, [this] {
        WithButton(ServiceButton, [this] {
            // The dialog starts from the table's present pattern. It is stored only on mrOk, and
            // before RecalcBill, which would otherwise price with the old one.
            int pattern = FCheckOut.Info().ServiceRatePattern;
            if (TSelectServicePatternForm(this).Execute(pattern) != mrOk) return;
            FModules.Rooms().SetServiceRatePattern(FCheckOut.Rptr(), pattern);
            FCheckOut.RecalcBill();
        });
    });
    connect(HourlyButton, &QPushButton::clicked, this, [this] {
        WithButton(HourlyButton, [this] {
            THourlyBillingTimeEditForm(FModules.Uriage(), this).Execute(FCheckOut.Rptr(), FCheckOut.TableNumber());
            // The hourly orders are worked out again whatever the dialog answered, with the
            // extension delay of the charge mode at check-in. This has to come before RecalcBill
            // so that the bill includes the new amounts.
            FModules.Menu().CalcHourlyBilling(
                FCheckOut.Rptr(), FModules.Charges().GetExtendDelay(FModules.Charges().GetChargeMode(FCheckOut.Info().CheckInTime)),
                FModules.Rooms().GetLateInEarlyOutList(FCheckOut.Rptr()));
            FCheckOut.RecalcBill();
        });
    });
    connect(SetListButton, &QPushButton::clicked, this, [this] {
        WithButton(SetListButton, [this] {
            // A saved change of the sets reprices the stay: the bill is opened again.
            if (MainScreenServices().CheckChargeSet(this, FCheckOut.Rptr()) != 4) return;
            FCheckOut.Open(FCheckOut.Rptr());
        });
    });
    // A changed stay is not repriced on the open screen: the form closes after the time screen,
    // whatever that answered, and the bill has to be opened again.
    connect(ExtendButton, &QPushButton::clicked, this, [this] {
        MainScreenServices().ExtendTime(this, FCheckOut.Rptr());
        done(mrCancel);
    });
    ConnectPaymentDialogs();
    connect(ReceiptTimer, &QTimer::timeout, this, [this] {
        // Runs once a second after a bill was printed. "会計伝票" stays disabled until the wait has
        // come down to zero, and then the timer stops itself.
        FCheckOut.TickBillWait();
        if (FCheckOut.BillWait() > 0) {
            PrintWaitLabel->setText(u"印字待ち "_s + QString::number(FCheckOut.BillWait()));
            PrintWaitLabel->repaint();
            return;
        }
        ReceiptTimer->stop();
        PrintWaitLabel->hide();
        BillButton->setEnabled(true);
    });
    connect(CloseTimer, &QTimer::timeout, this, [this] {
        // The log line tells a settlement closed by the timer from one the staff closed.
        OperationLog().WriteLogFile(u"TCheckOutForm Close by Timer"_s);
        done(mrOk);
    });
}

// Builds a form in advance so that the counter does not wait for it. No operator is known yet, so
// the access check is skipped and FCheckOnOpening has ExecCheckOut make it up.
std::unique_ptr<TCheckOutForm> TCheckOutForm::MadeAhead(TDataModules& modules)
{
    std::unique_ptr<TCheckOutForm> form(new TCheckOutForm(modules, nullptr, TAccessCheck::Skip));
    form->FCheckOnOpening = true;
    // Laid out once unseen: fitted to the screen, polished, its window made, so that showing
    // it later shows the bill's texts and nothing more.
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->show();
    form->hide();
    // The attribute must be taken off again; with it set, the later exec would run a dialog nobody
    // can see.
    form->setAttribute(Qt::WA_DontShowOnScreen, false);
    return form;
}

TCheckOutForm::~TCheckOutForm() = default;

// Runs once for a form, before its bill is opened. It only hides controls, never shows them again,
// and it adds the guides to a list it expects to be empty.
void TCheckOutForm::ApplySettings()
{
    if (!SystemOption(spEnableAutoAddExtend))
        for (QWidget* w : {findChild<QWidget*>(u"ExtendCaption"_s), (QWidget*)ExtendLabel, (QWidget*)ExtendSetLabel})
            w->hide();
    if (SystemPreset.DisableAutoCalcCharge) ExtendButton->hide();
    // Without guides the list stays empty: the visit's own guide is kept as it is.
    if (SystemPreset.GuideEnabled) {
        const TQueryRows guides = FModules.Uriage().GuideMasterQuery();
        for (int i = 0; i < guides.Count(); ++i)
            GuideCombo->addItem(guides.Field(i, u"GuideName"_s).AsString(), int(guides.Field(i, u"GuideNo"_s).AsInteger()));
        // The first item added to an empty combo box becomes the current one. Without this reset,
        // opening a bill would already look like the choice of the first guide.
        GuideCombo->setCurrentIndex(-1);
    }
    GuideCaption->setVisible(SystemPreset.GuideEnabled);
    GuideCombo->setVisible(SystemPreset.GuideEnabled);
}

// Connects the buttons that open an entry dialog. They differ in what they renew afterwards:
// RecalcBill where the price of the bill may have changed, RefreshPayments where payment lines may
// have. WithButton then redraws for all of them, so no handler does it itself.
void TCheckOutForm::ConnectPaymentDialogs()
{
    connect(TicketButton, &QPushButton::clicked, this, [this] {
        WithButton(TicketButton, [this] {
            if (TTicketEntryForm(FModules, this).ExecTicketEntry(FCheckOut.Rptr()) == mrOk) FCheckOut.RecalcBill();
        });
    });
    connect(KinkenButton, &QPushButton::clicked, this, [this] {
        WithButton(KinkenButton, [this] {
            // The two calls belong around the dialog as a pair. The dialog's result is not looked
            // at, so the closing call follows a cancelled entry as well.
            FCheckOut.BeginVoucherEntry();
            TKinkenEntryForm(FModules, this).ExecKinkenEntry(FCheckOut.Rptr());
            FCheckOut.EndVoucherEntry();
        });
    });
    connect(WaribikiButton, &QPushButton::clicked, this, [this] {
        WithButton(WaribikiButton, [this] {
            // The dialog gets the discounts already given by hand, for the room and for the
            // orders, so that it opens on the present state.
            THandDiscounts d = CurrentHandDiscounts(FModules.Uriage(), FCheckOut.Rptr());
            if (TWaribikiEntryForm(FModules, this).ExecWaribikiEntry(FCheckOut.Rptr(), d.Room, d.Order) == mrOk)
                FCheckOut.RecalcBill();
        });
    });
    connect(CreditButton, &QPushButton::clicked, this, [this] {
        WithButton(CreditButton, [this] {
            // The amounts are taken before the dialog opens. A card can only pay what is still
            // owed: with a balance of zero or less the staff get a message instead of the dialog.
            const TCheckOut::TCardBase base = FCheckOut.CardBase();
            if (base.Zengaku > Currency())
                TCreditEntryForm(FModules, this)
                    .ExecCreditEntry(FCheckOut.Rptr(), base.Zengaku, base.WithCardFee, CardFeeOffButton->isChecked());
            else
                Prompt().Info(u"請求残額がありません"_s);
            // The card's amounts were taken without the cash discount: the bill is priced again
            // whatever the dialog did.
            FCheckOut.RecalcBill();
            FCheckOut.RefreshPayments();
        });
    });
    connect(MaeukeButton, &QPushButton::clicked, this, [this] {
        WithButton(MaeukeButton, [this] {
            TMaeukeEntryForm(FModules, this).ExecMaeukeEntry(FCheckOut.Rptr());
            // Clearing the advance also drops its card fee: the bill is priced again.
            FCheckOut.RecalcBill();
            FCheckOut.RefreshPayments();
        });
    });
    connect(PointButton, &QPushButton::clicked, this, [this] {
        WithButton(PointButton, [this] {
            TPointDiscountEntryForm(FModules, this)
                .ExecPointDiscount(FCheckOut.Rptr(), FCheckOut.Member().SeisanPoint, FCheckOut.Member().MemberClass,
                                   FCheckOut.PointDiscountBase());
            FCheckOut.RecalcBill();
        });
    });
    connect(TatekaeButton, &QPushButton::clicked, this, [this] {
        WithButton(TatekaeButton, [this] {
            TTatekaekinEntryForm(FModules, this).Execute(FCheckOut.Rptr());
            // The amount is read again first, since the repricing and the payments after it may
            // depend on it. Repricing is needed only when IsTargetTatekaeService is set.
            FCheckOut.RefreshTatekaekin();
            if (SystemPreset.IsTargetTatekaeService) FCheckOut.RecalcBill();
            FCheckOut.RefreshPayments();
        });
    });
    // Without a card payment on the bill the button just remembers its state, which CreditButton
    // passes on at the next card entry. With one, the fee already taken is recalculated at once
    // and the bill priced with it.
    connect(CardFeeOffButton, &QPushButton::toggled, this, [this](bool down) {
        QFont f = CardFeeOffButton->font();
        f.setBold(down);
        CardFeeOffButton->setFont(f);
        if (FModules.Uriage().GetCreditCharge(FCheckOut.Rptr()) <= Currency()) return;
        WithButton(CardFeeOffButton, [this, down] {
            const TCheckOut::TCardBase base = FCheckOut.CardBase();
            TCreditEntryForm(FModules, this).ReCalcCardFee(FCheckOut.Rptr(), base.WithCardFee, down);
            FCheckOut.RecalcBill();
            FCheckOut.RefreshPayments();
        });
    });
}

// Made once, at the first press of "数字キー". The keys refuse the focus, because KeypadKey judges by
// the focus whether the cash field is meant.
void TCheckOutForm::MakeKeypad()
{
    Keypad = new QWidget(this);
    Keypad->setObjectName(u"Keypad"_s);
    Keypad->setGeometry(910, 106, 446, 440);
    const QStringList keys = {u"７"_s, u"８"_s, u"９"_s, u"全"_s, u"４"_s, u"５"_s, u"６"_s, u"AC"_s,
                              u"１"_s, u"２"_s, u"３"_s, u"Ｃ"_s, u"０"_s, u"00"_s, u"Enter"_s};
    for (int i = 0; i < int(keys.size()); ++i) {
        auto* k = new QPushButton(keys[i], Keypad);
        // The captions are partly full-width; the object names use the half-width form, so "７"
        // becomes "Key_7".
        k->setObjectName(u"Key_"_s + ToHankaku(keys[i]));
        k->setFocusPolicy(Qt::NoFocus);
        const int col = i % 4, row = i / 4;
        // Four keys to a row, 110 pixels apart. "Enter" is index 14, so column 2 of row 3, at x
        // 224 and y 328; its 214 pixels cover two keys of 104 and the gap of 6 between them.
        k->setGeometry(col * 110 + 4, row * 108 + 4, keys[i] == u"Enter"_s ? 214 : 104, 102);
        connect(k, &QPushButton::clicked, this, [this, key = keys[i]] { KeypadKey(key); });
    }
    Keypad->hide();
    // Made after the fitting, it takes the scale the rest took then, in the order list's place.
    if (Fitted()) {
        ScalePlaces(*Keypad, FontScale());
        Keypad->move(OrderGrid->pos());
    }
}

// Makes a button that stays out of the keyboard's way. Without autoDefault off, Enter in a dialog
// could press whichever button Qt takes as the default.
QPushButton* TCheckOutForm::Button(const QString& name, const QString& caption, const QRect& at)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Runs one step of a button and brings the screen up to date. The button is off meanwhile, so a
// double click cannot open the dialog twice. The outcome of the action is not asked for: a failed
// one may have changed something too, so the redraw follows in each case. ShowAll comes after the
// enabling and so has the last word on what is shown.
void TCheckOutForm::WithButton(QPushButton* button, const std::function<void()>& action)
{
    button->setEnabled(false);
    RunScreenAction(button->text(), action);
    button->setEnabled(true);
    ShowAll();
    CashEdit->setFocus();
}

// Sets up the header for a front sale, a lounge table or a floor table. It runs before the bill is
// opened and therefore goes by rptr, not by FCheckOut. Positions are read from the controls, as a
// form made ahead may be scaled already; in design units the front title runs from 10 to 355, a
// width of 345.
void TCheckOutForm::PrepareHeader(int rptr)
{
    const bool front = rptr == FrontPointer, lounge = IsLoungePointer(rptr);
    TitleLabel->setText(front ? u"フロント販売"_s : lounge ? u"ﾃｰﾌﾞﾙ"_s : u"テーブル"_s);
    TitleLabel->setAlignment((lounge ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The front sale's title spans the number and name fields it stands in for.
    if (front)
        TitleLabel->setGeometry(TitleLabel->x(), TitleLabel->y(), RoomNameLabel->x() + RoomNameLabel->width() - TitleLabel->x(),
                                TitleLabel->height());
    for (const char16_t* name : {u"InTimeCaption", u"OutTimeCaption", u"StayCaption"})
        findChild<QWidget*>(QString::fromUtf16(name))->setVisible(!front);
    for (QWidget* w : {(QWidget*)RoomNoLabel, (QWidget*)InTimeLabel, (QWidget*)OutTimeLabel, (QWidget*)StayLabel})
        w->setVisible(!front);
    RoomNameLabel->setVisible(!front && !lounge);
    if (lounge) findChild<QLabel*>(u"InTimeCaption"_s)->setText(u"来店"_s);
    // A front sale has no stay, so nothing that adds orders to a table or extends its time is
    // offered.
    if (front) {
        OrderButton->hide();
        ExtendButton->hide();
        for (QWidget* w : {findChild<QWidget*>(u"ExtendCaption"_s), (QWidget*)ExtendLabel, (QWidget*)ExtendSetLabel})
            w->hide();
    }
    // The pointer is tested first, so a memo is looked up for floor tables only.
    MemoButton->setVisible(rptr <= LastFloorPointer && !FModules.Rooms().GetRoomMemo(rptr).isEmpty());
}

// Opens the bill of rptr and runs the screen; the result is mrCancel when the operator is refused
// or the bill cannot be opened. A form from the public constructor was checked while it was built.
// One made ahead is checked here, and the exchange clears the flag so that this happens once.
int TCheckOutForm::ExecCheckOut(int rptr)
{
    // A form made ahead asks for the operator at the counter now; a refused one touches nothing.
    if (std::exchange(FCheckOnOpening, false)) CheckAuthority();
    if (!AuthorityOK()) return mrCancel;
    // Held until the function returns, so it covers the whole modal loop and the early return
    // after an error.
    const TMinuteWorkPause pause;
    PrepareHeader(rptr);
    try {
        ApplySettings();
        FCheckOut.Open(rptr);
        // Kept as the guide the visit came with; done() compares against it to see whether the
        // staff chose another.
        FLoadedGuide = FCheckOut.GuideNo();
        // The steps go into the log line of a failed opening, which then shows how far it had
        // come.
        FCheckOut.AddStep(u">商品明細の表示"_s);
        ShowAll();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        // Staff read the system's words; the log keeps the engine's own text beside them.
        const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
        const QString cause = dbError && !dbError->EngineText().isEmpty() ? u' ' + dbError->EngineText() : QString();
        OperationLog().WriteLogFile(u"TCheckOutForm.OnShow:"_s + text + cause + FCheckOut.Steps());
        Prompt().Warning(text);
        return mrCancel;
    }
    // The card comes after the opening because ArmCard asks the bill for its member and table. The
    // fitting comes after ShowAll, so that the columns are set for the rows already in the lists.
    ArmCard();
    FitBeforeShowing();
    CashEdit->setFocus();
    return exec();
}

// Prints the bill of a table without showing the screen. A failure is logged and not shown. The
// guide list was never filled here, so done() falls back on FLoadedGuide, sees no change and
// stores none.
void TCheckOutForm::PrintCheckReceipt(int rptr)
{
    PrepareHeader(rptr);
    try {
        FCheckOut.Open(rptr);
        FLoadedGuide = FCheckOut.GuideNo();
        FCheckOut.PrintSettlementText(stBill);
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"TCheckOutForm.PrintCheckReceipt:"_s + QString::fromUtf8(e.what()));
    }
    done(mrCancel);
}

// Starts waiting for the member's card where one is of use: with a reader enabled, and for a visit
// that has a member or can still get one from the card. A front sale without a member does not ask
// for it.
void TCheckOutForm::ArmCard()
{
    FCardReady = false;
    if (!FCardStep || !FCardStep->Enabled()) return;
    if (!FCheckOut.HasMember() && FCheckOut.Rptr() <= FrontPointer) return;
    // A card already inside counts as ready at once; otherwise the notice asks for it. Done() is
    // tested inside the callback, so that an answer arriving after the commit does not bring the
    // notice back.
    FCardStep->ArmUnlessInside([this](bool inside) {
        FCardReady = inside;
        CardPanel->setVisible(!inside && !FCheckOut.Done());
    });
}

// Follows an accepted card. WriteMemberCard later uses the flag to tell a card that is waiting
// from one that was never put in.
void TCheckOutForm::CardReadEnd()
{
    CardPanel->hide();
    FCardReady = true;
}

// Redraws the whole screen from FCheckOut and the database. It is called after each step and may
// be called at any time once a bill is open, also after the commit.
void TCheckOutForm::ShowAll()
{
    const TRoomInfo& info = FCheckOut.Info();
    RoomNoLabel->setText(QString::number(FCheckOut.TableNumber()));
    RoomNameLabel->setText(info.RoomName);
    InTimeLabel->setText(info.CheckInTime.toString(u"hh:mm"_s));
    // The time to leave is the check-in plus the reserved minutes, counted in seconds: 19:30 with
    // 90 minutes adds 5400 seconds and shows 21:00.
    OutTimeLabel->setText(info.CheckInTime.addSecs(qint64(info.ReserveTime) * 60).toString(u"hh:mm"_s));
    StayLabel->setText(FCheckOut.StayText());
    PersonLabel->setText(AnsiFormat(u"%3d名"_s, {FCheckOut.CurrentPersons()}));
    ChargeStopLabel->setVisible(info.ChargeStop);
    ChargeStopLabel->setText(u"精算待ち "_s + info.ChargeStopTime.toString(u"hh:mm"_s));
    // A guide missing from the list gives -1 and leaves the box blank. The visit's own number is
    // not lost by this: the commit and done() fall back on it when nothing is selected.
    const int guide = GuideCombo->findData(FCheckOut.GuideNo());
    GuideCombo->setCurrentIndex(guide);
    ShowMember();
    ShowLines();
    ShowFigures();
}

void TCheckOutForm::ShowMember()
{
    const TMemberRecord& m = FCheckOut.Member();
    const bool member = FCheckOut.HasMember();
    MemberNoLabel->setText(member ? QString::number(FCheckOut.Info().MemberNumber) : QString());
    MemberNameLabel->setText(member ? m.Name + u" ("_s + FModules.Members().GetMemberClassName(m.MemberClass) + u')'
                                    : QString());
    MemberNameLabel->setStyleSheet(m.Sex == 1 ? u"color: blue"_s : m.Sex == 2 ? u"color: red"_s : QString());
    MemberMemoLabel->setText(member ? FModules.Members().GetMemberMemo(m.Number) : QString());
    // The age is worked out from the birth date on the day of the settlement. Under 20 the field
    // turns yellow, so 19 is marked and 20 is not.
    const int age = member ? CalcAge(m.Birth) : 0;
    AgeLabel->setText(member ? QString::number(age) : QString());
    AgeLabel->setStyleSheet(member && age < 20 ? u"background: yellow"_s : QString());
    const bool points = member && FModules.Points().PointUnit != puNone;
    SeisanPointLabel->setText(points ? QString::number(m.SeisanPoint) : QString());
    RaitenPointLabel->setText(points ? QString::number(m.RaitenPoint) : QString());
    SeisanPointLabel->setEnabled(points);
    RaitenPointLabel->setEnabled(points);
    // The button needs a member, a point unit and at least one point to spend, and it is gone once
    // the bill is settled.
    PointButton->setVisible(points && m.SeisanPoint >= 1 && !FCheckOut.Done());
    // isVisible would be false here while the form itself is still hidden, as at the first ShowAll
    // before exec. isVisibleTo asks only whether the button would show with its form.
    KeyLabels[6]->setVisible(PointButton->isVisibleTo(this));
    // A receivable already set keeps the button visible even without a member, since the same
    // button releases it.
    UrikakeButton->setVisible((member || FCheckOut.Urikake() != Currency()) && !FCheckOut.Done());
    KeyLabels[1]->setVisible(UrikakeButton->isVisibleTo(this));
}

// Fills the three lists. Charges and payments are read again each time, so lines just written by a
// dialog appear. The orders come from the bill held in FCheckOut, so list and price cannot
// disagree.
void TCheckOutForm::ShowLines()
{
    TUriageDataModule& uriage = FModules.Uriage();
    const TUriageDataModule::TBillListing listing = uriage.ChargeAndPaymentListing(FCheckOut.Rptr());
    // The charge and payment lists: a name, a quantity and an amount a line.
    const auto showAmounts = [](QTableWidget* grid, const TQueryRows& rows) {
        // The columns are looked up by name once for each list, not again for every row.
        const int name = rows.Column(u"Name"_s), quantity = rows.Column(u"Quantity"_s), price = rows.Column(u"Price"_s);
        FillRows(grid, rows.Count(), [&](int i) {
            grid->setItem(i, 0, PanelCell(rows.Field(i, name).AsString()));
            grid->setItem(i, 1, PanelCell(QString::number(rows.Field(i, quantity).AsInteger()), true));
            grid->setItem(i, 2, PanelCell(PanelYen(rows.Field(i, price).AsCurrency()), true));
        });
    };
    showAmounts(ChargeGrid, listing.Charges);
    showAmounts(SeisanGrid, listing.Payments);
    // The orders the bill shown was priced on.
    const std::vector<TUriageDataModule::TListedOrder> orders =
        uriage.ListOrders(FCheckOut.Orders(), SystemOption(spSortOrderByTime));
    const QColor backed = palette().color(QPalette::ToolTipBase);
    FillRows(OrderGrid, int(orders.size()), [&](int i) {
        const TUriageDataModule::TListedOrder& line = orders[size_t(i)];
        OrderGrid->setItem(i, 0, PanelCell(QString::number(line.MenuCode)));
        OrderGrid->setItem(i, 1, PanelCell(TUriageDataModule::OrderItemText(line.Name, line.CompanionName)));
        OrderGrid->setItem(i, 2, PanelCell(QString::number(line.Quantity), true));
        OrderGrid->setItem(i, 3, PanelCell(PanelYen(line.Amount), true));
        // Lines with a Tanto above zero get the coloured ground in all four columns.
        if (line.Tanto > 0)
            for (int c = 0; c < 4; ++c) OrderGrid->item(i, c)->setBackground(backed);
    });
    // Until the screen is fitted the columns wait for the scale, which changes the fonts.
    if (Fitted()) FitGridColumns();
}

void TCheckOutForm::FitGridColumns()
{
    for (QTableWidget* grid : {ChargeGrid, SeisanGrid, OrderGrid}) FitColumns(grid);
}

// The base class goes first because it changes the fonts; columns fitted before that would be
// measured with the old ones.
void TCheckOutForm::FitToScreen()
{
    TBaseForm::FitToScreen();
    FitGridColumns();
}

// Redraws the amounts alone, which is enough while cash is typed. It also decides whether "精算" can
// be pressed, so anything that changes the figures has to end here or in ShowAll.
void TCheckOutForm::ShowFigures()
{
    const TBillFigures& f = FCheckOut.Figures();
    BilledLabel->setText(PanelYen(f.Billed));
    TatekaeLabel->setText(PanelYen(f.Tatekae));
    const bool tatekae = f.Tatekae != Currency();
    TatekaeLabel->setVisible(tatekae);
    findChild<QWidget*>(u"TatekaeCaption"_s)->setVisible(tatekae);
    RemainLabel->setText(PanelYen(f.Remaining()));
    SplitLabel->setText(PanelYen(f.SplitPerPerson()));
    SplitRemainderLabel->setText(PanelYen(f.SplitRemainder()));
    ChangeLabel->setText(PanelYen(f.Change()));
    ExtendLabel->setText(PanelYen(FCheckOut.ExtendCharge()));
    ExtendSetLabel->setText(QString::number(FCheckOut.ExtendSetCount()) + u"セット分の金額です(延長指名込)"_s);
    // Both conditions are needed: the figures may still allow a commit after it has been made.
    CheckOutButton->setEnabled(f.CanCommit() && !FCheckOut.Done());
    // One button sets and releases the receivable. Its caption uses the same test as
    // ReceivableClick, so the words match what a press will do.
    const bool urikake = FCheckOut.Urikake() != Currency();
    UrikakeButton->setText(urikake ? u"売掛解除"_s : u"売掛金"_s);
}

void TCheckOutForm::PrintBill()
{
    // The space key comes here directly, past the disabled button, so the wait and the finished
    // settlement have to be tested here as well.
    if (FCheckOut.BillWait() > 0 || FCheckOut.Done()) return;
    bool printed = false;
    RunScreenAction(u"会計伝票"_s, [&] { printed = FCheckOut.PrintBill(); });
    // printed is still false when the action failed or the bill was not printed; no wait is
    // started then, and the button can be used again at once.
    if (!printed) return;
    ShowAll();
    BillButton->setEnabled(false);
    PrintWaitLabel->setText(u"印字待ち "_s + QString::number(FCheckOut.BillWait()));
    PrintWaitLabel->show();
    ReceiptTimer->start();
}

void TCheckOutForm::ReceivableClick()
{
    // With a receivable on the bill a press takes it off. The amount is open again then, so the
    // focus returns to the cash.
    if (FCheckOut.Urikake() != Currency()) {
        RunScreenAction(u"売掛解除"_s, [this] { FCheckOut.ClearReceivable(); });
        ShowAll();
        CashEdit->setFocus();
        return;
    }
    // Negative change is what is still missing. If the customer is 3,000 short, Change is -3,000
    // and the rest 3,000; at zero or above nothing is left to put on the account.
    const Currency rest = -FCheckOut.Figures().Change();
    if (rest <= Currency()) return;
    if (Prompt().Confirm(u"残りの"_s + ToZenkaku(AnsiFormat(u"%.0m"_s, {rest})) + u"を売掛金にしますか？"_s, mbYesNo) != idYes)
        return;
    RunScreenAction(u"売掛金"_s, [this] { FCheckOut.SetReceivable(); });
    ShowAll();
    // With the rest on the account the bill can be covered, so the next Enter is led to "精算".
    FocusCheckOut();
}

// Commits the bill and turns the screen over to its second phase. Up to a successful Commit
// nothing is hidden or locked, so after a failure the staff still have the complete screen.
void TCheckOutForm::CheckOutButtonClick()
{
    if (FCheckOut.Done() || !FCheckOut.Figures().CanCommit()) return;
    // Without a selection the visit keeps its own guide. It must be set before Commit, as done()
    // no longer stores a guide for a settled bill.
    FCheckOut.SetGuideNo(GuideCombo->currentIndex() >= 0 ? GuideCombo->currentData().toInt() : FCheckOut.Info().GuideNo);
    // Off during the commit, so that a second press cannot settle twice. After a failure
    // ShowFigures turns it on again if the figures still allow it.
    CheckOutButton->setEnabled(false);
    if (!FCheckOut.Commit()) {
        // Said already; nothing was written, so the staff may press "精算" again or cancel. With
        // the database away (its server, say) the bill stays as shown, "精算" ready for its return.
        try {
            ShowAll();
        } catch (const std::exception& e) {
            OperationLog().WriteLogFile(u"TCheckOutForm.CheckOutButton:"_s + QString::fromUtf8(e.what()));
            ShowFigures();
        }
        return;
    }
    for (QWidget* w : {(QWidget*)CreditButton, (QWidget*)KinkenButton, (QWidget*)PointButton, (QWidget*)WaribikiButton,
                       (QWidget*)TicketButton, (QWidget*)CheckOutButton, (QWidget*)CancelButton, (QWidget*)UrikakeButton,
                       (QWidget*)MaeukeButton})
        w->hide();
    for (QLabel* l : KeyLabels) l->hide();
    // The bill is recorded: nothing may change it any more.
    for (QPushButton* b : {SetListButton, BillButton, KeypadButton, CardFeeOffButton, TatekaeButton, HourlyButton,
                           ServiceButton, ExtendButton, OrderButton})
        b->setEnabled(false);
    CashEdit->setEnabled(false);
    ReceiptButton->show();
    // A negative receipt number means there is no receipt to make out.
    ReceiptButton->setEnabled(FCheckOut.ReceiptNumber() >= 0);
    CloseAfterButton->show();
    // Done() is true by now, which keeps the point and receivable buttons hidden and "精算" disabled
    // through this redraw.
    ShowAll();
    WriteMemberCard();
    CloseAfterButton->setFocus();
    // Started last, so the time to closing does not run while the screen is still being changed
    // over.
    CloseTimer->start();
}

void TCheckOutForm::WriteMemberCard()
{
    // Practice changes no card; without a member or a reader there is nothing to write.
    if (!FCardStep || !FCardStep->Enabled() || !FCheckOut.HasMember() || PracticeMode()) return;
    // The settlement does not wait for a card that was never put in: the notice goes, the log says
    // so, and the card step is told through FCardReady.
    if (!FCardReady) {
        OperationLog().WriteLogFile(u"TCheckOutForm カード読み込み待ち解除"_s);
        CardPanel->hide();
    }
    FCardStep->WriteAfterCommit(FCheckOut.Info().MemberNumber, FCheckOut.ThisPoint(), FCheckOut.UsedPoint(), FCardReady);
}

void TCheckOutForm::ReceiptButtonClick()
{
    // It is not enabled again, so this screen starts the formal receipt at most once.
    ReceiptButton->setEnabled(false);
    RunScreenAction(u"領収証"_s, [this] { FCheckOut.PrintFormalReceipt(); });
}

// Carries out one key of the on-screen keypad. The keys take no focus, so the focus still shows
// where the staff were typing. "全" works from anywhere; "AC", "Ｃ" and "Enter" act only on a
// focused cash field.
void TCheckOutForm::KeypadKey(const QString& key)
{
    const bool cash = CashEdit->hasFocus();
    const auto send = [this, cash](int code, const QString& text) {
        // Digits go to the cash field as real key presses, so its own rules for input apply.
        // Without the focus they go to the form, as they would from a keyboard.
        QWidget* to = cash ? static_cast<QWidget*>(CashEdit) : this;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &press);
    };
    if (key == u"全"_s) {
        // Takes the whole remaining amount as cash. Unchecking the button then hides the keypad
        // and brings the order list back.
        CashEdit->SetValue(FCheckOut.Figures().Remaining());
        FocusCheckOut();
        KeypadButton->setChecked(false);
        return;
    }
    if (key == u"AC"_s) {
        if (cash) CashEdit->SetValue(Currency());
        return;
    }
    if (key == u"Ｃ"_s) {
        if (cash) send(Qt::Key_Backspace, QString());
        return;
    }
    if (key == u"Enter"_s) {
        if (!cash) return;
        CashEntered();
        KeypadButton->setChecked(false);
        return;
    }
    // "00" is sent as two presses of 0. "７" is first made half-width, and 7 added to Key_0 gives
    // Key_7.
    for (const QChar c : ToHankaku(key)) send(Qt::Key_0 + (c.unicode() - u'0'), QString(c));
}

// Enter on an amount of zero means paid exactly: with 12,000 remaining, the cash becomes 12,000.
// An amount already typed is left as it is.
void TCheckOutForm::CashEntered()
{
    if (CashEdit->Value() == Currency()) CashEdit->SetValue(FCheckOut.Figures().Remaining());
    FocusCheckOut();
}

void TCheckOutForm::FocusCheckOut()
{
    // While the bill is not covered the button is disabled and the focus stays in the cash field,
    // where the amount can be corrected.
    if (!CheckOutButton->isEnabled()) return;
    // Drawn as focused, as after Tab: staff see where the next Enter goes.
    setAttribute(Qt::WA_KeyboardFocusChange);
    CheckOutButton->setFocus(Qt::TabFocusReason);
}

bool TCheckOutForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == CashEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return is the main key and Enter the one on the number pad. Returning true ends the
        // event here; passed on, it could reach the dialog and press a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CashEntered();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TCheckOutForm::keyPressEvent(QKeyEvent* e)
{
    // Hidden or disabled buttons ignore their key. This makes the function keys follow the same
    // rules as the mouse, and those for payments stop working once the commit has hidden their
    // buttons.
    const auto press = [](QPushButton* b) {
        if (b->isVisible() && b->isEnabled()) b->click();
    };
    switch (e->key()) {
    case Qt::Key_Space: PrintBill(); return;
    case Qt::Key_F1: press(TicketButton); return;
    case Qt::Key_F2: press(UrikakeButton); return;
    case Qt::Key_F3: press(KinkenButton); return;
    case Qt::Key_F8: press(WaribikiButton); return;
    case Qt::Key_F9: press(CreditButton); return;
    case Qt::Key_F10: press(MaeukeButton); return;
    case Qt::Key_F11: press(PointButton); return;
    default: TBaseForm::keyPressEvent(e);
    }
}

// Escape and the window's own closing come here. Once the bill is settled they must report mrOk,
// as leaving the screen no longer undoes anything.
void TCheckOutForm::reject()
{
    if (FCheckOut.Done()) done(mrOk);
    else done(mrCancel);
}

// Ends the screen for every result. A button and the timer may both get here, so FClosed lets the
// closing work run once. The timers stop first, so that neither fires during the work after them.
void TCheckOutForm::done(int result)
{
    if (!FClosed) {
        FClosed = true;
        CloseTimer->stop();
        ReceiptTimer->stop();
        FCheckOut.ClearDisplay();
        if (FCardStep) FCardStep->Reset(u".OnClose:"_s);
        // A guide chosen on a bill that was not settled is still saved with the visit. The settled
        // bill has passed its guide to Commit, a pointer below zero means no bill was opened, and
        // practice stores nothing.
        const int guide = GuideCombo->currentIndex() >= 0 ? GuideCombo->currentData().toInt() : FLoadedGuide;
        if (!FCheckOut.Done() && guide != FLoadedGuide && FCheckOut.Rptr() >= 0 && !PracticeMode())
            RunScreenAction(u"紹介案内所"_s, [&] { FModules.Rooms().SetRoomGuideNo(FCheckOut.Rptr(), guide); });
    }
    TBaseForm::done(result);
}
