#include "floor/settlement/CheckOut.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "floor/settlement/FormalReceiptIssue.h"
#include "floor/settlement/PaymentCodes.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/TenpoInfo.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Sales classes the settlement writes or reads.
constexpr int ucOtherIncome = 51;            // "その他収入"
constexpr int ucPointDiscount = 90;          // "ポイント割引"
constexpr int FirstKinkenCode = 500, LastKinkenCode = 599;

QString ErrorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) return db->Message();
    return QString::fromUtf8(e.what());
}

// A failure of one part of the commit: the box's head line and the part's prefix.
struct TCommitFailure {
    QString Head;
    QString Prefix;
};

Currency SumOf(TDatabase& db, const QString& sql, int rptr)
{
    return TQueryRows::Read(db, sql, {{u"RPTR"_s, rptr}}).Field(0, u"Total"_s).AsCurrency();
}

// Whether the stored orders are still those the figures were worked out on: none added,
// cancelled, changed or repriced (by another terminal) since.
bool SameOrders(const std::vector<TBillOrder>& stored, const std::vector<TBillOrder>& priced)
{
    return std::equal(stored.begin(), stored.end(), priced.begin(), priced.end(),
                      [](const TBillOrder& a, const TBillOrder& b) {
                          return a.KeyNo == b.KeyNo && a.MenuCode == b.MenuCode && a.Quantity == b.Quantity &&
                                 a.Price == b.Price;
                      });
}

} // namespace

QString SettlementLogText(int rptr, int roomNumber)
{
    return rptr == FrontPointer ? u"精算:フロント"_s : u"精算:テーブル"_s + QString::number(roomNumber);
}

TCheckOut::TCheckOut(TDataModules& modules) : FModules(modules) {}

int TCheckOut::TableNumber() const
{
    return IsLoungePointer(FRptr) ? FRptr % 1000 + 1 : FInfo.RoomNumber;
}

void TCheckOut::Open(int rptr)
{
    FRptr = rptr;
    FDone = false;
    FReceiptNumber = -1;
    FTaxInclude.reset();
    FFormalPrinted = false;
    FUrikake = {};
    FSteps = u" 精算時刻の設定"_s;
    const QDateTime now = TClock::Now();
    Currency noChange;
    {
        // The check-out time set and the bill worked out to it in one unit (one start and one
        // commit across a LAN); the table's record takes the time once the unit has committed.
        TTransactionScope unit(FModules.Database());
        FModules.Rooms().SetRoomCheckOutTime(rptr, now);
        try {
            AddStep(u">テーブル情報の取得"_s);
            ReadInfo();
            FInfo.CheckOutTime = now;
            AddStep(u">会員登録手数料"_s);
            SetAdmissionFee();
            AddStep(u">請求金額の計算・表示"_s);
            if (IsRoomPointer(rptr)) {
                TChargePresetDataModule& charges = FModules.Charges();
                FModules.Menu().CalcHourlyBilling(rptr, charges.GetExtendDelay(charges.GetChargeMode(FInfo.CheckInTime)),
                                                  FModules.Rooms().GetLateInEarlyOutList(rptr));
            }
            CalcBill();
        } catch (const EChargeCalcError&) {
            unit.Commit();   // the seat charge wrote nothing; the lines before it stand, as ever
            throw;
        }
        AddStep(u">金券処理"_s);
        noChange = ResetVouchers();
        unit.Commit();
    }
    // The record as the unit left it, with the check-out time and what follows from it.
    FModules.Rooms().GetRoomInfo(rptr, FInfo);
    ClipVouchers(noChange);
    AddStep(u">精算項目の表示"_s);
    RefreshPayments();
    FFigures.Cash = {};
    FGuideNo = FInfo.GuideNo;
    AddStep(u">料金表示器へ表示"_s);
    ShowOnDisplay();
}

void TCheckOut::ShowOnDisplay() const
{
    if (auto* display = FModules.Find<TCustomerDisplayModule>()) display->Display(DisplayText(), 300);
}

