#pragma once
// The keypad action panel's rules, without a window: what it shows for its status and what a
// number entered (or a button touched) does. A table number that does not exist, a table not
// in the condition the action needs, a choice that does not exist, or an action whose screen
// is not registered yet never gives a message: the number is reset and the panel waits.
//
//     TActionPanel panel(esExtend, modules.Rooms(), modules.RoomPresets(), modules.Database(), owner,
//                        [&](TEntryStatus sub) { return OpenPanel(sub); });
//     const int r = panel.Enter(number);   // > 0: close with r; prReset: reset; prIgnored: nothing

#include "app/MainScreenServices.h"

#include <QString>
#include <functional>

class QWidget;
class TDatabase;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

// Enter's answers other than a modal result to close with.
constexpr int prReset = -1;     // the number goes back to 0 and the panel waits
constexpr int prIgnored = -2;   // an Enter while the previous one still runs: nothing happens

class TActionPanel {
public:
    static constexpr int AllTables = 9999;   // "every table" under cleaning and charge stop
    static constexpr int ChoiceButtons = 11;

    // subPanel opens a panel of this kind for a sub-choice and returns its modal result.
    TActionPanel(TEntryStatus status, TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, TDatabase& db,
                 QWidget* owner, std::function<int(TEntryStatus)> subPanel);

    TEntryStatus Status() const { return EntryStatus; }
    QString ActionName() const;
    QString Prompt() const;
    // Digits of the number field: 4 for a table, 2 for a choice.
    int Digits() const;
    // The caption of choice button 1..11; empty: the button is hidden.
    QString ButtonCaption(int button, bool frontTerminal) const;

    // Enter with number n.
    int Enter(int n);
    // Choice button 1..11.
    int Button(int button);

private:
    bool AsksForTable() const;
    int Run(int n);
    int RunTable(int rptr, int n);
    // The table pointer of table number n on the floor, or -1.
    int FloorPointer(int n) const;
    int Cleaning(int n);
    int ChargeStop(int n);
    int CheckOut(int rptr);
    int Cancel(int choice, bool byButton);
    int FrontSale(int choice);
    int FrontSaleFlow();
    int LoungeView();
    int LoungeFlow(int n);
    int SubPanel(TEntryStatus status);

    TEntryStatus EntryStatus;
    TRoomInfoDataModule& FRooms;
    const TRoomPresetDataModule& FPresets;
    TDatabase& FDb;
    QWidget* FOwner;
    std::function<int(TEntryStatus)> FSubPanel;
    bool LoungeInExec = false;
    bool FrontSaleExec = false;
    bool EditNumExclusiveFlag = false;
};
