/*
 * Prices the discount ticket lines of an open bill and keeps the ticket presets behind them.
 * Presets and names sit in two arrays indexed by ticket code, filled by LoadPreset when Preset or
 * Name first asks for an entry. CalcTicketDiscount gathers the ticket lines, works out each
 * discount from its preset, the bill's class lines or a shortened stay, and writes it back
 * negated. The overload taking a table number runs this inside EditOpenBill, which loads, edits
 * and stores the bill. SetPeers has to run before a time-range ticket is priced or the ticket
 * master is copied to the sales classes.
 */
#include "model/TicketDataModule.h"

#include "app/CommonProcedures.h"
#include "model/ChargePresetDataModule.h"
#include "model/FieldTexts.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TaxDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A table of this class (a counter) has no table charge to give away.
constexpr int NoChargeRoomClass = 99;

// Takes the wide integer so that a code read from the database is tested before anything narrows
// it; 0 and 99 pass, -1 and 100 do not.
bool IsTicketCode(qint64 code) { return code >= 0 && code < TicketCount; }

void CheckTicketCode(int code)
{
    if (!IsTicketCode(code))
        throw std::out_of_range(u"割引券コードに範囲外の値が指定されました: %1"_s.arg(code).toStdString());
}

TDiscountMethod DiscountMethodOf(qint64 value)
{
    // A stored value at or below dcmNone, or from DiscountMethodCount up, becomes dcmNone, which
    // leaves the ticket out of use.
    return value > dcmNone && value < DiscountMethodCount ? TDiscountMethod(value) : dcmNone;
}

// Sales classes a discount of each method applies to.
struct TSubjectRange {
    int Low;
    int High;
};

TSubjectRange SubjectRange(TDiscountMethod method)
{
    switch (method) {
    case dcmRoomRate: return {0, 9};
    case dcmOrderRate: return {10, 39};
    case dcmTotalRate: return {0, 59};
    case dcmDrinkRate: return {10, 19};
    case dcmFoodRate: return {20, 29};
    // Low above High makes an empty range: no code is both at least 9000 and at most 0, so the sum
    // for such a method is zero.
    default: return {9000, 0};
    }
}

struct TTicketLine {
    int UriageCode;
    int Quantity;
    Currency Price;
};

} // namespace

void EditOpenBill(TDatabase& db, int rptr, const std::function<void(TOpenBill&)>& edit)
{
    TTransactionScope scope(db);
    // The untouched copy is what WriteCharges compares with, so edit may change its own copy
    // freely. When edit throws, neither the writing nor the commit is reached.
    const TOpenBill before = TOpenBill::Load(scope.Transaction(), rptr);
    TOpenBill bill = before;
    edit(bill);
    bill.WriteCharges(scope.Transaction(), before);
    scope.Commit();
}

TTicketDataModule::TTicketDataModule(TDatabase& db) : FDb(db), FTicketPresetTable(db, "TicketPreset")
{
    FTicketPresetTable.SetTextHandler(u"Method"_s, DiscountMethodHandler());
    FTicketPresetTable.SetTextHandler(u"FractionUnit"_s, FractionUnitHandler());
    FTicketPresetTable.SetTextHandler(u"FractionOmit"_s, FractionOmitHandler());
}

TTicketDataModule::~TTicketDataModule() = default;

void TTicketDataModule::SetPeers(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, TTaxDataModule& tax,
                                 const TChargePresetDataModule& charges)
{
    FPeers.emplace(TPeers{rooms, presets, tax, charges});
}

const TTicketDataModule::TPeers& TTicketDataModule::Peers() const
{
    if (!FPeers)
        throw std::logic_error("TTicketDataModule has no peers yet");
    return *FPeers;
}

void TTicketDataModule::LoadPreset()
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT * FROM \"TicketPreset\" ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) {
        const qint64 code = q.Field(u"Code"_s).AsInteger();
        // Passing over a foreign code here keeps the two array writes below within bounds.
        if (!IsTicketCode(code))
            continue;
        TDiscountPreset& p = FTicketPreset[size_t(code)];
        p.Method = DiscountMethodOf(q.Field(u"Method"_s).AsInteger());
        p.Limit = int(q.Field(u"LimitQuantity"_s).AsInteger());
        p.Amount = q.Field(u"Amount"_s).AsCurrency();
        p.Rate = int(q.Field(u"Rate"_s).AsInteger());
        p.Time = int(q.Field(u"IncludeTime"_s).AsInteger());
        p.FractionUnit = int(q.Field(u"FractionUnit"_s).AsInteger());
        p.FractionOmit = int(q.Field(u"FractionOmit"_s).AsInteger());
        FTicketName[size_t(code)] = q.Field(u"Name"_s).AsString();
    }
    q.Close();
    scope.Commit();
    // Reached only when the whole read went through; a load that throws on the way skips it.
    FPresetsRead.Done();
}

