#pragma once
// "精算修正": one recorded sale reopened on the correction slot (TRegiMinus). Its sales,
// payment, order and pending lines with both totals; "ｸﾚｼﾞｯﾄ" enters the card payments again
// (the card dialog on the slot), "C手数料OFF" switches the card fee, "修正" records the
// correction and prints, "取消" leaves the sale as it was. Read-only, the screen only shows
// the sale ("戻る").
//
//     TRegiMinusForm form(modules, owner);   // the caller holds the correction slot
//     form.SetReceiptNo(receiptNo);
//     if (displayOnly) form.SetDisplayOnly();
//     form.Execute();                        // mrOk after "修正", mrCancel otherwise

#include "app/forms/BaseForm.h"
#include "floor/settlement/RegiMinus.h"

class QLabel;
class QMenu;
class QTableWidget;
class TDataModules;
class TEditCurrency;

class TRegiMinusForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TRegiMinusForm(TDataModules& modules, QWidget* parent = nullptr);

    void SetReceiptNo(qint64 value) { ReceiptNo = value; }
    void SetDisplayOnly();
    // Copies the sale into the slot and shows it; a receipt that is not recorded is said and
    // ends with mrCancel without showing the screen.
    int Execute();

protected:
    void FitToScreen() override;

private:
    void ShowAll();
    void ShowTable();
    void ShowMember();
    void ShowLines();
    void FitGridColumns();
    void ShowTotals();
    void CreditButtonClick();
    void CardFeeButtonClick(bool down);
    void RegiMinusButtonClick();
    void PopupMenu1Popup(QTableWidget* grid);

    TDataModules& FModules;
    TRegiMinus FCorrection;
    qint64 ReceiptNo = 0;
    bool FDisplayOnly = false;

    QLabel* TableCaption;
    QLabel* RoomNumberEdit;
    QLabel* RoomNameEdit;
    QLabel* InTimeCaption;
    QLabel* InTimeEdit;
    QLabel* OutTimeCaption;
    QLabel* OutTimeEdit;
    QLabel* StayCaption;
    QLabel* StayEdit;
    QLabel* PersonEdit;
    QLabel* MemberNoEdit;
    QLabel* AgeEdit;
    QLabel* MemberNameEdit;
    QLabel* MemberClassEdit;
    QLabel* MemberMemoEdit;
    QLabel* SeisanPointCaption;
    QLabel* SeisanPointEdit;
    QLabel* RaitenPointCaption;
    QLabel* RaitenPointEdit;
    QTableWidget* DBGrid1;
    QTableWidget* DBGrid2;
    QTableWidget* DBGrid3;
    QTableWidget* DBGrid4;
    QLabel* UriageAmountEdit;
    QLabel* SeisanAmountEdit;
    QLabel* AzukariCaption;
    TEditCurrency* AzukariEdit;
    QLabel* OturiCaption;
    QLabel* OturiEdit;
    QPushButton* CreditButton;
    QPushButton* CardFeeButton;
    QPushButton* RegiMinusButton;
    QPushButton* BitBtn1;
    QMenu* PopupMenu1;
};
