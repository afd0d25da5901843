#include "platform/db/Database.h"

#include "platform/db/FbApi.h"
#include "platform/db/KeptReadTransaction.h"
#include "platform/db/TransactionChecks.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <list>
#include <utility>

using namespace Firebird;
using namespace FbApi;
using namespace Qt::StringLiterals;

namespace {

constexpr unsigned SqlDialect = 3;
constexpr unsigned CharSetOctets = 1;
constexpr unsigned CharSetUnicodeFss = 3;
constexpr unsigned CharSetUtf8 = 4;
constexpr unsigned MaxVaryingBytes = 32765;
constexpr int BlobSubTypeText = 1;
// Blob values up to this size are sent within the statement's message (a message holds 64 KB).
constexpr unsigned MaxInlineBlobBytes = 8192;

using TStatusPtr = ThrowStatusWrapper*;

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// The client takes file names as bytes; Linux file names are UTF-8.
QByteArray FileNameBytes(const QString& name) { return QFile::encodeName(name); }

// The gds codes of a status vector, in order.
std::vector<intptr_t> GdsCodes(const intptr_t* errors)
{
    std::vector<intptr_t> codes;
    for (const intptr_t* p = errors; *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds) codes.push_back(p[1]);
        p += p[0] == isc_arg_cstring ? 3 : 2;   // a counted string takes its length and its pointer
    }
    return codes;
}

// The system's words for an error of the engine, by the most telling code of its status vector
// (a truncation comes after the general "arithmetic exception" code, for one).
QString SystemText(const intptr_t* errors)
{
    if (IsConnectionLost(errors[0] == isc_arg_gds ? int(errors[1]) : 0)) return ConnectionLostText;
    struct TWords {
        std::vector<intptr_t> Codes;
        QString Text;
    };
    static const std::vector<TWords> Table = {
        {{isc_login}, u"データベースのパスワードが違います"_s},
        {{isc_string_truncation}, u"入力された文字が長すぎます"_s},
        {{isc_transliteration_failed, isc_malformed_string}, u"使用できない文字が含まれています"_s},
        {{isc_numeric_out_of_range, isc_exception_integer_overflow, isc_exception_float_overflow, isc_date_range_exceeded,
          isc_arith_except},
         u"入力された数値や日付が範囲を超えています"_s},
        {{isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}, BusyElsewhereText},
        {{isc_unique_key_violation, isc_no_dup}, u"同じ番号のデータが既に登録されています"_s},
        {{isc_foreign_key}, u"関連するデータがあるため処理できません"_s},
        {{isc_not_valid, isc_not_valid_for, isc_check_constraint}, u"入力されていない項目か、使えない値があります"_s},
        {{isc_io_error}, u"データベースのファイルを開けません"_s},
        {{isc_no_priv, isc_conf_access_denied, isc_adm_task_denied}, u"データベースを使う権限がありません"_s},
        // The connection closed (by Detach) or never opened.
        {{isc_bad_db_handle}, ConnectionLostText},
        // The backup service's own failures name no system error: a full disk is said as such, a
        // backup file it cannot open is a folder it cannot write (or one that is not there).
        {{isc_gbak_disk_space_ex}, u"ディスクの空き容量が足りません"_s},
        {{isc_gbak_open_bkup_error}, u"バックアップ先のフォルダに書き込めません"_s},
    };
    const std::vector<intptr_t> codes = GdsCodes(errors);
    for (const TWords& words : Table)
        if (std::find_first_of(codes.begin(), codes.end(), words.Codes.begin(), words.Codes.end()) != codes.end())
            return words.Text;
    return u"データベースの処理でエラーが発生しました"_s;
}

std::function<void(const QString&)>& EngineErrorLog()
{
    static std::function<void(const QString&)> log;
    return log;
}

// Work that retries by itself (a poll, the minute work) meets a lost connection every time it
// runs while the server is away: the log says it once, and once more when an attachment is made
// again.
std::atomic<bool> LostConnectionLogged{false};

void LogEngineError(int code, const QString& engineText)
{
    if (!EngineErrorLog()) return;
    if (IsConnectionLost(code) && LostConnectionLogged.exchange(true)) return;
    EngineErrorLog()(u"データベースエラー Code:"_s + QString::number(code) + u' ' + engineText);
}

void LogAttachedAgain()
{
    if (LostConnectionLogged.exchange(false) && EngineErrorLog()) EngineErrorLog()(u"データベースに再接続しました"_s);
}

} // namespace

void SetEngineErrorLog(std::function<void(const QString& text)> log) { EngineErrorLog() = std::move(log); }

// ---------------------------------------------------------------------------------------------
// FbApi

namespace FbApi {

IMaster* Master()
{
    static IMaster* const master = fb_get_master_interface();
    return master;
}

IUtil* Util()
{
    static IUtil* const util = Master()->getUtilInterface();
    return util;
}

void Raise(IStatus* status)
{
    const intptr_t* errors = status->getErrors();
    const int code = errors[0] == isc_arg_gds ? int(errors[1]) : 0;
    const int sqlCode = int(isc_sqlcode(errors));
    char text[4096];
    const unsigned length = Util()->formatStatus(text, sizeof text, status);
    const QString engineText = QString::fromUtf8(text, qsizetype(length)).trimmed();
    // Staff read the system's words; the engine's own text goes to the log.
    LogEngineError(code, engineText);
    throw EDatabaseError(code, sqlCode, SystemText(errors), engineText);
}

void Raise(int gdsCode, std::initializer_list<intptr_t> numbers)
{
    std::vector<intptr_t> vector{isc_arg_gds, gdsCode};
    for (intptr_t n : numbers) {
        vector.push_back(isc_arg_number);
        vector.push_back(n);
    }
    vector.push_back(isc_arg_end);
    std::unique_ptr<IStatus, TDisposer> status(Master()->getStatus());
    status->setErrors(vector.data());
    Raise(status.get());
}

TXpbHolder NewXpb(ThrowStatusWrapper* st, unsigned kind)
{
    return TXpbHolder(Util()->getXpbBuilder(st, kind, nullptr, 0));
}

void InsertString(ThrowStatusWrapper* st, IXpbBuilder* xpb, unsigned char tag, const QString& value)
{
    xpb->insertString(st, tag, Utf8(value).constData());
}

} // namespace FbApi

// ---------------------------------------------------------------------------------------------
// EDatabaseError

EDatabaseError::EDatabaseError(int errorCode, int sqlCode, const QString& message, const QString& engineText)
    : std::runtime_error(message.toStdString()), FErrorCode(errorCode), FSqlCode(sqlCode), FMessage(message),
      FEngineText(engineText.isEmpty() ? message : engineText)
{
}

QString EDatabaseError::FailureText(const QString& operation) const
{
    return operation + u"に失敗しました Code:"_s + QString::number(FErrorCode) + u'\r' + FMessage;
}

