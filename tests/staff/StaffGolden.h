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

// A printed receipt against its golden file.
inline void ExpectReceipt(const QString& text, const QString& name)
{
    ExpectGoldenReceiptFile(text, QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}
