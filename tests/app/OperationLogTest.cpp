#include "app/OperationLog.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A log in a temporary folder; the test sets the clock. The day changes at 6:00 (the default).
class OperationLogTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 1), QTime(12, 0))};
    TOperationLog Log{Dir.path()};

    QString Read(const QString& name)
    {
        QFile file(Dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? FromShiftJis(file.readAll()) : QString();
    }
    void Touch(const QString& name, const QDateTime& written)
    {
        QFile file(Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
};

TEST_F(OperationLogTest, FileIsNamedByTheBusinessDate)
{
    // At 03:00 on 6 August the business day is still 5 August.
    TClock::Pin(QDateTime(QDate(2026, 8, 6), QTime(3, 0)));
    Log.SetLogFileName();
    EXPECT_EQ(Log.LogFileName(), Dir.filePath(QStringLiteral("MSG_0805.LOG")));
    EXPECT_TRUE(Log.WriteLogFile(QStringLiteral("夜中")));
    // The name follows the day change only when it is set again.
    TClock::Pin(QDateTime(QDate(2026, 8, 6), QTime(6, 0)));
    Log.WriteLogFile(QStringLiteral("still the old file"));
    EXPECT_EQ(QFileInfo(Log.LogFileName()).fileName(), QStringLiteral("MSG_0805.LOG"));
    Log.SetLogFileName();
    Log.WriteLogFile(QStringLiteral("朝"));
    EXPECT_EQ(Read(QStringLiteral("MSG_0805.LOG")), QStringLiteral("03:00:00.000 夜中\r\n06:00:00.000 still the old file\r\n"));
    EXPECT_EQ(Read(QStringLiteral("MSG_0806.LOG")), QStringLiteral("06:00:00.000 朝\r\n"));
}

TEST_F(OperationLogTest, LinesAreShiftJisOnOneLine)
{
    TClock::Pin(QDateTime(QDate(2026, 8, 5), QTime(23, 4, 5, 67)));
    Log.SetLogFileName();
    ASSERT_TRUE(Log.WriteLogFile(QStringLiteral("a\r\nb 営業終了")));
    QFile file(Log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // CR and LF each become one blank; the line ends with CR LF; the text is Shift-JIS.
    EXPECT_EQ(file.readAll(), QByteArray("23:04:05.067 a  b ") + ToShiftJis(QStringLiteral("営業終了")) + QByteArray("\r\n"));
}

TEST_F(OperationLogTest, AFolderThatCannotBeWrittenIsReported)
{
    TOperationLog missing(Dir.filePath(QStringLiteral("no/such/folder")));
    TClock::Pin(QDateTime(QDate(2026, 8, 5), QTime(12, 0)));
    missing.SetLogFileName();
    EXPECT_FALSE(missing.WriteLogFile(QStringLiteral("x")));
}

TEST_F(OperationLogTest, PurgeRemovesLogsOlderThanSixMonths)
{
    TClock::Pin(QDateTime(QDate(2026, 8, 31), QTime(12, 0)));
    // Six months before 31 August is 28 February (clipped to the month's end).
    Touch(QStringLiteral("MSG_0131.LOG"), QDateTime(QDate(2026, 1, 31), QTime(12, 0)));   // seven months
    Touch(QStringLiteral("MSG_0227.LOG"), QDateTime(QDate(2026, 2, 27), QTime(23, 59)));  // just before the limit
    Touch(QStringLiteral("MSG_0228.LOG"), QDateTime(QDate(2026, 2, 28), QTime(0, 1)));    // on the limit day
    Touch(QStringLiteral("MSG_0331.LOG"), QDateTime(QDate(2026, 3, 31), QTime(12, 0)));   // five months
    Touch(QStringLiteral("Backup202601010000.log"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));  // any case
    Touch(QStringLiteral("old.txt"), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));           // not a log
    Log.DeleteLogFile();
    QStringList left = QDir(Dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("MSG_0228.LOG"), QStringLiteral("MSG_0331.LOG"), QStringLiteral("old.txt")}));
}

TEST(OperationLogAccessor, WritesNothingUntilALogIsInstalled)
{
    EXPECT_TRUE(OperationLog().WriteLogFile(QStringLiteral("nowhere")));
    QTemporaryDir dir;
    TOperationLog log(dir.path());
    SetOperationLog(&log);
    EXPECT_EQ(&OperationLog(), &log);
    SetOperationLog(nullptr);
    EXPECT_NE(&OperationLog(), &log);
}

TEST(UnhandledException, LineNamesOwnerAndObject)
{
    QObject form;
    form.setObjectName(QStringLiteral("AppMainForm"));
    QObject button(&form);
    button.setObjectName(QStringLiteral("SpeedButton1"));
    EXPECT_EQ(UnhandledExceptionText(&button, QStringLiteral("範囲外")), QStringLiteral("未処理例外 AppMainForm.SpeedButton1 <範囲外>"));
    EXPECT_EQ(UnhandledExceptionText(&form, QStringLiteral("x")), QStringLiteral("未処理例外 <nil>.AppMainForm <x>"));
    EXPECT_EQ(UnhandledExceptionText(QStringLiteral("TStringList"), QStringLiteral("x")), QStringLiteral("未処理例外 TStringList <x>"));
}

} // namespace
