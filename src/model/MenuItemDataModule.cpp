/*
 * Keeps the menu in memory, one slot per item code, and answers questions about prices, flags,
 * back points, set menus and extensions from those slots. LoadMenuPreset fills them at
 * construction and has to run again before later changes in the tables show, except for one item's
 * back points, which ReloadBackPointList renews. Questions about casts, staff and who is on duty
 * go to the database at each call. Moving or deleting an item rewrites its code in the tables and
 * leaves the slots alone. CalcHourlyBilling replaces an open bill's extension lines, reading the
 * lines and periods from the database and the extension's price from the slots.
 */
#include "model/MenuItemDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPresetDataModule.h"
#include "model/FieldTexts.h"
#include "model/LateInEarlyOut.h"
#include "model/OpenBill.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>
#include <set>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The "MenuItem" column behind each option flag, in the order of TOptionFlagItem.
constexpr std::array<const char*, OptionFlagItemCount> OptionFlagColumns = {
    "MinoritySale", "ChargeFree", "PointObject", "OrderPrint", "PantryPrint", "Kitchen1Print",
    "Kitchen2Print", "Kitchen3Print", "KOSNoOrder", "ServiceInclude", "ReceiptPrint",
    "CompanionNameDispFlag", "CompanionColorDispFlag", "TableChargeWhenSelectFlag",
    "OrderChargeWhenSelectFlag", "OrderChargeObjectFlag", "ExtendObjectFlag", "CompanionSumField",
    "ARankNominateFlag", "BRankNominateFlag", "AccompanyFlag", "NominateResultFlag",
    "AccompanyResultFlag", "GuideFlag", "CommentRequireFlag", "HourlyBillingFlag",
};

// Marked noreturn so that the Get methods can go straight on to the element access after their
// range test. The list's name follows the message after a carriage return, which tells which list
// was asked.
[[noreturn]] void RaiseIndex(const char* listName)
{
    throw std::out_of_range((u"Indexが範囲を超えています\r"_s + QLatin1String(listName)).toStdString());
}

// Declared ahead of its definition because ReadBackPoints uses it first.
bool AllZero(Currency a, Currency b, Currency c, Currency d);

// The parts of a menu statement, by their "Part": "Code" the item; a back point "A" its rank,
// "B" its set index (NULL: by rank only), "V1".."V4" back point, back charge, free point and
// sales; a set menu's component "Code" its parent, "A" sales class, "B" tax flag, "V1" price,
// "Seq" its stored order; an automatic extension "A" the charge rank, "B" the extension item.
enum TMenuPart { mpBackPoint = 0, mpSetComponent = 1, mpAutoExtend = 2 };

// The back points of the items :FIRST .. :LAST, by rank and by rank and set.
const QString BackPointParts =
    u"SELECT 0 AS \"Part\", \"MenuCode\" AS \"Code\", \"RankNo\" AS \"A\", CAST(NULL AS INTEGER) AS \"B\", "
    "\"BackPoint\" AS \"V1\", \"BackCharge\" AS \"V2\", \"FreePoint\" AS \"V3\", \"Sales\" AS \"V4\", "
    "CAST(0 AS BIGINT) AS \"Seq\" FROM \"BackPoint\" WHERE \"MenuCode\" BETWEEN :FIRST AND :LAST "
    "UNION ALL SELECT 0, \"MenuCode\", \"RankNo\", \"SetIndex\", \"BackPoint\", \"BackCharge\", \"FreePoint\", "
    "\"Sales\", 0 FROM \"BackPointHourly\" WHERE \"MenuCode\" BETWEEN :FIRST AND :LAST "_s;
// Every set menu's components and every automatic extension.
const QString SetParts = u"UNION ALL SELECT 1, \"ParentCode\", \"UriageCode\", \"Tax1Flag\", \"Price\", 0, 0, 0, "
                         "\"KeyCode\" FROM \"SetMenuItem\" "
                         "UNION ALL SELECT 2, \"MenuCode\", \"ChargeRank\", \"ExtendMenuCode\", 0, 0, 0, 0, 0 "
                         "FROM \"AutoExtendMenuItem\" "_s;
// Each part in its order: the back points by item, rank and set, the components as stored.
const QString MenuPartsOrder = u"ORDER BY 1, 9, 2, 3, 4"_s;

// The back points of the items first .. last, one statement for all of them, each row handed
// to the list of itemOf(code) (none: an item not in the cache). With setRow, the same statement
// hands every set menu's component and automatic extension to it: the whole menu's parts in one
// round trip across a LAN.
void ReadBackPoints(TTransaction& tr, int first, int last, const std::function<TMyMenuItem*(int code)>& itemOf,
                    const std::function<void(const TQuery& q)>& setRow = {})
{
    // Without setRow the set menu and extension parts are left out of the statement, so no row can
    // reach the empty function below. The column order of each SELECT has to stay the same, since
    // the rows are read by position.
    TQuery q(tr, BackPointParts + (setRow ? SetParts : QString()) + MenuPartsOrder);
    q.Param(u"FIRST"_s).SetInteger(first);
    q.Param(u"LAST"_s).SetInteger(last);
    q.Open();
    while (q.Next()) {
        // Back points sort first (part 0), then components, then extensions. Anything that is not
        // a back point belongs to the caller.
        if (q.Field(0).AsInteger() != mpBackPoint) {
            setRow(q);
            continue;
        }
        TMyMenuItem* item = itemOf(int(q.Field(1).AsInteger()));
        const Currency bp = q.Field(4).AsCurrency(), bc = q.Field(5).AsCurrency(), fp = q.Field(6).AsCurrency(),
                       sales = q.Field(7).AsCurrency();
        // A row whose four values are all zero is dropped, so Count() and Find() of the lists tell
        // of ranks that really give something. IsNominate relies on this: an item with nothing but
        // zero rows has an empty list and is no nomination.
        if (!item || AllZero(bp, bc, fp, sales))
            continue;
        // A NULL set index marks a row of "BackPoint", valid by rank alone; the rows of
        // "BackPointHourly" carry a set index and go to the other list.
        if (q.Field(3).IsNull())
            item->BackPointList.AddItem(int(q.Field(2).AsInteger()), bp, bc, fp, sales);
        else
            item->BackPointHourlyList.AddItem(int(q.Field(2).AsInteger()), int(q.Field(3).AsInteger()), bp, bc, fp,
                                              sales);
    }
    q.Close();
}

