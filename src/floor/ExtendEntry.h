#pragma once
// "延長処理": one more set for every guest still at a staying table. Opening proposes the
// length (the longest extension time of the guests' charge presets), a row per present guest
// with the rank of its new set, its extension charge and the nominations ordered again
// automatically; the rows' ranks and orders can be changed before the extension is applied or
// the last one cancelled, each as one unit of work. No window: the dialog and the forced
// extension of the bulk charge stop drive it.
//
//     TExtendEntry ext(modules);
//     ext.Open(rptr);                       // check-out time = now, rows, proposal, totals
//     ext.SetRowRank(1, 3);                 // row 1's new set at rank 3
//     ext.Apply(false, nullptr);            // sets, stay, orders in one commit

#include "model/LateInEarlyOut.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QString>
#include <map>
#include <vector>

class QWidget;
class TDataModules;
struct TMainScreenServices;

// One guest row of the dialog (rows are numbered from 1).
struct TExtendRow {
    int IndexNo = -1;          // the guest's index in the table's guest sets
    QString TimeText;          // arrival "hh:nn"; ">hh:nn" for a guest who came later
    bool Late = false;
    int ChargeRank = 0;        // rank of the new set
    Currency Charge;           // what the new set adds to the guest's seat charge
    int MenuCode = 0;          // the selected entry of the row's menu list; 0 = "指定しない"
    int DefaultMenuCode = 0;   // the entry selected when the dialog opened
};

// The advance taken with the extension (the advance dialog collected it; nothing written yet).
struct TExtendAdvance {
    int SeisanClass = 0;       // 800 cash or a card company
    Currency Amount;
    Currency CardFee;
};

class TExtendEntry {
public:
    // The longest extension the table's stay may reach: the planned stay stays below a day.
    static constexpr int MaxStayMinutes = 24 * 60 - 1;
    // Lines of the individual selection and rows of the dialog created at first.
    static constexpr int FirstRows = 12;
    static constexpr int MaxRows = 99;

    explicit TExtendEntry(TDataModules& modules);

    // Sets the table's check-out time to now, reads the table and its guest sets, builds the
    // rows, proposes the length and computes the charges and totals.
    void Open(int rptr);

    int Rptr() const { return FRptr; }
    const TRoomInfo& RoomInfo() const { return FInfo; }
    const TLateInEarlyOutList& Guests() const { return FGuests; }
    // Rows of controls the dialog needs: at least FirstRows, up to the table's persons (99 at most).
    int RowCapacity() const;
    int RowCount() const { return int(FRows.size()); }
    const TExtendRow& Row(int n) const { return FRows.at(size_t(n - 1)); }
    // Some guest holds more than one set.
    bool CanCancel() const { return FGuests.MaxSetCount() > 1; }

    int ExtendMinutes() const { return FMinutes; }
    // A length typed in: every row's charge and the totals follow.
    void SetExtendMinutes(int minutes);
    // Among the guests with the most sets, the longest extension time of their last set's
    // mode and zone at its rank, or with useRowRanks at the rank of the guest's row (guests
    // without a row skipped); 0 when none qualifies.
    int MaxExtendTime(bool useRowRanks) const;
    // What row n's new set adds to its guest's seat charge at the current length.
    Currency RowExtendCharge(int n) const;

    // Row n's new set at rank: the length, the row's automatic orders, every charge, totals.
    void SetRowRank(int n, int rank);
    // Every row at rank.
    void SetAllRanks(int rank);
    // The menu list of a row with fewer than two orders: 0 switches the row's orders off,
    // another item switches them on and orders it for every cast of the row.
    void SelectRowMenu(int n, int menuCode);
    // The automatic orders of every row; the individual selection edits them.
    TAutoExtendtOrderList& Orders() { return FOrders; }
    const TAutoExtendtOrderList& Orders() const { return FOrders; }
    int RowOrderCount(int n) const { return FOrders.GetNominateCount(n); }
    bool RowOrdersOff(int n) const { return FOrders.GetDisable(n); }
    // The casts of the row's orders joined by ",".
    QString RowCastText(int n) const;
    // The guest's orders for the row's sets at rank, as the opening collects them (row n).
    void CollectOrders(int n, int indexNo, int rank, TAutoExtendtOrderList& list) const;

    // Sum of the rows' charges, the bill now and the bill after the extension.
    void CalcTotals();
    Currency TotalExtendCharge() const { return FTotalExtend; }
    Currency CurrentCharge() const { return FCurrent; }
    Currency ExtendedCharge() const { return FExtended; }
    // The bill now and after extending by minutes with every row at rank (−1: each row's own
    // rank); the estimate's scenarios.
    Currency EstimateCharge(int minutes, int rank) const;
    // What the advance proposes: the rows' charges and the prices of the orders to be booked.
    Currency AdvanceBase() const;

    // Applies the extension in one unit of work: a set per row (with the row's orders as its
    // nominations), the longer stay, the orders, the advance when given. force: the bulk
    // charge stop's extension (no check-out call check).
    void Apply(bool force, const TExtendAdvance* advance);
    // Takes the last extension back in one unit of work: the last set of every row's guest
    // holding more than one, cancelling order lines for its nominations, audit 2010, the stay
    // shortened by what that extension added.
    void CancelLast();

private:
    // Locks the table's row for the unit and refuses (ERoomStateChanged) when the visit the
    // dialog opened on is no longer the table's staying one.
    void ExpectSameVisit() const;
    void ProposeLength(bool useRowRanks);
    void UpdateRowOrders(int n);
    void RecalcRows();
    // One item per row (row, guest, rank; rank > 0 replaces every row's own).
    void RankList(TAutoExtendtOrderList& list, int rank) const;
    // The orders to book: switched on and with an item.
    void BookedOrders(TAutoExtendtOrderList& list) const;
    int MenuListCode(int code) const;

    TDataModules& FModules;
    int FRptr = -1;
    TRoomInfo FInfo;
    TLateInEarlyOutList FGuests;
    // The names and ranks of the guests' nominated casts, read at once at the opening.
    std::map<int, TMenuItemDataModule::TCompanionNameRank> FCasts;
    std::vector<TExtendRow> FRows;
    TAutoExtendtOrderList FOrders;
    std::vector<int> FMenuCodes;   // the nomination items of the menu lists
    int FMinutes = 0;
    Currency FTotalExtend;
    Currency FCurrent;
    Currency FExtended;
};

// Applies an opened extension as the user confirmed it (force: the bulk charge stop's, without
// dialog). With the shared advance option the advance dialog comes first and its money is
// written with the extension; closing it applies the extension without advance. A failure is
// shown in the system's words; false when nothing was applied.
bool ApplyExtension(QWidget* owner, TExtendEntry& entry, bool force, const TMainScreenServices& screens);
// The proposed extension of a staying table applied without showing anything (the bulk charge
// stop); false when nothing was applied.
bool ForceExtension(TDataModules& modules, const TMainScreenServices& screens, int rptr);