void TCheckOut::ClearDisplay() const
{
    if (auto* display = FModules.Find<TCustomerDisplayModule>()) display->Display(QString(), 1);
}

void TCheckOut::ReadInfo()
{
    FModules.Rooms().GetRoomInfo(FRptr, FInfo);
    FMember = {};
    if (HasMember()) FModules.Members().GetMemberRecord(FInfo.MemberNumber, FMember);
    FFigures.Persons = FInfo.Person;
}

void TCheckOut::SetAdmissionFee()
{
    if (!HasMember()) return;
    TUriageDataModule& uriage = FModules.Uriage();
    const Currency fee = FMember.AdmissionFee ? Currency() : FModules.Members().GetAdmissionFee(FInfo.MemberClass);
    uriage.AddUriageToMeisai(FRptr, ucRegistrationFee, fee != Currency() ? 1 : 0, fee, true);
}

void TCheckOut::CalcBill()
{
    QString trace;
    const TCalcChargeResult r = FModules.Uriage().CalcCharge(FRptr, {.CheckOutTime = FInfo.CheckOutTime}, trace);
    FFigures.Billed = r.Total;
    // The advances of the bill the figures were worked out on: no read of their own.
    FFigures.Tatekae = r.Tatekae;
    FOrders = r.Orders;
    FTax = r.Tax;
    FExtendCharge = r.ExtendCharge;
    FExtendSetCount = r.ExtendMaxSetCount;
}

void TCheckOut::RecalcBill()
{
    CalcBill();
    ShowOnDisplay();
}

void TCheckOut::RefreshPayments()
{
    const TQueryRows rows = FModules.Uriage().MeisaiSeisanQuery(FRptr);
    Currency paid;
    FUrikake = {};
    bool urikakeSeen = false;
    for (int i = 0; i < rows.Count(); ++i) {
        const Currency price = rows.Field(i, u"Price"_s).AsCurrency();
        paid += price;
        if (!urikakeSeen && rows.Field(i, u"SeisanCode"_s).AsInteger() == scUrikake) {
            FUrikake = price;
            urikakeSeen = true;
        }
    }
    FFigures.Paid = paid;
    ShowOnDisplay();
}

void TCheckOut::RefreshTatekaekin()
{
    FFigures.Tatekae = FModules.Uriage().TotalMeisaiTatekae(FRptr);
}

Currency TCheckOut::ResetVouchers()
{
    // The fixed-price vouchers reset and the no-change ones summed in one statement (in the
    // caller's unit when one is open).
    return FModules.Uriage().KinkenResetQuery(FRptr);
}

void TCheckOut::ClipVouchers(Currency noChange)
{
    const Currency billed = FFigures.Billed;
    if (billed >= noChange) {
        FFigures.Kinken = noChange;
        return;
    }
    FFigures.Kinken = billed;
    // The first no-change voucher gives up what the vouchers exceed the bill by; a failure
    // leaves the lines as they are.
    try {
        TTransactionScope scope(FModules.Database());
        TQuery first(scope.Transaction(),
                     u"SELECT FIRST 1 MS.\"SeisanCode\" FROM \"MeisaiSeisan\" MS JOIN \"KinkenPreset\" KP "
                     "ON KP.\"Code\" = MS.\"SeisanCode\" - :BASE WHERE MS.\"Rptr\" = :RPTR AND KP.\"Tsurisen\" = 0 "
                     "AND MS.\"SeisanCode\" BETWEEN :FIRST AND :LAST ORDER BY MS.\"SeisanCode\""_s);
        first.Param(u"BASE"_s).SetInteger(FirstKinkenCode);
        first.Param(u"RPTR"_s).SetInteger(FRptr);
        first.Param(u"FIRST"_s).SetInteger(FirstKinkenCode);
        first.Param(u"LAST"_s).SetInteger(LastKinkenCode);
        if (!first.OpenFirst()) return;
        const int code = int(first.Field(0).AsInteger());
        first.Close();
        TQuery lower(scope.Transaction(), u"UPDATE \"MeisaiSeisan\" SET \"Price\" = \"Price\" - :EXCESS "
                                          "WHERE \"Rptr\" = :RPTR AND \"SeisanCode\" = :CODE"_s);
        lower.Param(u"EXCESS"_s).SetCurrency(noChange - billed);
        lower.Param(u"RPTR"_s).SetInteger(FRptr);
        lower.Param(u"CODE"_s).SetInteger(code);
        lower.Execute();
        scope.Commit();
    } catch (const EDatabaseError&) {
    }
}

