#pragma once
// The correction slot (table pointer 999) exists once in the database, so every piece of work
// that fills it — the settlement correction, the reprint of a receipt, the bulk print, the
// deletion of a receipt, the front-sale cancel — holds this lock while it lasts. The lock is
// two things: the receipt-edit mark 9999 on the notices (what other terminals check first) and
// a row in the shared settings table, taken by inserting it, so a terminal cut off from the
// notices is refused too. The row names its terminal and the time it took the slot: a terminal
// that finds its own row (left by a crash) takes it over, and a row older than
// StaleAfterSeconds counts as left behind.
//
//     auto lock = TCorrectionSlotLock::Take(modules);
//     if (!lock) return;                 // "他の端末で処理中です。" has been shown
//     … fill slot 999, work, commit …    // the destructor releases it, also on errors

#include <QString>
#include <memory>

class TDatabase;
class TDataModules;
class TSocketDataModule;

class TCorrectionSlotLock {
public:
    static constexpr int LockKey = 9999;           // receipt-edit mark and settings row id
    static constexpr int StaleAfterSeconds = 8 * 60 * 60;

    // For this terminal (its client number, its notices when the set has them); nullptr after
    // the warning "他の端末で処理中です。" when another terminal holds the slot. A database
    // failure is shown and gives nullptr too. Call it outside a unit of work.
    static std::unique_ptr<TCorrectionSlotLock> Take(TDataModules& modules);
    // The same for a given terminal; socket may be null (a terminal without notices).
    static std::unique_ptr<TCorrectionSlotLock> Take(TDatabase& db, TSocketDataModule* socket, int clientNo);
    ~TCorrectionSlotLock();

    TCorrectionSlotLock(const TCorrectionSlotLock&) = delete;
    TCorrectionSlotLock& operator=(const TCorrectionSlotLock&) = delete;

    static const QString BusyText;   // "他の端末で処理中です。"

private:
    TCorrectionSlotLock(TDatabase& db, TSocketDataModule* socket, int clientNo);

    TDatabase& FDb;
    TSocketDataModule* FSocket;
    int FClientNo;
};
