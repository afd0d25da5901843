#pragma once
// Access to a Firebird 3 database through the client library's object interface.
// A local path opens embedded (in this process); "host:path" goes to a server.
// The connection character set is UTF8; the database's own set is CP943C.

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Firebird { class IAttachment; class ITransaction; class IStatement; class IResultSet; class IMessageMetadata; }

// The one error type of database work: the Firebird status code (first gds code of the
// status vector, e.g. 335544344 for a missing file), the SQL code and the text. An error of the
// engine carries the system's words for it (a text too long, a row another terminal holds, ...)
// as its text, which screens show; the engine's own text, with file paths and SQL in it, goes
// to the operation log (SetEngineErrorLog) and stays in EngineText.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(int errorCode, int sqlCode, const QString& message, const QString& engineText = {});
    int ErrorCode() const { return FErrorCode; }
    int SqlCode() const { return FSqlCode; }
    QString Message() const { return FMessage; }
    QString EngineText() const { return FEngineText; }
    // "<operation>に失敗しました Code:<code>\r<text>", the system's database failure text.
    QString FailureText(const QString& operation) const;
private:
    int FErrorCode;
    int FSqlCode;
    QString FMessage;
    QString FEngineText;
};

// Receives the engine's own text of every error the engine reports ("データベースエラー Code:"
// ...), for the operation log; nullptr: nowhere.
void SetEngineErrorLog(std::function<void(const QString& text)> log);

// "他の端末で処理中です。": what a row or lock another terminal holds is called on screen.
extern const QString BusyElsewhereText;

// Well-known Firebird status codes the program branches on.
namespace FbCode {
constexpr int IoError = 335544344;           // file missing or unreadable
constexpr int Unavailable = 335544375;       // server not installed or stopped
constexpr int NetworkError = 335544721;      // host unreachable
constexpr int NetworkReadError = 335544726;  // the server's connection broke (reading)
constexpr int NetworkWriteError = 335544727; // the server's connection broke (writing)
constexpr int ConnectionLost = 335544741;    // connection lost to database
constexpr int ConnectionShutdown = 335544856; // the server ended the attachment
constexpr int LockConflict = 335544345;      // lock conflict on a no-wait transaction (locks, not rows)
constexpr int Deadlock = 335544336;          // first code of a row changed by a concurrent transaction
                                             // ("update conflicts with concurrent update"), wait or not
constexpr int UniqueViolation = 335544665;
constexpr int Login = 335544472;             // user name and password not accepted
constexpr int ForeignKey = 335544466;
}

// The database server went away under an attachment, or cannot be reached to open one again.
// Such an error carries the system's text for it instead of the client library's.
bool IsConnectionLost(int errorCode);
extern const QString ConnectionLostText;

// The database account of this terminal: SYSDBA with the site's own password when the
// terminal's settings give one (the database module sets it at start), else the fixed password
// of a club that has not chosen its own. Every attachment and service that names no account
// goes with it: backup, restore, the postal lookups, the server search.
struct TDatabaseLogin {
    QString User;
    QString Password;
};
extern const QString DefaultDatabasePassword;
const TDatabaseLogin& SiteLogin();
void SetSiteLogin(const TDatabaseLogin& login);

class TDatabase {
public:
    TDatabase();
    ~TDatabase();                                     // detaches; errors ignored
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Opens an existing database. Throws EDatabaseError.
    void Attach(const QString& databaseName, const QString& user = SiteLogin().User,
                const QString& password = SiteLogin().Password);
    // Creates a new database (page size 4096, default character set CP943C) and stays attached.
    void Create(const QString& databaseName, const QString& user = SiteLogin().User,
                const QString& password = SiteLogin().Password);
    void Detach();                                    // no-op when not attached
    void Drop();                                      // deletes the attached database file
    // Switches synchronous page writes on or off for the database file (reattaches;
    // no transaction may be open). New databases start with them off.
    void SetForcedWrites(bool on);
    // The engine's automatic sweep starts after this many transactions past the oldest
    // interesting one; 0 switches it off. Set like the write mode (reattaches; no transaction
    // may be open). SweepInterval reads the database header's value.
    void SetSweepInterval(int transactions);
    int SweepInterval() const;
    bool Connected() const;
    // After the server went away: drops the dead attachment and attaches again by the same
    // name. Throws EDatabaseError while the server is still away; the next transaction tries
    // again (see TTransaction::Start).
    void Reattach();
    QString DatabaseName() const { return FDatabaseName; }
    QString User() const { return FUser; }
    QString Password() const { return FPassword; }

    Firebird::IAttachment* Attachment() const;       // for the db classes only

private:
    friend class TTransaction;
    struct Holder;
    std::unique_ptr<Holder> FHolder;
    QString FDatabaseName, FUser, FPassword;
    bool FLost = false;   // the attachment died with its server; the next transaction reattaches
};

enum class TTxIsolation { ReadCommitted, Snapshot };

// A transaction: read committed, record version, no wait unless stated otherwise.
// Rolls back in its destructor when neither committed nor rolled back (logged, never thrown).
class TTransaction {
public:
    explicit TTransaction(TDatabase& db, TTxIsolation isolation = TTxIsolation::ReadCommitted,
                          bool wait = false, bool readOnly = false);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // The constructor starts it; Start re-opens after end. When the server went away since the
    // last transaction, the connection is attached again first, so a terminal goes on by
    // itself once its server is back.
    void Start();
    void Commit();
    void CommitRetaining();
    void Rollback();
    bool Active() const;
    TDatabase& Database() const { return FDb; }
    Firebird::ITransaction* Handle() const;          // for the db classes only

