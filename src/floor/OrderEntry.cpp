/*
 * Takes order lines for one table, holds them in per-terminal pending tables, and moves them onto
 * the open bill in a single transaction. A line passes the quantity, age and return checks, then
 * the cast, time and comment dialogs, and is written at once under a serial number. That serial
 * ties together the pending row, its order-back shares and, in FSetIndex, the guest whose
 * nomination it changes. A return starts from a bill row that PickReturn turns into a negative
 * line, which then takes the same path. Commit rereads the pending rows under the table's lock, so
 * what is booked comes from the database and only the guest links come from memory.
 */
#include "floor/OrderEntry.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/cash/CashReceiptLines.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {
// Equal to TOrderCommentEntryForm::MaxLength, so the two change together. The limit is tested
// again in AddOrderLine because the comment arrives through a callback that need not be that form.
constexpr int MaxCommentLength = 20;

// The terminal's pending line of serialNo and its backs, in one statement.
void DeletePendingLine(TTransaction& tr, int clientNo, qint64 serialNo)
{
    // The block declares its two inputs once and both deletes use them. Each delete also tests the
    // client number, so a serial matches only this terminal's rows.
    TQuery q(tr, u"EXECUTE BLOCK (\"C\" BIGINT = :CLIENT_NO, \"S\" BIGINT = :SNO) AS BEGIN "
                 "DELETE FROM \"OrderTemp\" WHERE \"ClientNo\" = :\"C\" AND \"SerialNo\" = :\"S\"; "
                 "DELETE FROM \"OrderBackTemp\" WHERE \"ClientNo\" = :\"C\" AND \"SerialNo\" = :\"S\"; END"_s);
    q.Param(u"CLIENT_NO"_s).SetInteger(clientNo);
    q.Param(u"SNO"_s).SetInteger(serialNo);
    q.Execute();
}
// This terminal's pending lines by serial number, in one statement; materials receives the
// loose units their recipes use, per material.
std::vector<TPendingOrderLine> ReadPendingLines(TTransaction& tr, int clientNo, std::map<int, Currency>& materials)
{
    // A line comes once per material of its recipe (once without a recipe).
    TQuery q(tr, u"SELECT O.\"SerialNo\", O.\"Code\", O.\"Quantity\", O.\"Price\", O.\"OptionFlag\", O.\"DateTime\", "
                 "O.\"TantoCode\", O.\"TantoRank\", O.\"Comment\", L.\"MaterialCode\", L.\"UseQuantity\" "
                 "FROM \"OrderTemp\" O LEFT JOIN \"ItemLink\" L ON L.\"MenuCode\" = O.\"Code\" "
                 "WHERE O.\"ClientNo\" = :CLIENT_NO ORDER BY O.\"SerialNo\""_s);
    q.Param(u"CLIENT_NO"_s).SetInteger(clientNo);
    q.Open();
    std::vector<TPendingOrderLine> lines;
    std::map<int, double> used;
    while (q.Next()) {
        const qint64 serial = q.Field(u"SerialNo"_s).AsInteger();
        // ORDER BY SerialNo keeps the joined rows of one line next to each other, so comparing
        // with the last line is enough to tell a new line from another material of the same one.
        if (lines.empty() || lines.back().SerialNo != serial) {
            TPendingOrderLine& l = lines.emplace_back();
            l.SerialNo = serial;
            l.Code = int(q.Field(u"Code"_s).AsInteger());
            l.Quantity = int(q.Field(u"Quantity"_s).AsInteger());
            l.Price = q.Field(u"Price"_s).AsCurrency();
            l.OptionFlag = uint32_t(q.Field(u"OptionFlag"_s).AsInteger());
            l.DateTime = q.Field(u"DateTime"_s).AsDateTime();
            l.TantoCode = int(q.Field(u"TantoCode"_s).AsInteger());
            l.TantoRank = int(q.Field(u"TantoRank"_s).AsInteger());
            l.Comment = q.Field(u"Comment"_s).AsString();
        }
        // A null material means the item has no recipe. Use is recipe quantity times line
        // quantity: 3 pieces of an item that takes 0.5 of one material and 1 of another add 1.5
        // and 3. Returned lines have a negative quantity and lower the sum.
        if (!q.Field(u"MaterialCode"_s).IsNull())
            used[int(q.Field(u"MaterialCode"_s).AsInteger())] +=
                q.Field(u"UseQuantity"_s).AsDouble() * double(lines.back().Quantity);
    }
    q.Close();
    materials.clear();
    // Summed as double and converted once per material, so the conversion applies to the total and
    // not to each line's share.
    for (const auto& [code, quantity] : used) materials[code] = Currency::FromDouble(quantity);
    return lines;
}

