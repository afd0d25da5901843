#pragma once
// Order entry of one table without a window: the lines typed or touched are checked and
// appended one by one to this terminal's pending lines ("OrderTemp", with their order-back
// shares in "OrderBackTemp"), and the commit books them onto the open bill as one unit of
// work: the stock, the bill lines with their order-back rows, the guests' nominations, the
// audit record of every return, the removal of lines that cancel out, the charge-course flag
// and the cast count. The slips are printed after the commit, from the committed lines as the
// commit read them.
// Both order screens (touch and by code) run on it; refusals are said through Prompt().
//
//     TOrderEntry entry(modules, rptr, oeTouch, dialogs, printSlips);
//     entry.Start();                                          // the screen's opening
//     if (entry.AddOrderLine({.Code = 21, .Quantity = 2, .Price = 800}) == olAdded) …
//     if (entry.Commit()) … close with OK …
//
// Pending lines are keyed by this terminal's client number: two terminals never see each
// other's lines.

#include "devices/OrderSlip.h"
#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class TDataModules;
class TExecuteBlock;
class TMyMenuItem;

// Prints the slips of a committed order: its lines summed by item, price and comment, by code.
using TOrderSlipPrint = std::function<void(int rptr, const std::vector<TOrderGroup>& groups)>;

// The touch order entry, or the entry by code (no start-time or comment dialog, no several
// casts, no removal of lines that cancel out).
enum TOrderEntryVariant { oeTouch, oeByCode };

// The audit code of a returned order line ("オーダー取消").
constexpr int OrderCancelAuditCode = 2001;

// One cast chosen for an item.
struct TCastChoice {
    int Code = 0;
    int Rank = 0;
};

// The dialogs the entry of a line may ask; a dialog not given is not asked (its answer is
// the one for "nothing chosen").
struct TOrderEntryDialogs {
    // One cast for the item on the business date (code and rank stay 0: none).
    std::function<void(int menuCode, int& code, int& rank, const QDate& date)> PickCast;
    // One cast, or several for an item ordered quantity times: mrOk with code and rank, or
    // MultiSelected with the casts chosen.
    std::function<int(int menuCode, int quantity, const QString& itemName, int& code, int& rank,
                      std::vector<TCastChoice>& casts, const QDate& date)>
        PickCasts;
    // The guest a nomination is assigned to ("指名割付"): 1 with the guest's index in the
    // table's guest list; anything else assigns nobody.
    std::function<int(int rptr, int& guestIndex)> AssignGuest;
    // The start of an hourly-billed item (time of day, whole minutes), edited in place.
    std::function<void(QTime& start)> StartTime;
    // The order comment: 1 with the comment confirmed.
    std::function<int(const QString& itemName, Currency price, QString& comment)> Comment;
    // The order-back split of pending line serialNo among the table's casts: writes its
    // "OrderBackTemp" rows. Not given: the order is not split.
    std::function<int(const TMyMenuItem& item, Currency price, int quantity, qint64 serialNo, int rptr)>
        DivideOrderBack;

    static constexpr int MultiSelected = 12;
};

// The line being entered on the screen.
struct TOrderLineInput {
    int Code = 0;
    int Quantity = 0;
    Currency Price;
    // A return picked from the bill: that line's cast and rank (-1: no line picked).
    int DeleteCompanionCode = -1;
    int DeleteCompanionRank = 0;
};

enum TOrderLineResult {
    olAdded,
    olNeedQuantity,   // quantity 0: the quantity is asked
    olNeedCode,       // no item: the code is asked
    olRefused,        // said, nothing added
};

// One pending line as the second grid shows it.
struct TPendingOrderLine {
    qint64 SerialNo = 0;
    int Code = 0;
    QString Name;
    int Quantity = 0;
    Currency Price;
    uint32_t OptionFlag = 0;
    QDateTime DateTime;
    int TantoCode = 0;
    int TantoRank = 0;
    QString CompanionName;
    QString Comment;
    Currency Amount() const { return Price * Quantity; }
};

// One line of the open bill as the first grid shows it.
struct TBillOrderRow {
    qint64 KeyNo = 0;
    int MenuCode = 0;
    QString Name;
    int Tanto = 0;
    int TantoRank = 0;
    QString CompanionName;
    int Quantity = 0;
    Currency Amount;
};

class TOrderEntry {
public:
    TOrderEntry(TDataModules& modules, int rptr, TOrderEntryVariant variant, TOrderEntryDialogs dialogs,
                TOrderSlipPrint printSlips);

    int Rptr() const { return FRptr; }
    int ClientNo() const { return FClientNo; }
    // The table number the screens and records show: the preset's for a floor table, 1 to 10
    // for a lounge table.
    int TableNumber() const;
    // The table state taken when the screen was shown (Refresh) and its member's age rule.
    const TRoomInfo& Info() const { return FInfo; }
    void Refresh();

    // This terminal's pending lines and shares are removed (a new screen starts empty).
    void ClearPending();
    // The screen's opening: it starts without pending lines, and the touch entry of a floor
    // table with its hourly-billed lines brought up to now, in one unit. Most openings find
    // neither to do in one read and write nothing: pending lines are left by a screen closed
    // with 取消 (or a program ended in the middle of an order), and only a bill with an
    // hourly-billed item (or its lines) has lines to bring up to now.
    void Start();
    // Checks the line and appends it (or one line per cast chosen) to the pending lines.
    TOrderLineResult AddOrderLine(const TOrderLineInput& input);
    // Removes a pending line with its shares.
    void DeletePending(qint64 serialNo);
    // A bill line picked for return: the line to enter (code, -quantity, price, cast), or
    // nothing when the return is refused (said) or not confirmed.
    bool PickReturn(const TBillOrderRow& row, TOrderLineInput& input);

    // Books the pending lines onto the bill in one unit of work, which takes them off the
    // pending lines, then prints the slips. A failure keeps nothing, is said, and returns
    // false; the pending lines stay.
    bool Commit();
    // Lines committed by the last Commit.
    int CommittedLines() const { return FCommitted; }

    std::vector<TPendingOrderLine> PendingLines() const;
    // The bill's order lines: collected by item, cast and price, or one row per line.
    std::vector<TBillOrderRow> BillLines(bool collect) const;
    // Pending line -> index of the guest its nomination belongs to.
    const std::map<qint64, int>& SetIndexList() const { return FSetIndex; }

private:
    // ClearPending's statements in block, which the caller runs in its unit.
    void ClearPending(TExecuteBlock& block);
    bool HourlyBilled() const { return FVariant == oeTouch && IsRoomPointer(FRptr); }
    qint64 AppendPending(int code, int quantity, Currency price, uint32_t optionFlag, const QDateTime& at,
                         int tanto, int rank, const QString& comment);
    bool RefuseBelowZero(int code, int quantity) const;
    void NoteNominationOfReturn(qint64 serialNo, int code, int cast);
    QString AuditText(int code, int quantity, Currency price) const;

    TDataModules& FModules;
    int FRptr;
    TOrderEntryVariant FVariant;
    TOrderEntryDialogs FDialogs;
    TOrderSlipPrint FPrintSlips;
    int FClientNo = 0;
    TRoomInfo FInfo;
    std::map<qint64, int> FSetIndex;
    int FCommitted = 0;
};
