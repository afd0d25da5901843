/*
 * RecordBackup writes a backup's outcome to the settings file, ReadBackupRecord turns it back into
 * a record, and FailedBackupNotice words the message for staff from that record.
 */
#include "app/BackupRecord.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString LastGoodKey = u"SYSTEM/LastBackup"_s;
const QString FailedAtKey = u"SYSTEM/BackupFailedAt"_s;
const QString FailureKey = u"SYSTEM/BackupFailure"_s;

QString Shown(const QDateTime& at) { return at.toString(u"yyyy/MM/dd hh:mm"_s); }

} // namespace

TBackupRecord ReadBackupRecord(const QString& settingsFile)
{
    const QSettings ini(settingsFile, QSettings::IniFormat);
    // A missing or unreadable time parses to a null QDateTime, which the record takes as no such
    // backup.
    return {QDateTime::fromString(ini.value(LastGoodKey).toString(), Qt::ISODate),
            QDateTime::fromString(ini.value(FailedAtKey).toString(), Qt::ISODate), ini.value(FailureKey).toString()};
}

void RecordBackup(const QString& settingsFile, const QDateTime& at, const QString& failure)
{
    QSettings ini(settingsFile, QSettings::IniFormat);
    if (failure.isEmpty()) {
        ini.setValue(LastGoodKey, at.toString(Qt::ISODate));
        // Both failure keys go on success, since FailedBackupNotice reports a failure for as long
        // as a valid failure time is stored.
        ini.remove(FailedAtKey);
        ini.remove(FailureKey);
    } else {
        // LastGoodKey is left alone, so the notice can still name the last good backup.
        ini.setValue(FailedAtKey, at.toString(Qt::ISODate));
        ini.setValue(FailureKey, failure);
    }
}

QString FailedBackupNotice(const TBackupRecord& record)
{
    if (!record.FailedAt.isValid()) return {};
    return u"前回のバックアップができませんでした（"_s + Shown(record.FailedAt) + u"）\r"_s + record.Failure
           + (record.LastGood.isValid() ? u"\r最後に成功したバックアップ："_s + Shown(record.LastGood)
                                        : u"\r成功したバックアップはまだありません"_s);
}