    // Runs one statement without parameters (DDL and the like).
    void ExecuteImmediate(const QString& sql);

private:
    void StartOn(Firebird::IAttachment* attachment);

    TDatabase& FDb;
    struct Holder;
    std::unique_ptr<Holder> FHolder;
    TTxIsolation FIsolation;
    bool FWait, FReadOnly;
};

// A value bound to a ":Name" parameter. All occurrences of a name share one value.
class TParam {
public:
    void Clear() { Set(QVariant()); }                // NULL
    void SetNull() { Set(QVariant()); }
    void SetInteger(qint64 v) { Set(QVariant::fromValue(v)); }
    void SetDouble(double v) { Set(v); }
    // Goes exactly into a scaled (NUMERIC/DECIMAL) column, as a double into DOUBLE PRECISION.
    void SetCurrency(Currency v) { Set(QVariant::fromValue(v.ToDouble())); FCurrency = v; FIsCurrency = true; }
    void SetString(const QString& v) { Set(v); }
    void SetDate(const QDate& v) { Set(v); }
    void SetTime(const QTime& v) { Set(v); }
    void SetDateTime(const QDateTime& v) { Set(v); }
    void SetBool(bool v) { Set(v); }
    void SetBlob(const QByteArray& v) { Set(v); }
    void SetValue(const QVariant& v) { Set(v); }     // null QVariant = NULL

    const QVariant& Value() const { return FValue; }
    bool IsCurrency() const { return FIsCurrency; }
    Currency CurrencyValue() const { return FCurrency; }
private:
    // Every setter replaces a Currency set before, so a later SetString is not sent as money.
    void Set(const QVariant& v) { FValue = v; FIsCurrency = false; }
    QVariant FValue;
    Currency FCurrency;
    bool FIsCurrency = false;
};

// A fetched column value, typed on access. NULL reads as 0, "" or an invalid date.
class TField {
public:
    QString Name() const { return FName; }
    bool IsNull() const { return !FValue.isValid() || FValue.isNull(); }
    qint64 AsInteger() const;
    double AsDouble() const;
    Currency AsCurrency() const;                     // exact for scaled/integer columns
    QString AsString() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    bool AsBool() const;
    QByteArray AsBlob() const;
    const QVariant& AsVariant() const { return FValue; }
    std::optional<qint64> AsOptionalInteger() const;

    // for the db classes only
    void Assign(const QString& name, QVariant v) { FName = name; FValue = std::move(v); FScaled.reset(); }
    // A scaled integer (NUMERIC/DECIMAL): kept exactly for AsCurrency, a double in AsVariant.
    void AssignScaled(const QString& name, qint64 value, int scale);
private:
    struct TScaled {
        qint64 Value;
        int Scale;
    };
    QString FName;
    QVariant FValue;
    std::optional<TScaled> FScaled;
};

// Day zero, 30 December 1899. Columns that take no NULL keep "no date-time" as day zero
// 00:00, and a bare time of day is kept on day zero; in memory "no date-time" is a null
// QDateTime.
QDate ZeroDate();
QDateTime ZeroDateTime(const QTime& time = QTime(0, 0));
// A null date-time or day zero 00:00.
bool IsZeroDateTime(const QDateTime& dt);
// The value to bind for dt (day zero for a null one), and a field read back (null for day zero).
QVariant DateTimeParam(const QDateTime& dt);
QDateTime DateTimeField(const TField& field);

// A prepared SQL statement with ":Name" parameters (":\"Name\"" is a PSQL variable, left alone).
// Select: Open() then Next() per row.  Anything else: Execute(); a statement that returns
// a row (INSERT ... RETURNING, EXECUTE PROCEDURE) leaves it in the fields. Execute() on a
// select leaves its first row in the fields, or NULLs when there is none.
// Prepared on first use; destroy it before its transaction.
class TQuery {
public:
    TQuery(TTransaction& tr, const QString& sql);
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    TParam& Param(const QString& name);               // throws std::invalid_argument for an unknown name
    bool HasParam(const QString& name) const;
    QStringList ParamNames() const;

    void Open();                                      // opens the cursor
    bool Next();                                      // fetches the next row; false at the end
    void Close();
    void Execute();                                   // runs a non-select statement
    int RowsAffected() const;

    int FieldCount() const;
    const TField& Field(int index) const;
    const TField& Field(const QString& name) const;  // by column name or alias, case-insensitive
    bool HasField(const QString& name) const;
    // The declared kind of a result column, for readers that show values by type (reports).
    enum class TColumnKind { ckText, ckSmallint, ckInteger, ckBigint, ckScaled, ckFloat, ckDate, ckTime,
                             ckTimeStamp, ckBoolean, ckTextBlob, ckBlob, ckOther };
    TColumnKind ColumnKind(int index) const;

    // Convenience: Open, fetch the first row; false when there is none.
    bool OpenFirst() { Open(); return Next(); }

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// Calls an executable stored procedure and returns its output fields.
// Example: ExecuteProcedure(tr, "GET_NEW_KEY", {{"ATABLE", "RoomInfo"}})
std::vector<TField> ExecuteProcedure(TTransaction& tr, const QString& procedureName,
                                     const std::vector<std::pair<QString, QVariant>>& inputs);

// Maps the Unicode code points that CP943C lacks to the ones it has (wave dash and friends).
// Applied to every text bound to a parameter.
QString ToCp943cSafe(const QString& text);
