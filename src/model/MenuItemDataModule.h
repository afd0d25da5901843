#pragma once
// Every menu item in memory, indexed by its code 0..999, with its option flags, its back values
// per cast rank, its set-menu components and its automatic extension items, so that check-in,
// order entry and the bill never read the menu master row by row. Also the small questions
// about casts and staff (name, rank, mail address, palm-vein templates), the extension lines
// of hourly-billed items and the clearing of the per-day attendance tables.
//
// The cache is rebuilt whole by LoadMenuPreset (at creation, on the menu master's notice and
// when the menu master closes); between loads it does not follow the database. Callers get
// references to the cached entries: they must not keep them across a reload.

#include "app/SystemPreset.h"
#include "model/MasterTable.h"
#include "model/QueryRows.h"
#include "platform/Currency.h"
#include "platform/db/ExecuteBlock.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

class TDatabase;
class TSystemPresetDataModule;
class TTransaction;

// Option flags of a menu item, value n being bit n of the stored integer.
enum TOptionFlagItem {
    opMinority, opChargeFree, opPointObject, opOrderPrint, opPantryPrint, opKitchen1Print,
    opKitchen2Print, opKitchen3Print, opOrderStop, opServiceInclude, opReceiptPrint,
    opCompanionNameDisplay, opCompanionColorDisplay, opShareTableChargeWhenSelect,
    opShareOrderChargeWhenSelect, opShareOrderChargeObject, opExtendObject, opCompanionSumField,
    opARankNominate, opBRankNominate, opAccompany, opNominateResult, opAccompanyResult,
    opGuideObject, opCommentRequire, opHourlyBilling
};
constexpr int OptionFlagItemCount = 26;

// A set of TOptionFlagItem held in 32 bits (the "OptionFlag" column of the open bill).
class TOptionFlag {
public:
    constexpr TOptionFlag() = default;
    static constexpr TOptionFlag FromInt(uint32_t bits) { TOptionFlag f; f.FBits = bits; return f; }
    constexpr bool Has(TOptionFlagItem item) const { return (FBits >> item) & 1u; }
    constexpr void Include(TOptionFlagItem item) { FBits |= 1u << item; }
    constexpr uint32_t ToInt() const { return FBits; }
    friend constexpr bool operator==(TOptionFlag, TOptionFlag) = default;
private:
    uint32_t FBits = 0;
};

// Tax flags of sales classes, menu items and set-menu components.
enum TTaxFlag { tfNonTaxable = 0, tfExclusive = 1, tfInclusive = 2, tfFollowParent = 3 };

// How an item's price enters the seat charge ("IncludePattern").
enum TIncludePattern {
    ipNone = 0, ipAmount = 1, ipRate = 2, ipReplace = 3, ipTime = 4, ipSetMenu = 5
};
constexpr int IncludePatternCount = 6;

// The back values a cast of one rank earns for one item.
class TBackPoint {
public:
    int RankNo = 0;
    Currency BackPoint;
    Currency BackCharge;
    Currency FreePoint;
    Currency Sales;
};

// The same for one set (period) of an hourly-billed item.
class TBackPointHourly : public TBackPoint {
public:
    int SetIndex = 0;
};

// Owning lists of back values; Get raises "Indexが範囲を超えています" + CR + the list's name.
class TBackPointList {
public:
    void AddItem(int rankNo, Currency backPoint, Currency backCharge, Currency freePoint, Currency sales);
    int Find(int rankNo) const;                        // -1 when none
    const TBackPoint& Get(int index) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
private:
    std::vector<TBackPoint> FItems;
};

class TBackPointHourlyList {
public:
    void AddItem(int rankNo, int setIndex, Currency backPoint, Currency backCharge, Currency freePoint,
                 Currency sales);
    int Find(int rankNo, int setIndex) const;          // -1 when none
    const TBackPointHourly& Get(int index) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
private:
    std::vector<TBackPointHourly> FItems;
};

// One component of a set menu ("SetMenuItem"), as the bill prices and taxes it.
struct TSetMenuComponent {
    int UriageCode = 0;
    Currency Price;
    int Tax1Flag = tfFollowParent;
};

// One cached menu item; Code 0 marks an empty entry.
class TMyMenuItem {
public:
    int Code = 0;
    QString Name;
    Currency Price;
    TOptionFlag OptionFlag;
    int16_t Tax1Flag = 0;
    int16_t Tax2Flag = 0;
    int16_t IncludePattern = ipNone;
    QTime HourlyBaseTime;              // durations held as times of day
    QTime HourlyExtendTime;
    Currency HourlyBaseCharge;
    Currency HourlyExtendCharge;
    TBackPointList BackPointList;
    TBackPointHourlyList BackPointHourlyList;
    int CompanionSummaryClass = 0;
    int NominateColor = 0;

