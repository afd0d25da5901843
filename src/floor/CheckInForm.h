#pragma once
// The check-in screen ("来店"): member (typed, searched or registered on the spot), persons,
// planned stay and the table (typed, from the vacant list, or from one of the member's
// reservations); then the guest details, the advance where it is taken at check-in, and the
// commit of TCheckIn. Execute3 checks a table in without showing this screen. With a card
// reader the member field waits for a member's card; a member typed or searched is offered a
// card.
//
//     TCheckInForm form(modules, printSlip, modules.Find<TPointCardModule>(), this);
//     if (form.Execute(roomNumber) == mrOk) … order entry …

#include "app/MinuteWorkPause.h"
#include "app/forms/BaseForm.h"
#include "floor/CheckIn.h"
#include "floor/RoomQueue.h"
#include "model/MemberDataModule.h"

#include <functional>

class QLabel;
class QTableWidget;
class QTimer;
class TEditNumX;
class TMemberCardStep;
class TPointCardModule;
struct TCardAnswer;
struct TCardRead;

class TCheckInForm : public TBaseForm {
    Q_OBJECT
public:
    // cards: this terminal's card reader/writer; nullptr: none.
    TCheckInForm(TDataModules& modules, std::function<void(const TCheckInSlip&)> printSlip,
                 TPointCardModule* cards = nullptr, QWidget* parent = nullptr);
    ~TCheckInForm() override;

    // The screen with the table number preset; mrOk after a check-in.
    int Execute(int roomNo);
    // The screen; after a check-in rptr is the table chosen.
    int Execute2(int& rptr);
    // Check-in of the table without this screen: mrOk after a check-in; mrCancel when the
    // table is unknown or occupied, the advance was cancelled, a reservation conflicts or the
    // commit failed; otherwise the guest details' result.
    int Execute3(int roomNo);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FillLists();
    // fromCard: the number came from a card, which is not offered again.
    void MemberNoEnter(bool fromCard = false);
    void MemberSearch();
    // "カードを発行しますか？" for the member just entered.
    void OfferCard(int mno);
    TCardAnswer CardTaken(const TCardRead& card);
    // An invalid card inside: a new member registered on the spot and the card issued to them.
    void RegisterCardMember();
    void ShowMember();
    void ReservationStep();
    void TakeReservation();
    void CommitClick(bool standBy);
    // Guest details (already run by Execute3), advance, commit; the TCheckIn result or -1
    // when the guest details or the advance were left.
    int Finish(int rptr, TCheckInEntry& entry, Currency guestsCharge);
    bool RunAdvance(int rptr, TCheckInEntry& entry, Currency guestsCharge);
    void ShowStatus(QWidget* field);

    // The floor's minute recalculation waits while the screen exists.
    const TMinuteWorkPause FPause;
    TDataModules& FModules;
    TCheckIn FCheckIn;
    TMemberRecord FMember;
    TRoomQueues FQueues;
    std::vector<TMemberReservation> FReservations;
    int ReserveKeyNo = 0;
    QDateTime CheckInTime;
    int FChosenRptr = -1;
    TMemberCardStep* FCardStep = nullptr;
    // An entry, search or commit runs (its dialogs may be open): a card read meanwhile is
    // handed back untouched.
    bool FBusy = false;

    TEditNumX* MemberNoEdit;
    TEditNumX* NsuuEdit;
    TEditNumX* HourEdit;
    TEditNumX* MinuteEdit;
    TEditNumX* RoomNoEdit;
    QTableWidget* DBGrid1;
    QTableWidget* ListView1;
    QTableWidget* ListView2;
    QLabel* MemberPanel;
    QLabel* HelpPanel;
    QLabel* ClockPanel;
    QPushButton* CheckInButton;
    QPushButton* StandByButton;
    QPushButton* MemberSearchButton;
    QTimer* FClock;
};
