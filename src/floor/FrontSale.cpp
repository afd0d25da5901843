#include "floor/FrontSale.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "floor/FrontTableLock.h"
#include "model/UnitRefusal.h"
#include "model/MemberDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TRoomInfo FrontSaleRoomInfo(const TMemberRecord& member, int persons, const QDateTime& now)
{
    TRoomInfo info;
    TRoomInfoDataModule::ClearRoomInfo(info);
    info.Rptr = FrontPointer;
    info.RoomNumber = 0;
    info.RoomName = u"FRONT"_s;
    info.Capacity = 1;
    info.Condition = rcVacant;
    info.CheckInTime = now;
    info.CheckOutTime = now;
    info.Person = persons;
    info.MemberNumber = member.Number;
    info.MemberClass = member.MemberClass;
    info.MemberName = member.Name;
    info.MemberSex = member.Sex;
    // A member without a sex recorded (a company) counts as of age.
    info.MemberAge = member.Sex != 0 ? CalcAge(member.Birth) : 20;
    return info;
}

TFrontSale::TFrontSale(TDataModules& modules) : FModules(modules) {}

TFrontSale::~TFrontSale() = default;

bool TFrontSale::Prepare(const TMemberRecord& member, int persons)
{
    // A sale prepared again on this terminal (the screen's "入力" pressed twice) keeps its hold.
    if (!FLock) FLock = TFrontTableLock::Take(FModules.Database(), FModules.Settings().GetClientNo());
    if (!FLock) return false;
    const TRoomInfo info = FrontSaleRoomInfo(member, persons, TClock::Now());
    try {
        TRoomInfoDataModule& rooms = FModules.Rooms();
        // Held, the stored row is what counts: the last sale (here or on another terminal)
        // left it after check, and the next settlement checks the row against memory.
        rooms.LoadRoomInfo(FrontPointer);
        TTransactionScope unit(FModules.Database());
        if (rooms.GetRoomCondition(FrontPointer) != rcVacant) rooms.SetRoomVacant(FrontPointer);
        FModules.Uriage().DeleteMeisai(FrontPointer);
        rooms.SetRoomInfo(FrontPointer, info);
        unit.Commit();
        return true;
    } catch (const std::exception& e) {
        if (SayRefusal(e)) {
        } else if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) {
            Prompt().Error(db->FailureText(u"フロント販売"_s));
        } else {
            Prompt().Error(u"フロント販売で問題が発生しました\r"_s + QString::fromUtf8(e.what()));
        }
    }
    Release();
    return false;
}

int TFrontSale::RunSaleLoop(QWidget* owner)
{
    struct TEnd {
        TFrontSale& Sale;
        ~TEnd() { Sale.Release(); }
    } end{*this};
    const TMainScreenServices& s = MainScreenServices();
    if (!FLock || !s.OrderEntry || !s.CheckOut) return mrCancel;
    const int first = s.OrderEntry(owner, FrontPointer);
    if (first != mrOk) return first;
    // The settlement closed by "閉じる" after its commit says cancel, yet the sale is recorded:
    // the pseudo table has left the vacant state the preparation gave it, and ordering on it
    // again would bill a settled sale.
    const auto settled = [this] { return FModules.Rooms().GetRoomCondition(FrontPointer) != rcVacant; };
    while (s.CheckOut(owner, FrontPointer) != mrOk && !settled())
        if (s.OrderEntry(owner, FrontPointer) != mrOk) break;
    return first;
}

void TFrontSale::Release() { FLock.reset(); }
