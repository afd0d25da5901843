/*
 * Keeps the attendance of one business day for either casts or staff, and works out paid minutes
 * and a daily confirmation list from it. FGroup picks the tables, so the same statements serve
 * both groups. Open creates the day's missing rows; Store, the bulk methods, AdjustTime and
 * StoreRest only update rows, so a person without one is not changed by them. Writes that call for
 * an audit entry make it before they commit. Clock times are dated by the day-change time, as a
 * business day runs past midnight.
 */
#include "payroll/Attendance.h"

#include "app/CommonProcedures.h"
#include "app/ReigaiDataModule.h"
#include "model/QueryRows.h"
#include "model/SalaryWindow.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The names carry their SQL quotes because they are put into the statements as they stand. Code
// that needs the bare column name has to cut the quotes off, as Open does.
const TAttendance::TTables CastTables{u"\"Kintai\""_s, u"\"CompanionCode\""_s, u"\"Companion\""_s, u"\"Shoji\""_s};
const TAttendance::TTables StaffTables{u"\"StaffKintai\""_s, u"\"StaffCode\""_s, u"\"Staff\""_s, u"\"StaffShoji\""_s};

// An invalid time gives an empty text.
QString HourMinute(const QTime& t) { return t.toString(u"hh:mm"_s); }

// The key is the code column's name without quotes. TAttendanceRow::State and CalcWorkMinutes take
// an invalid time as one not recorded.
TAttendanceRow RowOf(const TQueryRows& rows, int r, const QString& key)
{
    TAttendanceRow row;
    row.Code = int(rows.Field(r, key).AsInteger());
    row.Name = rows.Field(r, u"Name"_s).AsString();
    row.StartTime = DateTimeField(rows.Field(r, u"StartTime"_s));
    row.EndTime = DateTimeField(rows.Field(r, u"EndTime"_s));
    row.OutTime = DateTimeField(rows.Field(r, u"OutTime"_s));
    row.InTime = DateTimeField(rows.Field(r, u"InTime"_s));
    const TField& adjust = rows.Field(r, u"AdjustTime"_s);
    // A missing adjustment counts as zero minutes.
    row.AdjustTime = adjust.IsNull() ? QTime(0, 0) : adjust.AsTime();
    row.MinusAdjust = rows.Field(r, u"MinusAdjust"_s).AsInteger() == 1;
    row.ModifyStart = rows.Field(r, u"ModifyStart"_s).AsInteger() == 1;
    row.ModifyEnd = rows.Field(r, u"ModifyEnd"_s).AsInteger() == 1;
    return row;
}

} // namespace

TAttendanceRow::TState TAttendanceRow::State() const
{
    // The start is tested first, so a row with an end but no start counts as not clocked in.
    if (!StartTime.isValid()) return NotClockedIn;
    return EndTime.isValid() ? ClockedOut : OnDuty;
}

TAttendance::TAttendance(TDatabase& db, TReigaiDataModule& reigai, TAttendanceGroup group, TAttendanceNotices notices)
    : FDb(db), FReigai(reigai), FGroup(group), FNotices(std::move(notices))
{
}

const TAttendance::TTables& TAttendance::Tables() const
{
    return FGroup == TAttendanceGroup::Casts ? CastTables : StaffTables;
}

// Dates a time of day within a business day. With a change time of 06:00 and the day 10 May, 20:00
// stays on 10 May and 01:30 becomes 11 May 01:30; 06:00 itself still belongs to 10 May. Seconds
// are dropped.
QDateTime TAttendance::ClockTime(const QDate& day, const QTime& time, const QTime& changeTime)
{
    const QTime minute(time.hour(), time.minute());
    return QDateTime(minute < changeTime ? day.addDays(1) : day, minute);
}

QDateTime TAttendance::TypedTime(const QTime& typed, const QDateTime& now, const QTime& changeTime)
{
    // The typed time is first put on the calendar date of now and then moved by a day if it falls
    // in another business day. With a change time of 06:00, typing 23:30 at 01:00 on 11 May first
    // gives 11 May 23:30, one business day too late, and so ends as 10 May 23:30. Typing 01:00 at
    // 20:00 on 10 May is moved the other way, to 11 May 01:00.
    QDateTime t(now.date(), QTime(typed.hour(), typed.minute()));
    const QDate current = GetBusinessDate(now, changeTime);
    const QDate of = GetBusinessDate(t, changeTime);
    if (of < current) t = t.addDays(1);
    else if (of > current) t = t.addDays(-1);
    return t;
}

