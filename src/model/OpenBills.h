#pragma once
// The open bills of the floor read at once, for the minute work: one statement for every
// table instead of one per table.

#include "model/OpenBill.h"

#include <map>

// The bills of tables 0 to lastRptr that have lines, by table; a table without lines has none.
std::map<int, TOpenBill> LoadOpenBills(TTransaction& tr, int lastRptr);
