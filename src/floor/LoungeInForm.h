#pragma once
// Lounge check-in ("来店処理"): persons and the member (typed or searched) of a walk-in party
// at a lounge table, shown as table pointer mod 1000 + 1. No guest sets, reservations or slip.
// A check-in that fails returns the failure, so that no order entry follows.
//
//     TLoungeInForm lounge(modules, this);
//     if (lounge.ExecLoungeIn(rptr) == mrOk) … order entry and settlement …

#include "app/forms/BaseForm.h"
#include "model/MemberDataModule.h"

class QLabel;
class QLineEdit;
class TDataModules;
class TEditNumX;

// Writes the lounge visit in one unit of work: the table's old open bill goes, the table turns
// staying with persons and the member. False (said) when another terminal was quicker or the
// database refused.
bool CheckInLounge(TDataModules& modules, int rptr, int persons, const TMemberRecord& member);

class TLoungeInForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TLoungeInForm(TDataModules& modules, QWidget* parent = nullptr);

    // mrOk after a check-in, mrCancel otherwise.
    int ExecLoungeIn(int rptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Loads the member typed; false (said) when the number is not registered.
    bool LoadMember();
    void ShowMember();
    void MemberSearch();
    void CheckInClick();

    TDataModules& FModules;
    int Rptr = 0;
    TMemberRecord MemberRecord;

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
};