// Drops full-width and half-width spaces inside the name, so that the single space the callers add
// after it clearly ends the name in the audit text.
QString TAttendance::MemoName(const QString& name) { return QString(name).remove(QChar(0x3000)).remove(u' '); }

std::vector<TAttendanceRow> TAttendance::Open(const QDate& day)
{
    const TTables& t = Tables();
    {
        // One statement; each row in a block of its own, so that a row another terminal is
        // inserting (or has inserted) is left to it and the others are still seeded.
        TTransactionScope scope(FDb);
        // Inserts a row for each person not deleted who has none for the day, so opening the day
        // again adds nothing. The empty WHEN ANY handler belongs to the inner block and drops the
        // error of that one insert only. The block's variables are written quoted, apart from the
        // outer parameter :DT.
        TQuery seed(scope.Transaction(),
                    u"EXECUTE BLOCK (\"DT\" DATE = :DT) AS DECLARE VARIABLE \"CODE\" INTEGER; BEGIN "
                    "FOR SELECT P.\"Code\" FROM %1 P WHERE P.\"DeleteFlag\" = 0 AND NOT EXISTS "
                    "(SELECT 1 FROM %2 K WHERE K.\"DataDate\" = :\"DT\" AND K.%3 = P.\"Code\") INTO :\"CODE\" DO BEGIN "
                    "INSERT INTO %2 (\"DataDate\", %3) VALUES (:\"DT\", :\"CODE\"); "
                    "WHEN ANY DO BEGIN END END END"_s.arg(t.Persons, t.Kintai, t.Key));
        seed.Param(u"DT"_s).SetDate(day);
        seed.Execute();
        // Committed before the list is read, since the read below is not given this transaction
        // and has to find the new rows.
        scope.Commit();
    }
    // Only casts can be listed by name, with the code deciding between equal names. Staff are
    // listed by code whatever the setting.
    const bool byName = FGroup == TAttendanceGroup::Casts && SystemPreset.CompanionSortOrder == csoName;
    const TQueryRows rows = TQueryRows::Read(
        FDb,
        u"SELECT P.\"Name\", K.* FROM %1 K, %2 P WHERE P.\"Code\" = K.%3 AND K.\"DataDate\" = :DT AND P.\"DeleteFlag\" = 0 "
        "ORDER BY %4"_s.arg(t.Kintai, t.Persons, t.Key, byName ? u"P.\"Name\", K."_s + t.Key : u"K."_s + t.Key),
        {{u"DT"_s, day}});
    std::vector<TAttendanceRow> list;
    list.reserve(size_t(rows.Count()));
    // Cuts the quotes off the key, as the fields are looked up by bare name: "StaffCode" with its
    // quotes has 11 characters, and 9 remain.
    for (int r = 0; r < rows.Count(); ++r) list.push_back(RowOf(rows, r, t.Key.mid(1, t.Key.size() - 2)));
    return list;
}

int TAttendance::OnDutyCount(const QDate& day) const
{
    // The same condition as the state OnDuty. COUNT returns one row even when nothing matches, so
    // row 0 can be read without a check.
    return int(TQueryRows::Read(FDb,
                                u"SELECT COUNT(*) AS N FROM %1 WHERE \"DataDate\" = :DT AND \"StartTime\" IS NOT NULL "
                                "AND \"EndTime\" IS NULL"_s.arg(Tables().Kintai),
                                {{u"DT"_s, day}})
                   .Field(0, u"N"_s)
                   .AsInteger());
}

int TAttendance::ClockedInCount(const QDate& day) const
{
    // Includes those who have clocked out again, unlike OnDutyCount.
    return int(TQueryRows::Read(FDb, u"SELECT COUNT(*) AS N FROM %1 WHERE \"DataDate\" = :DT AND \"StartTime\" IS NOT NULL"_s
                                         .arg(Tables().Kintai),
                                {{u"DT"_s, day}})
                   .Field(0, u"N"_s)
                   .AsInteger());
}

