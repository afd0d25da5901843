#pragma once
// A table's open bill computed again as it stands now and read back for a bill panel: the
// member's admission fee line, then the model's bill pass (seat charge with what the orders
// include of it, VIP charge, service charge, discounts, tax), written in one unit of work.
// The order entry by code shows it; other screens of a table's bill can take it as well.
//
//     RecomputeOpenBill(modules, rptr);
//     const TBillPanel panel = ReadBillPanel(modules.Database(), rptr);

#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDataModules;
class TDatabase;

struct TBillPanelLine {
    int Code = 0;
    QString Name;
    int Quantity = 0;
    Currency Price;
};

struct TBillPanel {
    std::vector<TBillPanelLine> Lines;   // sales lines with a quantity and an amount, by code
    Currency Total;                      // the billed amount: every sales line
};

// Writes the bill of table rptr afresh; a failure is said and leaves the bill as it was.
void RecomputeOpenBill(TDataModules& modules, int rptr);
TBillPanel ReadBillPanel(TDatabase& db, int rptr);