QString TCheckOut::StayText() const
{
    if (FRptr == FrontPointer) return u" 0:00"_s;
    const int minutes = FInfo.ReserveTime - FInfo.RemainTime;
    if (minutes < 0) return u"**:**"_s;
    return AnsiFormat(u"%2d:%.2d"_s, {minutes / 60, minutes % 60});
}

int TCheckOut::CurrentPersons() const
{
    if (!IsRoomPointer(FRptr)) return FInfo.Person;
    return FModules.Rooms().GetLateInEarlyOutList(FRptr).CurrentPerson(TClock::Now());
}

void TCheckOut::SetReceivable()
{
    const Currency rest = -FFigures.Change();
    if (rest <= Currency()) return;
    FModules.Uriage().AddSeisanToMeisai(FRptr, scUrikake, 1, rest, true);
    RefreshPayments();
}

void TCheckOut::ClearReceivable()
{
    FModules.Uriage().AddSeisanToMeisai(FRptr, scUrikake, 0, Currency(), true);
    RefreshPayments();
}

TCheckOut::TCardBase TCheckOut::CardBase()
{
    QString trace;
    const TCalcChargeResult r =
        FModules.Uriage().CalcCharge(FRptr, {.WithoutCashDiscount = true, .CheckOutTime = FInfo.CheckOutTime}, trace);
    TCardBase base;
    base.Zengaku = r.Total - FFigures.Kinken + FFigures.Tatekae;
    base.WithCardFee = r.WithCardFee + (SystemPreset.IsTargetTatekaeCardFee ? Currency() : FFigures.Tatekae);
    const TQueryRows rows = FModules.Uriage().MeisaiSeisanQuery(FRptr);
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.Field(i, u"SeisanCode"_s).AsInteger() == scAdvanceCash) base.Zengaku -= rows.Field(i, u"Price"_s).AsCurrency();
    return base;
}

Currency TCheckOut::PointDiscountBase() const
{
    return TQueryRows::Read(FModules.Database(),
                            u"SELECT COALESCE(SUM(\"Price\"), 0) AS \"Total\" FROM \"MeisaiCharge\" WHERE \"Rptr\" = :RPTR "
                            "AND \"UriageCode\" < :TAX AND \"UriageCode\" <> :POINT"_s,
                            {{u"RPTR"_s, FRptr}, {u"TAX"_s, ucTax}, {u"POINT"_s, ucPointDiscount}})
        .Field(0, u"Total"_s)
        .AsCurrency();
}

void TCheckOut::BeginVoucherEntry()
{
    FModules.Uriage().AddUriageToMeisai(FRptr, ucOtherIncome, 0, Currency(), true);
    FFigures.Billed = SumOf(FModules.Database(),
                            u"SELECT COALESCE(SUM(\"Price\"), 0) AS \"Total\" FROM \"MeisaiCharge\" WHERE \"Rptr\" = :RPTR"_s,
                            FRptr);
}

void TCheckOut::EndVoucherEntry()
{
    ClipVouchers(ResetVouchers());
    BeginVoucherEntry();
    RefreshPayments();
}

void TCheckOut::AttachMember(int memberNumber)
{
    FModules.Rooms().ChangeRoomMember(FRptr, memberNumber);
    ReadInfo();
    SetAdmissionFee();
    RecalcBill();
}

