/*
 * Ties the messaging module to the floor tables and presets in both directions. Change requests
 * from the floor's events go out as notices, and each received notice becomes a reload or an
 * action on the modules of the set. Work that reads the database mostly runs through one shared
 * TNoticeWork, which catches its exceptions and remembers whether the last attempt failed.
 * ConnectTerminalNotices has to run once the room module is in the set, because that module is
 * looked up a single time; the other modules are looked up when a notice arrives, and a notice for
 * an absent one does nothing.
 */
#include "startup/TerminalNotices.h"

#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/DIODataModule.h"
#include "model/FloorEvents.h"
#include "model/KinkenDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TicketDataModule.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Runs one step of a table reload and logs how long it took.
template <class Step>
void Timed(const QString& prefix, const char* name, Step step)
{
    // A step that took 12 ms logs its prefix and name followed by 12. When the step throws, its
    // line is not written and the exception goes on to the caller, so the last timed line in the
    // log names the step before the failing one.
    QElapsedTimer timer;
    timer.start();
    step();
    OperationLog().WriteLogFile(prefix + QString::fromLatin1(name) + u' ' + QString::number(timer.elapsed()));
}

// Rereads one table after another terminal changed it. The data is loaded before the signals go
// out, so that whoever redraws on CastNameListChanged or RoomChanged finds the new values. These
// are not the NoticeRequested signals that ConnectTerminalNotices ties to sending, so emitting
// them here does not send the notice back.
void RoomEdit(const TDataModules& modules, TRoomInfoDataModule& rooms, int r)
{
    // The index comes from a message, so it is checked before it reaches the tables. A refused one
    // is logged and returns normally, which TNoticeWork counts as a notice that went through.
    if (!IsRoomPointer(r) && !IsLoungePointer(r)) {
        OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket.mcRoomEdit 不正なテーブル ") + QString::number(r));
        return;
    }
    const QString prefix = QStringLiteral("AnalyzeSocketPacket.mcRoomEdit.");
    Timed(prefix, "LoadRoomInfo", [&] { rooms.LoadRoomInfo(r); });
    Timed(prefix, "LoadLateInEarlyOut", [&] { rooms.LoadLateInEarlyOut(r); });
    if (TReserveDataModule* reserve = modules.Find<TReserveDataModule>())
        Timed(prefix, "SetReserveData", [&] { reserve->SetReserveData(); });
    Timed(prefix, "SetCompanionCount", [&] { rooms.SetCompanionCount(r); });
    Timed(prefix, "GetCastNameList", [&] { emit rooms.Events().CastNameListChanged(r); });
    // The reloaded table may be due for its check-out call (and the buzzer) here too.
    Timed(prefix, "OutCallCheck", [&] { rooms.OutCallCheck(); });
    Timed(prefix, "RoomRefresh", [&] { emit rooms.Events().RoomChanged(r); });
    // The server owns the lamp box: a client's change lights the table's lamp here.
    if (LocalPreset.SystemType == stServer && IsRoomPointer(r))
        if (TDIODataModule* dio = modules.Find<TDIODataModule>(); dio && modules.Find<TRoomPresetDataModule>())
            dio->OutSetting(modules.RoomPresets().GetRoomDIOPortNo(r), rooms.GetRoomCondition(r),
                            rooms.GetRoomOutCallStatus(r), rooms.GetRoomChargeStop(r));
}

// The messaging came back after a drop: the notices of the gap may be lost, so every table is
// read again, as the floor's refresh does.
void FloorReload(const TDataModules& modules, TRoomInfoDataModule& rooms)
{
    const QString prefix = QStringLiteral("Reconnected.");
    // The index -1 asks for all tables in the calls here.
    Timed(prefix, "LoadRoomInfo", [&] { rooms.LoadRoomInfo(-1); });
    if (TReserveDataModule* reserve = modules.Find<TReserveDataModule>())
        Timed(prefix, "SetReserveData", [&] { reserve->SetReserveData(); });
    Timed(prefix, "SetCompanionCount", [&] { rooms.SetCompanionCount(-1); });
    Timed(prefix, "GetCastNameList", [&] { emit rooms.Events().CastNameListChanged(-1); });
    Timed(prefix, "OutCallCheck", [&] { rooms.OutCallCheck(); });
    Timed(prefix, "RoomRefresh", [&] {
        // RoomChanged goes out once for each table, from 0 up to and including LastRoomIndex,
        // whereas CastNameListChanged above covers them all with a single -1.
        for (int r = 0; r <= rooms.Events().LastRoomIndex(); ++r) emit rooms.Events().RoomChanged(r);
    });
}

