#pragma once
// This terminal's hold of the front-sale pseudo table (pointer 128) while one front sale runs,
// from its preparation until its sale loop ends. The hold is a session variable of this
// terminal's database attachment, which every terminal sees through the server's monitoring
// tables: it needs no notice (a terminal cut off from the notices is refused too), and it ends
// with the attachment, so a terminal that died or lost the server leaves no hold behind.
// Taking it is serialised on the pseudo table's row. Release happens in the destructor.
//
//     auto lock = TFrontTableLock::Take(db, clientNo);   // nullptr: refused (said)

#include <memory>

class TDatabase;

class TFrontTableLock {
public:
    // nullptr after the warning "他の端末で処理中です。" (through Prompt) when another terminal
    // holds the pseudo table or is writing it right now, or after the error when the database
    // failed.
    static std::unique_ptr<TFrontTableLock> Take(TDatabase& db, int clientNo);
    ~TFrontTableLock();
    TFrontTableLock(const TFrontTableLock&) = delete;
    TFrontTableLock& operator=(const TFrontTableLock&) = delete;

private:
    explicit TFrontTableLock(TDatabase& db) : FDb(db) {}
    TDatabase& FDb;
};
