#pragma once
// One observer that sees the text of every prompt before the installed service shows it (the
// tests' check that no box waits inside a unit of work); an empty function removes it.

#include <QString>
#include <functional>

void SetPromptObserver(std::function<void(const QString& text)> observer);
