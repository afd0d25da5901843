#pragma once
// Builds a new database and brings an existing one up to date.

#include "schema/SchemaBuilder.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class TDatabase;

// Thrown by ExecInitialize when the new database is incomplete. Every database failure has already
// been reported through the failure handler, so the caller need not show this one again.
class ESchemaInitializeError : public std::runtime_error {
public:
    explicit ESchemaInitializeError(int failureCount);
    int FailureCount() const { return FFailureCount; }
private:
    int FFailureCount;
};

class TMasterInitializeModule {
public:
    // db must be attached. Each failed schema change is reported through onFailure (required), one
    // call per failure (the start-up shows them with ErrorMessage), and the work goes on with the
    // next object.
    TMasterInitializeModule(TDatabase& db, TSchemaFailureHandler onFailure);

    // Fills a freshly created, empty database: every table with its keys, indexes, sequences and
    // triggers, the stored procedures, the initial rows and the authority rows, then marks it current
    // by storing this program's version as the data version, so that no upgrade step applies to it.
    // The finished database has forced writes on and the engine's automatic sweep off.
    //
    // The data version is stored only when everything before it succeeded. Otherwise the database
    // stays unmarked and ExecInitialize throws: ESchemaInitializeError when schema changes, the
    // initial rows or the data version failed (all reported through onFailure), EDatabaseError when
    // the authority rows could not be written, any other exception as it came. After a throw the
    // file is half-made: the caller, which created it for this call, must delete it.
    void ExecInitialize();

    // Brings an existing database up to this program's version (the upgrade chain, then its closing
    // work); answers true when every needed step completed. Not for a database created in this start.
    // onLog (required) receives the lines for the operation log. Errors of the authority rows and of
    // the audit purge pass, as does any non-database exception.
    // Also switches the engine's automatic sweep off when it is on (an older database).
    // storedVersion: the data version as the caller has just read it, nullopt to read it here.
    bool ExecUpdate(const std::function<void(const QString& line)>& onLog,
                    const std::optional<QString>& storedVersion = std::nullopt);

private:
    // Sweep interval 0: see the .cpp for why.
    void StopAutomaticSweep();

    TDatabase& FDb;
    TSchemaFailureHandler FOnFailure;
};
