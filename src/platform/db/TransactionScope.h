#pragma once
// One unit of work across modules. A scope starts a transaction on its connection or joins
// the one a scope further out already opened there; only the outermost scope commits. An
// inner scope left without Commit() dooms the whole unit: the outermost then rolls back, and
// its own Commit() throws. Work that must follow a successful commit (changing the floor
// cache, emitting signals, sending terminal notices) is queued with AfterCommit() and runs
// only once the outermost scope has committed; a rollback discards it.
//
//     TTransactionScope scope(db);                  // joins or starts
//     TQuery q(scope.Transaction(), "UPDATE ...");  // every module writes through it
//     q.Execute();
//     scope.AfterCommit([this, copy] { FRooms[i] = copy; emit Changed(i); });
//     scope.Commit();                               // commits only when outermost

#include "platform/db/Database.h"

#include <functional>

struct TTxOptions {
    TTxIsolation Isolation = TTxIsolation::ReadCommitted;
    bool Wait = false;
    bool ReadOnly = false;
};

class TTransactionScope {
public:
    // Options apply when this scope starts the unit; a joining scope takes the unit as it is
    // (joining a read-only unit with a writing scope throws std::logic_error).
    explicit TTransactionScope(TDatabase& db, TTxOptions options = {});
    ~TTransactionScope();                            // uncommitted: dooms (inner) or rolls back (outer)
    TTransactionScope(TTransactionScope&& other) noexcept;
    TTransactionScope& operator=(TTransactionScope&&) = delete;
    TTransactionScope(const TTransactionScope&) = delete;
    TTransactionScope& operator=(const TTransactionScope&) = delete;

    TTransaction& Transaction() const;
    bool Outermost() const;
    // Outermost: commits and runs the after-commit work (an exception from that work is
    // logged to stderr and the rest still runs). Inner: marks this scope done. Throws
    // EDatabaseError when the commit fails (the unit is rolled back) and std::logic_error when
    // an inner scope already doomed the unit.
    void Commit();
    // Ends the unit now without committing (outermost), or dooms it (inner).
    void Rollback();
    void AfterCommit(std::function<void()> work);

    // Whether a unit of work is open on db in this thread.
    static bool InUnit(const TDatabase& db);

    struct TUnit;

private:
    TUnit* FUnit = nullptr;
    TDatabase* FDb = nullptr;
    bool FOutermost = false;
    bool FDone = false;
};
