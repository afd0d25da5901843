#pragma once
// The rule of a unit of work on the floor: lock and check the table first, then write; the unit
// another terminal comes second to is refused, rolled back whole, and said in the system's words;
// no box waits inside a unit.
//
// The one place that words a unit of work refused because another terminal got there first or
// holds what the unit needs, so that no screen shows the engine's text for it: a table changed
// or held (ERoomStateChanged, its own text), a member held past the wait (EMemberBusy), and a
// lock conflict, an update conflict ("deadlock") or a unique key taken by a concurrent insert
// met on any other row ("他の端末で処理中です。"). Nothing of such a unit stays: it rolled back.
//
//     } catch (const std::exception& e) {
//         if (!SayRefusal(e)) Prompt().Error(u"来店処理でトラブルが発生しました。\r"_s + …);
//     }

#include "platform/db/Database.h"   // BusyElsewhereText, the words of a refusal

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

// Another terminal held a member's row past the wait (MemberRowWait): the unit of work that
// needed it is rolled back whole. Its text is the system's question to staff.
class EMemberBusy : public std::runtime_error {
public:
    EMemberBusy();
    static const QString Text;   // "その会員は他の端末で登録中です。\r他の端末での作業を終了してＯＫを押してください。"
};

// How long a member row another terminal's unit holds is waited for before EMemberBusy (3 seconds
// unless set; tests shorten it and set it back).
int MemberRowWait();
void SetMemberRowWait(int milliseconds);

// Runs unit (one whole unit of work, started and committed inside it) while no unit is open.
// When it failed with EMemberBusy (rolled back: nothing of it stays), asks EMemberBusy::Text with
// OK and Cancel, with no unit open and so no row held while the box waits, and runs it again on
// OK. False after Cancel; every other failure passes on.
//
//     if (!RunAskingWhileMemberBusy([&] { WriteSale(); })) return false;   // staff gave up
bool RunAskingWhileMemberBusy(const std::function<void()>& unit);

// An engine's error code saying another terminal's unit got there first or holds the row right
// now: a lock conflict, an update conflict (the deadlock code) or a unique key taken by a
// concurrent insert.
bool IsConcurrencyConflict(int errorCode);

// The system's text for a refused unit; nothing for any other failure.
std::optional<QString> RefusalText(const std::exception& e);
// Says the refusal as a warning through Prompt(); false, nothing said, for any other failure.
bool SayRefusal(const std::exception& e);

