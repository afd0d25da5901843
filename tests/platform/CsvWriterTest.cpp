#include "platform/CsvWriter.h"

#include "support/GoldenText.h"
#include "platform/JapaneseText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

TCsvWriter Report()
{
    TCsvWriter csv;
    csv.Header({u"日付"_s, u"キャスト名"_s, u"時間"_s, u"給与"_s, u"備考"_s});
    csv.Date(QDate(2026, 3, 1), u"yyyy/m/d"_s).Text(u"あいり"_s).Number(3.5).Number(Currency(12345)).Text(u"ﾍﾙﾌﾟ \"A\""_s).EndRow();
    csv.Date(QDate(), u"yyyy/m/d"_s).Text(u"ＢＡＲ,カンナ"_s).Number(0.0).Number(Currency::FromScaled(-15005000)).Text({}).EndRow();
    csv.Text(u"合計"_s).Empty().Number(3.5).Number(Currency::FromScaled(108445000)).Text({}).EndRow();
    return csv;
}

} // namespace

// Quoted texts with their quotes doubled, plain numbers, an empty field for a missing date,
// Shift-JIS and CR LF.
TEST(CsvWriter, WritesTheReportForm)
{
    const TCsvWriter csv = Report();
    EXPECT_TRUE(csv.Bytes().contains("\r\n"));
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/report.csv"));
    EXPECT_EQ(TCsvWriter().Number(qint64(-1234567)).Number(1.0 / 3, 2).Number(-0.0001, 2).EndRow().Bytes(), "-1234567,0.33,0\r\n");
    // "ソ" ends in byte 0x5C and "表" too: only the quotes are doubled, the characters stay whole.
    EXPECT_EQ(FromShiftJis(TCsvWriter().Text(u"ソ\"表\""_s).Text(u"a\\b"_s).EndRow().Bytes()), u"\"ソ\"\"表\"\"\",\"a\\b\"\r\n"_s);
    // Rates keep their two decimals; a negative zero is written as zero.
    EXPECT_EQ(TCsvWriter().Fixed(0.5, 2).Fixed(25, 2).Fixed(-0.001, 2).Fixed(-1.255, 2).EndRow().Bytes(),
              "0.50,25.00,0.00,-1.25\r\n");
}

// Each text field's bytes: its Shift-JIS bytes (a "?" for a character the code page lacks) in
// quotes, the quotes inside doubled and no byte of a double-byte character taken for a quote.
TEST(CsvWriter, TextFieldsByteForByte)
{
    const struct {
        QString Text;
        QByteArray Field;
    } cases[] = {
        {u""_s, "\"\""},
        {u"\"\""_s, "\"\"\"\"\"\""},
        {u"ソ\"表\""_s, "\"\x83\x5C\"\"\x95\x5C\"\"\""},   // both end in 0x5C
        {u"ｶﾞｽ\"代\""_s, "\"\xB6\xDE\xBD\"\"\x91\xE3\"\"\""},
        {u"€\"😀"_s, "\"?\"\"?\""},
        {QString(QChar(0xD83D)) + u'"', "\"?\"\"\""},
        {u"a,b\r\n¥"_s, "\"a,b\r\n\x5C\""},
    };
    TCsvWriter row;
    QByteArray expected;
    for (const auto& c : cases) {
        EXPECT_EQ(TCsvWriter().Text(c.Text).Bytes(), c.Field) << c.Field.toStdString();
        row.Text(c.Text);
        expected += (expected.isEmpty() ? "" : ",") + c.Field;
    }
    EXPECT_EQ(row.EndRow().Bytes(), expected + "\r\n");
}

// Codes with leading zeros, counts in plain decimal, whatever their width.
TEST(CsvWriter, WholeNumbers)
{
    EXPECT_EQ(TCsvWriter().ZeroPadded(1234, 8).ZeroPadded(0, 8).ZeroPadded(123456789, 8).ZeroPadded(7, 0).EndRow().Bytes(),
              "00001234,00000000,123456789,7\r\n");
    EXPECT_EQ(TCsvWriter().Number(std::numeric_limits<qint64>::min()).Number(std::numeric_limits<qint64>::max()).Number(0).Bytes(),
              "-9223372036854775808,9223372036854775807,0");
}

// A save replaces the file only once it is whole; one that cannot be written leaves the old file.
TEST(CsvWriter, SaveIsWholeOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.csv"_s);
    Report().Save(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), Report().Bytes());
    saved.close();

    // Told in the staff's words, never the system library's.
    const auto failure = [](const TCsvWriter& csv, const QString& path) {
        try {
            csv.Save(path);
        } catch (const ECsvWriteError& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    const QString missing = dir.filePath(u"missing/list.csv"_s);
    EXPECT_EQ(failure(Report(), missing), missing + u" に書き込めません（フォルダがありません）"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken.csv"_s));
    const QString taken = failure(TCsvWriter().Text(u"x"_s), dir.filePath(u"taken.csv"_s));
    EXPECT_TRUE(taken.startsWith(dir.filePath(u"taken.csv"_s) + u" に書き込めません（"_s)) << taken.toStdString();
    EXPECT_FALSE(taken.mid(dir.filePath(u"taken.csv"_s).size()).contains(QRegularExpression(u"[A-Za-z]"_s))) << taken.toStdString();
    // A writer to a file (the long lists) says it the same way.
    try {
        TCsvWriter streamed(missing);
        ADD_FAILURE() << "a file in a missing folder was opened";
    } catch (const ECsvWriteError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), missing + u" に書き込めません（フォルダがありません）"_s);
    }
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), Report().Bytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"list.csv"_s}) << "no half-written file beside it";
}

// A writer to a file writes its rows as they come, in pieces, and puts the file in place only on
// Commit: a writer dropped before (a read failing half-way) leaves the old file as it was.
TEST(CsvWriter, AWriterToAFileReplacesItOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"members.csv"_s);
    Report().Save(path);
    TCsvWriter memory;
    {
        TCsvWriter file(path);
        for (int row = 0; row < 20000; ++row)   // some hundred kilobytes: several pieces
            for (TCsvWriter* csv : {&memory, &file}) csv->ZeroPadded(row, 8).Text(u"会員%1"_s.arg(row)).EndRow();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), Report().Bytes()) << "dropped without Commit";
    kept.close();

    TCsvWriter file(path);
    for (int row = 0; row < 20000; ++row) file.ZeroPadded(row, 8).Text(u"会員%1"_s.arg(row)).EndRow();
    file.Commit();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), memory.Bytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"members.csv"_s});
    EXPECT_THROW(TCsvWriter(dir.filePath(u"missing/members.csv"_s)), ECsvWriteError);
}

TEST(CsvWriter, ProposedFileNames)
{
    EXPECT_EQ(CsvFileName(u"個別キャスト給与集計"_s, u"あいり"_s), u"個別キャスト給与集計(あいり).csv"_s);
    EXPECT_EQ(CsvFileName(u"キャスト給与期間集計"_s, PeriodText(QDate(2026, 3, 1), QDate(2026, 3, 31))),
              u"キャスト給与期間集計(20260301-20260331).csv"_s);
    EXPECT_EQ(CsvFileName(u"暫定給比率"_s), u"暫定給比率.csv"_s);
}
