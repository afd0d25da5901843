#pragma once
// Whether a unit of work (TTransactionScope) is open on any connection in this thread: what
// a check that no box waits inside a unit asks.
bool AnyUnitOfWorkOpen();