bool AllZero(Currency a, Currency b, Currency c, Currency d)
{
    return a == Currency() && b == Currency() && c == Currency() && d == Currency();
}

// Minutes since midnight, used here for lengths of time: 01:30 gives 90. Seconds are dropped, and
// a time that is not set gives 0, which HourlyExtendCount takes as nothing to bill.
int MinutesOf(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }

// Slot 0 does not count as cached: it is the blank item handed out for codes that have no slot.
bool InCache(int code) { return code >= 1 && code < TMenuItemDataModule::BufferCount; }

} // namespace

// ---------------------------------------------------------------- lists

void TBackPointList::AddItem(int rankNo, Currency backPoint, Currency backCharge, Currency freePoint, Currency sales)
{
    // Appends without looking for an entry of the same rank; with two of them Find would return
    // the earlier one.
    TBackPoint item;
    item.RankNo = rankNo;
    item.BackPoint = backPoint;
    item.BackCharge = backCharge;
    item.FreePoint = freePoint;
    item.Sales = sales;
    FItems.push_back(item);
}

// Returns a position for Get, not a rank, and -1 when the rank has no entry. Get throws on -1, so
// the result has to be tested first.
int TBackPointList::Find(int rankNo) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].RankNo == rankNo)
            return int(i);
    return -1;
}

// Throws std::out_of_range for a position outside 0..Count()-1. The reference points into the list
// and does not outlive a further AddItem or Clear.
const TBackPoint& TBackPointList::Get(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex("TBackPointList");
    return FItems[size_t(index)];
}

void TBackPointHourlyList::AddItem(int rankNo, int setIndex, Currency backPoint, Currency backCharge,
                                   Currency freePoint, Currency sales)
{
    TBackPointHourly item;
    item.RankNo = rankNo;
    item.SetIndex = setIndex;
    item.BackPoint = backPoint;
    item.BackCharge = backCharge;
    item.FreePoint = freePoint;
    item.Sales = sales;
    FItems.push_back(item);
}

// Both rank and set index have to match. There is no fallback to the values by rank only, which
// are held in TBackPointList; -1 means no entry for this pair.
int TBackPointHourlyList::Find(int rankNo, int setIndex) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].RankNo == rankNo && FItems[i].SetIndex == setIndex)
            return int(i);
    return -1;
}

const TBackPointHourly& TBackPointHourlyList::Get(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex("TBackPointHourlyList");
    return FItems[size_t(index)];
}

// ---------------------------------------------------------------- TMyMenuItem

void TMyMenuItem::Clear()
{
    // The summary class and the colour survive the reset, so a slot whose item has left the table
    // still has its last ones. For an item that is in the table LoadMenuPreset overwrites both.
    const int summaryClass = CompanionSummaryClass;
    const int color = NominateColor;
    *this = TMyMenuItem();
    CompanionSummaryClass = summaryClass;
    NominateColor = color;
}

// 0 means that this charge rank has no automatic extension. The map is filled from
// "AutoExtendMenuItem" and is separate from the item's single ExtendMenuCode, which hourly billing
// uses.
int TMyMenuItem::GetExtendMenuCode(int chargeRank) const
{
    const auto it = AutoExtend.find(chargeRank);
    return it == AutoExtend.end() ? 0 : it->second;
}

// An item counts as a nomination when it gives back points by rank, is summed per cast and is not
// a shared order charge. Values by rank and set alone do not make it one.
bool TMyMenuItem::IsNominate() const
{
    return BackPointList.Count() > 0 && OptionFlag.Has(opCompanionSumField)
        && !OptionFlag.Has(opShareOrderChargeObject);
}

// ---------------------------------------------------------------- module

TMenuItemDataModule::TMenuItemDataModule(TDatabase& db, TSystemPresetDataModule* settings)
    : FDb(db), FMenuItemTable(db, "MenuItem"), FMenuClassTable(db, "MenuClass"),
      FSetMenuItemTable(db, "SetMenuItem"), FCompanionTable(db, "Companion")
{
    // These handlers decide how the master tables show and take the fields; the cache below reads
    // the raw columns and is not touched by them.
    for (TMasterTable* table : {&FMenuItemTable, &FSetMenuItemTable}) {
        table->SetTextHandler(u"Tax1Flag"_s, TaxFlagHandler());
        table->SetTextHandler(u"Tax2Flag"_s, TaxFlagHandler());
    }
    // The set menu's list shows its components' amounts as money ("2,000").
    FSetMenuItemTable.SetTextHandler(u"Price"_s, YenHandler());
    FMenuItemTable.SetTextHandler(u"IncludePattern"_s, IncludePatternHandler());
    FMenuItemTable.SetTextHandler(u"FractionUnit"_s, FractionUnitHandler());
    FMenuItemTable.SetTextHandler(u"FractionOmit"_s, FractionOmitHandler());
    for (const QString& time : {u"IncludeTime"_s, u"HourlyBaseTime"_s, u"HourlyExtendTime"_s})
        FMenuItemTable.SetTextHandler(time, IncludeTimeHandler());
    // All slots are made before the first load, because the load indexes them by item code. Each
    // item has its own allocation, and later loads refill it in place.
    FMenuItemBuffer.reserve(BufferCount);
    for (int i = 0; i < BufferCount; ++i)
        FMenuItemBuffer.push_back(std::make_unique<TMyMenuItem>());
    LoadMenuPreset();
    SetCompanionSortOrder(SystemPreset.CompanionSortOrder);
    // The settings module may be absent; the order set above then stays until
    // SetCompanionSortOrder is called directly.
    if (settings)
        FSortOrderConnection = QObject::connect(settings, &TSystemPresetDataModule::CompanionSortOrderChanged,
                                                settings, [this](TCompanionSortOrder order) { SetCompanionSortOrder(order); });
}

// The connected lambda holds this, so the connection has to end here: a change of the sort order
// after the module is gone would otherwise call into freed memory.
TMenuItemDataModule::~TMenuItemDataModule()
{
    QObject::disconnect(FSortOrderConnection);
}

