#pragma once
// Lounge check-in ("来店処理"): persons and the member (typed or searched) of a walk-in party
// at a lounge table, shown as table pointer mod 1000 + 1. No guest sets, reservations or slip.
// A check-in that fails returns the failure, so that no order entry follows. With a card
// reader the screen waits for a member's card while it is shown ("カード受付可能").
//
//     TLoungeInForm lounge(modules, modules.Find<TPointCardModule>(), this);
//     if (lounge.ExecLoungeIn(rptr) == mrOk) … order entry and settlement …

#include "app/forms/BaseForm.h"
#include "model/MemberDataModule.h"

class QLabel;
class QLineEdit;
class TDataModules;
class TEditNumX;
class TMemberCardStep;
class TPointCardModule;
struct TCardAnswer;
struct TCardRead;

// Writes the lounge visit in one unit of work: the table's old open bill goes, the table turns
// staying with persons and the member. False (said) when another terminal was quicker or the
// database refused.
bool CheckInLounge(TDataModules& modules, int rptr, int persons, const TMemberRecord& member);

class TLoungeInForm : public TBaseForm {
    Q_OBJECT
public:
    // cards: this terminal's card reader/writer; nullptr: none.
    explicit TLoungeInForm(TDataModules& modules, TPointCardModule* cards = nullptr, QWidget* parent = nullptr);

    // mrOk after a check-in, mrCancel otherwise.
    int ExecLoungeIn(int rptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Closing, any way, ends the wait for a card.
    void done(int result) override;

private:
    // Loads the member typed; false (said) when the number is not registered.
    bool LoadMember();
    void ShowMember();
    void MemberSearch();
    void CheckInClick();
    TCardAnswer CardTaken(const TCardRead& card);

    TDataModules& FModules;
    int Rptr = 0;
    TMemberRecord MemberRecord;
    TMemberCardStep* FCardStep = nullptr;

    QLineEdit* RoomNumberEdit;
    TEditNumX* PersonsEdit;
    TEditNumX* MemberNumberEdit;
    QLineEdit* MemberNameEdit;
    QLineEdit* MemberClassEdit;
    QLineEdit* MemberAgeEdit;
    QLineEdit* SeisanPointEdit;
    QLineEdit* RaitenPointEdit;
    QLineEdit* MemberMemoEdit;
    QLineEdit* LastComeEdit;
    QPushButton* CheckInButton;
    QPushButton* MemberSearchButton;
    QLabel* CardLabel;
};
