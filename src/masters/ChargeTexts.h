#pragma once
// Times and amounts as the charge screens show and read them: a time of day typed as "hh:mm",
// minutes drawn as "%2d:%.2d", and the questions and warnings the charge screens share.

#include "platform/Currency.h"

#include <QString>
#include <optional>

// "設定が変更されています。\r\n変更内容を登録しますか？"
extern const QString ChargeChangedQuestion;
// "時刻が正しくありません。"
extern const QString BadTimeText;

// A typed time of day ("21:30", " 1:05") as minutes after midnight; nullopt when it is no
// time of day (hours 0 to 23, minutes 0 to 59).
std::optional<int> ParseTimeOfDay(const QString& text);
// Minutes as "%2d:%.2d" (" 1:30"), and as "%.2d:%.2d" ("01:30") for the cell editor.
QString MinutesText(int minutes);
QString MinutesEditText(int minutes);
// A whole number typed into a count field: the trimmed text, nullopt when it is none.
std::optional<int> ParseCount(const QString& text);