// Rereads both lists of one item. They are emptied first because ReadBackPoints only appends;
// without that each reload would double the entries. The range is one code wide, so every row
// belongs to this item and the code passed to the lambda can be ignored.
void TMenuItemDataModule::LoadBackPoints(TTransaction& tr, TMyMenuItem& item)
{
    item.BackPointList.Clear();
    item.BackPointHourlyList.Clear();
    ReadBackPoints(tr, item.Code, item.Code, [&](int) { return &item; });
}

void TMenuItemDataModule::LoadMenuPreset()
{
    QElapsedTimer timer;
    timer.start();
    // The slots are reset, not replaced, so references handed out by GetMenuItem still point at
    // living items after a reload, though their contents change. Resetting all of them first also
    // blanks items that have gone from the table.
    for (auto& item : FMenuItemBuffer)
        item->Clear();
    FOrderClasses.clear();

    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT * FROM \"MenuItem\" WHERE \"Code\" BETWEEN 1 AND 999 ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) {
        // The code is the index. The statement's range of 1 to 999 is what keeps this inside the
        // buffer, so BufferCount must stay above 999 and the two limits have to be changed
        // together.
        TMyMenuItem& item = *FMenuItemBuffer[size_t(q.Field(u"Code"_s).AsInteger())];
        auto integer = [&q](const char* name) { return int(q.Field(QLatin1String(name)).AsInteger()); };
        item.Code = integer("Code");
        item.Name = q.Field(u"Name"_s).AsString();
        item.Price = q.Field(u"Price"_s).AsCurrency();
        item.IncludePattern = int16_t(integer("IncludePattern"));
        item.HourlyBaseTime = q.Field(u"HourlyBaseTime"_s).AsTime();
        item.HourlyExtendTime = q.Field(u"HourlyExtendTime"_s).AsTime();
        item.HourlyBaseCharge = q.Field(u"HourlyBaseCharge"_s).AsCurrency();
        item.HourlyExtendCharge = q.Field(u"HourlyExtendCharge"_s).AsCurrency();
        item.CompanionSummaryClass = integer("CompanionSummaryClass");
        item.NominateColor = integer("NominateColor");
        item.OptionFlag = TOptionFlag();
        // The loop number is both the position in OptionFlagColumns and the TOptionFlagItem value.
        // A flag added to the enum needs its column at the same position, or every later flag
        // reads the wrong column.
        for (int f = 0; f < OptionFlagItemCount; ++f)
            if (integer(OptionFlagColumns[size_t(f)]) != 0)
                item.OptionFlag.Include(TOptionFlagItem(f));
        item.Tax1Flag = int16_t(integer("Tax1Flag"));
        item.Tax2Flag = int16_t(integer("Tax2Flag"));
        item.UriageCode = integer("UriageCode");
        item.RoomCharge = q.Field(u"RoomCharge"_s).AsCurrency();
        item.RoomChargeRate = integer("RoomChargeRate");
        item.FractionUnit = integer("FractionUnit");
        item.FractionOmit = integer("FractionOmit");
        // Held as minutes, unlike the two hourly times above, which stay clock times.
        item.IncludeTime = MinutesOf(q.Field(u"IncludeTime"_s).AsTime());
        item.ExtendMenuCode = integer("ExtendMenuCode");
        // FOrderClasses gathers the sales classes in use: here those of the items, further down
        // those of the set menu components, which may belong to a class that no item has itself.
        FOrderClasses.insert(item.UriageCode);
    }
    q.Close();
    // The items' back points, the set menus' components (in their stored order) and the
    // automatic extensions by rank in one read for the whole menu, not two per item.
    ReadBackPoints(
        scope.Transaction(), 1, BufferCount - 1,
        [&](int code) {
            // A slot whose Code does not match was not filled by the read above, so back points
            // left for a code without a menu item are dropped.
            return InCache(code) && FMenuItemBuffer[size_t(code)]->Code == code ? FMenuItemBuffer[size_t(code)].get()
                                                                               : nullptr;
        },
        [&](const TQuery& part) {
            // The columns change meaning with the part. For a component, a is the sales class and
            // b the tax flag; for an extension, a is the charge rank and b the item added.
            const int code = int(part.Field(1).AsInteger());
            const int a = int(part.Field(2).AsInteger());
            const int b = int(part.Field(3).AsInteger());
            const qint64 kind = part.Field(0).AsInteger();
            if (kind == mpSetComponent) {
                FOrderClasses.insert(a);
                // Components are appended in the order the rows arrive, which the statement sorts
                // by "KeyCode"; that is the only thing that keeps their stored order in the cache.
                if (InCache(code))
                    FMenuItemBuffer[size_t(code)]->SetMenu.push_back({a, part.Field(4).AsCurrency(), b});
            } else if (kind == mpAutoExtend && InCache(code)) {
                FMenuItemBuffer[size_t(code)]->AutoExtend[a] = b;
            }
        });
    scope.Commit();
    OperationLog().WriteLogFile(u"LoadMenuItem:%1ms"_s.arg(timer.elapsed()));
}

// Brings only the back points of this item up to date after an edit; name, price, flags and set
// menu stay as last loaded. A code outside the cache is ignored.
void TMenuItemDataModule::ReloadBackPointList(int code)
{
    if (!InCache(code))
        return;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    LoadBackPoints(scope.Transaction(), *FMenuItemBuffer[size_t(code)]);
    scope.Commit();
}

// Never fails: a code outside the cache gives the blank slot 0, and a code with no row gives its
// own blank slot. Callers that must know whether the item exists have to look at its Code.
const TMyMenuItem& TMenuItemDataModule::GetMenuItem(int code) const
{
    return *FMenuItemBuffer[InCache(code) ? size_t(code) : 0];
}

// Looks the barcode up in the table but hands out the cached item. On false, buf points at the
// blank item and not at null, so it can be read either way.
bool TMenuItemDataModule::GetMenuItem(const QString& barcode, const TMyMenuItem*& buf) const
{
    buf = FMenuItemBuffer[0].get();
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Code\" FROM \"MenuItem\" WHERE \"Barcode\" = :BARCODE"_s);
    q.Param(u"BARCODE"_s).SetString(barcode);
    const bool found = q.OpenFirst();
    const int code = found ? int(q.Field(0).AsInteger()) : 0;
    q.Close();
    scope.Commit();
    // A code outside the cache is no item of ours.
    if (!found || !InCache(code))
        return false;
    buf = FMenuItemBuffer[size_t(code)].get();
    return true;
}