bool TCheckOut::PrintBill()
{
    if (FBillWait > 0) return false;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    if (FRptr <= FrontPointer && !FInfo.ChargeStop && !SystemPreset.DisableAutoCalcCharge
        && Prompt().Confirm(u"このテーブルを課金停止にしますか？\r（停止せずに精算画面を閉じた場合、時間超過で自動課金されます）"_s,
                            mbYesNo) == idYes) {
        rooms.SetRoomChargeStop(FRptr, !rooms.GetRoomChargeStop(FRptr), TClock::Now());
        rooms.OutCallCheck();
        ReadInfo();
    }
    FBillWait = BillWaitSeconds;
    PrintSettlementText(stBill);
    return true;
}

bool TCheckOut::NewComer() const
{
    return HasMember() && GetBusinessDate(FInfo.CheckInTime) == FMember.Touroku;
}

std::vector<TCheckOut::TPayment> TCheckOut::FinalPayments() const
{
    std::vector<TPayment> lines;
    const TBillFigures& f = FFigures;
    if (f.Tatekae > Currency()) lines.push_back({scTatekae, -f.Tatekae, true});
    if (f.Cash != Currency()) lines.push_back({scCash, f.Cash - f.Change(), false});
    else if (f.Remaining() < Currency()) lines.push_back({scAdvanceRefund, f.Remaining(), false});
    return lines;
}

bool TCheckOut::Commit()
{
    if (FDone || !FFigures.CanCommit()) return false;
    if (FFigures.Cash == Currency() && FFigures.Change() > Currency()) Prompt().Info(u"お客様への返金があります！"_s);
    if (PracticeMode()) {
        Prompt().Info(u"練習モードのため売上、来店記録などは記録されません。"_s);
        FReceiptNumber = 0;
        OpenDrawer();
        AfterCommit();
        if (const QString failure = QueueReceipt(); !failure.isEmpty()) Prompt().Error(failure);
        return true;
    }
    try {
        // A member held by another terminal: the unit has rolled back, the table still stays,
        // and staff are asked with nothing held whether to try again.
        if (!RunAskingWhileMemberBusy([this] { WriteSale(); })) return false;
    } catch (const TCommitFailure& f) {
        Prompt().Error(f.Head + u'\r' + f.Prefix);
        return false;
    } catch (const std::exception& e) {
        if (!SayRefusal(e)) Prompt().Error(u"売上情報の書き込み中にトラブル発生\r"_s + ErrorText(e));
        if (FBillChanged) {
            // Staff see the bill as it now stands and take the payment again. When it cannot be
            // read now, the next "精算" finds it changed once more and reads it then.
            FBillChanged = false;
            try {
                CalcBill();
                RefreshPayments();
            } catch (const EDatabaseError& again) {
                OperationLog().WriteLogFile(u"TCheckOut.Commit:"_s + again.Message());
            }
        }
        return false;
    }
    AfterCommit();
    return true;
}