// The slips' groups of lines: the quantities summed per item, price and comment, by code.
std::vector<TOrderGroup> SlipGroups(const std::vector<TPendingOrderLine>& lines)
{
    // The tuple key also gives the order of the groups: code, then price, then comment. Lines of 2
    // and 3 pieces of item 21 at 800 without a comment become one group of 5; a piece with a
    // comment forms its own group.
    std::map<std::tuple<int, qint64, QString>, int> sums;
    for (const TPendingOrderLine& l : lines) sums[{l.Code, l.Price.Scaled(), l.Comment}] += l.Quantity;
    std::vector<TOrderGroup> groups;
    for (const auto& [key, quantity] : sums)
        groups.push_back({std::get<0>(key), quantity, Currency::FromScaled(std::get<1>(key)), std::get<2>(key)});
    return groups;
}
} // namespace

TOrderEntry::TOrderEntry(TDataModules& modules, int rptr, TOrderEntryVariant variant, TOrderEntryDialogs dialogs,
                         TOrderSlipPrint printSlips)
    : FModules(modules)
    , FRptr(rptr)
    , FVariant(variant)
    , FDialogs(std::move(dialogs))
    , FPrintSlips(std::move(printSlips))
    , FClientNo(modules.Settings().GetClientNo())
{
    // Loads FInfo before any other call, since the age check, the charge mode and part of
    // TableNumber read it.
    Refresh();
}

void TOrderEntry::Refresh()
{
    // FInfo is a snapshot and does not follow later changes of the table until this runs again; a
    // successful Commit calls it.
    FModules.Rooms().GetRoomInfo(FRptr, FInfo);
}

int TOrderEntry::TableNumber() const
{
    // Lounge pointers are tested first and numbered from their last three digits: one ending in
    // 004 is table 5. Other pointers below FrontPointer take the preset's number, and the rest
    // take the number held in the snapshot.
    if (FRptr >= FirstLoungePointer && FRptr <= LastLoungePointer) return FRptr % 1000 + 1;
    if (FRptr < FrontPointer) return FModules.RoomPresets().GetRoomNumber(FRptr);
    return FInfo.RoomNumber;
}

void TOrderEntry::ClearPending()
{
    // The scope is opened before the overload is called, so that the overload's own scope joins it
    // and the deletes run in the same transaction that is committed here.
    TExecuteBlock block;
    TTransactionScope scope(FModules.Database());
    ClearPending(block);
    block.Execute(scope.Transaction());
    scope.Commit();
}

void TOrderEntry::Start()
{
    // One read says what there is to write: this terminal's pending lines, and a bill's
    // hourly-billed items or the code-0 lines they leave.
    const TQueryRows work = TQueryRows::Read(
        FModules.Database(),
        u"SELECT IIF(EXISTS(SELECT 1 FROM \"OrderTemp\" WHERE \"ClientNo\" = :CLIENT_NO) "
        "OR EXISTS(SELECT 1 FROM \"OrderBackTemp\" WHERE \"ClientNo\" = :CLIENT_NO), 1, 0) AS \"Pending\", "
        "IIF(EXISTS(SELECT 1 FROM \"MeisaiOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
        "WHERE O.\"Rptr\" = :RPTR AND M.\"HourlyBillingFlag\" = 1) "
        "OR EXISTS(SELECT 1 FROM \"MeisaiOrder\" WHERE \"Rptr\" = :RPTR AND \"MenuCode\" = 0), 1, 0) AS \"Hourly\" "
        "FROM RDB$DATABASE"_s,
        {{u"CLIENT_NO"_s, FClientNo}, {u"RPTR"_s, FRptr}});
    // The query looks at the bill whatever the variant, so its answer counts only for the touch
    // entry of a room pointer.
    const bool hourly = HourlyBilled() && work.Field(0, u"Hourly"_s).AsInteger() != 0;
    // With nothing to clear and nothing to recalculate, no write transaction is opened.
    if (work.Field(0, u"Pending"_s).AsInteger() == 0 && !hourly) return;
    // The hourly-billed lines are brought up to now in the unit and statement that clear.
    TTransactionScope unit(FModules.Database());
    TExecuteBlock clear;
    ClearPending(clear);
    if (hourly) {
        // The extension delay depends on the charge mode that applied at check-in, not on the
        // current time. The collected deletes are moved into the call and run there, which is why
        // this branch does not execute them itself.
        TChargePresetDataModule& charges = FModules.Charges();
        FModules.Menu().CalcHourlyBilling(FRptr, charges.GetExtendDelay(charges.GetChargeMode(FInfo.CheckInTime)),
                                          FModules.Rooms().GetLateInEarlyOutList(FRptr), std::move(clear));
    } else {
        clear.Execute(unit.Transaction());
    }
    unit.Commit();
}