// The light version of RoomEdit: only the companion count is read again before the two signals,
// and an index that is not a room is dropped without a log line. The time logged includes whatever
// the listeners of those signals do.
void CompanionCount(TRoomInfoDataModule& rooms, int r)
{
    if (!IsRoomPointer(r)) return;
    QElapsedTimer timer;
    timer.start();
    rooms.SetCompanionCount(r);
    emit rooms.Events().CastNameListChanged(r);
    emit rooms.Events().RoomChanged(r);
    OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket.mcCompanionCount") + QString::number(timer.elapsed()));
}

// Reloads the presets that another terminal has edited. The sub-command is a raw byte from the
// message, so values without a case are possible and fall through to default, which does nothing.
void FileEdit(const TDataModules& modules, quint8 subCommand)
{
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    switch (subCommand) {
    case scRoomPreset:
        // The presets are read before the rooms are told to reload theirs.
        if (TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>()) presets->LoadPreset();
        if (rooms) rooms->ReloadRoomPreset();
        break;
    case scMenuItem:
        if (TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>()) menu->LoadMenuPreset();
        // The cast name lists of all tables are announced as changed, after the new menu is in
        // place.
        if (rooms) emit rooms->Events().CastNameListChanged(-1);
        break;
    case scTaxPreset:
        if (TTaxDataModule* tax = modules.Find<TTaxDataModule>()) tax->LoadTaxPreset();
        break;
    case scRoomChargePreset:
        // This sub-command covers the calendar as well as the charges; scCalendarPreset reloads
        // the calendar alone.
        if (TChargePresetDataModule* charges = modules.Find<TChargePresetDataModule>()) charges->LoadPreset();
        if (TCalendarPreset* calendar = modules.Find<TCalendarPreset>()) calendar->LoadCalendarPreset();
        break;
    case scCalendarPreset:
        if (TCalendarPreset* calendar = modules.Find<TCalendarPreset>()) calendar->LoadCalendarPreset();
        break;
    case scTicketPreset:
        if (TTicketDataModule* tickets = modules.Find<TTicketDataModule>()) tickets->LoadPreset();
        break;
    case scKinkenPreset:
        if (TKinkenDataModule* kinken = modules.Find<TKinkenDataModule>()) kinken->LoadPreset();
        break;
    case scPointPreset:
        if (TPointDataModule* points = modules.Find<TPointDataModule>()) points->LoadPointPreset();
        break;
    case scSystemPreset:
        if (TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>()) settings->LoadPreset(false);
        break;
    case scCardImage:
        // The card module keeps the templates it is handed here.
        if (TPointDataModule* points = modules.Find<TPointDataModule>()) points->LoadCardImagePreset();
        break;
    case scChargeRankName:
        if (TChargePresetDataModule* charges = modules.Find<TChargePresetDataModule>()) charges->LoadChargeRankName();
        break;
    case scBeep: QApplication::beep(); break;
    default: break;   // nothing to reload here (yet), or not a sub-command
    }
}

// The notices' work reads the database, which fails while its server is away. Nobody waits for
// that work: the failure is logged once while it lasts, and the first notice that goes through
// again reads the whole floor too, so that the tables changed meanwhile show.
class TNoticeWork {
public:
    // Keeps a reference to the set and a plain pointer to the rooms, so both must stay alive as
    // long as a notice can still arrive. The rooms may be null; recovery then skips the floor
    // reload.
    TNoticeWork(const TDataModules& modules, TRoomInfoDataModule* rooms) : FModules(modules), FRooms(rooms) {}

    // Runs the work before returning, which is why the callers' lambdas may capture their locals
    // by reference. Traced over an outage: the first failure sets FFailing and is logged, a second
    // one stays silent, and the next work that succeeds triggers FloorReload, clears the flag and
    // logs the recovery.
    void Run(const QString& notice, const std::function<void()>& work)
    {
        try {
            work();
            // FloorReload runs inside the try while FFailing is still set. Work that never touches
            // the database, such as a beep, can therefore not end the outage by itself: if the
            // reload throws, the flag stays set and the next notice tries again.
            if (FFailing && FRooms) FloorReload(FModules, *FRooms);
        } catch (const std::exception& e) {
            // exchange sets the flag and returns its old value, so only the change from working to
            // failing writes a line.
            if (!std::exchange(FFailing, true))
                OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket.") + notice + u' ' + QString::fromUtf8(e.what()));
            return;
        }
        if (std::exchange(FFailing, false)) OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket 再開"));
    }

private:
    const TDataModules& FModules;
    TRoomInfoDataModule* FRooms;
    bool FFailing = false;
};

} // namespace

