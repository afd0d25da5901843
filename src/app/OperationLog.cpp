/*
 * Appends time-stamped lines to the log file of the business day and gives the program one log
 * through OperationLog(). SetOperationLog puts the owner's log behind that function and sends the
 * database engine's error texts to it; without one, callers reach a log that has no folder and so
 * writes nothing. The file name stays as last set, so SetLogFileName has to run again when the
 * business day changes.
 */
#include "app/OperationLog.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {
TOperationLog* InstalledLog = nullptr;
}

TOperationLog::TOperationLog(const QString& DataFolder) : FDataFolder(DataFolder) {}

// The name has month and day but no year, such as "MSG_0305.LOG", which is why DeleteLogFile
// judges age by the time of the last write.
void TOperationLog::SetLogFileName()
{
    if (FDataFolder.isEmpty()) return;
    FLogFileName = QDir(FDataFolder).filePath(
        QStringLiteral("MSG_") + GetBusinessDate(TClock::Now()).toString(QStringLiteral("MMdd")) + QStringLiteral(".LOG"));
}

bool TOperationLog::WriteLogFile(const QString& LogComment)
{
    // A log without a folder reports success, so callers do not take silence for a failed write.
    if (FDataFolder.isEmpty()) return true;
    if (FLogFileName.isEmpty()) SetLogFileName();
    QString line = TClock::Now().time().toString(QStringLiteral("hh:mm:ss.zzz ")) + LogComment;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QFile file(FLogFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = ToShiftJis(line) + QByteArrayLiteral("\r\n");
    const bool written = file.write(bytes) == bytes.size();
    // flush stands first so that it runs even after a short write.
    return file.flush() && written;
}

void TOperationLog::DeleteLogFile()
{
    if (FDataFolder.isEmpty()) return;
    // QDate::addMonths clips to the month's last day (31 August → 28 or 29 February).
    const QDateTime limit(GetBusinessDate(TClock::Now()).addMonths(-6), QTime(0, 0));
    const QDir folder(FDataFolder);
    // Name filters ignore case unless told otherwise: "x.log" matches too.
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.LOG")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : files)
        if (info.lastModified() < limit) QFile::remove(info.filePath());
}

TOperationLog& OperationLog()
{
    static TOperationLog silent;
    return InstalledLog ? *InstalledLog : silent;
}

void SetOperationLog(TOperationLog* Log)
{
    // The callback below asks OperationLog() at each call and keeps no pointer to Log.
    InstalledLog = Log;
    // What the database engine said goes here; staff see the system's words for it.
    if (Log)
        SetEngineErrorLog([](const QString& text) { OperationLog().WriteLogFile(text); });
    else
        SetEngineErrorLog(nullptr);
}

QString UnhandledExceptionText(const QObject* Sender, const QString& Message)
{
    // Without an object the text has one "<nil>" and no dot: "未処理例外 <nil> <message>".
    if (!Sender) return UnhandledExceptionText(QStringLiteral("<nil>"), Message);
    const QObject* owner = Sender->parent();
    return QStringLiteral("未処理例外 ") + (owner ? owner->objectName() : QStringLiteral("<nil>")) + QLatin1Char('.')
        + Sender->objectName() + QStringLiteral(" <") + Message + QLatin1Char('>');
}

QString UnhandledExceptionText(const QString& ClassName, const QString& Message)
{
    return QStringLiteral("未処理例外 ") + ClassName + QStringLiteral(" <") + Message + QLatin1Char('>');
}
