#pragma once
// "カード書込処理中": writes a member's current data to the card the member hands over, after
// checking that it is that member's card. Member number 0 or less accepts any card and
// writes empty magnetic data with the face as the card print values stand (the test print of
// the card settings); a card that carries a member then asks before it is overwritten. A card
// that is refused comes out and the dialog waits for the next one.

#include "devices/CardDialogForm.h"

struct TCardRead;

class TCardUpdateForm : public TCardDialogForm {
    Q_OBJECT
public:
    explicit TCardUpdateForm(TPointCardModule& Cards, QWidget* Parent = nullptr);

    // Runs the dialog for member mno; the result is not used.
    int ExecuteCardUpdate(int mno);

protected:
    void CardReadEnd() override;

private:
    void CardChecked(const TCardRead& Card);
    void WriteCard();

    int FMemberNumber = 0;
};
