#pragma once
// The texts of the order slips of one table for one printer slot: the list slip (every
// ordered and cancelled item of the slot on one slip) and the slips of one item each (a set
// item gives one slip per component printed there). Widths are Shift-JIS bytes.

#include "model/MenuItemDataModule.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// One ordered item of an order: the summed quantity (negative: cancelled) at one price.
struct TOrderGroup {
    int Code = 0;
    int Quantity = 0;
    Currency Price;
    QString Comment;
};

// What a slip needs of a menu item: its name, its option bits (bit 3 order slip, 4 pantry,
// 5 to 7 kitchen 1 to 3) and its include pattern (ipSetMenu: a set whose components print one by one).
struct TOrderSlipItem {
    QString Name;
    uint32_t OptionFlag = 0;
    int IncludePattern = 0;
};

// The menu items and set components the slips are written with.
struct TOrderSlipMenu {
    std::function<TOrderSlipItem(int Code)> MenuItem;
    std::function<std::vector<std::pair<QString, uint32_t>>(int Code)> SetComponents;
};

struct TOrderSlipTable {
    int Rptr = 0;
    int RoomNumber = 0;
    QString RoomName;
    int RemainTime = 0;   // minutes
    int Person = 0;
};

class TOrderSlip {
public:
    // Net: the slips printed for another terminal's order. Lounge: a lounge-table terminal.
    TOrderSlip(TOrderSlipTable Table, const QDateTime& Now, TOrderSlipMenu Menu, bool Net, bool Lounge);

    // Whether an item prints at printer slot 1 to 5.
    static bool MarkedFor(uint32_t OptionFlag, int Slot) { return (OptionFlag >> (Slot + 2)) & 1u; }

    QString ListSlip(int Slot, const std::vector<TOrderGroup>& Groups, bool FirstOrder, Currency TableTotal,
                     const QString& PaperCut) const;
    std::vector<QString> ItemSlips(int Slot, const std::vector<TOrderGroup>& Groups, const QString& PaperCut) const;

private:
    QString Header(bool Logo) const;
    QString TableLines() const;            // of the one-item slips
    static QString Change(int Quantity);   // "追加" or "削除" in double width

    TOrderSlipTable FTable;
    QString FTime;
    TOrderSlipMenu FMenu;
    bool FNet;
    bool FLounge;
};