void ConnectTerminalNotices(TSocketDataModule& sockets, TDataModules& modules)
{
    // Held by the connections below, which go with the messaging module.
    const auto work = std::make_shared<TNoticeWork>(modules, modules.Find<TRoomInfoDataModule>());
    // Without a room module neither the sending connections nor the receiving ones in this block
    // are made.
    if (TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>()) {
        TFloorEvents& events = rooms->Events();
        QObject::connect(&events, &TFloorEvents::RoomEditNoticeRequested, &sockets, &TSocketDataModule::SendRoomEdit);
        QObject::connect(&events, &TFloorEvents::CompanionCountNoticeRequested, &sockets,
                         &TSocketDataModule::SendCompanionCount);
        // The signal carries a plain int, hence the cast to the type SendFileEdit takes.
        QObject::connect(&events, &TFloorEvents::FileEditNoticeRequested, &sockets,
                         [&sockets](int subCommand) { sockets.SendFileEdit(TSubCommand(subCommand)); });
        // With the messaging module as context object, Qt drops the connection and its lambda,
        // including the share in work, when that module is destroyed.
        QObject::connect(&sockets, &TSocketDataModule::RoomEditReceived, &sockets, [work, &modules, rooms](int r) {
            work->Run(u"mcRoomEdit"_s, [&] { RoomEdit(modules, *rooms, r); });
        });
        QObject::connect(&sockets, &TSocketDataModule::Reconnected, &sockets, [work, &modules, rooms] {
            work->Run(u"Reconnected"_s, [&] { FloorReload(modules, *rooms); });
        });
        QObject::connect(&sockets, &TSocketDataModule::CompanionCountReceived, &sockets, [work, rooms](int r) {
            work->Run(u"mcCompanionCount"_s, [&] { CompanionCount(*rooms, r); });
        });
        QObject::connect(&sockets, &TSocketDataModule::CheckOutCallReceived, &sockets, [work, rooms](int r) {
            // Tested ahead of Run, so that an index that is no room neither counts as a success
            // nor sets off a floor reload.
            if (!IsRoomPointer(r)) return;
            work->Run(u"mcCheckOutCall"_s, [&] {
                // The confirmation is set first, so that OutCallCheck already sees it.
                rooms->SetCheckOutCallConfirm(r, true);
                rooms->OutCallCheck();
            });
        });
        QObject::connect(&sockets, &TSocketDataModule::MemberInfoReloadReceived, &sockets, [work, rooms] {
            work->Run(u"mcMemberInfoReload"_s, [&] { rooms->MemberInfoReload(); });
        });
    }
    // Printing has its own try instead of TNoticeWork: each slip that fails is logged, not just
    // the first, and a printing failure does not mark the database work as failing.
    QObject::connect(&sockets, &TSocketDataModule::OrderReceiptReceived, &sockets, [&modules](int r, int keyNo) {
        TOrderReceiptModule* slips = modules.Find<TOrderReceiptModule>();
        if (!slips) return;
        try {
            slips->PrintOrderReceiptNet(r, keyNo);
        } catch (const std::exception& e) {
            // Another terminal's slip: nobody here is waiting for it, so the log says why.
            OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket.mcOrderReceipt ") + QString::fromUtf8(e.what()));
        }
    });
    QObject::connect(&sockets, &TSocketDataModule::ReceiptPrintReceived, &sockets, [&modules] {
        if (TReceiptModule* receipts = modules.Find<TReceiptModule>()) receipts->Queue().Resume();
    });
    QObject::connect(&sockets, &TSocketDataModule::FileEditReceived, &sockets, [work, &modules](quint8 subCommand) {
        work->Run(u"mcFileEdit"_s, [&] { FileEdit(modules, subCommand); });
    });
    QObject::connect(&sockets, &TSocketDataModule::ReserveCheckReceived, &sockets, [work, &modules] {
        // Run is entered only when there is a reservation module; a notice with nothing to do
        // leaves the failure state as it is.
        if (TReserveDataModule* reserve = modules.Find<TReserveDataModule>())
            work->Run(u"mcReserveCheck"_s, [&] { reserve->ReloadReservations(); });
    });
    QObject::connect(&sockets, &TSocketDataModule::TimeSetReceived, &sockets, [](const QDateTime& now) {
        QString reason;
        // The clock is set without TNoticeWork, since a refusal comes back as false with the
        // reason in the string rather than as an exception.
        if (!SetSystemClock(now, &reason)) OperationLog().WriteLogFile(QStringLiteral("時刻設定失敗 ") + reason);
    });
}
