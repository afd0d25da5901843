#pragma once
// Parts of one unit of work, each a few statements, written in few EXECUTE BLOCKs: a part whose
// statement fails (a row another terminal holds) is undone alone, and the others of its block
// stand. Writing many tables' rows across a LAN then costs a round trip or two per block
// instead of one per table, and one held row stops only its own part.
//
//     TGuardedParts parts(tr);
//     for (…) parts.Add(rptr, std::move(tableWrites));
//     parts.Flush();
//     for (const TPartFailure& f : parts.Failures()) …   // those tables' rows stay as they were

#include "platform/db/ExecuteBlock.h"

#include <vector>

struct TPartFailure {
    int Key;
    EDatabaseError Error;
};

class TGuardedParts {
public:
    // At most this many statements a block: the engine refuses a statement that touches more
    // than 255 tables, and an UPDATE OR INSERT counts twice.
    static constexpr int MaxStatements = 64;

    explicit TGuardedParts(TTransaction& tr);

    // Holds part under key for the next block; the parts held are written first when part
    // would not fit beside them. An empty part is dropped.
    void Add(int key, TExecuteBlock part);
    // Writes the parts held. A part that fails is tried once more alone, which gives its
    // error; the connection lost throws EDatabaseError (the unit cannot go on).
    void Flush();
    // The parts that failed so far, in the order they were added.
    const std::vector<TPartFailure>& Failures() const { return FFailures; }

private:
    TTransaction& FTr;
    std::vector<std::pair<int, TExecuteBlock>> FParts;
    int FStatements = 0;
    std::vector<TPartFailure> FFailures;
};