namespace {
// The password every club had before it chose its own.
constexpr QStringView FixedPassword = u"quillbarn";

TDatabaseLogin& CurrentSiteLogin()
{
    static TDatabaseLogin login{u"SYSDBA"_s, FixedPassword.toString()};
    return login;
}
} // namespace

const QString DefaultDatabasePassword = FixedPassword.toString();

const TDatabaseLogin& SiteLogin() { return CurrentSiteLogin(); }

void SetSiteLogin(const TDatabaseLogin& login) { CurrentSiteLogin() = login; }

const QString ConnectionLostText = u"データベースが見つかりません\rサーバーの起動を確認して、再度実行してください。"_s;
const QString BusyElsewhereText = u"他の端末で処理中です。"_s;

bool IsConnectionLost(int errorCode)
{
    switch (errorCode) {
    case FbCode::NetworkError:
    case FbCode::NetworkReadError:
    case FbCode::NetworkWriteError:
    case FbCode::ConnectionLost:
    case FbCode::ConnectionShutdown:
    case isc_conn_lost:
    case isc_net_connect_err:
    case isc_net_server_shutdown:
    // The database shut down on its server: the same for a terminal until it is open again.
    case isc_shutdown:
    // "Error occurred during login", "connection rejected by remote interface": a server that
    // is stopping or has just started turns attachments away for a few seconds, so for the
    // terminal it is not there (a wrong password is isc_login).
    case isc_login_error:
    case isc_connect_reject:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// TDatabase

namespace {

struct TColumn {
    unsigned Type;
    int SubType;
    unsigned Length;
    int Scale;
    unsigned CharSet;
};

// A result column as a fetched row holds it.
struct TOutColumn {
    TColumn Column;
    unsigned Offset;
    unsigned NullOffset;
};

// A prepared statement with what its queries read of it, kept on its connection for the next
// query of the same SQL text. The columns' layout and the fields found by name are kept with it:
// a reader of many rows then asks the client library nothing per row and column, and finds a
// field by its name once.
struct TPreparedStatement {
    QString Sql;
    THolder<IStatement> Statement;
    THolder<IMessageMetadata> InMeta;
    THolder<IMessageMetadata> OutMeta;
    unsigned Type = 0;
    std::vector<QString> Aliases;
    std::vector<QString> ColumnNames;
    std::vector<TOutColumn> OutColumns;
    std::unordered_map<QString, size_t> FieldsByName;
    quint64 Generation = 0;
    quint64 Attachment = 0;   // the connection's AttachmentsGone when it was prepared
};

// The kept statements stay few: a terminal's working set of statements is a few hundred.
constexpr size_t MaxKeptStatements = 400;

// The statements of one connection.
struct TConnectionStatements {
    // Statements not in use, the most recently used first. A query takes its statement out and
    // gives it back when it goes, so two queries of one text at once have one each.
    std::list<TPreparedStatement> Kept;
    // Statements of an older generation (another attachment, before a schema change) are freed
    // when their query gives them back.
    quint64 Generation = 0;
    // A schema change ran in a transaction still open: its statements go again once it ends.
    bool SchemaChanged = false;
    int Prepared = 0;
    // The connection's kept read transaction (KeptReadTransaction.h), made on first use.
    std::unique_ptr<TTransaction> KeptRead;
    // Counts the attachments that went: a transaction started on one of them went with it.
    quint64 AttachmentsGone = 0;

    void Release()
    {
        Kept.clear();
        ++Generation;
    }
};

// Every connection's statements, found by its database (a query knows its database only).
std::mutex ConnectionsLock;
std::unordered_map<const TDatabase*, TConnectionStatements*> Connections;

TConnectionStatements& StatementsOf(const TDatabase& db)
{
    const std::lock_guard lock(ConnectionsLock);
    return *Connections.at(&db);
}

} // namespace

struct TDatabase::Holder {
    THolder<IAttachment> Attachment;
    TConnectionStatements Statements;
};

int PreparedStatementCount(const TDatabase& db) { return StatementsOf(db).Prepared; }

TDatabase::TDatabase() : FHolder(std::make_unique<Holder>())
{
    const std::lock_guard lock(ConnectionsLock);
    Connections[this] = &FHolder->Statements;
}

TDatabase::~TDatabase()
{
    try {
        Detach();
    } catch (const EDatabaseError& e) {
        qWarning().noquote() << "Detach failed:" << e.Message();
        FHolder->Attachment.reset();
    }
    const std::lock_guard lock(ConnectionsLock);
    Connections.erase(this);
}


namespace {

enum class TOpenMode { Attach, Create };

// Header settings an attach can change besides opening the database.
struct THeaderSettings {
    std::optional<bool> ForcedWrites;
    std::optional<int> SweepInterval;
};

IAttachment* OpenAttachment(TOpenMode mode, const QString& databaseName, const QString& user,
                            const QString& password, const THeaderSettings& header = {})
{
    return Guarded([&](TStatusPtr st) {
        TXpbHolder dpb = NewXpb(st, IXpbBuilder::DPB);
        InsertString(st, dpb.get(), isc_dpb_user_name, user);
        InsertString(st, dpb.get(), isc_dpb_password, password);
        dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
        if (mode == TOpenMode::Create) {
            dpb->insertInt(st, isc_dpb_page_size, 4096);
            dpb->insertString(st, isc_dpb_set_db_charset, "CP943C");
            dpb->insertInt(st, isc_dpb_sql_dialect, int(SqlDialect));
        }
        if (header.ForcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, *header.ForcedWrites ? 1 : 0);
        if (header.SweepInterval)
            dpb->insertInt(st, isc_dpb_sweep_interval, *header.SweepInterval);
        THolder<IProvider> provider(Master()->getDispatcher());
        const QByteArray name = FileNameBytes(databaseName);
        const unsigned length = dpb->getBufferLength(st);
        const unsigned char* buffer = dpb->getBuffer(st);
        return mode == TOpenMode::Create ? provider->createDatabase(st, name.constData(), length, buffer)
                                         : provider->attachDatabase(st, name.constData(), length, buffer);
    });
}

} // namespace

void TDatabase::Attach(const QString& databaseName, const QString& user, const QString& password)
{
    Detach();
    FDatabaseName = databaseName;
    FUser = user;
    FPassword = password;
    try {
        FHolder->Attachment.reset(OpenAttachment(TOpenMode::Attach, databaseName, user, password));
    } catch (const EDatabaseError& e) {
        // A server away (the connection opened again after a backup, say): the next transaction
        // attaches by this name once it is back.
        FLost = IsConnectionLost(e.ErrorCode());
        throw;
    }
    FLost = false;
    LogAttachedAgain();
}

void TDatabase::Reattach()
{
    FLost = true;
    if (FHolder->Attachment) {
        // The server that held it is gone: only the client's side is left to release.
        try {
            Detach();
        } catch (const EDatabaseError&) {
            FHolder->Attachment.reset();
            ++FHolder->Statements.AttachmentsGone;
        }
    }
    FHolder->Attachment.reset(OpenAttachment(TOpenMode::Attach, FDatabaseName, FUser, FPassword));
    FLost = false;
    LogAttachedAgain();
}

void TDatabase::Create(const QString& databaseName, const QString& user, const QString& password)
{
    Detach();
    // Building a schema writes thousands of pages: without forced writes that takes
    // seconds instead of half a minute. SetForcedWrites(true) once the database is complete.
    FHolder->Attachment.reset(OpenAttachment(TOpenMode::Create, databaseName, user, password, {.ForcedWrites = false, .SweepInterval = std::nullopt}));
    FDatabaseName = databaseName;
    FUser = user;
    FPassword = password;
}

void TDatabase::SetForcedWrites(bool on)
{
    // The write mode is a database header setting that only an attach can change.
    Detach();
    FHolder->Attachment.reset(OpenAttachment(TOpenMode::Attach, FDatabaseName, FUser, FPassword, {.ForcedWrites = on, .SweepInterval = std::nullopt}));
}

void TDatabase::SetSweepInterval(int transactions)
{
    Detach();
    FHolder->Attachment.reset(
        OpenAttachment(TOpenMode::Attach, FDatabaseName, FUser, FPassword, {.ForcedWrites = std::nullopt, .SweepInterval = transactions}));
}

int TDatabase::SweepInterval() const
{
    if (!FHolder->Attachment)
        Raise(isc_bad_db_handle);
    const unsigned char items[] = {isc_info_sweep_interval, isc_info_end};
    unsigned char buffer[64] {};
    Guarded([&](TStatusPtr st) { FHolder->Attachment->getInfo(st, sizeof items, items, sizeof buffer, buffer); });
    if (buffer[0] != isc_info_sweep_interval)
        Raise(isc_bad_db_format);
    const int length = int(isc_vax_integer(reinterpret_cast<const char*>(buffer + 1), 2));
    return int(isc_vax_integer(reinterpret_cast<const char*>(buffer + 3), short(length)));
}

namespace {
// Ends the kept read transaction of a connection that goes. Read only: ending it undoes
// nothing. Its queries may still refer to it: it stays, to start again on the next attachment.
void EndKeptRead(TConnectionStatements& statements)
{
    if (!statements.KeptRead)
        return;
    try {
        statements.KeptRead->Rollback();
    } catch (const EDatabaseError&) {
    }
}
} // namespace

void TDatabase::Detach()
{
    EndKeptRead(FHolder->Statements);
    FHolder->Statements.Release();
    if (!FHolder->Attachment)
        return;
    Guarded([&](TStatusPtr st) { FHolder->Attachment->detach(st); });
    Forget(FHolder->Attachment);
    ++FHolder->Statements.AttachmentsGone;
}

void TDatabase::Drop()
{
    if (!FHolder->Attachment)
        Raise(isc_bad_db_handle);
    EndKeptRead(FHolder->Statements);
    FHolder->Statements.Release();
    Guarded([&](TStatusPtr st) { FHolder->Attachment->dropDatabase(st); });
    Forget(FHolder->Attachment);
    ++FHolder->Statements.AttachmentsGone;
}

bool TDatabase::Connected() const { return bool(FHolder->Attachment); }

IAttachment* TDatabase::Attachment() const { return FHolder->Attachment.get(); }

// ---------------------------------------------------------------------------------------------
// TTransaction

namespace {
// A transaction that changed the schema has ended: statements prepared while the change was
// pending may describe the tables as they were, so they are prepared again.
template <class TDbHolder> void ReleaseAfterSchemaChange(TDbHolder& holder)
{
    if (std::exchange(holder.SchemaChanged, false))
        holder.Release();
}
} // namespace

struct TTransaction::Holder {
    THolder<ITransaction> Transaction;
    quint64 Attachment = 0;   // the connection's AttachmentsGone when it started
};

namespace {
// What callers checked and locked in each running transaction (TransactionChecks.h).
std::mutex CheckedLock;
std::unordered_map<const TTransaction*, std::vector<QString>> CheckedIn;

void ForgetChecked(const TTransaction* tr)
{
    const std::lock_guard lock(CheckedLock);
    CheckedIn.erase(tr);
}
} // namespace

bool CheckedInTransaction(const TTransaction& tr, const QString& what)
{
    const std::lock_guard lock(CheckedLock);
    const auto it = CheckedIn.find(&tr);
    return it != CheckedIn.end() && std::find(it->second.begin(), it->second.end(), what) != it->second.end();
}

void SetCheckedInTransaction(const TTransaction& tr, const QString& what)
{
    const std::lock_guard lock(CheckedLock);
    std::vector<QString>& checked = CheckedIn[&tr];
    if (std::find(checked.begin(), checked.end(), what) == checked.end()) checked.push_back(what);
}

TTransaction::TTransaction(TDatabase& db, TTxIsolation isolation, bool wait, bool readOnly)
    : FDb(db), FHolder(std::make_unique<Holder>()), FIsolation(isolation), FWait(wait), FReadOnly(readOnly)
{
    Start();
}

TTransaction::~TTransaction()
{
    ForgetChecked(this);
    if (!Active()) {
        FHolder->Transaction.reset();   // one that went with its attachment: the client's side only
        return;
    }
    try {
        Rollback();
    } catch (const EDatabaseError& e) {
        qWarning().noquote() << "Rollback of an unfinished transaction failed:" << e.Message();
        FHolder->Transaction.reset();
    }
}

void TTransaction::Start()
{
    if (Active())
        return;
    FHolder->Transaction.reset();
    // The attachment went with its server: a new one first (which fails while it is away).
    if (FDb.FLost)
        FDb.Reattach();
    try {
        StartOn(FDb.Attachment());
    } catch (const EDatabaseError& e) {
        if (!IsConnectionLost(e.ErrorCode()))
            throw;
        FDb.Reattach();
        StartOn(FDb.Attachment());
    }
}

void TTransaction::StartOn(IAttachment* attachment)
{
    if (!attachment)
        Raise(isc_bad_db_handle);
    ForgetChecked(this);
    FHolder->Transaction.reset(Guarded([&](TStatusPtr st) {
        TXpbHolder tpb = NewXpb(st, IXpbBuilder::TPB);
        if (FIsolation == TTxIsolation::ReadCommitted) {
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
        } else {
            tpb->insertTag(st, isc_tpb_concurrency);
        }
        tpb->insertTag(st, FWait ? isc_tpb_wait : isc_tpb_nowait);
        tpb->insertTag(st, FReadOnly ? isc_tpb_read : isc_tpb_write);
        return attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    }));
    FHolder->Attachment = FDb.FHolder->Statements.AttachmentsGone;
}

void TTransaction::Commit()
{
    ITransaction* transaction = Handle();
    Guarded([&](TStatusPtr st) { transaction->commit(st); });
    ForgetChecked(this);
    Forget(FHolder->Transaction);
    ReleaseAfterSchemaChange(FDb.FHolder->Statements);
}

void TTransaction::CommitRetaining()
{
    ITransaction* transaction = Handle();
    Guarded([&](TStatusPtr st) { transaction->commitRetaining(st); });
    ForgetChecked(this);
    ReleaseAfterSchemaChange(FDb.FHolder->Statements);
}

void TTransaction::Rollback()
{
    if (!Active()) {
        // Ended, or gone with its attachment, which the server rolled back.
        FHolder->Transaction.reset();
        return;
    }
    ForgetChecked(this);
    try {
        Guarded([&](TStatusPtr st) { FHolder->Transaction->rollback(st); });
    } catch (const EDatabaseError& e) {
        // The server took the transaction with it: only the client's side is left to release.
        if (IsConnectionLost(e.ErrorCode()))
            FHolder->Transaction.reset();
        throw;
    }
    Forget(FHolder->Transaction);
    ReleaseAfterSchemaChange(FDb.FHolder->Statements);
}

bool TTransaction::Active() const
{
    return FHolder->Transaction && FHolder->Attachment == FDb.FHolder->Statements.AttachmentsGone;
}

ITransaction* TTransaction::Handle() const
{
    if (!FHolder->Transaction)
        Raise(isc_bad_trans_handle);
    // Its attachment was given up for a new one after its server went away: its work is gone.
    if (!Active())
        Raise(FbCode::ConnectionLost);
    return FHolder->Transaction.get();
}

void TTransaction::ExecuteImmediate(const QString& sql)
{
    ITransaction* transaction = Handle();
    IAttachment* attachment = FDb.Attachment();
    if (!attachment)
        Raise(isc_bad_db_handle);
    const QByteArray text = Utf8(sql);
    // A kept statement on a table would make its change fail as "object in use".
    FDb.FHolder->Statements.Release();
    FDb.FHolder->Statements.SchemaChanged = true;
    Guarded([&](TStatusPtr st) {
        attachment->execute(st, transaction, unsigned(text.size()), text.constData(), SqlDialect, nullptr,
                            nullptr, nullptr, nullptr);
    });
}

// ---------------------------------------------------------------------------------------------
// The kept read transaction

TTransaction& KeptReadTransaction(TDatabase& db)
{
    std::unique_ptr<TTransaction>& kept = StatementsOf(db).KeptRead;
    if (!kept)
        kept = std::make_unique<TTransaction>(db, TTxIsolation::ReadCommitted, false, true);
    else
        kept->Start();
    return *kept;
}

bool IsKeptReadTransaction(const TTransaction& tr)
{
    return StatementsOf(tr.Database()).KeptRead.get() == &tr;
}

// ---------------------------------------------------------------------------------------------
// TField

void TField::AssignScaled(const QString& name, qint64 value, int scale)
{
    Assign(name, double(value) * std::pow(10.0, scale));
    FScaled = TScaled{value, scale};
}

qint64 TField::AsInteger() const
{
    if (IsNull())
        return 0;
    if (FScaled)
        return AsCurrency().Round();
    switch (FValue.typeId()) {
    case QMetaType::Double:
        return qint64(std::llround(FValue.toDouble()));
    case QMetaType::QString:
        return FValue.toString().trimmed().toLongLong();
    default:
        return FValue.toLongLong();
    }
}

double TField::AsDouble() const { return IsNull() ? 0.0 : FValue.toDouble(); }

Currency TField::AsCurrency() const
{
    if (IsNull())
        return {};
    if (FScaled) {
        // Bring the column's scale to the four decimals of Currency, rounding half away from zero.
        qint64 value = FScaled->Value;
        qint64 factor = 1;
        for (int scale = FScaled->Scale; scale < -4; ++scale)
            factor *= 10;
        if (factor > 1) {
            const qint64 rest = value % factor;
            value = value / factor + (2 * std::abs(rest) >= factor ? (value < 0 ? -1 : 1) : 0);
        }
        Currency result = Currency::FromScaled(value);
        for (int scale = FScaled->Scale; scale > -4; --scale)
            result *= 10;
        return result;
    }
    switch (FValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Currency::FromDouble(FValue.toDouble());
    case QMetaType::QString:
        return Currency::FromString(FValue.toString().trimmed());
    default:
        return Currency(qint64(FValue.toLongLong()));
    }
}

QString TField::AsString() const { return IsNull() ? QString() : FValue.toString(); }

QDate TField::AsDate() const
{
    if (FValue.typeId() == QMetaType::QDateTime)
        return FValue.toDateTime().date();
    return FValue.toDate();
}

QTime TField::AsTime() const
{
    if (FValue.typeId() == QMetaType::QDateTime)
        return FValue.toDateTime().time();
    return FValue.toTime();
}

QDateTime TField::AsDateTime() const
{
    if (FValue.typeId() == QMetaType::QDate)
        return QDateTime(FValue.toDate(), QTime(0, 0));
    return FValue.toDateTime();
}

bool TField::AsBool() const { return !IsNull() && FValue.toBool(); }

QDate ZeroDate() { return QDate(1899, 12, 30); }

QDateTime ZeroDateTime(const QTime& time) { return QDateTime(ZeroDate(), time); }

bool IsZeroDateTime(const QDateTime& dt) { return !dt.isValid() || dt == ZeroDateTime(); }

QVariant DateTimeParam(const QDateTime& dt) { return dt.isValid() ? dt : ZeroDateTime(); }

QDateTime DateTimeField(const TField& field)
{
    const QDateTime dt = field.AsDateTime();
    return IsZeroDateTime(dt) ? QDateTime() : dt;
}

QByteArray TField::AsBlob() const
{
    if (FValue.typeId() == QMetaType::QString)
        return FValue.toString().toUtf8();
    return FValue.toByteArray();
}

std::optional<qint64> TField::AsOptionalInteger() const
{
    if (IsNull())
        return std::nullopt;
    return AsInteger();
}

// ---------------------------------------------------------------------------------------------
// TQuery

namespace {

struct TNamedParam {
    QString Name;
    TParam Value;
};

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Turns ":Name" into "?" outside literals, quoted identifiers and comments; markers[i] is the
// index into params of the i-th "?". Names compare case-insensitively, as Firebird's do.
QString ParseParams(const QString& sql, std::deque<TNamedParam>& params, std::vector<size_t>& markers)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](const QString& terminator) {
        const qsizetype end = sql.indexOf(terminator, i);
        const qsizetype stop = end < 0 ? n : end + terminator.size();
        out += QStringView(sql).mid(i, stop - i);
        i = stop;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // a doubled quote inside is just two quoted parts in a row
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            copyUntil(u"\n"_s);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            copyUntil(u"*/"_s);
        } else if (c == u':' && i + 1 < n && IsNameChar(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < n && IsNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            auto it = std::find_if(params.begin(), params.end(), [&](const TNamedParam& p) {
                return p.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == params.end())
                it = params.insert(params.end(), TNamedParam{name, {}});
            markers.push_back(size_t(it - params.begin()));
            out += u'?';
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

TColumn ColumnOf(TStatusPtr st, IMessageMetadata* meta, unsigned index)
{
    return {meta->getType(st, index) & ~1u, meta->getSubType(st, index), meta->getLength(st, index),
            meta->getScale(st, index), meta->getCharSet(st, index)};
}

bool IsExactNumeric(unsigned type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }
bool IsFloat(unsigned type) { return type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT; }

ISC_DATE EncodeDate(const QDate& d) { return Util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day())); }

ISC_TIME EncodeTime(const QTime& t)
{
    return Util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec()) * 10);
}

QDate DecodeDate(ISC_DATE date)
{
    unsigned y = 0, m = 0, d = 0;
    Util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime DecodeTime(ISC_TIME time)
{
    unsigned h = 0, m = 0, s = 0, fractions = 0;
    Util()->decodeTime(time, &h, &m, &s, &fractions);
    return QTime(int(h), int(m), int(s), int(fractions / 10));
}

template <class T> T Load(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> void Store(unsigned char* p, T value) { std::memcpy(p, &value, sizeof value); }

// An invalid date or time is bound as NULL rather than as a nonsense day.
bool IsNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

bool IsIntegerVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

struct TQuery::Impl {
    TTransaction& Tr;                  // may end before the query: the destructor does not touch it
    TDatabase& Db;
    std::deque<TNamedParam> Params;    // deque: TParam& handed out stays valid
    std::vector<size_t> Slots;
    TPreparedStatement Prepared;       // Sql with "?" in place of the names; taken from the kept ones
    THolder<IResultSet> Cursor;
    quint64 CursorAttachment = 0;      // the connection's AttachmentsGone when the cursor opened
    std::vector<unsigned char> OutBuffer;
    std::vector<TField> Fields;
    int RowsAffected = 0;
    bool CountAsked = false;           // the count of the last write is read from the server on demand

    Impl(TTransaction& tr, const QString& sql) : Tr(tr), Db(tr.Database()) { Prepared.Sql = ParseParams(sql, Params, Slots); }
    ~Impl();

    TConnectionStatements& Connection() const { return StatementsOf(Db); }
    void Prepare(TStatusPtr st);
    // Prepare for the field accessors, which run for every column of every row: a prepared
    // statement skips the status vector a guarded call allocates.
    void PrepareForFields();
    template <class TWork> void OnServer(TWork work);
    void Unprepare();
    void DropCursor();
    void OpenCursor();

    // The input message: the statement's metadata adjusted to the bound values, and its buffer.
    struct TInput {
        THolder<IMessageMetadata> Meta;
        std::vector<unsigned char> Buffer;
    };
    TInput BuildInput(TStatusPtr st);
    void WriteBlob(TStatusPtr st, unsigned char* slot, const QByteArray& bytes);
    void ReadFields(TStatusPtr st);
    QVariant ReadBlob(TStatusPtr st, ISC_QUAD id, const TColumn& column);
    void ClearFields();
};

void TQuery::Impl::PrepareForFields()
{
    if (!Prepared.Statement)
        Guarded([&](TStatusPtr st) { Prepare(st); });
}

void TQuery::Impl::Prepare(TStatusPtr st)
{
    if (Prepared.Statement)
        return;
    IAttachment* attachment = Tr.Database().Attachment();
    if (!attachment)
        Raise(isc_bad_db_handle);
    TConnectionStatements& connection = Connection();
    const auto kept = std::find_if(connection.Kept.begin(), connection.Kept.end(),
                                   [&](const TPreparedStatement& p) { return p.Sql == Prepared.Sql; });
    if (kept != connection.Kept.end()) {
        Prepared = std::move(*kept);
        connection.Kept.erase(kept);
    } else {
        const QByteArray text = Utf8(Prepared.Sql);
        ++connection.Prepared;
        Prepared.Statement.reset(attachment->prepare(st, Tr.Handle(), unsigned(text.size()), text.constData(),
                                                     SqlDialect, IStatement::PREPARE_PREFETCH_METADATA));
        Prepared.Generation = connection.Generation;
        Prepared.Attachment = connection.AttachmentsGone;
        Prepared.Type = Prepared.Statement->getType(st);
        Prepared.InMeta.reset(Prepared.Statement->getInputMetadata(st));
        Prepared.OutMeta.reset(Prepared.Statement->getOutputMetadata(st));
        IMessageMetadata* out = Prepared.OutMeta.get();
        for (unsigned i = 0, count = out->getCount(st); i < count; ++i) {
            Prepared.ColumnNames.push_back(QString::fromUtf8(out->getField(st, i)));
            Prepared.Aliases.push_back(QString::fromUtf8(out->getAlias(st, i)));
            Prepared.OutColumns.push_back({ColumnOf(st, out, i), out->getOffset(st, i), out->getNullOffset(st, i)});
        }
    }
    OutBuffer.assign(Prepared.OutMeta->getMessageLength(st), 0);
    Fields.assign(Prepared.Aliases.size(), TField());
    for (size_t i = 0; i < Fields.size(); ++i)
        Fields[i].Assign(Prepared.Aliases[i], QVariant());
}

// A read in the connection's kept read transaction that finds its server gone runs once more on
// a new attachment: the server may be back, and the terminal goes on by itself as it does when
// a transaction of its own starts.
template <class TWork> void TQuery::Impl::OnServer(TWork work)
{
    const bool keptRead = IsKeptReadTransaction(Tr);
    // Another unit attached again since this read began: the kept transaction goes on there.
    if (keptRead)
        Tr.Start();
    // A statement of an attachment that went is prepared anew on this one.
    if (Prepared.Statement && Prepared.Attachment != Connection().AttachmentsGone) {
        DropCursor();
        Unprepare();
    }
    try {
        work();
    } catch (const EDatabaseError& e) {
        if (!IsConnectionLost(e.ErrorCode()) || !keptRead)
            throw;
        DropCursor();
        Unprepare();
        Db.Reattach();
        Tr.Start();
        work();
    }
}

// The client's side of a cursor that will not be fetched from again. One of an attachment that
// went with its server was freed with it by the client library.
void TQuery::Impl::DropCursor()
{
    if (CursorAttachment != Connection().AttachmentsGone)
        Forget(Cursor);
    else
        Cursor.reset();
}

void TQuery::Impl::Unprepare()
{
    TPreparedStatement unprepared;
    unprepared.Sql = Prepared.Sql;
    Prepared = std::move(unprepared);
}

void TQuery::Impl::OpenCursor()
{
    ITransaction* transaction = Tr.Handle();
    Guarded([&](TStatusPtr st) {
        Prepare(st);
        TInput input = BuildInput(st);
        Cursor.reset(Prepared.Statement->openCursor(st, transaction, input.Meta.get(), input.Buffer.data(),
                                                    Prepared.OutMeta.get(), 0));
        CursorAttachment = Connection().AttachmentsGone;
    });
}

TQuery::Impl::~Impl()
{
    if (!Prepared.Statement)
        return;
    // An open cursor is closed so that the statement can run again. Its transaction may have
    // ended already (a query often outlives the unit it read in), and with it the cursor in
    // the engine: closing it then fails on a server ("Invalid resultset interface"), which is
    // no one's error and is not logged, and only the client's side is left to release.
    if (Cursor && CursorAttachment != Connection().AttachmentsGone) {
        DropCursor();
    } else if (Cursor) {
        const std::unique_ptr<IStatus, TDisposer> status(Master()->getStatus());
        CheckStatusWrapper quiet(status.get());
        Cursor->close(&quiet);
        if (quiet.getState() & IStatus::STATE_ERRORS)
            Cursor.reset();
        else
            Forget(Cursor);
    }
    TConnectionStatements& connection = Connection();
    const bool ddl = Prepared.Type == isc_info_sql_stmt_ddl;
    if (ddl || Prepared.Generation != connection.Generation || !Db.Connected())
        return;
    connection.Kept.push_front(std::move(Prepared));
    if (connection.Kept.size() > MaxKeptStatements)
        connection.Kept.pop_back();
}

TQuery::Impl::TInput TQuery::Impl::BuildInput(TStatusPtr st)
{
    IMessageMetadata* const declared = Prepared.InMeta.get();
    const unsigned count = declared->getCount(st);
    if (count != Slots.size())
        Raise(isc_dsql_wrong_param_num, {intptr_t(count), intptr_t(Slots.size())});
    TInput input;
    if (count == 0)
        return input;

    // First pass: pick the message type of each slot from its value and the declared type;
    // Firebird then converts into the column and checks ranges and lengths itself.
    struct TPlan {
        TColumn Message;
        QVariant Value;       // normalised value to write
        bool Null = false;
        bool Blob = false;
    };
    std::vector<TPlan> plans(count);
    THolder<IMetadataBuilder> builder(declared->getBuilder(st));
    for (unsigned i = 0; i < count; ++i) {
        const TParam& param = Params[Slots[i]].Value;
        const TColumn target = ColumnOf(st, declared, i);
        TPlan& plan = plans[i];
        plan.Message = target;
        QVariant v = param.Value();
        if (IsNullValue(v)) {
            plan.Null = true;
            continue;
        }
        auto as = [&](unsigned type, unsigned length, int scale = 0, int subType = 0, unsigned charSet = 0) {
            plan.Message = {type, subType, length, scale, charSet};
        };
        if (target.Type == SQL_BLOB) {
            const bool text = v.typeId() != QMetaType::QByteArray;
            if (text)
                v = Utf8(ToCp943cSafe(v.toString()));
            const qsizetype bytes = v.toByteArray().size();
            // A short value goes in the message itself and the server makes the blob of it: the
            // blob's own create, write and close would cost round trips across a LAN. Text goes
            // to a text blob as text (the server converts it to the blob's character set); any
            // other value goes as its bytes.
            if (bytes <= qsizetype(MaxInlineBlobBytes) && (text || target.SubType != BlobSubTypeText))
                as(SQL_VARYING, unsigned(std::max<qsizetype>(bytes, 1)), 0, 0,
                   text && target.SubType == BlobSubTypeText ? CharSetUtf8 : CharSetOctets);
            else
                plan.Blob = true;
        } else if (target.Type == SQL_NULL) {
            // "? IS NULL": only the indicator counts
        } else if (param.IsCurrency()) {
            if (IsFloat(target.Type)) {
                as(SQL_DOUBLE, sizeof(double));
            } else {
                as(SQL_INT64, sizeof(qint64), -4);
                v = QVariant::fromValue(qint64(param.CurrencyValue().Scaled()));
            }
        } else if (v.typeId() == QMetaType::Bool) {
            if (IsExactNumeric(target.Type) || IsFloat(target.Type)) {
                as(SQL_INT64, sizeof(qint64));
                v = QVariant::fromValue(qint64(v.toBool() ? 1 : 0));
            } else {
                as(SQL_BOOLEAN, 1);
            }
        } else if (IsIntegerVariant(v)) {
            if (target.Type == SQL_BOOLEAN) {
                as(SQL_BOOLEAN, 1);
                v = v.toLongLong() != 0;
            } else {
                as(SQL_INT64, sizeof(qint64));
                v = QVariant::fromValue(v.toLongLong());
            }
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            as(SQL_DOUBLE, sizeof(double));
        } else if (v.typeId() == QMetaType::QDate) {
            as(SQL_TYPE_DATE, sizeof(ISC_DATE));
        } else if (v.typeId() == QMetaType::QTime) {
            as(SQL_TYPE_TIME, sizeof(ISC_TIME));
        } else if (v.typeId() == QMetaType::QDateTime) {
            as(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
        } else {
            const bool binary = v.typeId() == QMetaType::QByteArray;
            if (!binary && !v.canConvert<QString>())
                Raise(isc_wish_list);
            v = binary ? v.toByteArray() : Utf8(ToCp943cSafe(v.toString()));
            const qsizetype bytes = v.toByteArray().size();
            if (bytes > qsizetype(MaxVaryingBytes))
                Raise(isc_trunc_limits, {intptr_t(MaxVaryingBytes), intptr_t(bytes)});
            as(SQL_VARYING, unsigned(std::max<qsizetype>(bytes, 1)), 0, 0, binary ? CharSetOctets : CharSetUtf8);
        }
        plan.Value = v;
        builder->setType(st, i, plan.Message.Type);
        builder->setLength(st, i, plan.Message.Length);
        builder->setScale(st, i, plan.Message.Scale);
        builder->setSubType(st, i, plan.Message.SubType);
        builder->setCharSet(st, i, plan.Message.CharSet);
    }
    input.Meta.reset(builder->getMetadata(st));
    input.Buffer.assign(input.Meta->getMessageLength(st), 0);

    for (unsigned i = 0; i < count; ++i) {
        const TPlan& plan = plans[i];
        unsigned char* data = input.Buffer.data() + input.Meta->getOffset(st, i);
        Store<short>(input.Buffer.data() + input.Meta->getNullOffset(st, i), plan.Null ? -1 : 0);
        if (plan.Null || plan.Message.Type == SQL_NULL)
            continue;
        const QVariant& v = plan.Value;
        if (plan.Blob) {
            WriteBlob(st, data, v.toByteArray());
            continue;
        }
        switch (plan.Message.Type) {
        case SQL_INT64:
            Store<qint64>(data, v.toLongLong());
            break;
        case SQL_DOUBLE:
            Store<double>(data, v.toDouble());
            break;
        case SQL_BOOLEAN:
            Store<FB_BOOLEAN>(data, v.toBool() ? FB_TRUE : FB_FALSE);
            break;
        case SQL_TYPE_DATE:
            Store<ISC_DATE>(data, EncodeDate(v.toDate()));
            break;
        case SQL_TYPE_TIME:
            Store<ISC_TIME>(data, EncodeTime(v.toTime()));
            break;
        case SQL_TIMESTAMP: {
            const QDateTime local = v.toDateTime().toLocalTime();
            Store<ISC_TIMESTAMP>(data, ISC_TIMESTAMP{EncodeDate(local.date()), EncodeTime(local.time())});
            break;
        }
        case SQL_VARYING: {
            const QByteArray bytes = v.toByteArray();
            Store<quint16>(data, quint16(bytes.size()));
            std::memcpy(data + sizeof(quint16), bytes.constData(), size_t(bytes.size()));
            break;
        }
        }
    }
    return input;
}

void TQuery::Impl::WriteBlob(TStatusPtr st, unsigned char* slot, const QByteArray& bytes)
{
    ISC_QUAD id{};
    THolder<IBlob> blob(Tr.Database().Attachment()->createBlob(st, Tr.Handle(), &id, 0, nullptr));
    constexpr qsizetype Segment = 32768;
    for (qsizetype pos = 0; pos < bytes.size(); pos += Segment) {
        const qsizetype length = std::min(Segment, bytes.size() - pos);
        blob->putSegment(st, unsigned(length), bytes.constData() + pos);
    }
    blob->close(st);
    Forget(blob);
    Store<ISC_QUAD>(slot, id);
}

QVariant TQuery::Impl::ReadBlob(TStatusPtr st, ISC_QUAD id, const TColumn& column)
{
    THolder<IBlob> blob(Tr.Database().Attachment()->openBlob(st, Tr.Handle(), &id, 0, nullptr));
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(st, sizeof segment, segment, &length);
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        bytes.append(segment, qsizetype(length));
    }
    blob->close(st);
    Forget(blob);
    if (column.SubType == BlobSubTypeText && column.CharSet != CharSetOctets)
        return QString::fromUtf8(bytes);
    return bytes;
}

void TQuery::Impl::ReadFields(TStatusPtr st)
{
    const unsigned char* buffer = OutBuffer.data();
    for (unsigned i = 0; i < Fields.size(); ++i) {
        TField& field = Fields[i];
        const QString name = field.Name();
        const TOutColumn& out = Prepared.OutColumns[i];
        if (Load<short>(buffer + out.NullOffset)) {
            field.Assign(name, QVariant());
            continue;
        }
        const TColumn& column = out.Column;
        const unsigned char* data = buffer + out.Offset;
        const bool binary = column.CharSet == CharSetOctets;
        switch (column.Type) {
        case SQL_TEXT: {
            const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(column.Length));
            if (binary) {
                field.Assign(name, bytes);
                break;
            }
            // A multi-byte connection pads CHAR(n) to its byte length: keep the n characters
            // that the column holds, blanks included, and drop the surplus padding.
            QString text = QString::fromUtf8(bytes);
            const unsigned bytesPerChar = column.CharSet == CharSetUtf8 ? 4 : column.CharSet == CharSetUnicodeFss ? 3 : 1;
            const qsizetype chars = qsizetype(column.Length / bytesPerChar);
            qsizetype end = text.size();
            while (end > chars && text[end - 1] == u' ')
                --end;
            text.truncate(end);
            field.Assign(name, text);
            break;
        }
        case SQL_VARYING: {
            const QByteArray bytes(reinterpret_cast<const char*>(data + sizeof(quint16)), Load<quint16>(data));
            field.Assign(name, binary ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes)));
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 value = column.Type == SQL_SHORT ? Load<qint16>(data)
                               : column.Type == SQL_LONG  ? Load<qint32>(data)
                                                          : Load<qint64>(data);
            if (column.Scale == 0)
                field.Assign(name, QVariant::fromValue(value));
            else
                field.AssignScaled(name, value, column.Scale);
            break;
        }
        case SQL_FLOAT:
            field.Assign(name, double(Load<float>(data)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            field.Assign(name, Load<double>(data));
            break;
        case SQL_TIMESTAMP: {
            const auto ts = Load<ISC_TIMESTAMP>(data);
            field.Assign(name, QDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time)));
            break;
        }
        case SQL_TYPE_DATE:
            field.Assign(name, DecodeDate(Load<ISC_DATE>(data)));
            break;
        case SQL_TYPE_TIME:
            field.Assign(name, DecodeTime(Load<ISC_TIME>(data)));
            break;
        case SQL_BOOLEAN:
            field.Assign(name, Load<FB_BOOLEAN>(data) != FB_FALSE);
            break;
        case SQL_BLOB:
            field.Assign(name, ReadBlob(st, Load<ISC_QUAD>(data), column));
            break;
        case SQL_NULL:
            field.Assign(name, QVariant());
            break;
        default:
            Raise(isc_wish_list);
        }
    }
}

