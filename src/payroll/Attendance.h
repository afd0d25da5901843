#pragma once
// The attendance of one business day of the casts ("Kintai", sundries in "Shoji") or of the
// staff ("StaffKintai", "StaffShoji"): the one way every board action goes. Each action is one
// unit of work that writes only the columns it changes (a break or an adjustment stored
// meanwhile by another terminal stays) together with its attendance-exception record; a
// failure stores neither and passes on, and the web posts of a cast's day follow only a
// commit.
//
//     TAttendance day(db, reigai, TAttendanceGroup::Casts, notices);
//     const auto rows = day.Open(GetBusinessDate(TClock::Now()));   // seeded, in board order
//     day.Store(date, row, entry);                                  // what the clock dialog returned
//
// The clock-time rule: a time of day to the minute is stored on the business date, a day later
// when it lies before the day-change time. Only TaikinAll keeps seconds.

#include "app/SystemPreset.h"   // TAuthenticationType

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TDatabase;
class TReigaiDataModule;

enum class TAttendanceGroup { Casts, Staff };

// A staff member who authorised an action and how they were identified; Code < 0: nobody.
struct TAuthoriser {
    int Code = -1;
    TAuthenticationType AuthType = atNone;
    bool Present() const { return Code >= 0; }
};

// One person's row of the day.
struct TAttendanceRow {
    enum TState { NotClockedIn, OnDuty, ClockedOut };
    int Code = 0;
    QString Name;
    QDateTime StartTime, EndTime, OutTime, InTime;
    QTime AdjustTime{0, 0};
    bool MinusAdjust = false;
    bool ModifyStart = false, ModifyEnd = false;
    TState State() const;
};

// What the clock dialog returned (its results numbered as the dialog's).
struct TClockEntry {
    enum TResult { Registered = 1, Closed = 2, ClockOutCancelled = 3, ClockInCancelled = 5 };
    int Result = Closed;
    bool ClockOut = false;      // a clock-out dialog of a person on duty (no end yet)
    QTime Start, End;           // the registered times of day (End null: none)
    QTime StartProposed, EndProposed;
    TAuthoriser Deputy, StartAuthoriser, EndAuthoriser, Canceller;
};

// A sundry item of the day: its serial number, its item's name and its amount.
struct TSundry {
    qint64 SerialNo = 0;
    QString Name;
    double Amount = 0;
};

// The web reporting of a cast's day ("set_kintai"/"del_kintai"); an empty function is skipped.
struct TAttendanceNotices {
    std::function<void(const QDate& day, int companionCode)> SetKintai, DelKintai;
};

class TAttendance {
public:
    TAttendance(TDatabase& db, TReigaiDataModule& reigai, TAttendanceGroup group, TAttendanceNotices notices = {});

    TAttendanceGroup Group() const { return FGroup; }
    TDatabase& Database() const { return FDb; }

    // The clock-time rule (seconds dropped).
    static QDateTime ClockTime(const QDate& day, const QTime& time, const QTime& changeTime);
    // A time typed for a bulk action, dated onto the business day of now.
    static QDateTime TypedTime(const QTime& typed, const QDateTime& now, const QTime& changeTime);
    // A name as the exception memos write it: without ideographic or ASCII spaces.
    static QString MemoName(const QString& name);

    // Seeds a row for every active person without one on day (a row another terminal inserts
    // at the same time is left to it) and reads the day's rows: casts in the sort order of
    // the settings, staff by code.
    std::vector<TAttendanceRow> Open(const QDate& day);
    // Persons on duty (a start and no end) on day.
    int OnDutyCount(const QDate& day) const;
    // Persons with a start on day.
    int ClockedInCount(const QDate& day) const;

    // Stores what the clock dialog returned for row: the times by the result, the exception
    // records of a deputy, a changed time and a cancellation; then the web post of a cast.
    void Store(const QDate& day, const TAttendanceRow& row, const TClockEntry& entry);
    // Clocks the persons codes in at start, those still without a start; record 9. How many.
    int BulkClockIn(const QDate& day, const std::vector<int>& codes, const QDateTime& start, const TAuthoriser& by);
    // Clocks everybody on duty out at end; record 8. How many.
    int BulkClockOut(const QDate& day, const QDateTime& end, const TAuthoriser& by);
    // The end of business: every cast on duty out at end (seconds kept), no record. How many.
    int TaikinAll(const QDate& day, const QDateTime& end);

    // The person's sundry items of day (every staff row is "日払い").
    std::vector<TSundry> Sundries(const QDate& day, int code) const;
    // Enters a sundry item now; false and nothing written for a zero amount.
    bool AddSundry(const QDate& day, int code, int shojiCode, double amount);
    // Deletes the item and, when it was still there, writes record 7 in the same unit.
    bool CancelSundry(const QDate& day, const TAttendanceRow& row, const TSundry& sundry, const TAuthoriser& by);

    // Sets the person's time adjustment of day (its magnitude in minutes, taken off when minus),
    // replacing an earlier one, with record 10 in the same unit. False, and nothing written,
    // when the person has no attendance row that day.
    bool AdjustTime(const QDate& day, int code, const QString& name, int minutes, bool minus);
    // Stores a break of the person's day (leaving out, returning in) as corrected times. False
    // when the person has no attendance row that day.
    bool StoreRest(const QDate& day, int code, const QDateTime& out, const QDateTime& in);

    // The tables of a group, quoted.
    struct TTables {
        QString Kintai, Key, Persons, Shoji;
    };

private:
    const TTables& Tables() const;
    void Record(int code, const TAuthoriser& by, int personCode, const QString& memo);

    TDatabase& FDb;
    TReigaiDataModule& FReigai;
    TAttendanceGroup FGroup;
    TAttendanceNotices FNotices;
};

// The break dialog's checks of a break from out to in against the day's clock times (invalid
// when the day lacks one), in order; the failure's text and whether it concerns the return
// time, or nothing when the break stands.
struct TRestProblem {
    QString Text;
    bool AtReturn = false;
    bool operator==(const TRestProblem&) const = default;
};
std::optional<TRestProblem> CheckRest(const QDateTime& clockIn, const QDateTime& clockOut, const QDateTime& out,
                                      const QDateTime& in);

// The paid working minutes of a cast's row under the cast settings: the minutes inside the
// salary window, the adjustment added or taken off, the break taken off, never below zero, cut
// to the payment unit. 0 without a start or an end.
int CalcWorkMinutes(const QDate& day, const TAttendanceRow& row);
// " 6:00": hours right-aligned in two places, minutes in two.
QString WorkTimeText(int minutes);

// The attendance confirmation list of a day: every cast with a time or a sundry item, by code,
// with the wage advance and per sundry item the sum of her rows.
struct TConfirmationRow {
    TAttendanceRow Row;
    double Hibarai = 0;
    std::map<int, double> Sundries;   // item code -> amount
};
struct TConfirmationList {
    std::vector<std::pair<int, QString>> Items;   // the sundry items, by code
    std::vector<TConfirmationRow> Rows;
};
TConfirmationList ReadConfirmationList(TDatabase& db, const QDate& day);
