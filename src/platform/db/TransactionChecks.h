#pragma once
// What a caller locked and checked in a running transaction (a table's row, named by the
// caller): while the transaction holds it, a second check would only read again what the lock
// keeps, a round trip across a LAN. Forgotten when the transaction ends.

#include <QString>

class TTransaction;

bool CheckedInTransaction(const TTransaction& tr, const QString& what);
void SetCheckedInTransaction(const TTransaction& tr, const QString& what);