// The index is not checked here: callers pass a code that IsTicketCode, CheckTicketCode or the
// modulo in CalcTicketDiscount has brought into 0 to 99.
const TDiscountPreset& TTicketDataModule::Preset(qint64 code) const
{
    FPresetsRead.Ensure();
    return FTicketPreset[size_t(code)];
}

const QString& TTicketDataModule::Name(qint64 code) const
{
    FPresetsRead.Ensure();
    return FTicketName[size_t(code)];
}

void TTicketDataModule::CopyToUriageClass()
{
    TTransactionScope scope(FDb);
    TQuery read(scope.Transaction(), u"SELECT \"Code\", \"Name\", \"TaxFreeFlag\" FROM \"TicketPreset\" ORDER BY \"Code\""_s);
    TQuery taxFree(scope.Transaction(), u"UPDATE OR INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") "
                                        "VALUES (:Code, :Name, 0) MATCHING (\"Code\")"_s);
    // A ticket the tax calculation includes has a taxed class, as the ticket screen shows it: a
    // new class is taxed like the other discounts ("内税"), and a tax-free one becomes so; a
    // taxed class keeps the kind of tax given to it in the class master.
    TQuery keepTax(scope.Transaction(),
                   u"MERGE INTO \"UriageClass\" C USING (SELECT CAST(:Code AS INTEGER) AS \"Code\", "
                   "CAST(:Name AS VARCHAR(20)) AS \"Name\" FROM RDB$DATABASE) T ON C.\"Code\" = T.\"Code\" "
                   "WHEN MATCHED THEN UPDATE SET C.\"Name\" = T.\"Name\", "
                   "C.\"Tax1Flag\" = IIF(C.\"Tax1Flag\" = 0, 2, C.\"Tax1Flag\") "
                   "WHEN NOT MATCHED THEN INSERT (\"Code\", \"Name\", \"Tax1Flag\") VALUES (T.\"Code\", T.\"Name\", 2)"_s);
    read.Open();
    while (read.Next()) {
        const qint64 code = read.Field(u"Code"_s).AsInteger();
        if (!IsTicketCode(code))
            continue;
        // Both statements take the same two parameters, so the flag only picks which one runs:
        // ticket 7 writes class 107 either way.
        TQuery& write = read.Field(u"TaxFreeFlag"_s).AsInteger() != 0 ? taxFree : keepTax;
        // The class name may not be empty; a ticket without a name gets a blank one.
        const QString name = read.Field(u"Name"_s).AsString();
        write.Param(u"Code"_s).SetInteger(TicketUriageCodeBase + code);
        write.Param(u"Name"_s).SetString(name.isEmpty() ? u" "_s : name);
        write.Execute();
    }
    read.Close();
    // Waits for the commit, since the modules told of the change should meet stored classes and
    // not rows that may still roll back.
    scope.AfterCommit([this] { SalesClassesChanged(Peers().Tax, Peers().Rooms); });
    scope.Commit();
}

void TTicketDataModule::CheckTicketEntry(int code, int quantity) const
{
    const auto refuse = [](const QString& text) { throw std::invalid_argument(text.toStdString()); };
    // The range test stands first because Preset indexes its array unchecked. Since refuse throws,
    // the lines after this can count on a ticket in use.
    if (!IsTicketCode(code) || Preset(code).Method == dcmNone)
        refuse(u"割引券コード%1は登録されていません"_s.arg(code));
    if (quantity < 0)
        refuse(u"割引券の枚数に負の値は指定できません"_s);
    const TDiscountPreset& p = Preset(code);
    // A limit of 0 or less means no limit. With a limit of 3, three tickets pass and four are
    // refused.
    if (p.Limit > 0 && quantity > p.Limit)
        refuse(u"割引券「%1」は1回の会計で%2枚までです"_s.arg(Name(code)).arg(p.Limit));
}

QString TTicketDataModule::GetTicketName(int code) const
{
    CheckTicketCode(code);
    return Name(code);
}

const TDiscountPreset& TTicketDataModule::GetTicketPreset(int code) const
{
    CheckTicketCode(code);
    return Preset(code);
}

Currency TTicketDataModule::TaishouKingaku(const TOpenBill& bill, TDiscountMethod method) const
{
    const TSubjectRange range = SubjectRange(method);
    Currency sum;
    // Codes 6 to 9 lie inside two of the ranges and are taken out by hand. For dcmTotalRate, 5,000
    // in class 0, 500 in class 6 and 2,000 in class 12 give 7,000.
    for (const auto& [code, line] : bill.Charges)
        if (code >= range.Low && code <= range.High && !(6 <= code && code <= 9))
            sum += line.Price;
    return sum;
}

