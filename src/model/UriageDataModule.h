#pragma once
// The open bill of every occupied table, keyed by the table pointer: its orders, its class
// lines (one per sales class), its payment lines, its advances. This module appends orders,
// writes class and payment lines, answers totals and listings, removes a bill, and recomputes
// a bill (the pipeline below) as the settlement, the extension dialog and the minute tick need.
//
// Public operations, for the floor, the settlement and the sales recording:
//   lines      AddUriageToMeisai, AddSeisanToMeisai, DeleteMeisai, LoadBill
//   orders     AddMeisaiOrder, AddNominationOrder, AppendAutoExtendtOrder, DeleteAutoExtendtOrder,
//              GetAutoExtendtOrderList, GetExtendOrder
//   totals     TotalOrderCharge, TotalMeisaiTatekae, GetCreditCharge, IsAccompanyInOrder,
//              CheckOrderBackMenu, GetMeisaiOrderSQL
//   listings   BillListing, ChargeAndPaymentListing, ListOrders,
//              MeisaiChargeQuery, MeisaiSeisanQuery, MeisaiOrderQuery, MeisaiOrderBackQuery2,
//              QuantityZeroMeisaiOrderQuery, CompanionNameQuery(2, 3), KinkenResetQuery,
//              KumisuuQuery, GuideMasterQuery, OrderItemText,
//              UriageClassTable, SeisanClassTable, ReportTimeZoneTable
//   charges    CalcOrderCharge, CalcServiceCharge, ReCalcCardFee, CalcCharge, CalcChargeAllTable
// Every operation is one unit of work of its own, or joins the caller's (TTransactionScope).

#include "model/LateInEarlyOut.h"
#include "model/MasterTable.h"
#include "model/OpenBill.h"
#include "model/QueryRows.h"
#include "model/TaxDataModule.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <set>

class TDatabase;
class TExecuteBlock;
class TChargePresetDataModule;
class TMemberDataModule;
class TMenuItemDataModule;
class TRoomInfoDataModule;
class TRoomPresetDataModule;
class TTicketDataModule;
struct TRoomInfo;

// What the ordered items include of the seat charge, per include pattern 0..5.
struct TRoomChargeIncludeEntry {
    bool Ordered = false;
    Currency RoomCharge;         // pattern 1: seat charge covered; pattern 3: the items' prices
    int IncludeTime = 0;         // patterns 4, 5: the longest seat time covered, minutes
    int RoomChargeRate = 0;      // pattern 2: the highest rate ordered, with its rounding
    int FractionUnit = 0;
    int FractionOmit = 0;
};
using TRoomChargeInclude = std::array<TRoomChargeIncludeEntry, IncludePatternCount>;

struct TCalcChargeOptions {
    // Extension minutes to estimate; 0: the shared setting DefaultRemainTime.
    int ExtendTime = 0;
    // The charge rank per guest entry for the next extension (IndexNo = guest index), or null.
    const TAutoExtendtOrderList* ExtendRankList = nullptr;
    // The items to order at the extension as chosen on screen; null: from the nominations.
    const TAutoExtendtOrderList* AutoExtendOrderList = nullptr;
    bool WithoutCashDiscount = false;
    // The end of the visit the bill is worked out to, when the unit that sets it on the table
    // has not committed yet; null: the table's as this terminal holds it.
    QDateTime CheckOutTime;
};

struct TCalcChargeResult {
    Currency Total;              // the bill now (what stays in "MeisaiCharge")
    Currency ExtendCharge;       // the bill after one more extension (estimate, never stored)
    int ExtendMaxSetCount = 0;   // most sets of one guest in the estimate
    TTaxAmount Tax;              // of the bill now
    Currency WithService;        // seat charge bearing no service charge
    Currency WithCardFee;        // seat charge handed to the card fee
    QString ExtendError;         // why the estimate failed ("" when it did not)
    std::vector<TBillOrder> Orders;   // the stored orders the bill was priced on
    Currency Tatekae;            // the advances paid out for the guests ("MeisaiTatekae")
};

