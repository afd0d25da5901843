#pragma once
// Log rows keyed by a time stamp (points, receivables, cash in and out). Two rows of one key
// can land in the same instant: two terminals settling for one member, or one settlement
// writing twice within a millisecond, ten terminals writing the cash book in one millisecond.
// The second must not fail: the insert moves its stamp on by a millisecond until the key is
// free, also past a row another terminal's unit has written and not yet committed.

#include <QDateTime>
#include <QString>

class TQuery;

// Runs insert with stamp bound to stampParam; on a key taken (or held) moves the stamp on and runs
// it again. Returns the stamp stored. Other errors, and a key still taken after a second of
// tries, pass to the caller. The statement's transaction stays usable after a failed try.
QDateTime InsertStamped(TQuery& insert, const QString& stampParam, const QDateTime& stamp);
