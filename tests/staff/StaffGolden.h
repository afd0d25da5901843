#pragma once
// The staff reports' golden files, in golden/ beside their tests, by name.

#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"

inline void ExpectCsv(const TCsvWriter& csv, const QString& name)
{
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}

// A receipt's lines end in LF; the golden file's LF stands for CR LF.
inline void ExpectReceipt(const QString& text, const QString& name)
{
    ExpectGoldenFile(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
                     QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}
