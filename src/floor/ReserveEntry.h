#pragma once
// Taking a table reservation, without a window: the entry screen's fields (TReserveFields)
// checked step by step as the staff move through them, the timeline list with the free tables
// and the reservation being entered, and the reservation written in one unit of work.
// Refusals are said through Prompt() in the system's words; each step returns the field the
// focus goes to and resets the fields it refuses.
//
//     TReserveEntry entry(modules.Reserve(), modules.RoomPresets(), modules.Members(), db, tables, sockets);
//     entry.Open(fields);                          // today, the present hour
//     entry.SpanEntered(fields);                   // free tables as bars
//     if (entry.TableEntered(fields) != rfRoom) entry.Reserve(fields);

#include "floor/ReserveTimeline.h"
#include "model/ReserveDataModule.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;
class TMemberDataModule;
class TRoomPresetDataModule;
class TSocketDataModule;

// What the entry screen's fields hold.
struct TReserveFields {
    int MemberNo = 0;
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int StartHour = 0;
    int StartMinute = 0;
    int StayHours = 0;
    int StayMinutes = 0;
    int Persons = 0;
    int RoomNumber = 0;
    QString Comment;       // names the reservation of a guest without membership
};

// The entry screen's fields in their order, and its button.
enum TReserveField { rfMember, rfYear, rfMonth, rfDay, rfStartHour, rfStartMinute, rfStayHours, rfStayMinutes,
                     rfPersons, rfRoom, rfComment, rfReserveButton };

// After a reservation was stored or deleted: this terminal's timeline list and reservation
// marks follow, and the other terminals are told to do the same (sockets may be null).
void ReservationsChanged(TReserveDataModule& reserve, TSocketDataModule* sockets);

class TReserveEntry {
public:
    // tableCount: the floor's tables (pointers 0 to tableCount - 1).
    TReserveEntry(TReserveDataModule& reserve, TRoomPresetDataModule& presets, TMemberDataModule& members,
                  TDatabase& db, int tableCount, TSocketDataModule* sockets);

    // Today's list from now; the origin today at the present hour; the fields' date today.
    void Open(TReserveFields& fields);

    const std::vector<TReserveListItem>& List() const { return FList; }
    QDateTime Origin() const { return FOrigin; }
    // The timeline as the screen draws it: one row per table, numbers in white.
    TReserveTimelineView View() const;

    // The free tables and the reservation being entered go (any change of the member, date,
    // start or stay).
    void RemoveCandidates();
    // The reservation being entered has been accepted (its bar is there).
    bool Accepted() const;

    // Enter in the member field: 0 or a member goes on; an unknown number is said and cleared.
    bool MemberEntered(TReserveFields& fields);
    // Enter in the day: the list of that day from the present hour; the next field.
    TReserveField DayEntered(TReserveFields& fields);
    // Enter in the start minute: the list from the start hour; the next field.
    TReserveField StartEntered(TReserveFields& fields);
    // Entering the guests or the table: the date, start and stay checked and the tables free
    // for the whole span added (kind 3, or 4 when they seat fewer than the guests). Nothing:
    // accepted; otherwise the field the focus goes to.
    std::optional<TReserveField> SpanEntered(TReserveFields& fields);
    // Enter in the table field: the table, the capacity question and the overlap; accepted,
    // the reservation's bar and the field after it (comment or button); refused: rfRoom.
    TReserveField TableEntered(TReserveFields& fields);
    // Enter in the comment: it names the reservation being entered.
    void CommentEntered(const QString& comment);

    // "予約": the table and the overlap checked again and the reservation inserted in one unit
    // of work, the table held meanwhile so that no other terminal books it at the same time;
    // then the marks of every terminal follow. False when refused (said) or failed (thrown).
    bool Reserve(const TReserveFields& fields);

private:
    bool CheckDate(TReserveFields& fields) const;
    bool CheckStart(TReserveFields& fields) const;
    bool CheckStay(TReserveFields& fields) const;
    QDateTime Start(const TReserveFields& fields) const;
    QDateTime End(const TReserveFields& fields) const;
    void Reload(const QDateTime& origin);
    QString EntryName(const TReserveFields& fields) const;
    int CheckedTable(const TReserveFields& fields) const;   // its pointer, or -1 (said)

    TReserveDataModule& FReserve;
    TRoomPresetDataModule& FPresets;
    TMemberDataModule& FMembers;
    TDatabase& FDb;
    int FTableCount;
    TSocketDataModule* FSockets;
    std::vector<TReserveListItem> FList;
    QDateTime FOrigin;
};
