/*
 * Lets nested scopes on one connection share a single unit, found through a per-thread map. The
 * scope that finds no entry creates the unit, owns it and ends it; later ones only borrow a
 * pointer, so they must end before the outermost does. Inner scopes report failure through the
 * shared Doomed flag, which the outermost Commit checks before it commits and runs the queued
 * work.
 */
#include "platform/db/TransactionScope.h"
#include "platform/db/KeptReadTransaction.h"
#include "platform/db/OpenUnits.h"

#include <QDebug>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct TTransactionScope::TUnit {
    // A unit that only reads runs in its connection's kept read transaction, which it neither
    // commits nor rolls back; any other has a transaction of its own.
    std::unique_ptr<TTransaction> Own;
    TTransaction* Transaction = nullptr;
    bool ReadOnly = false;
    bool Doomed = false;
    std::vector<std::function<void()>> AfterCommit;
};

namespace {
// The unit open on each connection; a unit belongs to the thread that started it.
thread_local std::unordered_map<const TDatabase*, TTransactionScope::TUnit*> OpenUnits;
}

TTransactionScope::TTransactionScope(TDatabase& db, TTxOptions options) : FDb(&db)
{
    if (auto it = OpenUnits.find(&db); it != OpenUnits.end()) {
        FUnit = it->second;
        // Let in, the writer would run its statements in a read-only transaction. The reverse is
        // allowed: a reading scope joins a writing unit and sees its uncommitted rows.
        if (FUnit->ReadOnly && !options.ReadOnly)
            throw std::logic_error("a writing unit of work cannot join a read-only one");
        return;
    }
    auto unit = std::make_unique<TUnit>();
    // Any other isolation needs a transaction of its own even for reading, since the kept one is
    // read-committed.
    if (options.ReadOnly && options.Isolation == TTxIsolation::ReadCommitted) {
        unit->Transaction = &KeptReadTransaction(db);
    } else {
        unit->Own = std::make_unique<TTransaction>(db, options.Isolation, options.Wait, options.ReadOnly);
        unit->Transaction = unit->Own.get();
    }
    unit->ReadOnly = options.ReadOnly;
    FUnit = unit.release();
    FOutermost = true;
    OpenUnits[&db] = FUnit;
}

TTransactionScope::TTransactionScope(TTransactionScope&& other) noexcept
    : FUnit(other.FUnit), FDb(other.FDb), FOutermost(other.FOutermost), FDone(other.FDone)
{
    // The source is left without a unit, so its destructor neither dooms nor rolls back what the
    // new scope now holds.
    other.FUnit = nullptr;
    other.FDone = true;
}

TTransactionScope::~TTransactionScope()
{
    if (!FUnit || FDone)
        return;
    if (!FOutermost) {
        FUnit->Doomed = true;
        return;
    }
    OpenUnits.erase(FDb);
    std::unique_ptr<TUnit> unit(FUnit);
    if (!unit->Own)
        return;
    try {
        // A throw must not leave a destructor, so a database error is only logged here, while
        // Rollback() passes it on.
        unit->Own->Rollback();
    } catch (const EDatabaseError& e) {
        qWarning().noquote() << "Rollback of an unfinished unit of work failed:" << e.Message();
    }
}

TTransaction& TTransactionScope::Transaction() const
{
    if (!FUnit || FDone)
        throw std::logic_error("the unit of work of this scope has ended");
    return *FUnit->Transaction;
}

bool TTransactionScope::Outermost() const { return FOutermost; }

void TTransactionScope::Commit()
{
    if (!FUnit || FDone)
        throw std::logic_error("the unit of work of this scope has ended");
    // Set before anything can throw, so that the destructor does not end the unit a second time
    // after a failed commit.
    FDone = true;
    if (!FOutermost)
        return;

    // The entry goes before the commit and the queued work: a scope opened by that work starts a
    // fresh unit instead of joining this finished one.
    OpenUnits.erase(FDb);
    std::unique_ptr<TUnit> unit(FUnit);
    FUnit = nullptr;
    if (unit->Doomed) {
        if (unit->Own)
            unit->Own->Rollback();
        throw std::logic_error("the unit of work was rolled back: one of its steps failed");
    }
    if (unit->Own)
        unit->Own->Commit();   // on failure the transaction's destructor rolls back
    for (auto& work : unit->AfterCommit) {
        try {
            work();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Work after a commit failed:" << e.what();
        }
    }
}

void TTransactionScope::Rollback()
{
    if (!FUnit || FDone)
        return;
    FDone = true;
    if (!FOutermost) {
        FUnit->Doomed = true;
        return;
    }
    OpenUnits.erase(FDb);
    std::unique_ptr<TUnit> unit(FUnit);
    FUnit = nullptr;
    if (unit->Own)
        unit->Own->Rollback();
}

void TTransactionScope::AfterCommit(std::function<void()> work)
{
    if (!FUnit || FDone)
        throw std::logic_error("the unit of work of this scope has ended");
    FUnit->AfterCommit.push_back(std::move(work));
}

bool TTransactionScope::InUnit(const TDatabase& db) { return OpenUnits.count(&db) != 0; }

bool AnyUnitOfWorkOpen() { return !OpenUnits.empty(); }