int TMenuItemDataModule::GetNominateColor(int code) const { return GetMenuItem(code).NominateColor; }

int TMenuItemDataModule::GetBackPointListCount(int code) const { return GetMenuItem(code).BackPointList.Count(); }

// 0 when the item or the rank has no automatic extension; an unknown item is the blank slot, whose
// map is empty.
int TMenuItemDataModule::GetAutoExtendCode(int menuCode, int chargeRank) const
{
    return GetMenuItem(menuCode).GetExtendMenuCode(chargeRank);
}

// A negative extendCode asks whether the item has any automatic extension at all. With extensions
// {1: 0, 2: 45}, -1 finds the 45 and gives true, 45 gives true and 46 gives false.
bool TMenuItemDataModule::IsAutoExtendCode(int menuCode, int extendCode) const
{
    for (const auto& [rank, ext] : GetMenuItem(menuCode).AutoExtend)
        if (extendCode < 0 ? ext > 0 : ext == extendCode)
            return true;
    return false;
}

// Gives (name, code) pairs in code order. With autoExtendOnly, only nominations that have an
// automatic extension for at least one charge rank are listed.
std::vector<std::pair<QString, int>> TMenuItemDataModule::GetNominationMenuList(bool autoExtendOnly) const
{
    std::vector<std::pair<QString, int>> list;
    for (int code = 1; code < BufferCount; ++code) {
        const TMyMenuItem& item = *FMenuItemBuffer[size_t(code)];
        if (item.IsNominate() && (!autoExtendOnly || IsAutoExtendCode(code, -1)))
            list.emplace_back(item.Name, code);
    }
    return list;
}

// The reverse question to GetAutoExtendCode: is menuCode what some hourly-billed item adds
// automatically? It walks the whole cache, as there is no index from the added item back to its
// owners.
bool TMenuItemDataModule::IsHourlyBillingExtendMenu(int menuCode) const
{
    for (int code = 1; code < BufferCount; ++code)
        if (FMenuItemBuffer[size_t(code)]->OptionFlag.Has(opHourlyBilling) && IsAutoExtendCode(code, menuCode))
            return true;
    return false;
}

bool TMenuItemDataModule::CheckMenuItem(int code) const
{
    // Read from the table, not the cache: the master screen checks what it is about to save.
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"ExtendMenuCode\" FROM \"AutoExtendMenuItem\" "
                                  "WHERE \"MenuCode\" = :CODE AND \"ChargeRank\" = :RANK"_s);
    bool ok = true;
    // Every charge rank from 1 to 20 needs a row with an extension item; the first gap ends the
    // loop and gives false. The one statement is opened again for each rank, so it has to be
    // closed at the end of each turn.
    for (int rank = 1; rank <= 20 && ok; ++rank) {
        q.Param(u"CODE"_s).SetInteger(code);
        q.Param(u"RANK"_s).SetInteger(rank);
        if (!q.OpenFirst() || q.Field(0).IsNull())
            ok = false;
        else {
            const int ext = int(q.Field(0).AsInteger());
            // The extension item itself is looked up in the cache, so an item stored since the
            // last LoadMenuPreset is not yet accepted here.
            ok = InCache(ext) && GetMenuItem(ext).Code != 0;
        }
        q.Close();
    }
    scope.Commit();
    return ok;
}

// Gives each component's name with its print destinations as flag bits, read fresh because the
// cached SetMenu entries hold neither.
std::vector<std::pair<QString, uint32_t>> TMenuItemDataModule::GetSetMenuNameList(int parentCode) const
{
    std::vector<std::pair<QString, uint32_t>> list;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Name\", \"OrderPrint\", \"PantryPrint\", \"Kitchen1Print\", "
                                  "\"Kitchen2Print\", \"Kitchen3Print\" FROM \"SetMenuItem\" WHERE \"ParentCode\" = :CODE"_s);
    q.Param(u"CODE"_s).SetInteger(parentCode);
    q.Open();
    while (q.Next()) {
        TOptionFlag flags;
        // The order must follow the five print columns of the SELECT: bits[i] stands for column i
        // + 1, column 0 being the name.
        const TOptionFlagItem bits[] = {opOrderPrint, opPantryPrint, opKitchen1Print, opKitchen2Print, opKitchen3Print};
        for (int i = 0; i < 5; ++i)
            if (q.Field(i + 1).AsInteger() != 0)
                flags.Include(bits[i]);
        list.emplace_back(q.Field(0).AsString(), flags.ToInt());
    }
    q.Close();
    scope.Commit();
    return list;
}

// ---------------------------------------------------------------- pickers, lists, code change

namespace {
// Lists the casts at work on the business date (started, not yet ended) whose rank gets something
// for the item: a rank counts when at least one of its four back values is above 0. Only the ORDER
// BY depends on the order wanted.
QString CompanionQueryText(TCompanionSortOrder order)
{
    // The carriage returns between the pieces also serve as the blanks that separate the SQL
    // words, so the pieces need none at their ends.
    return QStringList{
        u"SELECT C.\"Code\", C.\"RankNo\", C.\"Name\" FROM \"Companion\" C, \"Kintai\" K"_s,
        u"WHERE C.\"Code\" = K.\"CompanionCode\" AND K.\"DataDate\" = :DT"_s,
        u"AND K.\"StartTime\" IS NOT NULL AND K.\"EndTime\" IS NULL"_s,
        u"AND (C.\"RankNo\" IN (SELECT B.\"RankNo\" FROM \"BackPoint\" B"_s,
        u"WHERE B.\"MenuCode\" = :MENU_CODE"_s,
        u"AND (\"BackPoint\" > 0 OR \"BackCharge\" > 0 OR \"Sales\" > 0 OR \"FreePoint\" > 0)"_s,
        u"))"_s,
        order == csoName ? u"ORDER BY C.\"Name\""_s : u"ORDER BY C.\"Code\""_s,
    }.join(u'\r');
}
} // namespace

// Builds the text once, so CompanionQuery without an order only has to fill in the parameters.
// Runs at construction and again when the setting changes.
void TMenuItemDataModule::SetCompanionSortOrder(TCompanionSortOrder order)
{
    FCompanionQuerySQL = CompanionQueryText(order);
}

TQueryRows TMenuItemDataModule::CompanionQuery(const QDate& dt, int menuCode) const
{
    return TQueryRows::Read(FDb, FCompanionQuerySQL, {{u"DT"_s, dt}, {u"MENU_CODE"_s, menuCode}});
}

