#pragma once
// The figures of a bill being settled, worked out from a few amounts the settlement screen
// reads: what is left to pay, the even split per guest, the change on the cash taken, whether
// "精算" may be pressed, and the customer display's texts.
//
//     TBillFigures f{.Billed = 12000, .Paid = 0, .Persons = 2, .Cash = 20000};
//     f.Remaining();   // 12000
//     f.Change();      // 8000, so f.CanCommit()

#include "platform/Currency.h"

#include <QString>

struct TBillFigures {
    Currency Billed;     // "請求金額": the bill
    Currency Tatekae;    // "立替金": money advanced for the guest
    Currency Paid;       // the sum of the payment lines
    Currency Kinken;     // no-change vouchers counted against the bill
    int Persons = 0;     // the table's persons
    Currency Cash;       // "現金": cash received

    // "請求残": the bill and the advanced money less what is paid.
    Currency Remaining() const { return Billed + Tatekae - Paid; }
    // "割り勘(1人)": the bill less the no-change vouchers per person, in whole yen; 0 without
    // persons.
    Currency SplitPerPerson() const;
    // "余り": what the even split leaves over.
    Currency SplitRemainder() const;
    // "おつり": the cash less what is left to pay.
    Currency Change() const { return Cash - Remaining(); }
    // "精算" is enabled exactly when the change is not negative.
    bool CanCommit() const { return Change() >= Currency(); }
};

// The customer display while the bill is open: the table ("ﾙｰﾑ" for a floor table, "ﾃｰﾌﾞﾙ"
// for the front sale and the lounge tables, which show no number) and the remaining amount.
QString BillDisplayText(int rptr, int tableNumber, Currency remaining);
// The customer display after the commit: the cash received and the change.
QString ChangeDisplayText(Currency cash, Currency change);