    // What the bill needs besides: the sales class, the seat-charge inclusion terms, the
    // extension item of an hourly-billed item and the set-menu components.
    int UriageCode = 0;
    Currency RoomCharge;               // pattern 1: seat charge included per piece
    int RoomChargeRate = 0;            // pattern 2: percent of the seat charge included
    int FractionUnit = 0;
    int FractionOmit = 0;
    int IncludeTime = 0;               // patterns 4, 5: minutes of seat time included
    int ExtendMenuCode = 0;            // hourly billing: the item ordered per extension period
    std::vector<TSetMenuComponent> SetMenu;
    std::map<int, int> AutoExtend;     // charge rank -> automatic extension item ("AutoExtendMenuItem")

    // Empties the entry (CompanionSummaryClass and NominateColor keep their values).
    void Clear();
    // The automatic extension item of this item for a charge rank, 0 when none.
    int GetExtendMenuCode(int chargeRank) const;
    // A nomination item: it has back values, counts as a nomination and is no share object.
    bool IsNominate() const;
};


// A move or delete refused because the item is on an open bill or a pending order.
class EMenuItemInUse : public std::runtime_error {
public:
    EMenuItemInUse();
};

class TMenuItemDataModule {
public:
    static constexpr int BufferCount = 1000;

    // Loads the cache. With settings, the companions follow their sort order as it changes.
    explicit TMenuItemDataModule(TDatabase& db, TSystemPresetDataModule* settings = nullptr);
    ~TMenuItemDataModule();
    TMenuItemDataModule(const TMenuItemDataModule&) = delete;
    TMenuItemDataModule& operator=(const TMenuItemDataModule&) = delete;

    // ---- Cache

    // Rebuilds every entry from "MenuItem", "BackPoint", "BackPointHourly", "SetMenuItem" and
    // "AutoExtendMenuItem"; logs "LoadMenuItem:<ms>ms".
    void LoadMenuPreset();
    // Reloads the back values of one entry (codes outside 1..999 do nothing).
    void ReloadBackPointList(int code);
    // The entry of code; entry 0 (empty) for a code outside 1..999.
    const TMyMenuItem& GetMenuItem(int code) const;
    // The entry of the item with that barcode; false (and entry 0) when none.
    bool GetMenuItem(const QString& barcode, const TMyMenuItem*& buf) const;
    int GetNominateColor(int code) const;
    int GetBackPointListCount(int code) const;
    // The automatic extension item of an item for a charge rank, 0 when none.
    int GetAutoExtendCode(int menuCode, int chargeRank) const;
    // extendCode < 0: the item has some automatic extension item; otherwise extendCode is one
    // of its automatic extension items.
    bool IsAutoExtendCode(int menuCode, int extendCode) const;
    // Nomination items 1..999 in code order as (name, code); with autoExtendOnly only those
    // with at least one automatic extension item.
    std::vector<std::pair<QString, int>> GetNominationMenuList(bool autoExtendOnly) const;
    // Some hourly-billed item has menuCode as an automatic extension item.
    bool IsHourlyBillingExtendMenu(int menuCode) const;
    // The menu master's check of an item added on extension: every charge rank 1..20 has an
    // automatic extension item that exists in the cache.
    bool CheckMenuItem(int code) const;
    // Components of a set menu as (name, print flags in the bits of TOptionFlag).
    std::vector<std::pair<QString, uint32_t>> GetSetMenuNameList(int parentCode) const;
    // Some item or set-menu component is sold under the sales class.
    bool IsOrderClass(int uriageCode) const { return FOrderClasses.count(uriageCode) > 0; }

    // ---- Casts and staff ("" or 0 for a code without a row)

    QString GetCompanionName(int companionCode) const;
    struct TCompanionNameRank {
        QString Name;
        int RankNo = 0;
    };
    // The names and ranks of the casts codes, read in one statement whatever their number (a
    // floor's nominated casts: one round trip across a LAN); a code without a row is left out.
    std::map<int, TCompanionNameRank> GetCompanions(const std::set<int>& codes) const;
    // Their names alone.
    std::map<int, QString> GetCompanionNames(const std::set<int>& codes) const;
    // The name of code among names read by GetCompanionNames; "" for a code without a row.
    static QString NameOf(const std::map<int, QString>& names, int code);
    // The names of codes in their order (a code twice, twice), read in one statement.
    QStringList GetCompanionNameList(const std::vector<int>& codes) const;
    int GetCompanionRank(int companionCode) const;
    QString GetCompanionMailAddress(int companionCode) const;
    QString GetStaffName(int staffCode) const;
    // The cast of this terminal's pending order serialNo; "" without one.
    QString GetCompanionNameFromOrderTemp(qint64 serialNo, int clientNo) const;
    // The casts' names of all this terminal's pending orders by serial number, read in one
    // statement; an order without a cast is left out.
    std::map<qint64, QString> GetOrderTempCompanionNames(int clientNo) const;
    // (template text, code) of every cast / staff member with a template who is not deleted.
    std::vector<std::pair<QString, int>> GetCompanionVeinPattern() const;
    std::vector<std::pair<QString, int>> GetStaffVeinPattern() const;
    int FindCompanionByVeinPattern(const QString& veinPattern) const;   // 0 when none

