#pragma once
// Whether a file's first bytes are those of a program this machine runs: the executable header
// of this platform (ELF, an executable or a position-independent one, of this processor, word
// size and byte order). The bytes are only read, the file is never run.
//
//     if (!IsProgramOfThisPlatform(firstBytes)) refuse();

#include <QByteArray>

// The header needs its first 20 bytes; fewer is no program.
bool IsProgramOfThisPlatform(const QByteArray& head);
