#pragma once
// The move of a party to another table without a window: which table a typed number names,
// the refusal of a table that is not vacant (the party's own included), the question, and the
// move itself (one unit of work in the table model).
//
//     TRoomChange move(modules);
//     const TRoomChangeTarget t = move.Target(number);
//     if (t.Rptr >= 0 && t.Refusal.isEmpty() && Prompt().Confirm(move.Question(old, t.Rptr), mbYesNo) == idYes)
//         move.Move(old, t.Rptr);

#include <QString>

class TDataModules;

struct TRoomChangeTarget {
    int Rptr = -1;       // -1: the number belongs to no table
    QString Refusal;     // the warning when the table cannot take the party
};

class TRoomChange {
public:
    explicit TRoomChange(TDataModules& modules) : FModules(modules) {}

    // The table of number.
    TRoomChangeTarget Target(int number) const;
    // "１を２へ移動しますか？"
    QString Question(int oldRptr, int newRptr) const;
    // Moves the visit of oldRptr with its bill and guest sets to newRptr; the charge rank
    // goes along when the shared option keeps the rank chosen at check-in.
    void Move(int oldRptr, int newRptr);

private:
    TDataModules& FModules;
};
