#pragma once
// The settlement cancel screen ("精算取消"): the settled bill of one table, read-only, and the
// one button that cancels the settlement after a confirmation. The work is TCheckOutCancel's;
// once it has committed, the member's card is rewritten without this visit's points.
//
//     TCheckOutCancelForm form(modules, owner);
//     form.ExecOutCancel(rptr);   // 1 after a cancel, 7 when not confirmed, 2 otherwise

#include "app/forms/BaseForm.h"
#include "floor/settlement/CheckOutCancel.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TDataModules;
class TMemberCardStep;

class TCheckOutCancelForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCheckOutCancelForm(TDataModules& modules, QWidget* parent = nullptr);

    int ExecOutCancel(int Rptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowAll();
    void ShowMember();
    void ShowLines();
    void CancelClick();
    void OrderMenu(const QPoint& at);

    TDataModules& FModules;
    TCheckOutCancel FCancel;
    TMemberCardStep* FCardStep = nullptr;

    QLabel* RoomNoLabel;
    QLabel* RoomNameLabel;
    QLabel* InTimeCaption;
    QLabel* InTimeLabel;
    QLabel* OutTimeLabel;
    QLabel* StayLabel;
    QLabel* PersonLabel;
    QLabel* ChargeStopCaption;
    QLabel* ChargeStopLabel;
    QLabel* MemberNoLabel;
    QLabel* AgeLabel;
    QLabel* MemberNameLabel;
    QLabel* ClassNameLabel;
    QLabel* MemoLabel;
    QLabel* SeisanPointCaption;
    QLabel* SeisanPointLabel;
    QLabel* RaitenPointCaption;
    QLabel* RaitenPointLabel;
    QTableWidget* DBGrid1;
    QLabel* AmountEdit;
    QLabel* TatekaekinCaption;
    QLabel* TatekaekinEdit;
    QLabel* ChargeRankCaption;
    QLabel* ChargeRankLabel;
    QTableWidget* DBGrid3;
    QPushButton* BitBtn1;
};