void TAttendance::Record(int code, const TAuthoriser& by, int personCode, const QString& memo)
{
    const bool casts = FGroup == TAttendanceGroup::Casts;
    // The person's code goes into the cast or the staff argument according to the group, and the
    // other is 0. A negative authoriser code is written as 0, and so is the kind of authorisation
    // when no authoriser is present.
    FReigai.SaveKintaiReigaiInfo(TClock::Now(), code, std::max(by.Code, 0), casts ? personCode : 0, casts ? 0 : personCode,
                                 by.Present() ? int(by.AuthType) : 0, memo);
}

// Turns one dialog entry into the columns to set, then updates the row, writes the audit entries
// and commits. For casts a notice follows.
void TAttendance::Store(const QDate& day, const TAttendanceRow& row, const TClockEntry& entry)
{
    const TTables& t = Tables();
    const QTime change = SystemPreset.UpdateTime;
    const QString name = MemoName(row.Name) + u' ';
    QStringList sets;
    std::vector<std::pair<QString, QVariant>> values;
    // Compared with the time the dialog proposed, not with the one stored in the row: accepting
    // the proposal is no modification.
    const bool startModified = entry.Start != entry.StartProposed;
    const bool endModified = entry.End != entry.EndProposed;
    switch (entry.Result) {
    case TClockEntry::Registered:
        // A flag once 1 stays 1; the database keeps what another terminal set meanwhile.
        sets << u"\"StartTime\" = :START_TIME"_s << u"\"ModifyStart\" = CASE WHEN :M_START = 1 THEN 1 ELSE \"ModifyStart\" END"_s;
        values.emplace_back(u"START_TIME"_s, ClockTime(day, entry.Start, change));
        values.emplace_back(u"M_START"_s, startModified ? 1 : 0);
        // In a clock-out or correction dialog a changed start is a start correction only.
        if (row.StartTime.isValid() && !startModified) {
            sets << u"\"EndTime\" = :END_TIME"_s << u"\"ModifyEnd\" = CASE WHEN :M_END = 1 THEN 1 ELSE \"ModifyEnd\" END"_s;
            // An empty end must not go through ClockTime: QDateTime turns an invalid time on a
            // valid date into midnight, and a clock-out at 00:00 would be stored.
            values.emplace_back(u"END_TIME"_s, entry.End.isValid() ? QVariant(ClockTime(day, entry.End, change)) : QVariant());
            values.emplace_back(u"M_END"_s, endModified ? 1 : 0);
        }
        break;
    // The modified flag goes with the time it described, so a later clock-out starts unmarked.
    // Cancelling a clock-in does the same for the start.
    case TClockEntry::ClockOutCancelled: sets << u"\"EndTime\" = NULL, \"ModifyEnd\" = 0"_s; break;
    case TClockEntry::ClockInCancelled: sets << u"\"StartTime\" = NULL, \"ModifyStart\" = 0"_s; break;
    default: break;
    }
    // Other results set no column, so they neither update nor leave an audit entry.
    if (!sets.isEmpty()) {
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(),
                 u"UPDATE %1 SET %2 WHERE \"DataDate\" = :DT AND %3 = :CODE"_s.arg(t.Kintai, sets.join(u", "_s), t.Key));
        q.Param(u"DT"_s).SetDate(day);
        q.Param(u"CODE"_s).SetInteger(row.Code);
        // Each value was added in the same branch as its placeholder. Keep the two together, so
        // that no parameter is bound that the statement lacks.
        for (const auto& [param, value] : values) q.Param(param).SetValue(value);
        q.Execute();
        if (entry.Result == TClockEntry::Registered) {
            // The three checks are independent, so one entry can leave several audit records: one
            // for a deputy and one for each authorised change. A change is written as name,
            // proposed time and new time, such as "NAME 20:00→20:15".
            if (entry.Deputy.Present())
                Record(entry.ClockOut ? krEndTimeProxy : krStartTimeProxy, entry.Deputy, row.Code,
                       name + HourMinute(entry.ClockOut ? entry.End : entry.Start));
            if (entry.StartAuthoriser.Present() && startModified)
                Record(krStartTimeChange, entry.StartAuthoriser, row.Code,
                       name + HourMinute(entry.StartProposed) + u"→"_s + HourMinute(entry.Start));
            if (entry.EndAuthoriser.Present() && endModified)
                Record(krEndTimeChange, entry.EndAuthoriser, row.Code,
                       name + HourMinute(entry.EndProposed) + u"→"_s + HourMinute(entry.End));
        } else if (entry.Canceller.Present()) {
            const bool start = entry.Result == TClockEntry::ClockInCancelled;
            Record(start ? krStartCancel : krEndCancel, entry.Canceller, row.Code,
                   name + HourMinute(start ? entry.StartProposed : entry.EndProposed));
        }
        scope.Commit();
    }
    if (FGroup != TAttendanceGroup::Casts) return;
    const QDate today = GetBusinessDate(TClock::Now());
    // Comes after the commit, so a receiver that reads the row on this notice finds the new state.
    // A cancelled clock-in uses the deleting notice, any other result the setting one. Either
    // function may be empty.
    const auto& post = entry.Result == TClockEntry::ClockInCancelled ? FNotices.DelKintai : FNotices.SetKintai;
    if (post) post(today, row.Code);
}