void TOrderEntry::ClearPending(TExecuteBlock& block)
{
    // Input registers the client number once and returns the text that stands for it in both
    // deletes.
    const QString client = block.Input(u"BIGINT"_s, FClientNo);
    for (const char16_t* table : {u"OrderTemp", u"OrderBackTemp"})
        block.Add(u"DELETE FROM \"%1\" WHERE \"ClientNo\" = %2"_s.arg(QString::fromUtf16(table), client));
    // Joins the caller's unit: the shares are forgotten once the lines are gone.
    TTransactionScope scope(FModules.Database());
    // Clearing waits for the commit: if the unit is rolled back, the pending lines are still there
    // and need their guest links.
    scope.AfterCommit([this] { FSetIndex.clear(); });
    scope.Commit();
}

qint64 TOrderEntry::AppendPending(int code, int quantity, Currency price, uint32_t optionFlag, const QDateTime& at,
                                  int tanto, int rank, const QString& comment)
{
    // The item's option flags are stored with the line, and Commit books the stored flags, so a
    // change to the item between entry and commit does not alter the line.
    TTransactionScope scope(FModules.Database());
    TQuery q(scope.Transaction(), u"EXECUTE PROCEDURE \"AppendOrderTemp\"(:CLIENT_NO, :CODE, :QTY, :PRICE, :FLAG, "
                                  ":DT, :TANTO, :RANK, :COMMENT)"_s);
    q.Param(u"CLIENT_NO"_s).SetInteger(FClientNo);
    q.Param(u"CODE"_s).SetInteger(code);
    q.Param(u"QTY"_s).SetInteger(quantity);
    q.Param(u"PRICE"_s).SetCurrency(price);
    q.Param(u"FLAG"_s).SetInteger(optionFlag);
    q.Param(u"DT"_s).SetDateTime(at);
    q.Param(u"TANTO"_s).SetInteger(tanto);
    q.Param(u"RANK"_s).SetInteger(rank);
    q.Param(u"COMMENT"_s).SetString(comment);
    q.Execute();
    // The procedure returns the new line's serial number, which the caller needs as the key for
    // the guest link and the order-back split.
    const qint64 serial = q.Field(0).AsInteger();
    scope.Commit();
    return serial;
}

bool TOrderEntry::RefuseBelowZero(int code, int quantity) const
{
    // Adds what is billed and what is still pending for the item, whatever the price or cast, then
    // the new negative quantity. With 3 billed and 1 already returned in the pending lines, a
    // return of 2 gives 0 and is accepted; a return of 3 gives -1 and is refused.
    TTransactionScope scope(FModules.Database(), {.ReadOnly = true});
    TQuery billed(scope.Transaction(), u"SELECT SUM(\"Quantity\") AS \"Quantity\" FROM \"MeisaiOrder\" "
                                       "WHERE \"Rptr\" = :RPTR AND \"MenuCode\" = :MCODE"_s);
    billed.Param(u"RPTR"_s).SetInteger(FRptr);
    billed.Param(u"MCODE"_s).SetInteger(code);
    billed.Execute();
    qint64 total = billed.Field(0).AsInteger();
    TQuery pending(scope.Transaction(), u"SELECT SUM(\"Quantity\") AS \"Quantity\" FROM \"OrderTemp\" "
                                        "WHERE \"Code\" = :MCODE AND \"ClientNo\" = :CLIENT_NO"_s);
    pending.Param(u"MCODE"_s).SetInteger(code);
    pending.Param(u"CLIENT_NO"_s).SetInteger(FClientNo);
    pending.Execute();
    total += pending.Field(0).AsInteger();
    scope.Commit();
    if (total + quantity >= 0) return false;
    Prompt().Warning(u"数量の合計が０未満になる入力はできません。"_s);
    return true;
}