// Uses the given order for this call alone; the stored statement is left as it is.
TQueryRows TMenuItemDataModule::CompanionQuery(const QDate& dt, int menuCode, TCompanionSortOrder order) const
{
    return TQueryRows::Read(FDb, CompanionQueryText(order), {{u"DT"_s, dt}, {u"MENU_CODE"_s, menuCode}});
}

// The same test on the rank's back values as CompanionQuery, but without looking at attendance, so
// casts who are not at work are offered too.
TQueryRows TMenuItemDataModule::CompanionQuery2(int menuCode) const
{
    return TQueryRows::Read(FDb, u"SELECT C.\"Code\", C.\"RankNo\", C.\"Name\" FROM \"Companion\" C "
                                  "WHERE C.\"RankNo\" IN (SELECT B.\"RankNo\" FROM \"BackPoint\" B "
                                  "WHERE B.\"MenuCode\" = :MENU_CODE AND (B.\"BackPoint\" > 0 OR "
                                  "B.\"BackCharge\" > 0 OR B.\"Sales\" > 0 OR B.\"FreePoint\" > 0)) "
                                  "ORDER BY C.\"Code\""_s,
                            {{u"MENU_CODE"_s, menuCode}});
}

TQueryRows TMenuItemDataModule::CompanionQuery3() const
{
    return TQueryRows::Read(FDb, u"SELECT \"Code\", \"RankNo\", \"Name\" FROM \"Companion\" "
                                  "WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
}

// The casts named on the order lines of one table. A cast on several lines comes back once,
// because the lines are only tested through IN and not joined.
TQueryRows TMenuItemDataModule::OrderCompanionQuery(int rptr) const
{
    return TQueryRows::Read(FDb, u"SELECT C.\"Code\", C.\"RankNo\", C.\"Name\" FROM \"Companion\" C "
                                  "WHERE C.\"Code\" IN (SELECT O.\"Tanto\" FROM \"MeisaiOrder\" O "
                                  "WHERE O.\"Rptr\" = :RPTR AND O.\"Tanto\" > 0) ORDER BY C.\"Code\""_s,
                            {{u"RPTR"_s, rptr}});
}

TQueryRows TMenuItemDataModule::StaffQuery() const
{
    return TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\" FROM \"Staff\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
}

TQueryRows TMenuItemDataModule::StaffOnDutyQuery(const QDate& dt) const
{
    return TQueryRows::Read(FDb, u"SELECT S.\"Code\", S.\"Name\" FROM \"Staff\" S, \"StaffKintai\" K "
                                  "WHERE S.\"Code\" = K.\"StaffCode\" AND K.\"DataDate\" = :DT "
                                  "AND K.\"StartTime\" IS NOT NULL AND K.\"EndTime\" IS NULL ORDER BY S.\"Code\""_s,
                            {{u"DT"_s, dt}});
}

// Both joins are inner joins, so an item is listed only when its menu class and its sales class
// both exist. The limit keeps out codes beyond the cache, where deleted items may lie.
TQueryRows TMenuItemDataModule::MenuItemListQuery() const
{
    return TQueryRows::Read(FDb, u"SELECT MI.*, MC.\"Name\" AS \"MenuClassName\", "
                                  "UC.\"Name\" AS \"UriageClassName\" FROM \"MenuItem\" MI "
                                  "JOIN \"MenuClass\" MC ON MC.\"Code\" = MI.\"MenuClass\" "
                                  "JOIN \"UriageClass\" UC ON UC.\"Code\" = MI.\"UriageCode\" "
                                  "WHERE MI.\"Code\" < :LIMIT ORDER BY MI.\"Code\""_s,
                            {{u"LIMIT"_s, BufferCount}});
}

namespace {

// The rows of tables not yet settled or orders not yet sent that name an item: while one
// exists the item keeps its code, or the bill would charge whatever item takes the code next.
bool NamedByOpenWork(TTransaction& tr, int code)
{
    // RDB$DATABASE is the system table with exactly one row, so the statement returns one row when
    // any of the four EXISTS holds and none otherwise.
    TQuery q(tr, u"SELECT FIRST 1 1 FROM RDB$DATABASE WHERE "
                 "EXISTS (SELECT 1 FROM \"MeisaiOrder\" WHERE \"MenuCode\" = :CODE) "
                 "OR EXISTS (SELECT 1 FROM \"NominateItem\" WHERE \"MenuCode\" = :CODE) "
                 "OR EXISTS (SELECT 1 FROM \"OrderTemp\" WHERE \"Code\" = :CODE) "
                 "OR EXISTS (SELECT 1 FROM \"RegiMinusOrderTemp\" WHERE \"Code\" = :CODE)"_s);
    q.Param(u"CODE"_s).SetInteger(code);
    const bool named = q.OpenFirst();
    q.Close();
    return named;
}

} // namespace

// Thrown by MoveMenuCode before it has changed anything. The text is meant for the staff: an
// unsettled bill or an unsent order holds the item, so it can be neither moved nor deleted.
EMenuItemInUse::EMenuItemInUse()
    : std::runtime_error(u"精算前の伝票か送信前のオーダーにこの商品があるため、移動も削除もできません。"_s.toStdString())
{
}

// Renames an item's code by running one UPDATE for each table and column listed. The new code has
// to be free, which CodeExists can tell beforehand. The cache goes on showing the old code until
// LoadMenuPreset runs again.
void TMenuItemDataModule::MoveMenuCode(int oldCode, int newCode, bool deleting)
{
    // (table, column) pairs of this file. The item itself moves before its stock links: they
    // name it through a foreign key and could not point at a code that does not exist yet
    // (the key carries them along; their own statement then finds nothing left). The items
    // added on extension follow the item too.
    static const std::pair<const char*, const char*> moves[] = {
        {"UriageOrder", "MenuCode"},        {"SetMenuItem", "ParentCode"},
        {"MenuItem", "Code"},               {"ItemLink", "MenuCode"},
        {"BackPoint", "MenuCode"},          {"UriageNominateItem", "MenuCode"},
        {"UriageSetChargeRank", "MenuCode"}, {"BackPointHourly", "MenuCode"},
        {"MenuItem", "ExtendMenuCode"},     {"AutoExtendMenuItem", "ExtendMenuCode"},
    };
    TTransactionScope scope(FDb);
    // Checked in the same transaction as the updates and ahead of them, so a refusal leaves every
    // table as it was.
    if (NamedByOpenWork(scope.Transaction(), oldCode)) throw EMenuItemInUse();
    for (const auto& [table, column] : moves) {
        const QString c = QLatin1String(column);
        TQuery q(scope.Transaction(), u"UPDATE \"%1\" SET \"%2\" = :NEW_CODE WHERE \"%2\" = :OLD_CODE"_s
                                          .arg(QLatin1String(table), c));
        q.Param(u"NEW_CODE"_s).SetInteger(newCode);
        q.Param(u"OLD_CODE"_s).SetInteger(oldCode);
        q.Execute();
    }
    // Runs after the moves because the row is by now found under newCode. The flag goes on the
    // moved row, which keeps its other values.
    if (deleting) {
        TQuery stop(scope.Transaction(), u"UPDATE \"MenuItem\" SET \"KOSNoOrder\" = 1 WHERE \"Code\" = :CODE"_s);
        stop.Param(u"CODE"_s).SetInteger(newCode);
        stop.Execute();
    }
    scope.Commit();
}

// Asks the table and not the cache, so codes beyond the cache are found as well. A row always
// yields a non-empty text, since a number is never blank.
bool TMenuItemDataModule::CodeExists(int code) const
{
    return !ScalarText(u"SELECT \"Code\" FROM \"MenuItem\" WHERE \"Code\" = :CODE"_s, code).isEmpty();
}

// Deleting keeps the row: the item moves to the next code from FirstDeletedCode upwards, and past
// sales in "UriageOrder" follow it and still find its name. Returns the new code; EMenuItemInUse
// passes through to the caller.
int TMenuItemDataModule::DeleteMenuCode(int code)
{
    TTransactionScope scope(FDb);
    // Back values left behind at deleted codes by earlier versions would block the new code.
    TQuery orphans(scope.Transaction(), u"DELETE FROM \"BackPoint\" B WHERE B.\"MenuCode\" >= :FIRST AND NOT EXISTS "
                                        "(SELECT 1 FROM \"MenuItem\" M WHERE M.\"Code\" = B.\"MenuCode\")"_s);
    orphans.Param(u"FIRST"_s).SetInteger(FirstDeletedCode);
    orphans.Execute();
    TQuery last(scope.Transaction(), u"SELECT MAX(\"Code\") FROM \"MenuItem\" WHERE \"Code\" >= :FIRST"_s);
    last.Param(u"FIRST"_s).SetInteger(FirstDeletedCode);
    // MAX over no rows still returns one row holding NULL, hence the second test. With no deleted
    // item yet the result is FirstDeletedCode itself; if the highest is FirstDeletedCode + 4, it
    // is FirstDeletedCode + 5.
    const int newCode = last.OpenFirst() && !last.Field(0).IsNull() ? int(last.Field(0).AsInteger()) + 1 : FirstDeletedCode;
    last.Close();
    MoveMenuCode(code, newCode, true);
    scope.Commit();
    return newCode;
}

// ---------------------------------------------------------------- casts and staff

QString TMenuItemDataModule::ScalarText(const QString& sql, int code) const
{
    // Returns the first column of the first row as text, or an empty text when there is no row.
    // The statement passed in has to name its one parameter :CODE.
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), sql);
    q.Param(u"CODE"_s).SetInteger(code);
    const QString value = q.OpenFirst() ? q.Field(0).AsString() : QString();
    q.Close();
    scope.Commit();
    return value;
}

