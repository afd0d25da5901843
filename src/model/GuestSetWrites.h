#pragma once
// The statements that store a floor table's guest sets (guests, charge sets, nominations),
// added to a block so that they go with other writes in one statement.

#include "model/LateInEarlyOut.h"

class TExecuteBlock;

// Writes list as table rptr's guest sets over the rows stored (rows past the list's end are
// left for the caller); with deleteNominations the table's nominations go first.
void AddGuestSetWrites(TExecuteBlock& block, int rptr, const TLateInEarlyOutList& list, bool deleteNominations);