TOrderLineResult TOrderEntry::AddOrderLine(const TOrderLineInput& in)
{
    // Quantity and code are tested before any dialog opens, so the screen can ask for the missing
    // value first.
    if (in.Quantity == 0) return olNeedQuantity;
    TMenuItemDataModule& menu = FModules.Menu();
    const TMyMenuItem& item = menu.GetMenuItem(in.Code);
    // An item with code 0 stands for a code that was not found.
    if (item.Code == 0) return olNeedCode;

    // The question is asked only for a table with a member number whose age is below 20, and only
    // for items without opMinority. Any answer but yes refuses the line.
    if (FInfo.MemberNumber > 0 && FInfo.MemberAge < 20 && !item.OptionFlag.Has(opMinority)
        && Prompt().Confirm(u"未成年に販売できません。\rオーダーを受け付けますか？"_s, mbYesNo) != idYes)
        return olRefused;
    if (in.Quantity < 0) {
        // In the touch entry an hourly extension cannot be returned by itself; the operator is
        // told to delete the original order or change its start time.
        if (FVariant == oeTouch && menu.IsHourlyBillingExtendMenu(in.Code)) {
            Prompt().Warning(u"元オーダーから削除するか、元オーダーのスタート時間を変更してください"_s);
            return olRefused;
        }
        // Tested before the cast dialogs, so nobody is asked to pick a cast for a return that will
        // be refused.
        if (RefuseBelowZero(in.Code, in.Quantity)) return olRefused;
    }

    // The cast of the line: none, the cast of a returned bill line, one picked, or several.
    const QDateTime now = TClock::Now();
    // Derived from the same instant as the order time, so the cast dialogs and the line agree even
    // when entry runs across the change of business day.
    const QDate businessDate = GetBusinessDate(now);
    // Only items with back points carry a cast; the others are stored with cast 0 and open no cast
    // dialog.
    const bool takesCast = item.BackPointList.Count() > 0;
    const bool keepsGuests = IsRoomPointer(FRptr);
    int cast = 0, rank = 0;
    int guest = -1;                  // the guest the nomination is assigned to
    bool returnOfBillLine = false;
    bool several = false;
    std::vector<TCastChoice> casts;
    // Fills cast, rank and guest by reference. A guest is asked for only when the item has
    // opCompanionSumField and the table keeps guests; any result but 1 leaves guest at -1, and no
    // nomination is recorded.
    const auto pickOne = [&] {
        if (FDialogs.PickCast) FDialogs.PickCast(in.Code, cast, rank, businessDate);
        int chosen = -1;
        if (item.OptionFlag.Has(opCompanionSumField) && keepsGuests && FDialogs.AssignGuest
            && FDialogs.AssignGuest(FRptr, chosen) == 1)
            guest = chosen;
    };
    // The order of these cases matters. An item whose order charge is shared gets its casts later
    // from DivideOrderBack, and a by-code line of more than one piece has none: quantity 2 stores
    // cast 0, while quantity 1 goes on to the cases below.
    if (!takesCast || item.OptionFlag.Has(opShareOrderChargeObject) || (FVariant == oeByCode && in.Quantity > 1)) {
        // no cast
    } else if (in.DeleteCompanionCode >= 0) {
        // The test is >= 0 because -1 means no bill line was picked, while 0 is a picked line
        // without a cast. The return keeps the bill line's cast, so both sides can cancel out in
        // Commit.
        cast = in.DeleteCompanionCode;
        rank = in.DeleteCompanionRank;
        returnOfBillLine = true;
    } else if (FVariant == oeByCode || item.OptionFlag.Has(opCompanionSumField)
               || item.OptionFlag.Has(opCommentRequire) || item.OptionFlag.Has(opHourlyBilling) || in.Quantity < 0) {
        // These lines take a single cast. Items needing a comment or a start time belong here, as
        // the path for several casts stores no comment.
        pickOne();
    } else if (FDialogs.PickCasts) {
        // Any result but MultiSelected means one cast, already written into cast and rank.
        several = FDialogs.PickCasts(in.Code, in.Quantity, item.Name, cast, rank, casts, businessDate)
                  == TOrderEntryDialogs::MultiSelected;
    }

    // The order time: now, or the start of an hourly-billed item in the business day.
    QDateTime at = now;
    if (FVariant == oeTouch && item.OptionFlag.Has(opHourlyBilling)) {
        if (in.Quantity < 0) {
            // Called at entry and not in Commit. The return line itself keeps the current time.
            menu.DeleteHourlyBillingExtend(FRptr);
        } else {
            // Seconds are dropped: at 21:15:40 the dialog opens on 21:15, and that minute is also
            // the start when no dialog is given. BusinessDayTime then adds the date to the chosen
            // time of day.
            QTime start(now.time().hour(), now.time().minute());
            if (FDialogs.StartTime) FDialogs.StartTime(start);
            at = BusinessDayTime(start, now);
        }
    }

    QString comment;
    if (FVariant == oeTouch && item.OptionFlag.Has(opCommentRequire)) {
        // Without a confirmed comment of 1 to 20 characters the line is not added, and a missing
        // dialog counts as no comment. The by-code entry skips this step and stores an empty
        // comment.
        if (!FDialogs.Comment || FDialogs.Comment(item.Name, in.Price, comment) != 1 || comment.isEmpty()
            || comment.size() > MaxCommentLength)
            return olRefused;
    }

    const uint32_t flags = item.OptionFlag.ToInt();
    if (several) {
        // Each chosen cast gets a line with the full quantity: quantity 1 with three casts stores
        // three lines of 1. No guest is linked on this path, because pickOne has not run.
        for (const TCastChoice& c : casts) AppendPending(in.Code, in.Quantity, in.Price, flags, at, c.Code, c.Rank, {});
        return olAdded;
    }
    const qint64 serial = AppendPending(in.Code, in.Quantity, in.Price, flags, at, cast, rank, comment);
    // The two sources exclude each other: a guest comes from pickOne, which does not run for a
    // picked bill line. For that return the guest is found from the recorded nominations.
    if (guest >= 0) FSetIndex[serial] = guest;
    else if (returnOfBillLine && keepsGuests) NoteNominationOfReturn(serial, in.Code, cast);
    // Comes after the append because the split rows are stored under the line's serial number.
    if (item.OptionFlag.Has(opShareOrderChargeObject) && FDialogs.DivideOrderBack)
        FDialogs.DivideOrderBack(item, in.Price, in.Quantity, serial, FRptr);
    return olAdded;
}

