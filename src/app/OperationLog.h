#pragma once
// The operation log: one plain-text Shift-JIS file per business day in the data folder,
// "MSG_mmdd.LOG", one line "hh:nn:ss.zzz text" per entry, opened and closed for every
// entry so that another program can read it at any time.

#include <QString>

class QObject;

class TOperationLog {
public:
    // A log that writes nothing: what OperationLog() gives before the start-up installs one.
    TOperationLog() = default;
    // A log in DataFolder, stamped by the program's clock.
    explicit TOperationLog(const QString& DataFolder);

    // Names the file after the business date of the current time: at start and at every
    // business-day change.
    void SetLogFileName();
    QString LogFileName() const { return FLogFileName; }

    // Appends one entry (naming the file first when SetLogFileName has not run); line breaks
    // inside LogComment become blanks. Returns false when the
    // file could not be written, so that a caller inside its own error handling still shows
    // its message.
    bool WriteLogFile(const QString& LogComment);

    // Deletes every "*.LOG" file (any case) of the data folder last written before the
    // business date six months back; a file that cannot be deleted is left in place.
    void DeleteLogFile();

private:
    QString FDataFolder;
    QString FLogFileName;
};

// The one log of the program, owned by the database module; a log that writes nothing
// while none is installed.
TOperationLog& OperationLog();
// Installs the program's log (nullptr uninstalls it), which also takes the database engine's
// own text of every error. The owner keeps it alive meanwhile.
void SetOperationLog(TOperationLog* Log);

// The log line of an exception nobody handled: "未処理例外 " + owner + "." + name +
// " <" + message + ">", with "<nil>." when the object has no owner (parent).
QString UnhandledExceptionText(const QObject* Sender, const QString& Message);
// The same for a raiser that is not an object of the widget tree: its class name.
QString UnhandledExceptionText(const QString& ClassName, const QString& Message);
