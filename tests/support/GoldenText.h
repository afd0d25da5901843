#pragma once
// A printed text or a CSV file compared with its golden copy as the printer or the file
// receives both: Shift-JIS bytes.
// On a difference both texts are shown whole.

#include "platform/JapaneseText.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void ExpectGolden(const QString& actual, const QString& golden)
{
    EXPECT_EQ(ToShiftJis(actual), ToShiftJis(golden)) << "actual:\n" << actual.toStdString() << "\ngolden:\n"
                                                      << golden.toStdString();
}

// A golden copy kept as a data file beside its test (UTF-8, lines ended by LF, which stand for
// the CR LF the printer or the file receives); an unreadable file fails the test.
inline QString GoldenFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden file " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
// With ORVAN_UPDATE_GOLDEN=1 in the environment the file is written from actual instead (its
// CR LF as LF), for a reviewed change of the expected text.
inline void ExpectGoldenFile(const QString& actual, const QString& path)
{
    if (qEnvironmentVariableIsSet("ORVAN_UPDATE_GOLDEN")) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(QString(actual).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        return;
    }
    ExpectGolden(actual, GoldenFileText(path));
}
// A printed receipt, whose lines end in LF, against its golden file.
inline void ExpectGoldenReceiptFile(const QString& text, const QString& path)
{
    ExpectGoldenFile(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")), path);
}