void TOrderEntry::NoteNominationOfReturn(qint64 serialNo, int code, int cast)
{
    // Looks for the guest holding a nomination with this item and cast, going through guests from
    // the first and each guest's sets from the last. The first match wins. Without a match no link
    // is stored, and Commit leaves the nominations as they are for this line.
    const TLateInEarlyOutList& guests = FModules.Rooms().GetLateInEarlyOutList(FRptr);
    for (int g = 0; g < guests.Count(); ++g) {
        const TSetChargeRankList& sets = guests.Get(g)->SetChargeRankList;
        for (int s = sets.Count() - 1; s >= 0; --s)
            for (const auto& n : sets.Get(s)->NominateItemList)
                if (n->MenuCode == code && n->CompanionNo == cast) {
                    // The index is a position in the guest list as it is now; Commit checks it
                    // against the list it copies later.
                    FSetIndex[serialNo] = g;
                    return;
                }
    }
}

void TOrderEntry::DeletePending(qint64 serialNo)
{
    TTransactionScope scope(FModules.Database());
    DeletePendingLine(scope.Transaction(), FClientNo, serialNo);
    scope.Commit();
    // Erased after the commit, so a failed delete leaves both the line and its guest link in
    // place.
    FSetIndex.erase(serialNo);
}

bool TOrderEntry::PickReturn(const TBillOrderRow& row, TOrderLineInput& input)
{
    // Also keeps the division for the unit price below from dividing by zero.
    if (row.Quantity == 0) return false;
    const TMyMenuItem& item = FModules.Menu().GetMenuItem(row.MenuCode);
    // The by-code entry checks every line that has a cast, the touch entry only nominations.
    const bool checked = FVariant == oeByCode ? row.Tanto > 0 : row.Tanto > 0 && item.IsNominate();
    if (checked && FModules.Uriage().CheckOrderBackMenu(FRptr, row.Tanto)) {
        // For the by-code entry and for summary classes 1 and 3 the split order has to be deleted
        // first. Other touch nominations may be returned after a confirmation.
        if (FVariant == oeByCode || item.CompanionSummaryClass == 1 || item.CompanionSummaryClass == 3) {
            Prompt().Info(u"この指名は分割オーダーバックの対象になっています.\r先に分割オーダーを削除してから指名を削除してください.\r"
                          u"指名の変更は分割オーダーを削除してから入れなおしてください."_s);
            return false;
        }
        if (Prompt().Confirm(u"この指名は分割オーダーバックの対象になっています.\rこのまま削除した場合はオーダーバックの確認が必要です.\r"
                             u"このまま削除しますか？"_s,
                             mbYesNo) != idYes)
            return false;
    }
    input.Code = row.MenuCode;
    // The whole row is returned: a row of 3 becomes -3.
    input.Quantity = -row.Quantity;
    // An open price returns at the line's unit price; a fixed price stays the item's.
    const bool openPrice = item.Price == Currency() && !item.OptionFlag.Has(opChargeFree);
    // The row holds the total, so 2400 for 3 pieces gives 800 each. An item with opChargeFree is
    // free on purpose and keeps its price of 0.
    input.Price = openPrice ? Currency::FromScaled(row.Amount.Scaled() / row.Quantity) : item.Price;
    input.DeleteCompanionCode = row.Tanto;
    input.DeleteCompanionRank = row.TantoRank;
    return true;
}

