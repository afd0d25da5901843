#pragma once
// The front sale ("フロント販売"): the member (typed, read from a point card, searched or
// registered on the spot) and the persons of a sale at the counter; "入力" prepares the pseudo
// table 128 (TFrontSale). Shown modally it closes with mrOk once a sale was prepared, and the
// caller's registry entry runs the sale loop; embedded in the floor screen of a front-sale
// terminal it stays, and "入力" asks the floor screen for the sale loop (DoFrontSale).
//
//     TFrontSaleForm form(modules, modules.Find<TPointCardModule>(), TFrontSaleForm::Modal, owner);
//     if (form.Execute() == mrOk) form.RunSaleLoop(owner);

#include "app/forms/BaseForm.h"
#include "floor/FrontSale.h"
#include "model/MemberDataModule.h"

class QLabel;
class TEditNumX;
class TMemberCardStep;
class TPointCardModule;
struct TCardAnswer;
struct TCardRead;

class TFrontSaleForm : public TBaseForm {
    Q_OBJECT
public:
    enum TUse { Modal, Embedded };
    // cards: this terminal's card reader/writer; nullptr: none. Embedded: a borderless child of
    // parent without status line, "F12" label or close button, kept for the whole run.
    TFrontSaleForm(TDataModules& modules, TPointCardModule* cards, TUse use, QWidget* parent = nullptr);
    ~TFrontSaleForm() override;

    // Modal: mrOk once a sale was prepared.
    int Execute();
    // Embedded: the form fills area (its parent), scaled from its design size.
    void Embed();
    // The prepared sale's loop (TFrontSale::RunSaleLoop); afterwards the screen is ready for
    // the next sale: member 0, one person, the member field focused. The first order entry's
    // result.
    int RunSaleLoop(QWidget* owner);
    // Member 0, one person, the member field focused.
    void ResetEntry();
    // The persons field focused (the floor screen's commands on a front-sale terminal).
    void FocusPersons();

signals:
    // Embedded: a sale was prepared; the floor screen runs its loop (queued, once "入力" has
    // returned).
    void DoFrontSale();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void FitToScreen() override;
    // Closing: the card reader is reset, unless the form closes with a sale whose member came
    // from the card (the card stays for the settlement).
    void done(int result) override;
    // Embedded, Esc does not close the form.
    void reject() override;

private:
    void MemberNoEnter();
    // The panel for the number in the member field (hidden while it has the focus).
    void ShowMember();
    void MemberSearchClick();
    void EntryClick();
    TCardAnswer CardTaken(const TCardRead& card);
    void ShowStatus(const QString& text);

    TDataModules& FModules;
    TUse FUse;
    TFrontSale FSale;
    TMemberRecord FMember;
    bool isCardIn = false;
    TMemberCardStep* FCardStep = nullptr;

    TEditNumX* MemberNoEdit;
    TEditNumX* NsuuEdit;
    QPushButton* EntryButton;
    QPushButton* MemberSearchButton;
    QLabel* Label3;
    QLabel* MemberPanel;
    QLabel* StatusBar1;
};
