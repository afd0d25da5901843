#pragma once
// The staff reports' golden files, in golden/ beside their tests, by name.

#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"

// A CSV file's bytes (as written, or as a writer holds them).
inline void ExpectCsv(const QByteArray& bytes, const QString& name)
{
    ExpectGoldenFile(FromShiftJis(bytes), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}
inline void ExpectCsv(const TCsvWriter& csv, const QString& name) { ExpectCsv(csv.Bytes(), name); }

// A receipt's lines end in LF; the golden file's LF stands for CR LF.
inline void ExpectReceipt(const QString& text, const QString& name)
{
    ExpectGoldenFile(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
                     QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}