// The name is looked up here because the lines Commit reads carry only the code. The quantity
// keeps its sign, so a return of two reads 数:-2.
QString TOrderEntry::AuditText(int code, int quantity, Currency price) const
{
    // The unit price as every audit text writes money (the yen sign "￥").
    return AnsiFormat(u"テーブル%d [%d]%s 数:%d 単価:%s"_s,
                      {TableNumber(), code, FModules.Menu().GetMenuItem(code).Name, quantity, StoredMoney(u"%.0m"_s, price)});
}

bool TOrderEntry::Commit()
{
    // Reset first, so CommittedLines gives 0 after a failed commit.
    FCommitted = 0;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    const bool keepsGuests = IsRoomPointer(FRptr);
    TLateInEarlyOutList guests;
    // Nominations are changed on a copy. If the unit fails, the list held by the rooms module is
    // still the one from before.
    if (keepsGuests) guests.CopyData(rooms.GetLateInEarlyOutList(FRptr));
    const bool floorTable = FRptr >= FirstFloorPointer && FRptr <= rooms.Events().LastRoomIndex();
    const QString logLine = (FVariant == oeTouch ? u"オーダー入力 テーブル:"_s : u"オーダー入力2 テーブル:"_s)
                            + QString::number(TableNumber());
    int committed = 0;
    // The pending lines as the commit reads them, once: for the nominations, the audit records
    // and the slips; with the materials their recipes use, for the stock.
    std::vector<TPendingOrderLine> lines;
    std::map<int, Currency> materials;
    try {
        TTransactionScope unit(FModules.Database());
        TTransaction& tr = unit.Transaction();
        // The table first: locked and checked before any line is written, so that an order
        // meeting another terminal's settlement or move of the table is refused and writes nothing.
        rooms.LockAsShown(FRptr);
        lines = ReadPendingLines(tr, FClientNo, materials);
        // The totals are net: 3 pieces ordered and 1 returned of the same item pass the use of 2.
        FModules.Stock().DecrementStock(materials);
        for (const TPendingOrderLine& line : lines) {
            // A link is used only if its index still lies within the guest list copied above;
            // otherwise the line is booked without touching a nomination.
            if (auto it = FSetIndex.find(line.SerialNo); it != FSetIndex.end() && keepsGuests && it->second >= 0
                                                         && it->second < guests.Count()) {
                TSetChargeRankList& sets = guests.Get(it->second)->SetChargeRankList;
                if (line.Quantity > 0) {
                    // A new nomination goes to the guest's last set, one entry per line whatever
                    // its quantity. A guest without sets gets none.
                    if (sets.Count() > 0)
                        sets.Get(sets.Count() - 1)->NominateItemList.AddItem(line.Code, line.TantoCode);
                } else {
                    // A return takes out one matching nomination, searching from the last set
                    // back, as NoteNominationOfReturn does.
                    bool removed = false;
                    for (int s = sets.Count() - 1; s >= 0 && !removed; --s) {
                        TNominateItemList& noms = sets.Get(s)->NominateItemList;
                        for (int n = 0; n < noms.Count(); ++n)
                            if (noms.Get(n)->MenuCode == line.Code && noms.Get(n)->CompanionNo == line.TantoCode) {
                                // Deleting shifts the later entries, so the loop ends at once; the
                                // flag ends the outer loop too.
                                noms.Delete(n);
                                removed = true;
                                break;
                            }
                    }
                }
            }
            // The audit record carries the time the return was entered, not the time of the
            // commit.
            if (line.Quantity < 0)
                FModules.Reigai().SaveReigaiInfo(line.DateTime, OrderCancelAuditCode,
                                                 AuditText(line.Code, line.Quantity, line.Price));
            // Counts lines, returns included, not pieces.
            ++committed;
        }
        // The block goes through the pending rows in serial order, so the bill keeps the order of
        // entry. K receives the key of each new bill line and links its back rows to it: a pending
        // line with two shares gives one bill line and two back rows with the same K. The pending
        // tables are emptied only after the loop, since the shares are read inside it.
        if (!lines.empty()) {
            // Every pending line with its backs in one statement: one round trip for the order.
            // The lines leave the pending ones in it, so the next screen has none to clear.
            TQuery append(tr, u"EXECUTE BLOCK (\"R\" INTEGER = :RPTR, \"C\" INTEGER = :CLIENT_NO) AS "
                              "DECLARE \"S\" TYPE OF COLUMN \"OrderTemp\".\"SerialNo\"; "
                              "DECLARE \"DT\" TYPE OF COLUMN \"OrderTemp\".\"DateTime\"; "
                              "DECLARE \"M\" TYPE OF COLUMN \"OrderTemp\".\"Code\"; "
                              "DECLARE \"Q\" TYPE OF COLUMN \"OrderTemp\".\"Quantity\"; "
                              "DECLARE \"P\" TYPE OF COLUMN \"OrderTemp\".\"Price\"; "
                              "DECLARE \"F\" TYPE OF COLUMN \"OrderTemp\".\"OptionFlag\"; "
                              "DECLARE \"T\" TYPE OF COLUMN \"OrderTemp\".\"TantoCode\"; "
                              "DECLARE \"TR\" TYPE OF COLUMN \"OrderTemp\".\"TantoRank\"; "
                              "DECLARE \"CM\" TYPE OF COLUMN \"OrderTemp\".\"Comment\"; "
                              "DECLARE \"K\" BIGINT; "
                              "BEGIN FOR SELECT \"SerialNo\", \"DateTime\", \"Code\", \"Quantity\", \"Price\", "
                              "\"OptionFlag\", \"TantoCode\", \"TantoRank\", \"Comment\" FROM \"OrderTemp\" "
                              "WHERE \"ClientNo\" = :\"C\" ORDER BY \"SerialNo\" "
                              "INTO :\"S\", :\"DT\", :\"M\", :\"Q\", :\"P\", :\"F\", :\"T\", :\"TR\", :\"CM\" DO BEGIN "
                              "EXECUTE PROCEDURE \"AppendMeisaiOrder\"(:\"R\", :\"DT\", :\"M\", :\"Q\", :\"P\", :\"F\", "
                              ":\"T\", :\"TR\", :\"CM\") RETURNING_VALUES :\"K\"; "
                              "INSERT INTO \"MeisaiOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", "
                              "\"BackCharge\", \"Sales\", \"FreePoint\") SELECT :\"K\", \"CompanionNo\", \"BackPoint\", "
                              "\"BackCharge\", \"Sales\", \"FreePoint\" FROM \"OrderBackTemp\" "
                              "WHERE \"SerialNo\" = :\"S\" AND \"ClientNo\" = :\"C\"; END "
                              "DELETE FROM \"OrderBackTemp\" WHERE \"ClientNo\" = :\"C\"; "
                              "DELETE FROM \"OrderTemp\" WHERE \"ClientNo\" = :\"C\"; END"_s);
            append.Param(u"RPTR"_s).SetInteger(FRptr);
            append.Param(u"CLIENT_NO"_s).SetInteger(FClientNo);
            append.Execute();
        }
        if (keepsGuests) rooms.SaveLateInEarlyOut(FRptr, guests);
        // A commit without pending lines leaves the charge-course flag alone.
        if (committed > 0 && floorTable) rooms.SetRoomChargeCourse(FRptr, 1);
        // For example, +2 and -2 of item 21 at 800 by cast 5 sum to 0 and both go, while +2 by
        // cast 5 and -2 by cast 6 stay. A null cast counts as 0. Back rows are deleted before
        // their line, and the step runs after the append so that the new returns are counted.
        if (FVariant == oeTouch) {
            // Lines that cancel out leave the bill: the same item at the same price by the same
            // cast, so another cast's lines and back values stay.
            TQuery zero(tr, u"EXECUTE BLOCK (\"R\" INTEGER = :RPTR) AS DECLARE \"K\" BIGINT; BEGIN "
                            "FOR SELECT M.\"KeyNo\" FROM \"MeisaiOrder\" M WHERE M.\"Rptr\" = :\"R\" AND "
                            "(SELECT SUM(X.\"Quantity\") FROM \"MeisaiOrder\" X WHERE X.\"Rptr\" = M.\"Rptr\" "
                            "AND X.\"MenuCode\" = M.\"MenuCode\" AND X.\"Price\" = M.\"Price\" "
                            "AND COALESCE(X.\"Tanto\", 0) = COALESCE(M.\"Tanto\", 0)) = 0 INTO :\"K\" DO BEGIN "
                            "DELETE FROM \"MeisaiOrderBack\" WHERE \"KeyNo\" = :\"K\"; "
                            "DELETE FROM \"MeisaiOrder\" WHERE \"KeyNo\" = :\"K\"; END END"_s);
            zero.Param(u"RPTR"_s).SetInteger(FRptr);
            zero.Execute();
        }
        if (keepsGuests) rooms.ResetAccompanyFlag(FRptr);
        if (committed > 0 && floorTable) rooms.SetCompanionCount(unit, FRptr);
        // Written only once the unit has committed, so a refused order leaves no log line. The
        // text is captured by value.
        unit.AfterCommit([logLine] { OperationLog().WriteLogFile(logLine); });
        unit.Commit();
    } catch (const std::exception& e) {
        // SayRefusal handles the refusals it knows and returns true; anything else gets the
        // general error. The unit was left without a commit, so the pending lines remain, and
        // FSetIndex is untouched, which lets the same order be committed again.
        if (!SayRefusal(e))
            Prompt().Error(u"オーダー入力でトラブルが発生しました。\rオーダーは入力されていません。\r"_s
                           + QString::fromStdString(e.what()));
        return false;
    }
    FCommitted = committed;
    // The serial numbers used as keys no longer exist in the pending table.
    FSetIndex.clear();
    // Printing has its own handler because the order is already booked: returning false here would
    // tell the caller that nothing was entered. The callback is also called, with no groups, when
    // there were no lines.
    if (FPrintSlips) {
        try {
            FPrintSlips(FRptr, SlipGroups(lines));
        } catch (const std::exception& e) {
            // The order stands; only its slips are missing.
            Prompt().Error(u"オーダー伝票の印刷でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
        }
    }
    // Brings the snapshot up to date with what this commit changed.
    Refresh();
    return true;
}

std::vector<TPendingOrderLine> TOrderEntry::PendingLines() const
{
    // Reads for display, with names and without recipes. The outer join keeps lines without a
    // cast, whose cast name is then empty; the join with MenuItem lists a line only if its item
    // exists. OptionFlag is not read and stays 0.
    const TQueryRows rows = TQueryRows::Read(
        FModules.Database(),
        u"SELECT OT.\"SerialNo\", OT.\"Code\", MI.\"Name\", OT.\"Quantity\", OT.\"Price\", OT.\"DateTime\", "
        "OT.\"TantoCode\", OT.\"TantoRank\", OT.\"Comment\", CO.\"Name\" AS \"CompanionName\" "
        "FROM \"OrderTemp\" OT LEFT OUTER JOIN \"Companion\" CO ON OT.\"TantoCode\" = CO.\"Code\", \"MenuItem\" MI "
        "WHERE OT.\"Code\" = MI.\"Code\" AND OT.\"ClientNo\" = :CLIENT_NO ORDER BY OT.\"SerialNo\""_s,
        {{u"CLIENT_NO"_s, FClientNo}});
    std::vector<TPendingOrderLine> lines;
    for (int i = 0; i < rows.Count(); ++i) {
        TPendingOrderLine l;
        l.SerialNo = rows.Field(i, u"SerialNo"_s).AsInteger();
        l.Code = int(rows.Field(i, u"Code"_s).AsInteger());
        l.Name = rows.Field(i, u"Name"_s).AsString();
        l.Quantity = int(rows.Field(i, u"Quantity"_s).AsInteger());
        l.Price = rows.Field(i, u"Price"_s).AsCurrency();
        l.DateTime = rows.Field(i, u"DateTime"_s).AsDateTime();
        l.TantoCode = int(rows.Field(i, u"TantoCode"_s).AsInteger());
        l.TantoRank = int(rows.Field(i, u"TantoRank"_s).AsInteger());
        l.Comment = rows.Field(i, u"Comment"_s).AsString();
        l.CompanionName = rows.Field(i, u"CompanionName"_s).AsString();
        lines.push_back(l);
    }
    return lines;
}

std::vector<TBillOrderRow> TOrderEntry::BillLines(bool collect) const
{
    // The statement comes from the sales module, and collect chooses between summed and single
    // rows, so the columns read below must exist in both forms.
    const TQueryRows rows =
        TQueryRows::Read(FModules.Database(), TUriageDataModule::GetMeisaiOrderSQL(collect, false), {{u"RPTR"_s, FRptr}});
    std::vector<TBillOrderRow> lines;
    for (int i = 0; i < rows.Count(); ++i) {
        TBillOrderRow r;
        r.KeyNo = rows.Field(i, u"KeyNo"_s).AsInteger();
        r.MenuCode = int(rows.Field(i, u"MenuCode"_s).AsInteger());
        r.Name = rows.Field(i, u"Name"_s).AsString();
        r.Tanto = int(rows.Field(i, u"Tanto"_s).AsInteger());
        r.TantoRank = int(rows.Field(i, u"TantoRank"_s).AsInteger());
        r.CompanionName = rows.Field(i, u"CompanionName"_s).AsString();
        r.Quantity = int(rows.Field(i, u"Quantity"_s).AsInteger());
        // The Price column is taken as the row's amount, not a unit price; PickReturn divides it
        // by the quantity.
        r.Amount = rows.Field(i, u"Price"_s).AsCurrency();
        lines.push_back(r);
    }
    return lines;
}
