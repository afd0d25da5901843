#pragma once
// "カード発行処理": issues a member's point card, or issues it again (the card then carries the
// member's last visit), or with a negative member number erases a card ("カード初期化処理").
// Whatever the card held is overwritten. Errors are logged and shown as warnings; the dialog
// closes once the card has been taken.

#include "devices/CardDialogForm.h"
#include "model/MemberDataModule.h"

class TCardIssueForm : public TCardDialogForm {
    Q_OBJECT
public:
    TCardIssueForm(TPointCardModule& Cards, TMemberDataModule& Members, QWidget* Parent = nullptr);

    // Runs the dialog for member mno (negative: erase); the result is not used.
    int ExecuteCardIssue(int mno);

protected:
    void CardReadEnd() override;

private:
    TMemberDataModule& FMembers;
    int FMemberNumber = 0;
    TMemberRecord FMember;
};