int TAttendance::BulkClockIn(const QDate& day, const std::vector<int>& codes, const QDateTime& start, const TAuthoriser& by)
{
    const TTables& t = Tables();
    TTransactionScope scope(FDb);
    int changed = 0;
    // An empty list would give "IN ()", which is not valid SQL. The update is skipped, but the
    // audit entry below is still written, with a count of 0.
    if (!codes.empty()) {
        QStringList params;
        // One parameter for each code: three codes give :C0, :C1 and :C2, bound by the same index
        // below.
        for (size_t i = 0; i < codes.size(); ++i) params << u":C%1"_s.arg(i);
        // Only rows still without a start: a start stored meanwhile by another terminal stays.
        TQuery q(scope.Transaction(), u"UPDATE %1 SET \"StartTime\" = :START_TIME WHERE \"DataDate\" = :DT "
                                      "AND \"StartTime\" IS NULL AND %2 IN (%3)"_s.arg(t.Kintai, t.Key, params.join(u", "_s)));
        q.Param(u"START_TIME"_s).SetDateTime(start);
        q.Param(u"DT"_s).SetDate(day);
        for (size_t i = 0; i < codes.size(); ++i) q.Param(u"C%1"_s.arg(i)).SetInteger(codes[i]);
        q.Execute();
        // Counts the rows really changed: of five codes with two already clocked in, three are
        // reported.
        changed = q.RowsAffected();
    }
    const QString memo = QString::number(changed) + u"名を"_s + start.toString(u"H:mm"_s) + u"で出勤"_s;
    // The entry concerns a group, not one person, so the cast argument is 0 and the authoriser
    // also stands in the staff argument.
    FReigai.SaveKintaiReigaiInfo(TClock::Now(), krBulkStart, std::max(by.Code, 0), 0, std::max(by.Code, 0), int(by.AuthType), memo);
    scope.Commit();
    return changed;
}

int TAttendance::BulkClockOut(const QDate& day, const QDateTime& end, const TAuthoriser& by)
{
    TTransactionScope scope(FDb);
    // TaikinAll opens a scope of its own inside this one. The count it returns goes into the audit
    // text, so the update has to come first.
    const int changed = TaikinAll(day, end);
    FReigai.SaveKintaiReigaiInfo(TClock::Now(), krBulkEnd, std::max(by.Code, 0), 0, std::max(by.Code, 0), int(by.AuthType),
                                 QString::number(changed) + u"名を退勤"_s);
    scope.Commit();
    return changed;
}

int TAttendance::TaikinAll(const QDate& day, const QDateTime& end)
{
    TTransactionScope scope(FDb);
    // Ends stored earlier stay as they are, and rows without a start get no end. No audit entry is
    // written here; BulkClockOut adds one.
    TQuery q(scope.Transaction(), u"UPDATE %1 SET \"EndTime\" = :END_TIME WHERE \"DataDate\" = :DT "
                                  "AND \"StartTime\" IS NOT NULL AND \"EndTime\" IS NULL"_s.arg(Tables().Kintai));
    q.Param(u"END_TIME"_s).SetDateTime(end);
    q.Param(u"DT"_s).SetDate(day);
    q.Execute();
    const int changed = q.RowsAffected();
    scope.Commit();
    return changed;
}

