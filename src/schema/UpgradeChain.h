#pragma once
// Brings a database made by an older program version up to the current layout, step by step,
// then runs the closing work of every start: data repairs, the fixed rows, the purge of old
// audit records, the repair of every key sequence and the engine's automatic sweep switched off.
//
// The data version (row 0 of SharePresetData) remembers the last step a database received.
// A step runs when its version is greater than the stored one and records its version only
// when every entry of it succeeded; the first step that fails ends the steps of this run (the
// tail still runs), so the next start retries it. The stored version never goes down.

#include "platform/Clock.h"
#include "schema/SchemaBuilder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDatabase;
class TTransaction;

struct TUpgradeHandlers {
    // One message per failed entry; the start-up shows it with ErrorMessage. Required.
    TSchemaFailureHandler OnFailure;
    // A line for the operation log ("テータベース構造更新 ⇒Ver…", sequence repairs). Required.
    std::function<void(const QString& line)> OnLog;
};

// Audit records and receipt-reprint records are kept this many years (the retention of the
// books they annotate), then purged at start.
constexpr int AuditRetentionYears = 7;

// Runs the steps the stored data version still needs, then the tail.
// programVersion is the program's four-part file version. storedVersion is the data version as
// the caller has just read it (ReadDataVersion), or nullopt to have it read here. Answers true
// when every needed step completed. Errors of the authority rows and of the audit purge pass to
// the caller, as does any exception that is not a database error.
bool RunUpgradeChain(TDatabase& db, const TUpgradeHandlers& handlers, const QString& programVersion,
                     const QDateTime& now = TClock::Now(), std::optional<QString> storedVersion = std::nullopt);

// Every step version, in the order the steps run.
const QStringList& UpgradeStepVersions();

// The stored data version ("" when the row is missing). Database errors pass.
QString ReadDataVersion(TDatabase& db);
// Stores `version` (empty: programVersion) unless the stored version is already as high or
// higher; answers whether it was written. A missing row 0 is not created. Database errors pass.
bool StoreDataVersion(TDatabase& db, const QString& version, const QString& programVersion);

// Moves the sequence of `table` up to the maximum of its key column when it lags behind.
// Answers the log line of the repair, or "" when nothing was changed. Database errors pass.
QString RepairSequence(TDatabase& db, const QString& table, const QString& keyColumn);
