#pragma once
// Fails the running test when a modal box opens while a unit of work (TTransactionScope) is
// open in this thread: a dialog or message box shown modally, or a question asked through the
// prompt service. Such a box would wait with the unit's rows locked, and every other terminal
// touching them would be refused until someone answered. A test binary runs under the check
// when orvan_add_test names it MODAL_CHECK.

class TDatabase;

// The connection of the terminal under test (the schema fixture's): only a unit open on it
// counts, as a unit a test holds on a second connection stands for another terminal, whose
// held rows are what this terminal's boxes say. nullptr: a unit on any connection counts.
void WatchUnitsOf(const TDatabase* db);

// Turns the check on for the rest of the process (needs the QApplication).
void EnableModalInUnitCheck();
