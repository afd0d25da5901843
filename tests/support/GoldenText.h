#pragma once
// A printed text compared with its golden copy as the printer receives both: Shift-JIS bytes.
// On a difference both texts are shown whole.

#include "platform/JapaneseText.h"

#include <QString>
#include <gtest/gtest.h>

inline void ExpectGolden(const QString& actual, const QString& golden)
{
    EXPECT_EQ(ToShiftJis(actual), ToShiftJis(golden)) << "actual:\n" << actual.toStdString() << "\ngolden:\n"
                                                      << golden.toStdString();
}