void TQuery::Impl::ClearFields()
{
    for (TField& field : Fields)
        field.Assign(field.Name(), QVariant());
}

TQuery::TQuery(TTransaction& tr, const QString& sql) : FImpl(std::make_unique<Impl>(tr, sql)) {}

TQuery::~TQuery() = default;

TParam& TQuery::Param(const QString& name)
{
    for (TNamedParam& p : FImpl->Params) {
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.Value;
    }
    throw std::invalid_argument("unknown query parameter " + name.toStdString());
}

bool TQuery::HasParam(const QString& name) const
{
    return std::any_of(FImpl->Params.begin(), FImpl->Params.end(),
                       [&](const TNamedParam& p) { return p.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList TQuery::ParamNames() const
{
    QStringList names;
    for (const TNamedParam& p : FImpl->Params)
        names << p.Name;
    return names;
}

void TQuery::Open()
{
    Close();
    FImpl->OnServer([&] { FImpl->OpenCursor(); });
    FImpl->ClearFields();
    FImpl->RowsAffected = 0;
    FImpl->CountAsked = false;
}

bool TQuery::Next()
{
    if (!FImpl->Cursor)
        Raise(isc_cursor_not_open);
    // A cursor whose attachment went says so before the client library is asked.
    FImpl->Tr.Handle();
    const auto fetch = [&] {
        return Guarded([&](TStatusPtr st) {
            if (FImpl->Cursor->fetchNext(st, FImpl->OutBuffer.data()) != IStatus::RESULT_OK)
                return false;
            ++FImpl->RowsAffected;
            FImpl->ReadFields(st);
            return true;
        });
    };
    if (FImpl->RowsAffected > 0)
        return fetch();
    // The open goes to the server with the first fetch: a server gone since shows here.
    bool row = false;
    FImpl->OnServer([&] {
        if (!FImpl->Cursor)
            FImpl->OpenCursor();
        row = fetch();
    });
    return row;
}

void TQuery::Close()
{
    if (!FImpl->Cursor)
        return;
    if (!FImpl->Tr.Active()) {
        FImpl->DropCursor();
        return;
    }
    Guarded([&](TStatusPtr st) { FImpl->Cursor->close(st); });
    Forget(FImpl->Cursor);
}

void TQuery::Execute()
{
    Close();
    FImpl->OnServer([&] { Guarded([&](TStatusPtr st) { FImpl->Prepare(st); }); });
    const unsigned type = FImpl->Prepared.Type;
    const bool select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    if (select) {
        // Run as a statement, a select yields its first row, or NULLs when there is none
        // (Firebird's singleton execution would raise "not found").
        Open();
        Next();
        Close();
        return;
    }
    TConnectionStatements& connection = FImpl->Connection();
    if (type == isc_info_sql_stmt_ddl) {
        // A kept statement on a table would make its change fail as "object in use".
        connection.Release();
        connection.SchemaChanged = true;
    }
    FImpl->OnServer([&] { Guarded([&](TStatusPtr st) {
        ITransaction* transaction = FImpl->Tr.Handle();
        FImpl->Prepare(st);
        Impl::TInput input = FImpl->BuildInput(st);
        const bool returnsRow = !FImpl->Fields.empty();
        // An UPDATE ... RETURNING that hit no row leaves the buffer as is: start from NULLs.
        for (unsigned i = 0; i < FImpl->Fields.size(); ++i)
            Store<short>(FImpl->OutBuffer.data() + FImpl->Prepared.OutMeta->getNullOffset(st, i), -1);
        FImpl->Prepared.Statement->execute(st, transaction, input.Meta.get(), input.Buffer.data(),
                                  returnsRow ? FImpl->Prepared.OutMeta.get() : nullptr,
                                  returnsRow ? FImpl->OutBuffer.data() : nullptr);
        FImpl->CountAsked = true;
        if (returnsRow)
            FImpl->ReadFields(st);
    }); });
}

int TQuery::RowsAffected() const
{
    // The server is asked only by the callers that want the count: a round trip across a LAN.
    if (std::exchange(FImpl->CountAsked, false))
        FImpl->RowsAffected = Guarded([&](TStatusPtr st) { return int(FImpl->Prepared.Statement->getAffectedRecords(st)); });
    return FImpl->RowsAffected;
}

int TQuery::FieldCount() const
{
    FImpl->PrepareForFields();
    return int(FImpl->Fields.size());
}

TQuery::TColumnKind TQuery::ColumnKind(int index) const
{
    return Guarded([&](TStatusPtr st) {
        FImpl->Prepare(st);
        const TColumn column = ColumnOf(st, FImpl->Prepared.OutMeta.get(), unsigned(index));
        switch (column.Type) {
        case SQL_TEXT:
        case SQL_VARYING: return column.CharSet == CharSetOctets ? TColumnKind::ckBlob : TColumnKind::ckText;
        case SQL_SHORT: return column.Scale ? TColumnKind::ckScaled : TColumnKind::ckSmallint;
        case SQL_LONG: return column.Scale ? TColumnKind::ckScaled : TColumnKind::ckInteger;
        case SQL_INT64: return column.Scale ? TColumnKind::ckScaled : TColumnKind::ckBigint;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return TColumnKind::ckFloat;
        case SQL_TYPE_DATE: return TColumnKind::ckDate;
        case SQL_TYPE_TIME: return TColumnKind::ckTime;
        case SQL_TIMESTAMP: return TColumnKind::ckTimeStamp;
        case SQL_BOOLEAN: return TColumnKind::ckBoolean;
        case SQL_BLOB: return column.SubType == 1 ? TColumnKind::ckTextBlob : TColumnKind::ckBlob;
        default: return TColumnKind::ckOther;
        }
    });
}

const TField& TQuery::Field(int index) const
{
    FImpl->PrepareForFields();
    return FImpl->Fields.at(size_t(index));
}

namespace {

std::optional<size_t> FieldIndex(const std::vector<TField>& fields, const std::vector<QString>& columns,
                                 const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

} // namespace

const TField& TQuery::Field(const QString& name) const
{
    FImpl->PrepareForFields();
    std::unordered_map<QString, size_t>& found = FImpl->Prepared.FieldsByName;
    if (const auto known = found.find(name); known != found.end())
        return FImpl->Fields[known->second];
    const std::optional<size_t> index = FieldIndex(FImpl->Fields, FImpl->Prepared.ColumnNames, name);
    if (!index)
        throw std::invalid_argument("unknown field " + name.toStdString());
    found.emplace(name, *index);
    return FImpl->Fields[*index];
}

bool TQuery::HasField(const QString& name) const
{
    FImpl->PrepareForFields();
    return FieldIndex(FImpl->Fields, FImpl->Prepared.ColumnNames, name).has_value();
}

std::vector<TField> ExecuteProcedure(TTransaction& tr, const QString& procedureName,
                                     const std::vector<std::pair<QString, QVariant>>& inputs)
{
    QStringList markers;
    for (size_t i = 0; i < inputs.size(); ++i)
        markers << u":P"_s + QString::number(i);
    QString quoted = procedureName;
    quoted.replace(u'"', u"\"\""_s);
    QString sql = u"EXECUTE PROCEDURE \""_s + quoted + u'"';
    if (!inputs.empty())
        sql += u'(' + markers.join(u", "_s) + u')';
    TQuery query(tr, sql);
    for (size_t i = 0; i < inputs.size(); ++i)
        query.Param(markers[qsizetype(i)].mid(1)).SetValue(inputs[i].second);
    query.Execute();
    std::vector<TField> fields;
    for (int i = 0; i < query.FieldCount(); ++i)
        fields.push_back(query.Field(i));
    return fields;
}

// ---------------------------------------------------------------------------------------------

QString ToCp943cSafe(const QString& text)
{
    static constexpr std::pair<char16_t, char16_t> Map[] = {
        {u'\u301C', u'\uFF5E'}, {u'\u2212', u'\uFF0D'}, {u'\u2016', u'\u2225'}, {u'\u00A2', u'\uFFE0'},
        {u'\u00A3', u'\uFFE1'}, {u'\u00AC', u'\uFFE2'}, {u'\u2014', u'\u2015'},
    };
    QString out = text;
    for (QChar& c : out) {
        for (const auto& [from, to] : Map) {
            if (c.unicode() == from) {
                c = QChar(to);
                break;
            }
        }
    }
    return out;
}
