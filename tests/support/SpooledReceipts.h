#pragma once
// The receipt texts a terminal with its devices on has put in its spool folder (the printer
// "PRINTER" under the test's folder), read once one of them holds the awaited text and the
// receipt queue is idle; in file-name order.
//
//     const QStringList texts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"合計"_s);

#include "devices/ReceiptModule.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

inline QStringList SpooledReceipts(const QString& testFolder, TReceiptModule& receipts, const QString& awaited)
{
    const QString folder = testFolder + QStringLiteral("/Spool/PRINTER");
    const auto texts = [&] {
        QStringList all;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(folder + u'/' + name);
            if (f.open(QIODevice::ReadOnly)) all << QString::fromUtf8(f.readAll());
        }
        return all;
    };
    EXPECT_TRUE(WaitUntil([&] { return !texts().filter(awaited).isEmpty() && !receipts.Queue().ThreadRunning(); }));
    return texts();
}