void TCheckOut::WriteSale()
{
    const TBillFigures f = FFigures;
    const int rptr = FRptr;
    const int mno = FInfo.MemberNumber;
    TUriageDataModule& uriage = FModules.Uriage();
    TTransactionScope unit(FModules.Database());
    // The table first: locked and checked (still this visit, no sale of it yet) before the first
    // payment line is written, so that a second terminal settling it is refused and writes nothing.
    FModules.Rooms().ExpectUnsettled(rptr);
    // The table held, its bill must still be the one the figures were worked out on: an order,
    // an extension or the minute pricing of another terminal since would be recorded unpaid (or
    // overpaid), and a payment line another terminal wrote would be paid twice.
    const auto refuseChangedBill = [&] {
        FBillChanged = true;
        throw ERoomStateChanged(rptr, TableNumber());
    };
    const TOpenBill stored = TOpenBill::Load(unit.Transaction(), rptr);
    if (!SameOrders(stored.Orders, FOrders) || stored.Total() != f.Billed || stored.Paid() != f.Paid) refuseChangedBill();
    for (const TPayment& p : FinalPayments()) uriage.AddSeisanToMeisai(rptr, p.Code, 1, p.Price, p.Replace);
    if (FGuideNo != FInfo.GuideNo) FModules.Rooms().SetRoomGuideNo(rptr, FGuideNo);
    // The charge lines the sale took are the bill paid, also when the minute pricing of another
    // terminal (which does not hold the table) rewrote them a moment ago.
    Currency charged;
    const qint64 receipt = FModules.Sales().SaveUriageData(rptr, FTax, NewComer(), f.Cash, &charged);
    if (charged != f.Billed) refuseChangedBill();
    // The sale's tax, as recorded with it, is what its receipts show.
    FTaxInclude = FTax.Tax1Include;
    // Each later part names itself when it fails; the whole unit goes back with it.
    const auto part = [](const QString& head, const QString& prefix, const auto& work) {
        try {
            work();
        } catch (const std::exception& e) {
            if (RefusalText(e)) throw;   // another terminal's doing: said in the system's words
            throw TCommitFailure{head, prefix + ErrorText(e)};
        }
    };
    if (f.Tatekae > Currency())
        part(u"現金出納ファイルの書き込み中にトラブル発生"_s, QString(), [&] {
            FModules.Suitou().AddSuitou({.DateTime = TClock::Now(), .InOutCode = icOut, .Kind = okTatekae, .Tanto = std::nullopt,
                                         .Kingaku = -f.Tatekae, .Memo = QString::number(receipt), .Tax = 0});
        });
    int thisPoint = 0, usedPoint = 0;
    if (mno != 0) {
        const QString head = u"会員情報の更新中にトラブル発生"_s;
        TMemberDataModule& members = FModules.Members();
        TPointDataModule& points = FModules.Points();
        const QDateTime in = FInfo.CheckInTime, out = FInfo.CheckOutTime;
        int p1 = 0, p2 = 0;
        part(head, u"来店記録："_s, [&] { members.AddCareer(mno, FInfo.Person, f.Billed, in, out); });
        part(head, u"精算Ｐ計算："_s, [&] { p1 = thisPoint = points.CalcPoint(rptr, FInfo.MemberClass); });
        part(head, u"来店Ｐ計算："_s, [&] { p2 = points.GetRaitenPoint(FInfo.MemberClass); });
        part(head, u"ポイント割引分："_s, [&] {
            usedPoint = points.CalcDiscountPoint(rptr, FMember.MemberClass);
            p1 -= usedPoint;
        });
        part(head, u"ポイント記録："_s, [&] { points.AddPointLog(mno, p1, p2, out); });
        part(head, u"来店記録："_s, [&] {
            members.AddRaitenPoint(mno, FInfo.MemberClass, p1, p2, 1, SignedMinutesBetween(out, in), FInfo.Person, out,
                                   f.Billed, FUrikake);
        });
        part(head, u"ﾗﾝｸｱｯﾌﾟ："_s, [&] { points.RankupCheck(int(receipt), mno); });
    }
    TRoomInfo info = FInfo;
    info.PreReceiptNo = int(receipt);
    FModules.Rooms().SetRoomCheckOut(rptr, info);
    // The drawer and the receipt go with the sale: logged, read and queued in its unit, the
    // drawer opened and the receipt printed once the sale has committed. A receipt that cannot
    // be made or queued is told then, and the sale stands.
    OpenDrawer();
    const qint64 shown = std::exchange(FReceiptNumber, receipt);
    if (const QString failure = QueueReceipt(); !failure.isEmpty()) unit.AfterCommit([failure] { Prompt().Error(failure); });
    FReceiptNumber = shown;
    unit.AfterCommit([this, receipt, thisPoint, usedPoint] {
        FReceiptNumber = receipt;
        FThisPoint = thisPoint;
        FUsedPoint = usedPoint;
    });
    unit.Commit();
}

