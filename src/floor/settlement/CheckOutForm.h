#pragma once
// The settlement screen ("精算処理") of a floor table, the front sale or a lounge table: the
// charge, payment and order lines of the open bill, the remaining amount, the cash with its
// change, the payment and discount dialogs, the receivable, the bill print, the member's card;
// "精算" commits (TCheckOut), after which only the formal receipt and closing remain and the
// screen closes by itself after 90 seconds.
//
//     TCheckOutForm form(modules, owner);
//     if (form.ExecCheckOut(rptr) == mrAddOrder) … order entry for the same table …

#include "app/forms/BaseForm.h"
#include "floor/settlement/CheckOut.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QTableWidget;
class QTimer;
class QWidget;
class TEditCurrency;
class TMemberCardStep;

class TCheckOutForm : public TBaseForm {
    Q_OBJECT
public:
    TCheckOutForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TCheckOutForm() override;
    // A form made before its settlement (TCheckOutFormStock), without an owner, fitted and laid
    // out unseen; its access check waits for ExecCheckOut, for the operator then at the counter.
    // The owner is given with setParent before ExecCheckOut.
    static std::unique_ptr<TCheckOutForm> MadeAhead(TDataModules& modules);

    // mrAddOrder from "オーダ入力"; mrOk when Esc after the commit or the close timer closed it;
    // mrCancel from "取消", "閉じる", a refused access check or a failure while opening. Once per
    // form.
    int ExecCheckOut(int rptr);
    // The bill printed without showing the screen (the bulk charge stop).
    void PrintCheckReceipt(int rptr);

    static constexpr int CloseAfterCommitMs = 90000;

    void done(int result) override;
    void reject() override;

protected:
    void FitToScreen() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TCheckOutForm(TDataModules& modules, QWidget* parent, TAccessCheck check);
    // What the settings and the guide list decide of the screen, read as it opens.
    void ApplySettings();
    void PrepareHeader(int rptr);
    void ShowAll();
    void ShowLines();
    void FitGridColumns();
    void ShowFigures();
    void ShowMember();
    void ArmCard();
    void CardReadEnd();
    void PrintBill();
    void ReceivableClick();
    void CheckOutButtonClick();
    void WriteMemberCard();
    void ReceiptButtonClick();
    void KeypadKey(const QString& key);
    // Enter in the cash field (or the number keys' "Enter"): an empty cash takes what is left to
    // pay, and once "精算" may be pressed the focus moves on to it.
    void CashEntered();
    // "精算" takes the focus when it may be pressed: the next Enter settles.
    void FocusCheckOut();
    void MakeKeypad();
    // The buttons of the payment and discount dialogs and what follows each.
    void ConnectPaymentDialogs();
    QPushButton* Button(const QString& name, const QString& caption, const QRect& at);
    // Runs a dialog's follow-up with the button disabled meanwhile.
    void WithButton(QPushButton* button, const std::function<void()>& action);

    TDataModules& FModules;
    TCheckOut FCheckOut;
    TMemberCardStep* FCardStep = nullptr;
    bool FCardReady = false;
    bool FClosed = false;
    bool FCheckOnOpening = false;
    int FLoadedGuide = 0;

    QLabel* TitleLabel;
    QLabel* RoomNoLabel;
    QLabel* RoomNameLabel;
    QLabel* InTimeLabel;
    QLabel* OutTimeLabel;
    QLabel* StayLabel;
    QLabel* PersonLabel;
    QLabel* ChargeStopLabel;
    QPushButton* MemoButton;
    QLabel* MemberNoLabel;
    QLabel* AgeLabel;
    QLabel* MemberNameLabel;
    QLabel* SeisanPointLabel;
    QLabel* RaitenPointLabel;
    QLabel* MemberMemoLabel;
    QTableWidget* ChargeGrid;
    QTableWidget* SeisanGrid;
    QTableWidget* OrderGrid;
    // The number keys over the order list, made when "数字キー" is first pressed.
    QWidget* Keypad = nullptr;
    QLabel* BilledLabel;
    QLabel* TatekaeLabel;
    QLabel* RemainLabel;
    QLabel* SplitLabel;
    QLabel* SplitRemainderLabel;
    TEditCurrency* CashEdit;
    QLabel* ChangeLabel;
    QLabel* ExtendLabel;
    QLabel* ExtendSetLabel;
    QLabel* CardPanel;
    QComboBox* GuideCombo;
    QLabel* GuideCaption;
    QLabel* PrintWaitLabel;
    QPushButton* SetListButton;
    QPushButton* BillButton;
    QPushButton* KeypadButton;
    QPushButton* CardFeeOffButton;
    QPushButton* TatekaeButton;
    QPushButton* HourlyButton;
    QPushButton* ServiceButton;
    QPushButton* ExtendButton;
    QPushButton* TicketButton;
    QPushButton* UrikakeButton;
    QPushButton* KinkenButton;
    QPushButton* WaribikiButton;
    QPushButton* CreditButton;
    QPushButton* MaeukeButton;
    QPushButton* PointButton;
    QPushButton* OrderButton;
    QPushButton* CheckOutButton;
    QPushButton* ReceiptButton;
    QPushButton* CancelButton;
    QPushButton* CloseAfterButton;
    std::vector<QLabel*> KeyLabels;
    QTimer* ReceiptTimer;
    QTimer* CloseTimer;
};
