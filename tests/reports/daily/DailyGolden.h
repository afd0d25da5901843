#pragma once
// The daily reports' golden files in golden/ beside their tests: actual (CR LF lines) against
// the named file; ORVAN_UPDATE_GOLDEN=1 writes the file instead.

#include "support/GoldenText.h"

inline void ExpectDailyGolden(const QString& actual, const QString& name)
{
    const QString path = QStringLiteral(ORVAN_TEST_SOURCE_DIR) + QStringLiteral("/golden/") + name;
    if (qEnvironmentVariableIsSet("ORVAN_UPDATE_GOLDEN")) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(actual).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        return;
    }
    ExpectGoldenFile(actual, path);
}
