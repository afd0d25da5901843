#pragma once
// The daily reports' golden files, in golden/ beside their tests, by name.

#include "support/GoldenText.h"

inline void ExpectDailyGolden(const QString& actual, const QString& name)
{
    ExpectGoldenFile(actual, QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + name);
}
