#pragma once
// The start of a business day and the change to the next one: the backup (taken with the
// connection closed), the purges of old journal rows, reservations and provisional receipt
// numbers, the day's first operation records, and the floor read again.

#include "schema/Backup.h"

class QWidget;
class TDataModules;

// Closes the connection, runs a backup of the kind with the backup form (owned by owner) and
// opens the connection again, whatever happened, with the print queues of modules held
// meanwhile; false when the backup failed (the form has shown why).
bool BackupDetached(QWidget* owner, const TDataModules& modules, TBackupType type);

class TBusinessDay {
public:
    TBusinessDay(QWidget* owner, TDataModules& modules) : FOwner(owner), FModules(modules) {}

    // The first activation of the floor screen, when the cash book says that this is the first
    // start of the business day (stand-alone or server terminal only): the day's carry-over,
    // the purges and the day's first operation records. The caller reads the floor after it.
    void StartOfDay(int lastRoomIndex);
    // The business date moved on while the program runs: old logs and backups go, the log
    // takes the new date, then, on the first terminal to see the new day, the backup and the
    // purges; the floor is read again. A failed backup stops it before the purges.
    void DayChange(int lastRoomIndex);

private:
    // The cash book's verdict, on a terminal that keeps the cash book.
    bool NewBusinessDay() const;
    // The purges and the day's first record of each table, all of it or none.
    void OpenDay(int lastRoomIndex) const;

    QWidget* FOwner;
    TDataModules& FModules;
};
