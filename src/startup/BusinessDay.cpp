#include "startup/BusinessDay.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/OperationLog.h"
#include "devices/DataModules.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "model/KadouDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"
#include "schema/BackupForm.h"

using namespace Qt::StringLiterals;

bool BackupDetached(QWidget* owner, const TDataModules& modules, TBackupType type)
{
    // The print queues poll the database; they wait while it is closed.
    std::vector<TPrintQueue*> queues;
    if (TReceiptModule* receipts = modules.Find<TReceiptModule>()) queues.push_back(&receipts->Queue());
    if (TKitchenModule* kitchen = modules.Find<TKitchenModule>()) queues.push_back(&kitchen->Queue());
    for (TPrintQueue* queue : queues) queue->Stop();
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

bool TBusinessDay::NewBusinessDay() const
{
    const TSystemType role = DataBaseModule().SystemType();
    if (role != stStandAlone && role != stServer) return false;
    TSuitouDataModule* cashBook = FModules.Find<TSuitouDataModule>();
    return cashBook && cashBook->KurikosiCheck();
}

void TBusinessDay::OpenDay(int lastRoomIndex) const
{
    // The purges as one statement in one unit of work: across a LAN one round trip for them all
    // besides the unit's start and commit.
    TExecuteBlock purges;
    if (FModules.Find<TReceiptModule>())
        TReceiptModule::DeleteReceiptJournal(
            purges, QDateTime(TClock::Today().addMonths(-SystemPreset.ReceiptJournalLimit), SystemPreset.UpdateTime));
    if (FModules.Find<TReserveDataModule>()) TReserveDataModule::DeleteOldReserve(purges);
    if (FModules.Find<TSalesRecordDataModule>()) TSalesRecordDataModule::DeletePreReceiptNo(purges);
    if (!purges.Empty()) {
        TTransactionScope unit(FModules.Database());
        purges.Execute(unit.Transaction());
        unit.Commit();
    }
    // The day's first record of each table takes its state from the database: at a start of
    // the program the floor in memory is not read yet and would record every table as vacant.
    TRoomInfoDataModule& rooms = FModules.Rooms();
    rooms.LoadRoomInfo(-1);
    if (TKadouDataModule* kadou = FModules.Find<TKadouDataModule>())
        kadou->InitializeKadouData(lastRoomIndex, [&rooms](int rptr) { return rooms.GetRoomCondition(rptr); });
}

bool TBusinessDay::StartOfDay(int lastRoomIndex)
{
    if (!NewBusinessDay()) return false;
    OpenDay(lastRoomIndex);
    return true;
}

void TBusinessDay::DayChange(int lastRoomIndex)
{
    OperationLog().DeleteLogFile();
    DataBaseModule().DeleteBackup();
    OperationLog().SetLogFileName();
    TRoomInfoDataModule& rooms = FModules.Rooms();
    if (NewBusinessDay()) {
        if (!BackupDetached(FOwner, FModules, btNormal)) return;
        OpenDay(lastRoomIndex);
    } else {
        rooms.LoadRoomInfo(-1);
    }
    rooms.LoadLateInEarlyOut(-1);
}