std::vector<TSundry> TAttendance::Sundries(const QDate& day, int code) const
{
    // Both statements return the same three column names, so one loop reads either. For casts the
    // item's name comes from a join, which leaves out rows whose item code is not in "ShojiName";
    // staff rows all carry the fixed name 日払い.
    const QString sql =
        FGroup == TAttendanceGroup::Casts
            ? u"SELECT N.\"Name\" AS \"ShojiName\", S.\"Amount\", S.\"SerialNo\" FROM \"Shoji\" S, \"ShojiName\" N "
              "WHERE S.\"DataDate\" = :DT AND S.\"ShojiCode\" = N.\"Code\" AND S.\"CompanionCode\" = :C_CODE ORDER BY S.\"SerialNo\""_s
            : u"SELECT CAST('日払い' AS VARCHAR(20)) AS \"ShojiName\", \"Amount\", \"SerialNo\" FROM \"StaffShoji\" "
              "WHERE \"DataDate\" = :DT AND \"StaffCode\" = :C_CODE ORDER BY \"SerialNo\""_s;
    const TQueryRows rows = TQueryRows::Read(FDb, sql, {{u"DT"_s, day}, {u"C_CODE"_s, code}});
    std::vector<TSundry> list;
    for (int r = 0; r < rows.Count(); ++r)
        list.push_back({rows.Field(r, u"SerialNo"_s).AsInteger(), rows.Field(r, u"ShojiName"_s).AsString(),
                        rows.Field(r, u"Amount"_s).AsDouble()});
    return list;
}

bool TAttendance::AddSundry(const QDate& day, int code, int shojiCode, double amount)
{
    // Zero is refused before the database is touched; a negative amount is accepted.
    if (amount == 0) return false;
    const TTables& t = Tables();
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO %1 (\"DataDate\", %2, \"ShojiCode\", \"Amount\", \"EntryTime\") "
                                  "VALUES (:DT, :CODE, :SHOJI, :AMOUNT, :ENTRY)"_s.arg(t.Shoji, t.Key));
    q.Param(u"DT"_s).SetDate(day);
    q.Param(u"CODE"_s).SetInteger(code);
    // Staff have no choice of item, so the code handed in is ignored and 0 is stored.
    q.Param(u"SHOJI"_s).SetInteger(FGroup == TAttendanceGroup::Casts ? shojiCode : 0);
    q.Param(u"AMOUNT"_s).SetDouble(amount);
    q.Param(u"ENTRY"_s).SetDateTime(TClock::Now());
    q.Execute();
    scope.Commit();
    return true;
}

bool TAttendance::CancelSundry(const QDate& day, const TAttendanceRow& row, const TSundry& sundry, const TAuthoriser& by)
{
    Q_UNUSED(day);
    TTransactionScope scope(FDb);
    // The serial number alone identifies the row, which is why the day is not used.
    TQuery q(scope.Transaction(), u"DELETE FROM %1 WHERE \"SerialNo\" = :SNO"_s.arg(Tables().Shoji));
    q.Param(u"SNO"_s).SetInteger(sundry.SerialNo);
    q.Execute();
    // No row deleted means the entry was already gone, for instance removed at another terminal.
    // Then there is no audit entry and the caller gets false.
    const bool deleted = q.RowsAffected() > 0;
    if (deleted)
        // The amount as every audit text writes money: with the full-width yen sign, as the
        // database's code page has no half-width one.
        Record(krShojiCancel, by, row.Code,
               MemoName(row.Name) + u' ' + sundry.Name + u':'
                   + AnsiFormat(u"%.0m"_s, {Currency::FromDouble(sundry.Amount)}).replace(QChar(0x00A5), QChar(0xFFE5)));
    scope.Commit();
    return deleted;
}