void TCheckOut::AfterCommit()
{
    FDone = true;
    OperationLog().WriteLogFile(SettlementLogText(FRptr, FInfo.RoomNumber));
    if (auto* display = FModules.Find<TCustomerDisplayModule>())
        display->Display(ChangeDisplayText(FFigures.Cash, FFigures.Change()), 30);
    if (FRptr <= LastFloorPointer && !PracticeMode()) FModules.Rooms().OutCallCheck();
}

void TCheckOut::OpenDrawer()
{
    auto* host = FModules.Find<TDeviceHost>();
    if (host && FModules.Find<TReceiptModule>()) host->DrawerOpen(dsCheck);
}

QString TCheckOut::QueueReceipt()
{
    try {
        PrintSettlementText(stReceipt);
        return {};
    } catch (const std::exception& e) {
        return u"レシート印刷中にトラブル発生\r"_s + ErrorText(e);
    }
}

QString TCheckOut::GuideName() const
{
    const TQueryRows rows = FModules.Uriage().GuideMasterQuery();
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.Field(i, u"GuideNo"_s).AsInteger() == FGuideNo) return rows.Field(i, u"GuideName"_s).AsString();
    return {};
}

TSettlementReceipt TCheckOut::ReceiptData(TSettlementTextKind kind) const
{
    TDatabase& db = FModules.Database();
    TSettlementReceipt r;
    r.Kind = kind;
    r.Practice = PracticeMode();
    r.ReceiptNumber = std::max<qint64>(FReceiptNumber, 0);
    r.Rptr = FRptr;
    r.ReStartCount = FInfo.ReStartCount;
    r.Aiban = FRptr <= LastFloorPointer && FModules.Rooms().GetAibanCount(FRptr) >= 1;
    r.RoomName = FInfo.RoomName;
    r.RoomNumber = TableNumber();
    r.Persons = CurrentPersons();
    r.MemberNumber = FInfo.MemberNumber;
    if (HasMember()) {
        r.MemberClassName = FModules.Members().GetMemberClassName(FMember.MemberClass);
        r.MemberName = FMember.Name;
    }
    r.DateLine = FRptr > LastFloorPointer || FModules.Terminal().TerminalMode == tmLounge;
    r.NoPrintCheckOutTime = SystemOption(spNoPrintCheckOutTime);
    r.CheckInTime = FInfo.CheckInTime;
    r.CheckOutTime = FInfo.CheckOutTime;
    r.LeaveTime = FInfo.CheckInTime.addSecs(qint64(FInfo.ReserveTime) * 60);
    r.StayText = StayText();
    r.GuideEnabled = SystemPreset.GuideEnabled;
    if (r.GuideEnabled) r.GuideName = GuideName();

    if (kind == stBill) {
        const TQueryRows casts = TQueryRows::Read(
            db, u"SELECT C.\"Name\" AS \"CompanionName\", M.\"Name\" AS \"ItemName\", O.\"MenuCode\", O.\"Price\", "
                "SUM(O.\"Quantity\") AS \"Quantity\" FROM \"MeisaiOrder\" O, \"Companion\" C, \"MenuItem\" M "
                "WHERE O.\"Rptr\" = :RPTR AND O.\"Tanto\" = C.\"Code\" AND O.\"MenuCode\" = M.\"Code\" "
                "GROUP BY C.\"Name\", M.\"Name\", O.\"MenuCode\", O.\"Price\" HAVING SUM(O.\"Quantity\") <> 0"_s,
            {{u"RPTR"_s, FRptr}});
        for (int i = 0; i < casts.Count(); ++i)
            r.Casts.push_back({casts.Field(i, u"CompanionName"_s).AsString(), casts.Field(i, u"ItemName"_s).AsString(),
                               int(casts.Field(i, u"Quantity"_s).AsInteger())});
    }

    const TUriageDataModule::TBillListing listing = FModules.Uriage().BillListing(FRptr, SystemOption(spSortOrderByTime));
    const TQueryRows& orders = listing.Orders;
    if (orders.Count() > 0 && orders.Field(0, u"Code"_s).AsInteger() != 0)
        for (int i = 0; i < orders.Count(); ++i)
            if (orders.Field(i, u"ReceiptPrint"_s).AsInteger() != 0)
                r.Orders.push_back({int(orders.Field(i, u"Code"_s).AsInteger()), orders.Field(i, u"Name"_s).AsString(),
                                    int(orders.Field(i, u"Quantity"_s).AsInteger()),
                                    orders.Field(i, u"Price"_s).AsCurrency()});

    if (IsRoomPointer(FRptr)) {
        TLateInEarlyOutList guests;
        guests.CopyData(FModules.Rooms().GetLateInEarlyOutList(FRptr));
        SumChargeSets(guests, FInfo.ReStartCount,
                      [this](int rank) { return FModules.Charges().GetChargeRankName(rank); }, r);
    }

    const TQueryRows& charges = listing.Charges;
    for (int i = 0; i < charges.Count(); ++i)
        r.Charges.push_back({int(charges.Field(i, u"Code"_s).AsInteger()), charges.Field(i, u"Name"_s).AsString(),
                             charges.Field(i, u"Price"_s).AsCurrency()});
    r.UnPrintCardFee = SystemPreset.UnPrintCardFee;
    r.Billed = FFigures.Billed;
    r.TaxRate = FModules.Tax().TaxPreset.Tax1Rate;
    r.TaxObject = FTax.Tax1Object;
    r.TaxExclude = FTax.Tax1Exclude;
    if (FReceiptNumber > 0 && FTaxInclude) r.TaxInclude = *FTaxInclude;

    r.TatekaeTotal = FFigures.Tatekae;
    if (r.TatekaeTotal > Currency()) {
        const TQueryRows items = TQueryRows::Read(
            db, u"SELECT A.\"Amount\", B.\"Name\" AS \"KindName\" FROM \"MeisaiTatekae\" A, \"TatekaeKind\" B "
                "WHERE A.\"Rptr\" = :RPTR AND A.\"KindCode\" = B.\"Code\" ORDER BY A.\"DateTime\""_s,
            {{u"RPTR"_s, FRptr}});
        for (int i = 0; i < items.Count(); ++i)
            r.Tatekae.push_back({items.Field(i, u"KindName"_s).AsString(), items.Field(i, u"Amount"_s).AsCurrency()});
    }

    // In practice the commit wrote nothing: the receipt shows the lines it would have written.
    std::map<int, TReceiptAmount> payments;
    const TQueryRows& seisan = listing.Payments;
    for (int i = 0; i < seisan.Count(); ++i)
        payments[int(seisan.Field(i, u"Code"_s).AsInteger())] = {seisan.Field(i, u"Name"_s).AsString(),
                                                                        seisan.Field(i, u"Price"_s).AsCurrency()};
    if (r.Practice && kind == stReceipt && FDone)
        for (const TPayment& p : FinalPayments()) {
            auto [it, added] = payments.try_emplace(p.Code);
            if (added)
                it->second.Name = TQueryRows::Read(db, u"SELECT \"Name\" FROM \"SeisanClass\" WHERE \"Code\" = :C"_s,
                                                   {{u"C"_s, p.Code}})
                                      .Field(0, u"Name"_s)
                                      .AsString();
            it->second.Price = p.Replace || added ? p.Price : it->second.Price + p.Price;
        }
    for (const auto& [code, payment] : payments) r.Payments.push_back(payment);

    r.Remaining = FFigures.Remaining();
    r.Cash = FFigures.Cash;
    r.Change = FFigures.Change();
    r.Split = FFigures.SplitPerPerson();
    r.SplitRemainder = FFigures.SplitRemainder();
    r.PrintWarikan = !SystemOption(spNoPrintWarikan);
    r.PrintPoints = HasMember() && FModules.Points().PointUnit != puNone;
    if (r.PrintPoints) {
        TMemberRecord member;
        FModules.Members().GetMemberRecord(FInfo.MemberNumber, member);
        r.SeisanPoint = member.SeisanPoint;
    }
    return r;
}

