#pragma once
// What a terminal does with the notices of the others, and which of its own changes it
// announces: the messaging module sits below the model, so the composition root ties the two
// here when it creates the messaging.

class TDataModules;
class TSocketDataModule;

// Connects the floor's change signals to the notices sent, and every received notice to the
// work it asks for of the set's modules (the floor tables, presets, calendar, clock, another
// terminal's order slip, the receipt queue, a table's check-out call). Closing the floor
// screen on the server's shutdown notice is the start-up's to connect.
void ConnectTerminalNotices(TSocketDataModule& sockets, TDataModules& modules);
