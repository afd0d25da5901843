/*
 * Opens a new business day on a stand-alone machine or server and provides the backup that needs
 * the database closed. StartOfDay and DayChange share the same check and the same opening work,
 * but only DayChange takes a backup first and reloads the floor afterwards. The data clear uses
 * BackupDetached too.
 */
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
    // Its destructor resumes the queues on every way out, exceptions included. As it is declared
    // before the detach, a normal return or a failed backup attaches the database again first.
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
        // Attached again before the exception travels on, so that callers handling it find the
        // database open.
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
    // A client or pantry never opens the day, nor does a machine without the cash book, whose
    // carry-over check decides.
    return cashBook && cashBook->KurikosiCheck();
}

void TBusinessDay::OpenDay(int lastRoomIndex) const
{
    // The purges and the day's first record of each table as one statement in one unit of
    // work: across a LAN one round trip for them all besides the unit's start and commit. The
    // records follow the tables' rows as they stand after the purges.
    TExecuteBlock opening;
    // The cut-off lies whole months back at the daily update time: with a limit of 3, 15 July
    // gives 15 April, and 31 May gives the last day of February.
    if (FModules.Find<TReceiptModule>())
        TReceiptModule::DeleteReceiptJournal(
            opening, QDateTime(TClock::Today().addMonths(-SystemPreset.ReceiptJournalLimit), SystemPreset.UpdateTime));
    if (FModules.Find<TReserveDataModule>()) TReserveDataModule::DeleteOldReserve(opening);
    if (FModules.Find<TSalesRecordDataModule>()) TSalesRecordDataModule::DeletePreReceiptNo(opening);
    if (FModules.Find<TKadouDataModule>()) TKadouDataModule::InitializeKadouData(opening, lastRoomIndex);
    // With none of these modules present there is nothing to run, and no transaction is started.
    if (opening.Empty()) return;
    TTransactionScope unit(FModules.Database());
    opening.Execute(unit.Transaction());
    unit.Commit();
}

void TBusinessDay::StartOfDay(int lastRoomIndex)
{
    if (NewBusinessDay()) OpenDay(lastRoomIndex);
}

void TBusinessDay::DayChange(int lastRoomIndex)
{
    OperationLog().DeleteLogFile();
    DataBaseModule().DeleteBackup();
    OperationLog().SetLogFileName();
    if (NewBusinessDay()) {
        // Without a successful backup the day is not opened: the purges are skipped, and so is the
        // reload below.
        if (!BackupDetached(FOwner, FModules, btNormal)) return;
        OpenDay(lastRoomIndex);
    }
    TRoomInfoDataModule& rooms = FModules.Rooms();
    // Also reached when no new day is due, so clients and pantries reload their tables here as
    // well.
    rooms.LoadRoomInfo(-1);
}