    // ---- Datasets, pickers, lists and the code change of the menu master

    // The master tables the menu master and cast screens edit, with the text handlers of
    // their coded fields (tax flags, include pattern, rounding, seat time) bound.
    TMasterTable& MenuItemTable() { return FMenuItemTable; }
    TMasterTable& MenuClassTable() { return FMenuClassTable; }
    TMasterTable& SetMenuItemTable() { return FSetMenuItemTable; }
    TMasterTable& CompanionTable() { return FCompanionTable; }

    // The order of the cast picker: at creation the shared setting's, later as the shared
    // settings change it.
    void SetCompanionSortOrder(TCompanionSortOrder order);
    const QString& CompanionQuerySQL() const { return FCompanionQuerySQL; }
    // The cast picker: casts on duty on business date dt (clocked in, not out) whose rank earns
    // a back value for the item ("Code", "RankNo", "Name"); in the shared order, or by name or
    // code as order says.
    TQueryRows CompanionQuery(const QDate& dt, int menuCode) const;
    TQueryRows CompanionQuery(const QDate& dt, int menuCode, TCompanionSortOrder order) const;
    // Every cast whose rank earns a back value for the item, by code.
    TQueryRows CompanionQuery2(int menuCode) const;
    // Every cast not deleted, by code.
    TQueryRows CompanionQuery3() const;
    // The distinct casts in charge of the table's open orders ("Code", "RankNo", "Name"), by code.
    TQueryRows OrderCompanionQuery(int rptr) const;
    // Every staff member not deleted ("Code", "Name"), by code.
    TQueryRows StaffQuery() const;
    // The staff on duty on business date dt: clocked in, not out ("Code", "Name"), by code.
    TQueryRows StaffOnDutyQuery(const QDate& dt) const;
    // Items below code 1000 with "MenuClassName" and "UriageClassName", by code.
    TQueryRows MenuItemListQuery() const;
    // The menu master's code change: the item and every row naming its code (recorded orders,
    // set components, stock links, back values, recorded nominations and charge sets, the items
    // that add it on extension) move to newCode in one unit of work; deleting marks it
    // order-stop too. A code already taken fails (EDatabaseError) and changes nothing; so does an
    // item on a table not yet settled or on an order not yet sent (EMenuItemInUse).
    void MoveMenuCode(int oldCode, int newCode, bool deleting = false);
    // Deletes an item by moving it past the live codes, to the code after the highest deleted
    // one (FirstDeletedCode for the first), in one unit of work; the new code.
    int DeleteMenuCode(int code);
    // A "MenuItem" row has the code (a live or a deleted item).
    bool CodeExists(int code) const;
    static constexpr int FirstDeletedCode = 10000;

    // ---- Hourly billing

    // Rewrites the extension lines of every hourly-billed order of the table: one line per
    // order with the number of extension periods run so far (now, or the departure of the
    // guest who nominated the cast). extendDelay: the charge mode's grace in minutes;
    // guests: the table's guest sets. first: statements of the caller's unit that go in the
    // same statement, before the lines are read.
    void CalcHourlyBilling(int rptr, int extendDelay, const class TLateInEarlyOutList& guests, TExecuteBlock first = {});
    // Deletes the table's extension lines of its hourly-billed items.
    void DeleteHourlyBillingExtend(int rptr);
    // Extension periods of an hourly order: elapsed minutes against base time, grace and step.
    // A step of 0 minutes gives no period.
    static int HourlyExtendCount(int elapsed, int baseMinutes, int stepMinutes, int extendDelay);

    // ---- Data clear: every row of the per-day table goes.

    void DeleteKintai();
    void DeleteSalaryAdjust();
    void DeleteShoji();
    void DeleteStaffKintai();
    void DeleteStaffShoji();

private:
    void LoadBackPoints(TTransaction& tr, TMyMenuItem& item);
    QString ScalarText(const QString& sql, int code) const;
    void DeleteHourlyBillingExtend(TTransaction& tr, int rptr);
    void DeleteAll(const char* table);
    std::vector<std::pair<QString, int>> VeinPatterns(const char* table) const;

    TDatabase& FDb;
    std::vector<std::unique_ptr<TMyMenuItem>> FMenuItemBuffer;   // BufferCount entries
    std::set<int> FOrderClasses;
    QString FCompanionQuerySQL;
    TMasterTable FMenuItemTable;
    TMasterTable FMenuClassTable;
    TMasterTable FSetMenuItemTable;
    TMasterTable FCompanionTable;
    QMetaObject::Connection FSortOrderConnection;
};
