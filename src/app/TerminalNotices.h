#pragma once
// What a terminal does with the notices of the others, and which of its own changes it
// announces: the messaging module sits below the model, so the start-up ties the two here.

class TRoomInfoDataModule;
class TSocketDataModule;
class QWidget;

// Connects the floor's change signals to the notices sent, and every received notice to the
// work it asks for (the floor tables, presets, calendar, clock, another terminal's order
// slip, the receipt queue, a table's check-out call, closing the main form).
void ConnectTerminalNotices(TSocketDataModule& sockets, TRoomInfoDataModule* rooms, QWidget* mainForm);
