#pragma once
// "来店ポイント処理": a member who drops in gets the visit points of the day: the point card put
// into the reader (or the number typed where the terminal keeps points without a card unit),
// the member shown, and "加算" records the visit over TRaitenPointUpdate before the card is
// rewritten. Without either the screen closes as it opens.

#include "app/forms/BaseForm.h"
#include "members/RaitenPointUpdate.h"

class QLabel;
class QPlainTextEdit;
class TEditNumX;
class TMemberCardStep;
class TPointCardModule;

class TRaitenPointUpdateForm : public TBaseForm {
    Q_OBJECT
public:
    // cards: the card unit (nullptr or switched off: by number with "PointUnit" 1).
    TRaitenPointUpdateForm(TRaitenPointUpdate& update, TMemberDataModule& members, TPointCardModule* cards,
                           int pointUnit, QWidget* parent = nullptr);

    int Execute() { return exec(); }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int result) override;

private:
    bool CardMode() const;
    void WaitForCard();
    void NumberEntered();
    void ShowMember(const TMemberRecord& member);
    void HideMember();
    void AddClicked();

    TRaitenPointUpdate& FUpdate;
    TMemberDataModule& FMembers;
    TPointCardModule* FCards;
    int FPointUnit;
    TMemberCardStep* FCardStep = nullptr;
    TMemberRecord FMember;

    TEditNumX* NumberEdit;
    QLabel* MessageLabel;
    QWidget* MemberPanel;
    QLabel* NameLabel;
    QLabel* FiguresLabel;
    QLabel* LastComeLabel;
    QPlainTextEdit* MemoEdit;
    QPushButton* AddButton;
};
