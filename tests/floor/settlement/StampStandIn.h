#pragma once
// What the receipt text tests print in place of the stamp logo's escape sequence.

#include <QString>

inline const QString Stamp = QStringLiteral("STAMP\n");