QString TMenuItemDataModule::GetCompanionName(int companionCode) const
{
    return ScalarText(u"SELECT \"Name\" FROM \"Companion\" WHERE \"Code\" = :CODE"_s, companionCode);
}

// Reads names and ranks of many casts in few round trips. Codes without a row are missing from the
// result, and an empty set reads nothing.
std::map<int, TMenuItemDataModule::TCompanionNameRank> TMenuItemDataModule::GetCompanions(const std::set<int>& codes) const
{
    // The codes go as one text ",7,12,...," in one parameter: the statement's text stays the
    // same and is kept prepared. A text holds 500 codes at most.
    constexpr size_t CodesPerRead = 500;
    std::map<int, TCompanionNameRank> casts;
    for (auto code = codes.begin(); code != codes.end();) {
        QString list = u","_s;
        // The inner loop moves the outer iterator on, which is why the outer one has no step: 1200
        // codes go as 500, 500 and 200. A code takes at most 11 characters and its comma, so a
        // full list is at most 500 × 12 + 1 = 6001 long and fits the 8000 of the cast.
        for (size_t n = 0; n < CodesPerRead && code != codes.end(); ++n, ++code) list += QString::number(*code) + u',';
        // The commas on both sides make whole codes match: in ",7,12," the search for ",1," finds
        // nothing although 12 begins with 1.
        const TQueryRows rows = TQueryRows::Read(
            FDb, u"SELECT \"Code\", \"Name\", \"RankNo\" FROM \"Companion\" "
                 "WHERE POSITION(',' || \"Code\" || ',' IN CAST(:CODES AS VARCHAR(8000))) > 0"_s,
            {{u"CODES"_s, list}});
        for (int i = 0; i < rows.Count(); ++i)
            casts[int(rows.Field(i, 0).AsInteger())] = {rows.Field(i, 1).AsString(), int(rows.Field(i, 2).AsInteger())};
    }
    return casts;
}

std::map<int, QString> TMenuItemDataModule::GetCompanionNames(const std::set<int>& codes) const
{
    std::map<int, QString> names;
    for (auto& [code, cast] : GetCompanions(codes)) names.emplace(code, std::move(cast.Name));
    return names;
}

// An empty text stands for a code with no name in the map.
QString TMenuItemDataModule::NameOf(const std::map<int, QString>& names, int code)
{
    const auto name = names.find(code);
    return name != names.end() ? name->second : QString();
}

// One read for the distinct codes, then one entry for each code given, in the given order: {12, 7,
// 12} gives three names. An unknown code gives an empty entry, so positions still match the input.
QStringList TMenuItemDataModule::GetCompanionNameList(const std::vector<int>& codes) const
{
    const std::map<int, QString> names = GetCompanionNames({codes.begin(), codes.end()});
    QStringList list;
    for (const int code : codes) list << NameOf(names, code);
    return list;
}