// The seat-charge discounts that later modules apply (tickets, member class): each edits the
// bill's lines in memory and returns its seat-charge and order parts.
struct TBillDiscounts {
    std::function<void(TOpenBill& bill, Currency& roomDiscount, Currency& orderDiscount)> Tickets;
    std::function<void(TOpenBill& bill, const TRoomInfo& info, Currency roomDiscount, Currency orderDiscount)> Member;
};

// The companion summary class of an accompaniment item ("同伴").
constexpr int AccompanySummaryClass = 6;

class TUriageDataModule {
public:
    // On a stand-alone or server terminal the missing initial sales and payment classes are
    // added.
    TUriageDataModule(TDatabase& db, TMenuItemDataModule& menu, TTaxDataModule& tax, TRoomInfoDataModule& rooms,
                      TRoomPresetDataModule& presets, TChargePresetDataModule& charges,
                      const TMemberDataModule& members, int clientNo);
    ~TUriageDataModule();
    TUriageDataModule(const TUriageDataModule&) = delete;
    TUriageDataModule& operator=(const TUriageDataModule&) = delete;

    // Missing initial "UriageClass" rows are added, class 62 and a class 54 still named
    // "カード手数料" get their initial names; missing "SeisanClass" rows are added and the
    // existing ones keep the names the settings screen gave them.
    void InitializeClasses();

    // ---- Lines

    // Quantity 0 removes the line; otherwise replace, or add to the existing line.
    void AddUriageToMeisai(int rptr, int code, int quantity, Currency price, bool replaceFlag);
    void AddSeisanToMeisai(int rptr, int code, int quantity, Currency price, bool replaceFlag);
    // Removes the table's orders, class, payment and advance lines.
    void DeleteMeisai(int rptr);
    // The same as a statement of block.
    static void AddDeleteMeisai(TExecuteBlock& block, int rptr);
    // The table's stored bill.
    TOpenBill LoadBill(int rptr);

    // ---- Orders

    // One order of the item at its cached price, by cast companionCode (0: none) at her rank,
    // stamped now; returns quantity × price.
    Currency AddMeisaiOrder(int rptr, int menuCode, int quantity, int companionCode, const QString& comment);
    // The same order stamped at, as a statement of block.
    void AddMeisaiOrder(TExecuteBlock& block, int rptr, const QDateTime& at, int menuCode, int quantity,
                        int companionCode, const QString& comment) const;
    // The restart's order of a nomination: quantity 1, stamped at.
    qint64 AddNominationOrder(int rptr, const QDateTime& at, int menuCode, int companionCode);
    // Orders every enabled item of list (quantity 1); keys (when given) receives the new order
    // keys. Returns the sum of the prices.
    Currency AppendAutoExtendtOrder(int rptr, const TAutoExtendtOrderList& list, std::vector<qint64>* keys);
    void DeleteAutoExtendtOrder(const std::vector<qint64>& keys);
    // The table's orders of extension-object items, IndexNo = order key, with their names.
    void GetAutoExtendtOrderList(int rptr, TAutoExtendtOrderList& list);
    // The price of the extension-object orders at the next extension, with its taxable
    // (exclusive) and service-bearing parts.
    Currency GetExtendOrder(int rptr, Currency& taxObject, Currency& serviceObject);

    // ---- Totals

    // Orders net of cancellations (a −1 against a +1 of the same item sums to nothing).
    Currency TotalOrderCharge(int rptr);
    Currency TotalMeisaiTatekae(int rptr);
    Currency GetCreditCharge(int rptr);
    bool IsAccompanyInOrder(int rptr);
    bool CheckOrderBackMenu(int rptr, int companionCode);
    // The order listing's statement (parameter :RPTR), summed per item, cast and price or
    // one row per order; by time or by menu code.
    static QString GetMeisaiOrderSQL(bool doSum, bool byTime);

    // ---- Listings the floor and settlement screens show

    // The bill as its screen and receipt list it, read in one statement: the orders summed as
    // GetMeisaiOrderSQL(true, byTime) sums them, the class lines of MeisaiChargeQuery and the
    // payment lines of MeisaiSeisanQuery. Every part has the columns "Code" (item, class or
    // payment code), "Name", "ReceiptPrint", "Tanto", "CompanionName", "Quantity", "Price"
    // (amount) and "OrderTime".
    struct TBillListing {
        TQueryRows Orders, Charges, Payments;
    };
    TBillListing BillListing(int rptr, bool byTime);
    // Its class and payment parts alone (Orders has no rows), in one statement: for a screen
    // that lists the orders it priced the bill on (ListOrders).
    TBillListing ChargeAndPaymentListing(int rptr);