Currency TTicketDataModule::TaishouKingaku(int rptr, TDiscountMethod method) const
{
    TTransactionScope scope(FDb);
    const Currency sum = TaishouKingaku(TOpenBill::Load(scope.Transaction(), rptr), method);
    scope.Commit();
    return sum;
}

TTimeRangeCharge TTicketDataModule::CalcTimeRangeCharge(int rptr, int minutes, bool atChargeStop) const
{
    const TPeers& peers = Peers();
    TRoomInfo info;
    if (!peers.Rooms.GetRoomInfo(rptr, info))
        return {};
    if (peers.Presets.GetRoomClass(rptr) == NoChargeRoomClass)
        return {};
    // The end can only move earlier: a check-in at 20:00 with 60 minutes gives 21:00, a check-out
    // at 20:40 cuts that to 20:40, and a charge stop at 20:30 cuts it again.
    QDateTime end = info.CheckInTime.addSecs(qint64(minutes) * 60);
    if (info.CheckOutTime.isValid() && info.CheckOutTime < end)
        end = info.CheckOutTime;
    if (atChargeStop && info.ChargeStop && info.ChargeStopTime.isValid() && info.ChargeStopTime < end)
        end = info.ChargeStopTime;
    // A copy of the guests: the calculation writes the charges of the shortened stay into
    // the sets it walks, and the live sets must keep the charges of the whole stay.
    TLateInEarlyOutList guests;
    guests.CopyData(peers.Rooms.GetLateInEarlyOutList(rptr));
    const TRoomChargeTotal total = peers.Charges.CalcTotalRoomCharge(info, end, &guests, false);
    return {total.Charge + total.VIPRoomCharge, total.RoomChargeCount};
}

void TTicketDataModule::CalcTicketDiscount(int rptr, Currency& RoomDiscount, Currency& OrderDiscount)
{
    EditOpenBill(FDb, rptr, [&](TOpenBill& bill) { CalcTicketDiscount(bill, RoomDiscount, OrderDiscount); });
}

void TTicketDataModule::CalcTicketDiscount(TOpenBill& bill, Currency& RoomDiscount, Currency& OrderDiscount) const
{
    RoomDiscount = Currency();
    OrderDiscount = Currency();
    // The ticket lines are copied out first because SetLine below changes the bill's charges,
    // which must not happen while they are being walked.
    std::vector<TTicketLine> lines;
    for (const auto& [code, line] : bill.Charges)
        if (code >= TicketUriageCodeBase && code < TicketUriageCodeBase + TicketCount)
            lines.push_back({code, line.Quantity, line.Price});

    // A fixed amount lowers the table charges first and the orders with what is left over.
    const auto splitFixed = [&](Currency d) {
        // With table charges of 3,000, a discount of 5,000 puts 3,000 on the table and 2,000 on
        // the orders; a discount of 2,000 stays on the table entirely.
        const Currency room = TaishouKingaku(bill, dcmRoomRate);
        if (d > room) {
            RoomDiscount += room;
            OrderDiscount += d - room;
        } else {
            RoomDiscount += d;
        }
    };
    const auto rated = [&](const TDiscountPreset& p, TDiscountMethod method) {
        return RoundByFraction(p.Rate, 100, p.FractionUnit, p.FractionOmit, TaishouKingaku(bill, method));
    };

    for (const TTicketLine& line : lines) {
        // The modulo turns the sales class back into the ticket code: 107 gives 7.
        const TDiscountPreset& p = Preset(line.UriageCode % TicketCount);
        Currency d;
        switch (p.Method) {
        case dcmFixedPrice:
            // Only this method multiplies by the number of tickets: two tickets of 500 take off
            // 1,000.
            d = p.Amount * line.Quantity;
            splitFixed(d);
            break;
        case dcmPriceEntry:
            // The entered price is stored negative, so negating it gives the discount, and SetLine
            // below writes the same price back. Pricing the bill again leaves the line as it was.
            d = -line.Price;
            splitFixed(d);
            break;
        case dcmRoomRate:
            d = rated(p, dcmRoomRate);
            RoomDiscount += d;
            break;
        case dcmOrderRate:
        case dcmTotalRate:
        case dcmDrinkRate:
            d = rated(p, p.Method);
            OrderDiscount += d;
            break;
        case dcmFoodRate: {
            d = rated(p, dcmFoodRate);
            const Currency room = rated(p, dcmRoomRate);
            RoomDiscount += room;
            OrderDiscount += d - room;
            break;
        }
        case dcmTimeRange:
            d = CalcTimeRangeCharge(bill.Rptr, p.Time, true).Charge;
            RoomDiscount += d;
            break;
        // A ticket out of use keeps d at zero, so its line is written back with a price of 0.
        case dcmNone:
            break;
        }
        bill.SetLine(line.UriageCode, line.Quantity, -d);
    }
}
