#pragma once
// The discount tickets ("割引券設定"): the hundred rows the database setup made, each with its
// name, discount method and the fields that method uses (DiscountFields, with the count limit
// for every method that discounts); none is added or deleted. Closing gives every ticket its
// sales class (100 + code), reloads the tickets and, once that has committed, tells the other
// terminals (scTicketPreset); a failure there is shown and keeps the screen open, unannounced.

#include "masters/MasterForm.h"

class TTicketDataModule;

// "割引率は0～100％の範囲で入力してください。"
extern const QString TicketRateRangeText;

class TTicketPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TTicketPresetForm(TTicketDataModule& tickets, TSocketDataModule* sockets, QWidget* parent = nullptr);

protected:
    // A rate above 100 percent would discount more than the bill.
    bool CheckRow() override;

private:
    void ShowMethod();

    QWidget* FLimit;
    QWidget* FAmount;
    QWidget* FTime;
    QWidget* FRate;
    QWidget* FFractionUnit;
    QWidget* FFractionOmit;
};