    // A line of the order listing: the orders of one item, cast and rank at one unit price,
    // summed.
    struct TListedOrder {
        int MenuCode = 0;
        QString Name;            // the item's
        int Tanto = 0;
        QString CompanionName;   // empty without a cast
        int Quantity = 0;
        Currency Amount;
        QDateTime OrderTime;     // the last order's
    };
    // The lines BillListing's order part lists, in its order, worked out from orders held in
    // memory (as a bill was priced on them): the item names from the menu cache, the casts'
    // names read in one statement when an order has a cast. Lines summing to quantity 0 and
    // lines of an item the menu does not hold are left out.
    std::vector<TListedOrder> ListOrders(const std::vector<TBillOrder>& orders, bool byTime) const;

    // Class lines with their class name ("Name") that have a quantity and an amount, by code.
    TQueryRows MeisaiChargeQuery(int rptr);
    // Payment lines with their class name, by code.
    TQueryRows MeisaiSeisanQuery(int rptr);
    // Orders per key, item and cast ("KeyNo", "MenuCode", "Name", "Tanto", "CompanionName",
    // "Quantity", "Price" = amount) with a positive quantity, by key.
    TQueryRows MeisaiOrderQuery(int rptr);
    // The casts' shares of one order with the cast's name ("CompanionName").
    TQueryRows MeisaiOrderBackQuery2(qint64 keyNo);
    // Keys of the table's orders whose item and price sum to quantity 0 (cancelled pairs).
    std::vector<qint64> QuantityZeroMeisaiOrderQuery(int rptr);
    // Nominated casts shown on the tiles ("Rptr", "CompanionCode", "CompanionName"): tables
    // staying, after check or standing by, items shown with the cast's name; rptr −1: all.
    TQueryRows CompanionNameQuery(int rptr);
    // Nominations of a recorded sale / of an open bill, as ordered ("CompanionCode",
    // "CompanionName", "MenuCode", "Name", "Price", "Quantity").
    TQueryRows CompanionNameQuery2(qint64 receiptNo);
    TQueryRows CompanionNameQuery3(int rptr);
    // Reprices the table's voucher payments of a fixed face value (500 + voucher code) as
    // quantity × the voucher's present face value; entered amounts stay as entered. Returns the
    // table's voucher payments that give no change, as repriced, from the same statement.
    Currency KinkenResetQuery(int rptr);
    // Sales and persons checked out from..to (both included), first visits only (no restart),
    // floor tables only.
    struct TKumisuu {
        int Sales = 0;
        int Persons = 0;
    };
    TKumisuu KumisuuQuery(const QDateTime& from, const QDateTime& to);
    // The guide offices by number ("GuideNo", "GuideName").
    TQueryRows GuideMasterQuery();
    // The table's orders of hourly-billed items ("KeyNo", "DateTime" = the start, "Name",
    // "Tanto", "CompanionName"), by key.
    TQueryRows HourlyBillingOrderQuery(int rptr);
    // Moves the start of one order (an hourly-billed item's billing runs from it).
    void SetOrderDateTime(qint64 keyNo, const QDateTime& start);

    // The master tables of the sales classes (tax flag shown by name), the payment classes
    // and the report time zones (times shown "hh:nn").
    TMasterTable& UriageClassTable() { return FUriageClassTable; }
    TMasterTable& SeisanClassTable() { return FSeisanClassTable; }
    TMasterTable& ReportTimeZoneTable() { return FReportTimeZoneTable; }
    // The order listing's item text: name, and "(cast)" when the order has a cast.
    static QString OrderItemText(const QString& itemName, const QString& companionName);

    // ---- Charges

