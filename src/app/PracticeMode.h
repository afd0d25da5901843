#pragma once
// Practice mode: a terminal started for practice records and changes nothing real. The
// settlement then writes no sale, payment line, cash-book row, member figure, table state or
// card, and its printouts read "練習モード" where a number would stand. A terminal is started
// for practice when its local settings file says so ("SYSTEM/PracticeMode"); the start-up
// asks the staff first, and answering no offers to end practice for good.

#include <QString>

class TReigaiDataModule;

// True while this terminal runs for practice.
bool PracticeMode();
void SetPracticeMode(bool on);

// The local settings file's key that asks for practice.
inline constexpr char16_t PracticeModeKey[] = u"SYSTEM/PracticeMode";

// At start-up: with the key set, asks "練習モードが選択されています。" + "このまま練習モードで
// 起動しますか？"; yes starts practice. No asks "練習モードを解除しますか？"; yes clears the key
// and writes the audit record 9001 "練習モード解除". Returns PracticeMode().
bool AskPracticeMode(const QString& localSettingsFile, TReigaiDataModule* reigai);
