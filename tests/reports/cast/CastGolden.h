#pragma once
// The cast reports' golden files, in golden/ beside their tests, by name.

#include <QString>

inline QString CastGolden(const char* name)
{
    return QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/") + QLatin1String(name);
}