    // The order classes of the stored bill rewritten from its orders; returns what the
    // ordered items include of the seat charge and the service-included adjustments.
    void CalcOrderCharge(int rptr, TRoomChargeInclude& include, Currency& roomAdjustServiceInclude);
    // The service charge line (class 52) of the stored bill; includeTemp adds this terminal's
    // pending correction lines; withService: seat charge that bears none.
    void CalcServiceCharge(int rptr, bool includeTemp, Currency withService);
    // The card line and fee line recomputed after the fee switch: the card amount is taken
    // back net of the old fee and of the old fee's tax, so repeated runs do not grow it.
    void ReCalcCardFee(int rptr, Currency withCardFee, bool cardFeeOff);
    // The whole bill now, and the estimate after one more extension (never stored). The
    // trace lines of the current pass are appended to debugMsg.
    TCalcChargeResult CalcCharge(int rptr, const TCalcChargeOptions& options, QString& debugMsg);
    // The minute tick: the current bill of every staying table 0..lastRoomIndex, without
    // trace, extension estimate or cash discount, each table in a unit of work of its own (so
    // not inside a caller's). A seat-charge error of one table is logged and marks that table
    // (ChargeError); a database error (another terminal holding the bill) is logged and the
    // table keeps its last amount until the next tick; the others go on. Only a lost
    // connection ends the tick, with EDatabaseError.
    void CalcChargeAllTable(int lastRoomIndex);
    Currency BilledAmount(int rptr) const;
    // The seat-charge error of the table's last minute tick, "" when none.
    QString ChargeError(int rptr) const;

    void SetDiscounts(TBillDiscounts discounts) { FDiscounts = std::move(discounts); }

    // Pure rules over a bill in memory (also used by the settlement).
    struct TOrderCharge {
        std::map<int, TBillLine> Classes;   // per sales class: quantity and amount
        TRoomChargeInclude Include;
        Currency RoomAdjustServiceInclude;
    };
    TOrderCharge SumOrders(const TOpenBill& bill) const;
    // Rewrites the order classes; keeps lines of classes no item is sold under (such as the
    // registration and nomination fees of the settlement).
    void ApplyOrderCharge(TOpenBill& bill, const TOrderCharge& sums) const;
    // The service charge of a bill at the table's rate pattern.
    Currency ServiceCharge(const TOpenBill& bill, int pattern, Currency withService, Currency pendingBase = {}) const;
    Currency ServiceBase(const std::vector<TBillOrder>& orders) const;

private:
    // The bill's listing parts (0 orders, 1 classes, 2 payments) of sql, one statement.
    TBillListing ReadBillListing(const QString& sql, int rptr);
    struct TPassResult;
    TPassResult CalcChargePass(TOpenBill& bill, const TRoomInfo& info, TLateInEarlyOutList& guests, bool isExtend,
                               const TCalcChargeOptions& options, bool minuteTick, QStringList* trace);
    // The minute tick's registration fee line (class 40) of a member's table.
    void AddAdmissionFee(TOpenBill& bill, const TRoomInfo& info) const;
    void AddAutoExtendOrders(TOpenBill& bill, const TLateInEarlyOutList& guests, const TCalcChargeOptions& options);
    void AddLine(const char* table, const char* codeColumn, int rptr, int code, int quantity, Currency price,
                 bool replaceFlag);
    qint64 AppendOrder(class TTransaction& tr, int rptr, const QDateTime& at, int menuCode, int quantity,
                       int companion, int companionRank, const QString& comment);

    TDatabase& FDb;
    TMenuItemDataModule& FMenu;
    TTaxDataModule& FTax;
    TRoomInfoDataModule& FRooms;
    TRoomPresetDataModule& FPresets;
    TChargePresetDataModule& FCharges;
    const TMemberDataModule& FMembers;
    const int FClientNo;   // this terminal's rows among the per-terminal ones
    TBillDiscounts FDiscounts;
    TMasterTable FUriageClassTable;
    TMasterTable FSeisanClassTable;
    TMasterTable FReportTimeZoneTable;
    std::array<Currency, 129> FBilledAmounts{};
    std::array<QString, 129> FChargeErrors;
};


// The program's discounts: the tickets and the member class of the table (its preset from the
// charges in the calendar's charge mode of the check-in).
TBillDiscounts StandardBillDiscounts(const TTicketDataModule& tickets, const TMemberDataModule& members,
                                     const TChargePresetDataModule& charges);