bool TAttendance::AdjustTime(const QDate& day, int code, const QString& name, int minutes, bool minus)
{
    const TTables& t = Tables();
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE %1 SET \"AdjustTime\" = :ADT, \"MinusAdjust\" = :MINUS WHERE \"DataDate\" = :DT "
                                  u"AND %2 = :CODE"_s.arg(t.Kintai, t.Key));
    // 90 minutes are stored as 01:30. The value must lie in 0..1439, as 1440 would give hour 24,
    // an invalid QTime; the direction is kept apart in MinusAdjust.
    q.Param(u"ADT"_s).SetTime(QTime(minutes / 60, minutes % 60));
    q.Param(u"MINUS"_s).SetInteger(minus ? 1 : 0);
    q.Param(u"DT"_s).SetDate(day);
    q.Param(u"CODE"_s).SetInteger(code);
    q.Execute();
    // Without a row for the day there is nothing to record, so it leaves before the audit entry
    // and the commit.
    if (q.RowsAffected() == 0) return false;
    // No authoriser is known here, hence code 0 and atNone. The text reads like "2024/05/10 [NAME]
    // -01:30".
    Record(krWorkTimeAdjust, {0, atNone}, code,
           u"%1 [%2] %3%4"_s.arg(day.toString(u"yyyy/MM/dd"_s), name, minus ? u"-"_s : QString(),
                                 QTime(minutes / 60, minutes % 60).toString(u"hh:mm"_s)));
    scope.Commit();
    return true;
}

bool TAttendance::StoreRest(const QDate& day, int code, const QDateTime& out, const QDateTime& in)
{
    const TTables& t = Tables();
    TTransactionScope scope(FDb);
    // Both modified flags are set whatever was stored before. The order and limits of the two
    // times are not checked here; CheckRest does that.
    TQuery q(scope.Transaction(), u"UPDATE %1 SET \"OutTime\" = :O_TIME, \"InTime\" = :I_TIME, \"ModifyOut\" = 1, "
                                  u"\"ModifyIn\" = 1 WHERE \"DataDate\" = :DT AND %2 = :CODE"_s.arg(t.Kintai, t.Key));
    q.Param(u"O_TIME"_s).SetDateTime(out);
    q.Param(u"I_TIME"_s).SetDateTime(in);
    q.Param(u"DT"_s).SetDate(day);
    q.Param(u"CODE"_s).SetInteger(code);
    q.Execute();
    const bool stored = q.RowsAffected() > 0;
    scope.Commit();
    return stored;
}

std::optional<TRestProblem> CheckRest(const QDateTime& clockIn, const QDateTime& clockOut, const QDateTime& out,
                                      const QDateTime& in)
{
    // The first problem found is the one returned, so both times must be known to be valid before
    // they are compared. The flag is false where the start of the rest is to be corrected and true
    // where it is the end. A missing clock time sets no limit: someone still on duty has no upper
    // bound. Equal times pass, so a rest may begin at the clock-in itself.
    if (!out.isValid()) return TRestProblem{u"開始時刻が正しくありません"_s, false};
    if (!in.isValid()) return TRestProblem{u"終了時刻が正しくありません"_s, true};
    if (out > in) return TRestProblem{u"開始時刻が終了時刻より後です"_s, true};
    if (clockIn.isValid() && out < clockIn) return TRestProblem{u"開始時刻が出勤時刻より前です"_s, false};
    if (clockOut.isValid() && out > clockOut) return TRestProblem{u"開始時刻が退勤時刻より後です"_s, false};
    if (clockIn.isValid() && in < clockIn) return TRestProblem{u"終了時刻が出勤時刻より前です"_s, true};
    if (clockOut.isValid() && in > clockOut) return TRestProblem{u"終了時刻が退勤時刻より後です"_s, true};
    return std::nullopt;
}

