#pragma once
// The order-back correction of a settled receipt without a window: the receipt's order lines,
// the back rows of one line, and the write of an edited back row with its audit record 4003
// ("オーダーバック訂正"), one unit of work per row (TGridModel::Post).
//
//     TGridModel lines(db, ReceiptOrderLines(receiptNo), ReceiptOrderLineColumns());
//     TGridModel backs(db, OrderBackRows(db, reigai, receiptNo, keyNo, itemName), OrderBackRowColumns());
//     backs.SetText(u"BackPoint"_s, u"12.5"_s);
//     if (OrderBackRowProblem(backs).isEmpty()) backs.Post();

#include "model/GridModel.h"

class TDatabase;
class TReigaiDataModule;

// The receipt's order lines: "KeyNo", "MenuCode", "Name", "Quantity", "Price" (quantity times
// unit price), by key.
TGridQuery ReceiptOrderLines(qint64 receiptNo);
std::vector<TGridColumn> ReceiptOrderLineColumns();

// The back rows of the receipt's order line keyNo, with the cast's name ("CompanionName");
// writing one updates the row it was loaded as and records the correction with the receipt
// number, the item's name and the cast's name.
TGridQuery OrderBackRows(TDatabase& db, TReigaiDataModule& reigai, qint64 receiptNo, qint64 keyNo,
                         const QString& itemName);
// The name read only, the four values editable.
std::vector<TGridColumn> OrderBackRowColumns();

// The message for a back row being edited whose values are not all numbers; empty when they are.
QString OrderBackRowProblem(const TGridModel& backs);
