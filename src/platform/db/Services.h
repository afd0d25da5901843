#pragma once
// Backup and restore through the Firebird services manager, with the service's progress lines.

#include "platform/db/Database.h"

#include <QString>
#include <functional>

using TServiceLineHandler = std::function<void(const QString& line)>;

// Backs up databaseName ("path" or "host:path") into backupFile (a path on the machine the
// service runs on). Every verbose line of the service goes to onLine. Throws EDatabaseError.
// It collects no garbage (gbak -g): what a killed terminal left in the database stays as it
// is, and the backup holds committed data only, so a restore of it is the clean database.
void BackupDatabase(const QString& databaseName, const QString& backupFile,
                    const TServiceLineHandler& onLine, const TDatabaseLogin& login = SiteLogin());

// Restores backupFile into databaseName; replace = overwrite an existing database.
// Page size 4096. Throws EDatabaseError.
void RestoreDatabase(const QString& backupFile, const QString& databaseName, bool replace,
                     const TServiceLineHandler& onLine, const TDatabaseLogin& login = SiteLogin());

// The engine's online validation of databaseName's pages (the database may stay in use); every
// line of the service goes to onLine. Returns the number of tables and indexes it found faults
// in. Throws EDatabaseError.
int ValidateDatabase(const QString& databaseName, const TServiceLineHandler& onLine, const TDatabaseLogin& login = SiteLogin());

// Sweeps databaseName: removes what the transactions that never ended left behind. Throws
// EDatabaseError.
void SweepDatabase(const QString& databaseName, const TDatabaseLogin& login = SiteLogin());

