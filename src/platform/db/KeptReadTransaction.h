#pragma once
// A read-committed read-only transaction each connection keeps open for the units of work that
// only read (TTransactionScope with ReadOnly): such a transaction holds back no garbage
// collection, and a read across a LAN then costs no start and commit of its own. It sees what
// others committed up to each statement, as a transaction started for the read would. Made on
// first use, ended when the connection detaches; a read in it that finds the server gone runs
// once more on a new attachment.

class TDatabase;
class TTransaction;

TTransaction& KeptReadTransaction(TDatabase& db);
bool IsKeptReadTransaction(const TTransaction& tr);
