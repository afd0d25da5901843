#pragma once
// The rules of the small settings screens apart from any window: the order of the alert
// times, the result-level bounds and the lounge's printer list.

#include "app/SystemPreset.h"

#include <QString>
#include <QStringList>
#include <optional>

// Typed values refused: the message and the name of the control that gets the focus.
struct TInputProblem {
    QString Message;
    QString Field;
    int Pattern = 0;   // a value of service-rate pattern 1 to 5: that pattern is shown first
};

// The alert times must fall from the first to the third (minutes before the check-out time).
bool AlertTimesInOrder(const TBoundArray<int, 1, 3>& times);

// The name of the edit of a result level's bound ("ALower1", "BUpper3").
QString ResultLevelField(TNominateKind kind, int level, bool upper);
// The first level of A, B or C (both kinds) whose lower bound lies above its upper one.
std::optional<TInputProblem> ResultLevelProblem(const TResultLevels& levels);

// The lounge's order printers as its lists offer them ("なし", "ﾌﾛﾝﾄ", "１" … "14"); the
// position of an entry is the printer number + 1.
QStringList LoungePrinterItems();