int TMenuItemDataModule::GetCompanionRank(int companionCode) const
{
    // An unknown cast gives an empty text, and toInt makes that 0.
    return ScalarText(u"SELECT \"RankNo\" FROM \"Companion\" WHERE \"Code\" = :CODE"_s, companionCode).toInt();
}

QString TMenuItemDataModule::GetCompanionMailAddress(int companionCode) const
{
    return ScalarText(u"SELECT \"MailAddress\" FROM \"Companion\" WHERE \"Code\" = :CODE"_s, companionCode);
}

QString TMenuItemDataModule::GetStaffName(int staffCode) const
{
    return ScalarText(u"SELECT \"Name\" FROM \"Staff\" WHERE \"Code\" = :CODE"_s, staffCode);
}

// Reads the names of all lines of the client to pick out one. For several lines call
// GetOrderTempCompanionNames once and look them up there.
QString TMenuItemDataModule::GetCompanionNameFromOrderTemp(qint64 serialNo, int clientNo) const
{
    const std::map<qint64, QString> names = GetOrderTempCompanionNames(clientNo);
    const auto name = names.find(serialNo);
    return name != names.end() ? name->second : QString();
}

// Maps each unsent order line of one client to its cast's name. Lines without a cast, or with a
// cast that has no row, are missing from the map.
std::map<qint64, QString> TMenuItemDataModule::GetOrderTempCompanionNames(int clientNo) const
{
    const TQueryRows rows = TQueryRows::Read(
        FDb, u"SELECT OT.\"SerialNo\", CO.\"Name\" FROM \"OrderTemp\" OT JOIN \"Companion\" CO "
             "ON CO.\"Code\" = OT.\"TantoCode\" WHERE OT.\"ClientNo\" = :CLIENT AND OT.\"TantoCode\" > 0"_s,
        {{u"CLIENT"_s, clientNo}});
    std::map<qint64, QString> names;
    for (int i = 0; i < rows.Count(); ++i) names[rows.Field(i, 0).AsInteger()] = rows.Field(i, 1).AsString();
    return names;
}

// Gives (pattern, code) pairs of the people who have a pattern stored and are not marked deleted.
std::vector<std::pair<QString, int>> TMenuItemDataModule::VeinPatterns(const char* table) const
{
    std::vector<std::pair<QString, int>> list;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    // The table name is one of two fixed names of this file.
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"FingerPrintData\" FROM \"%1\" "
                                  "WHERE \"FingerPrintData\" IS NOT NULL AND \"DeleteFlag\" = 0"_s
                                      .arg(QLatin1String(table)));
    q.Open();
    while (q.Next())
        list.emplace_back(q.Field(1).AsString(), int(q.Field(0).AsInteger()));
    q.Close();
    scope.Commit();
    return list;
}

std::vector<std::pair<QString, int>> TMenuItemDataModule::GetCompanionVeinPattern() const
{
    return VeinPatterns("Companion");
}

std::vector<std::pair<QString, int>> TMenuItemDataModule::GetStaffVeinPattern() const { return VeinPatterns("Staff"); }

// Compares the stored text for equality, so it finds a pattern that was itself read from the
// table, not a new reading that merely resembles it. 0 means none was found.
int TMenuItemDataModule::FindCompanionByVeinPattern(const QString& veinPattern) const
{
    for (const auto& [pattern, code] : GetCompanionVeinPattern())
        if (pattern == veinPattern)
            return code;
    return 0;
}

// ---------------------------------------------------------------- hourly billing

int TMenuItemDataModule::HourlyExtendCount(int elapsed, int baseMinutes, int stepMinutes, int extendDelay)
{
    // Nothing is due without a base or a step; this also keeps the division below from dividing by
    // 0.
    if (baseMinutes <= 0 || stepMinutes <= 0 || elapsed < baseMinutes + extendDelay)
        return 0;
    const int over = elapsed - baseMinutes - extendDelay;
    // Rounds up, so a period counts as soon as it has begun. With base 60, step 30 and delay 5, 65
    // minutes give 0, 66 give (1 + 29) / 30 = 1, 95 still give 1 and 96 give (31 + 29) / 30 = 2.
    return (over + stepMinutes - 1) / stepMinutes;
}

namespace {

// PSQL that deletes table :"R"'s extension lines: the lines of the extension items of its hourly
// items, gathered (sorted) before the first goes, and lines of item 0, which hourly items
// without an extension item left. Needs the variable "C".
const QString DeleteExtensionLines =
    u"DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = :\"R\" AND \"MenuCode\" = 0; "
    "FOR SELECT DISTINCT M.\"ExtendMenuCode\" FROM \"MeisaiOrder\" O, \"MenuItem\" M "
    "WHERE O.\"Rptr\" = :\"R\" AND O.\"MenuCode\" = M.\"Code\" AND M.\"HourlyBillingFlag\" = 1 "
    "AND M.\"ExtendMenuCode\" <> 0 INTO :\"C\" DO "
    "DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = :\"R\" AND \"MenuCode\" = :\"C\"; "_s;

} // namespace

// Works inside the caller's transaction and leaves the commit to the caller, so that the deletion
// can be part of a larger change.
void TMenuItemDataModule::DeleteHourlyBillingExtend(TTransaction& tr, int rptr)
{
    TQuery del(tr, u"EXECUTE BLOCK (\"R\" INTEGER = :RPTR) AS DECLARE \"C\" INTEGER; BEGIN "_s
                       + DeleteExtensionLines + u"END"_s);
    del.Param(u"RPTR"_s).SetInteger(rptr);
    del.Execute();
}

// The same as a unit of work of its own.
void TMenuItemDataModule::DeleteHourlyBillingExtend(int rptr)
{
    TTransactionScope scope(FDb);
    DeleteHourlyBillingExtend(scope.Transaction(), rptr);
    scope.Commit();
}

