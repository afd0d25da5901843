#pragma once
// The order entry by code ("オーダー入力", terminal option "オーダー入力画面で割引券も入力する"):
// the shared order screen with the table's bill beside it ("請求金額"), the item list
// ("商品一覧", F9) and the discount tickets ("割引券", F1). A commit hides the entry part and
// shows the bill computed again; "閉じる" closes with OK, "取消" and Esc with cancel.
//
//     TOrderEntryForm2 form(modules, dialogs, printSlips, ticketEntry, this);
//     form.ExecOrderEntry(rptr);

#include "floor/OrderEntryScreen.h"

class QTableWidget;

class TOrderEntryForm2 : public TOrderEntryScreen {
    Q_OBJECT
public:
    // ticketEntry: the discount-ticket dialog of a table, mrOk when the tickets changed; none:
    // "割引券" stays disabled.
    TOrderEntryForm2(TDataModules& modules, TOrderEntryDialogs dialogs, TOrderSlipPrint printSlips,
                     std::function<int(int rptr)> ticketEntry, QWidget* parent = nullptr);

protected:
    void Shown() override;
    void Committed() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The bill computed again and shown (after a commit).
    void ComputeBill();
    // The bill shown again after the tickets changed.
    void RefreshDiscounts();
    void ShowBill();
    void ItemListClick();
    void TicketClick();

    std::function<int(int)> FTicketEntry;
    QTableWidget* BillGrid;
    QLabel* BilledAmountLabel;
    QPushButton* TicketButton;
    QPushButton* ItemListButton;
    QPushButton* CloseOkButton;
    bool FCommitted = false;
};
