#pragma once
// What a start after an unclean end checks (a terminal killed, the machine losing power): the
// figures a club lives by, as the work of the run that ended so left them. Every settlement
// records the receipt, the member's point log, visit and last visit, and puts the table into
// its after-settlement state in one unit of work; a check-in, a move or an order is one unit
// too. Whatever the database shows against that is a fault of the engine or of the program,
// for the log and for the staff to look at.

#include <QDateTime>
#include <QStringList>

class TDatabase;

// One line per fault in the work done since `since` (the start of the run that did not end
// in order); empty when the figures agree. Throws EDatabaseError.
QStringList CheckAfterUncleanEnd(TDatabase& db, const QDateTime& since);