void TMenuItemDataModule::CalcHourlyBilling(int rptr, int extendDelay, const TLateInEarlyOutList& guests,
                                            TExecuteBlock first)
{
    // Taken once, so that every line written carries the same time and every order still running
    // is measured up to the same moment.
    const QDateTime now = TClock::Now();
    // Deleting the old lines and writing the new ones is one unit: no terminal ever sees the
    // table without its extension lines.
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();

    // Base and Step are whole minutes, already converted by MinutesOf.
    struct THourlyOrder {
        QDateTime At;
        int Tanto, TantoRank, MenuCode, ExtendMenuCode, Base, Step;
    };
    std::vector<THourlyOrder> hourly;
    {
        // The caller's statements, the deletion of the lines of item 0 (hourly items without an
        // extension item left them) and the read of the hourly-billed lines in one statement.
        const QString r = first.Input(u"INTEGER"_s, rptr);
        // The caller's statements stand before these in the same block, so order lines they add or
        // remove are already counted in this read. Input gives the text by which the block refers
        // to the table number, and it is used twice here.
        first.Add(u"DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = %1 AND \"MenuCode\" = 0; "
                  "FOR SELECT O.\"DateTime\", O.\"Tanto\", O.\"TantoRank\", O.\"MenuCode\", M.\"ExtendMenuCode\", "
                  "M.\"HourlyBaseTime\", M.\"HourlyExtendTime\" FROM \"MeisaiOrder\" O JOIN \"MenuItem\" M "
                  "ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"Rptr\" = %1 AND M.\"HourlyBillingFlag\" = 1 "
                  "ORDER BY O.\"KeyNo\" INTO :\"At\", :\"Tanto\", :\"TantoRank\", :\"MenuCode\", "
                  ":\"ExtendMenuCode\", :\"Base\", :\"Step\" DO SUSPEND"_s.arg(r));
        const std::unique_ptr<TQuery> q = first.Open(
            tr,
            u"\"At\" TIMESTAMP, \"Tanto\" INTEGER, \"TantoRank\" INTEGER, \"MenuCode\" INTEGER, "
            "\"ExtendMenuCode\" INTEGER, \"Base\" TYPE OF COLUMN \"MenuItem\".\"HourlyBaseTime\", "
            "\"Step\" TYPE OF COLUMN \"MenuItem\".\"HourlyExtendTime\""_s,
            QString());
        // All rows are taken into memory before any line is written, because the writes below
        // change the very table this reads.
        while (q->Next())
            hourly.push_back({DateTimeField(q->Field(0)), int(q->Field(1).AsInteger()), int(q->Field(2).AsInteger()),
                              int(q->Field(3).AsInteger()), int(q->Field(4).AsInteger()),
                              MinutesOf(q->Field(5).AsTime()), MinutesOf(q->Field(6).AsTime())});
    }
    // The old extension lines go: the lines of the extension items of the hourly lines. A line
    // of such an item is an extension line, not an order of its own, even where the item is
    // billed hourly itself.
    std::set<int> extensionItems;
    // Gathered from all hourly lines before any is billed, since the loop below has to know every
    // extension item in advance to skip its lines whatever their order. The set makes each one
    // deleted only once.
    for (const THourlyOrder& order : hourly)
        if (order.ExtendMenuCode != 0) extensionItems.insert(order.ExtendMenuCode);
    TExecuteBlock writes;
    for (const int code : extensionItems)
        writes.Add(u"DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = %1 AND \"MenuCode\" = %2"_s.arg(
            writes.Input(u"INTEGER"_s, rptr), writes.Input(u"INTEGER"_s, code)));
    for (const THourlyOrder& order : hourly) {
        // These lines are deleted by the statements just gathered. If item 40 extends into 41 and
        // 41 is itself hourly, billing the old line of 41 would add an extension of an extension.
        if (extensionItems.count(order.MenuCode)) continue;
        // The stay of the order ends when the guest who nominated this cast for this item left.
        QDateTime end = now;
        for (const auto& guest : guests) {
            // A guest without a check-out time is still here and cannot end the stay. If no
            // departed guest holds the nomination, the time runs on to now.
            if (!guest->CheckOutTime.isValid())
                continue;
            bool holds = false;
            for (const auto& set : guest->SetChargeRankList)
                for (const auto& nomination : set->NominateItemList)
                    holds = holds || (nomination->MenuCode == order.MenuCode && nomination->CompanionNo == order.Tanto);
            // The first departed guest in list order who nominated this cast for this item
            // decides; later ones are not looked at.
            if (holds) {
                end = guest->CheckOutTime;
                break;
            }
        }
        // An order at 20:00 whose guest left at 21:36 gives 96 minutes; with base 60, step 30 and
        // delay 5 that is 2 periods.
        const int elapsed = std::abs(SignedMinutesBetween(end, order.At));
        const int count = HourlyExtendCount(elapsed, order.Base, order.Step, extendDelay);
        // An item without an extension item has nothing to bill per period.
        if (count <= 0 || order.ExtendMenuCode <= 0)
            continue;
        // Price and flags come from the cache, so a price changed in the table counts only after
        // the next LoadMenuPreset.
        const TMyMenuItem& ext = GetMenuItem(order.ExtendMenuCode);
        // One line carries all periods as its quantity, under the cast and rank of the order it
        // extends. It is only added to the block here and reaches the table with the other writes.
        AddOrderAppend(writes, rptr,
                       {0, now, order.ExtendMenuCode, count, ext.Price, int(ext.OptionFlag.ToInt()), order.Tanto, order.TantoRank});
    }
    // With no hourly lines there is nothing to run, but the commit is still needed for what the
    // first block has changed.
    if (!writes.Empty()) writes.Execute(tr);
    scope.Commit();
}

// ---------------------------------------------------------------- data clear

void TMenuItemDataModule::DeleteAll(const char* table)
{
    // Empties the whole table as a unit of its own. The name goes into the text because SQL takes
    // no parameter in place of a table name.
    TTransactionScope scope(FDb);
    // The table name is one of the fixed names below.
    TQuery q(scope.Transaction(), u"DELETE FROM \"%1\""_s.arg(QLatin1String(table)));
    q.Execute();
    scope.Commit();
}

// Each of these clears one table in its own transaction, so a failure in one does not undo those
// already cleared.
void TMenuItemDataModule::DeleteKintai() { DeleteAll("Kintai"); }
void TMenuItemDataModule::DeleteSalaryAdjust() { DeleteAll("SalaryAdjust"); }
void TMenuItemDataModule::DeleteShoji() { DeleteAll("Shoji"); }
void TMenuItemDataModule::DeleteStaffKintai() { DeleteAll("StaffKintai"); }
void TMenuItemDataModule::DeleteStaffShoji() { DeleteAll("StaffShoji"); }