int CalcWorkMinutes(const QDate& day, const TAttendanceRow& row)
{
    // Nothing is paid before both times exist; someone still on duty counts as 0.
    if (!row.StartTime.isValid() || !row.EndTime.isValid()) return 0;
    const QTime change = SystemPreset.UpdateTime;
    // Readers take the time of day of each stored value and date it by the clock-time rule.
    const QDateTime start = TAttendance::ClockTime(day, row.StartTime.time(), change);
    const QDateTime end = TAttendance::ClockTime(day, row.EndTime.time(), change);
    const int worked = TSalaryWindow::Cast(day).WorkedMinutes(start, end);
    // The stored time has no sign: 00:30 with MinusAdjust set gives -30.
    const int adjust = (row.AdjustTime.hour() * 60 + row.AdjustTime.minute()) * (row.MinusAdjust ? -1 : 1);
    // A rest counts only when both its times are present, and one whose end lies before its start
    // counts as 0 rather than adding to the pay.
    const int rest = row.OutTime.isValid() && row.InTime.isValid() ? std::max(0, SignedMinutesBetween(row.InTime, row.OutTime)) : 0;
    return PaidMinutes(worked, adjust, rest, SystemPreset.PaymentBaseTimeCast);
}

// Hours are padded with a space and minutes with a zero: 65 gives " 1:05".
QString WorkTimeText(int minutes) { return u"%1:%2"_s.arg(minutes / 60, 2).arg(minutes % 60, 2, 10, QLatin1Char('0')); }

// Makes three reads and joins them in memory: the list of items, the casts' rows, and the sums by
// cast and item.
TConfirmationList ReadConfirmationList(TDatabase& db, const QDate& day)
{
    TConfirmationList list;
    const TQueryRows items = TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" ORDER BY \"Code\""_s);
    for (int r = 0; r < items.Count(); ++r)
        list.Items.emplace_back(int(items.Field(r, u"Code"_s).AsInteger()), items.Field(r, u"Name"_s).AsString());
    // Takes casts with a start, an end or at least one sundry that day, so rows that Open merely
    // created are left out. The delete flag is not tested, so casts deleted since still appear.
    // The subselect on "Hibarai" has to find at most one row for a cast and day, as a scalar
    // subselect may not return more.
    const TQueryRows rows = TQueryRows::Read(
        db,
        u"SELECT C.\"Code\" AS \"CompanionCode\", C.\"Name\", K.\"StartTime\", K.\"EndTime\", K.\"OutTime\", K.\"InTime\", "
        "K.\"AdjustTime\", K.\"MinusAdjust\", K.\"ModifyStart\", K.\"ModifyEnd\", "
        "(SELECT H.\"Amount\" FROM \"Hibarai\" H WHERE H.\"DataDate\" = :DATA_DATE AND H.\"CompanionCode\" = K.\"CompanionCode\") AS \"Hibarai\" "
        "FROM \"Kintai\" K, \"Companion\" C WHERE K.\"DataDate\" = :DATA_DATE AND K.\"CompanionCode\" = C.\"Code\" "
        "AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL OR EXISTS (SELECT 1 FROM \"Shoji\" S "
        "WHERE S.\"DataDate\" = :DATA_DATE AND S.\"CompanionCode\" = K.\"CompanionCode\")) ORDER BY C.\"Code\""_s,
        {{u"DATA_DATE"_s, day}});
    // The sum of a cast's rows of one item, as the salaries deduct it; read in one statement.
    const TQueryRows sums = TQueryRows::Read(db,
                                             u"SELECT \"CompanionCode\", \"ShojiCode\", SUM(\"Amount\") AS \"Amount\" FROM \"Shoji\" "
                                             "WHERE \"DataDate\" = :DT GROUP BY 1, 2"_s,
                                             {{u"DT"_s, day}});
    // Keyed by cast code, then by item code.
    std::map<int, std::map<int, double>> sundries;
    for (int r = 0; r < sums.Count(); ++r)
        sundries[int(sums.Field(r, u"CompanionCode"_s).AsInteger())][int(sums.Field(r, u"ShojiCode"_s).AsInteger())] =
            sums.Field(r, u"Amount"_s).AsDouble();
    for (int r = 0; r < rows.Count(); ++r) {
        TConfirmationRow row{.Row = RowOf(rows, r, u"CompanionCode"_s)};
        const TField& hibarai = rows.Field(r, u"Hibarai"_s);
        // A cast without a "Hibarai" row gets null from the subselect, shown as 0.
        row.Hibarai = hibarai.IsNull() ? 0 : hibarai.AsDouble();
        // For a cast without sundries the lookup yields an empty map, so an item missing from it
        // means no amount.
        row.Sundries = sundries[row.Row.Code];
        list.Rows.push_back(std::move(row));
    }
    return list;
}