void TCheckOut::PrintSettlementText(TSettlementTextKind kind)
{
    auto* receipts = FModules.Find<TReceiptModule>();
    auto* host = FModules.Find<TDeviceHost>();
    if (!receipts || !host) return;
    TSettlementReceipt data;
    {
        // What the receipt shows, read in one unit.
        TTransactionScope unit(FModules.Database());
        data = ReceiptData(kind);
        unit.Commit();
    }
    const QString text = SettlementReceiptText(data, receipts->Text(), host->GetStamp(), host->PaperCutStr(0));
    receipts->PrintReceipt(text, true);
    if (kind == stReceipt && SystemOption(spDoubleReceipt)) receipts->PrintReceipt(text, false);
}

void TCheckOut::PrintFormalReceipt()
{
    if (FFormalPrinted || !FDone || FReceiptNumber < 0) return;
    FFormalPrinted = true;
    auto* receipts = FModules.Find<TReceiptModule>();
    auto* host = FModules.Find<TDeviceHost>();
    if (!receipts || !host) return;
    TDatabase& db = FModules.Database();
    const QDateTime now = TClock::Now();
    TFormalReceipt f;
    f.Practice = PracticeMode();
    f.ReceiptNumber = FReceiptNumber;
    f.Amount = FFigures.Billed - FFigures.Kinken;
    f.TaxRate = FModules.Tax().TaxPreset.Tax1Rate;
    const TQueryRows tax = TQueryRows::Read(
        db, u"SELECT \"Tax1Exclude\", \"Tax1Include\", \"Tax1Object\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :RNO"_s,
        {{u"RNO"_s, FReceiptNumber}});
    if (tax.Count() > 0) {
        f.TaxExclude = tax.Field(0, u"Tax1Exclude"_s).AsCurrency();
        f.TaxInclude = tax.Field(0, u"Tax1Include"_s).AsCurrency();
        f.TaxObject = tax.Field(0, u"Tax1Object"_s).AsCurrency();
    }
    const TQueryRows card = TQueryRows::Read(
        db, u"SELECT \"SeisanCode\", \"Price\" FROM \"UriageSeisan\" WHERE \"ReceiptNo\" = :RNO AND \"SeisanCode\" >= 100 "
            "AND \"SeisanCode\" < 200 ORDER BY \"SeisanCode\""_s,
        {{u"RNO"_s, FReceiptNumber}});
    if (card.Count() > 0) f.Credit = card.Field(0, u"Price"_s).AsCurrency();
    f.Date = now.date();
    const TTenpoInfo& tenpo = FModules.Tenpo();
    f.TenpoName = tenpo.TenpoName;
    f.Addr1 = tenpo.Addr1;
    f.Addr2 = tenpo.Addr2;
    f.TelNo = tenpo.TelNo;
    f.RegistrationNo = tenpo.RegistrationNo;
    if (f.Practice) {
        f.Serial = FormalReceiptPracticeSerial;
    } else {
        FModules.Reigai().SaveReigaiInfo(now, FormalReceiptAuditCode,
                                         AnsiFormat(u"ﾚｼｰﾄ番号:%d 金額:%.0n"_s, {FReceiptNumber, f.Amount}));
        f.Serial = receipts->AddReceiptReisuueLog(FReceiptNumber, now, FFigures.Billed, f.Amount, 0);
    }
    receipts->PrintReceipt(FormalReceiptText(f, receipts->Text(), host->PaperCutStr(0)), true);
}
