/*
 * Does the housekeeping of a program start and of a change of business day. StartOfDay and
 * DayChange both ask NewBusinessDay first and purge old data only when it answers yes; DayChange
 * also needs a successful backup before it purges. BackupDetached closes the shared database
 * connection for the length of that backup and holds the print queues still meanwhile.
 */
#include "app/BusinessDay.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/OperationLog.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "model/KadouDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "platform/Clock.h"
#include "schema/BackupForm.h"

using namespace Qt::StringLiterals;

bool BackupDetached(QWidget* owner, TBackupType type)
{
    // The print queues poll the database; they wait while it is closed.
    std::vector<TPrintQueue*> queues;
    if (TReceiptModule* receipts = ReceiptModule()) queues.push_back(&receipts->Queue());
    if (TKitchenModule* kitchen = KitchenModule()) queues.push_back(&kitchen->Queue());
    for (TPrintQueue* queue : queues) queue->Stop();
    // Its destructor runs when the function is left, after the database is attached again, and
    // also when an exception passes through.
    struct TResume {
        std::vector<TPrintQueue*>& Queues;
        ~TResume()
        {
            for (TPrintQueue* queue : Queues) queue->Resume();
        }
    } resume{queues};

    TDatabase& db = DataBaseModule().Database();
    db.Detach();
    bool ok = false;
    try {
        TBackupForm form(owner);
        ok = form.Backup(type);
    } catch (...) {
        db.Attach(DataBaseModule().DatabaseName());
        throw;
    }
    db.Attach(DataBaseModule().DatabaseName());
    return ok;
}

bool TBusinessDay::NewBusinessDay()
{
    // Terminals in other roles answer no, so they neither back up nor purge from here.
    const TSystemType role = DataBaseModule().SystemType();
    if (role != stStandAlone && role != stServer) return false;
    TSuitouDataModule* cashBook = SuitouDataModule();
    return cashBook && cashBook->KurikosiCheck();
}

void TBusinessDay::Purge(int lastRoomIndex)
{
    // With a limit of 3 months and a change time of 06:00, the cutoff on 15 May is 15 February
    // 06:00.
    if (TReceiptModule* receipts = ReceiptModule())
        receipts->DeleteReceiptJournal(
            QDateTime(TClock::Today().addMonths(-SystemPreset.ReceiptJournalLimit), SystemPreset.UpdateTime));
    if (TReserveDataModule* reserve = ReserveDataModule()) reserve->DeleteOldReserve();
    if (TSalesRecordDataModule* sales = SalesRecordDataModule()) sales->DeletePreReceiptNo();
    if (TKadouDataModule* kadou = KadouDataModule()) {
        TRoomInfoDataModule* rooms = RoomInfoDataModule();
        kadou->InitializeKadouData(lastRoomIndex, [rooms](int rptr) { return rooms->GetRoomCondition(rptr); });
    }
}

void TBusinessDay::StartOfDay(int lastRoomIndex)
{
    if (NewBusinessDay()) Purge(lastRoomIndex);
}

void TBusinessDay::DayChange(int lastRoomIndex)
{
    OperationLog().DeleteLogFile();
    DataBaseModule().DeleteBackup();
    OperationLog().SetLogFileName();
    if (NewBusinessDay()) {
        // A backup that reports failure ends the day change here, before Purge can delete
        // anything.
        if (!BackupDetached(FOwner, btNormal)) return;
        Purge(lastRoomIndex);
    }
    TRoomInfoDataModule& rooms = *RoomInfoDataModule();
    rooms.LoadRoomInfo(-1);
    rooms.LoadLateInEarlyOut(-1);
}
