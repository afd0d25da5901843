/*
 * Decides from its arguments alone which buttons show, which code is proposed and whether a name
 * passes; no state is kept between calls.
 */
#include "masters/MasterRules.h"

using namespace Qt::StringLiterals;

const QString CodeRefusedText = u"このコードは使用できません"_s;

TMasterButtons MasterButtons(const TMasterButtonRule& rule, TDataSetState state, bool rowDeletable)
{
    TMasterButtons b;
    if (state == dsBrowse) {
        b.Insert = rule.CanInsert;
        b.Delete = rule.CanDelete;
        b.DeleteEnabled = rule.CanDelete && rowDeletable;
        b.Exec = rule.EditButtonsAlways;
        b.Cancel = rule.EditButtonsAlways && rule.CanCancel;
        return b;
    }
    // Editing and inserting share these settings; Insert and Delete keep their false defaults, and
    // only dsInsert leaves the code open to typing.
    b.Exec = true;
    b.Cancel = rule.CanCancel;
    b.Close = !rule.CloseOnlyBrowsing;
    b.CodeReadOnly = state != dsInsert;
    return b;
}

std::optional<int> FreeCode(const TCodeRange& range, const std::function<bool(int)>& taken,
                            std::optional<int> current)
{
    if (!current)
        return range.Start;
    int n = *current;
    while (taken(n) && n <= range.Hi)
        ++n;
    if (n <= range.Hi)
        return n < range.Lo ? range.Start : n;
    // With 1 to 99, current 98 and 98 and 99 taken, the upward count ends at 100; restarting from
    // 98 gives 97 if free.
    n = *current;
    while (taken(n) && n > range.Lo - 1)
        --n;
    if (n < range.Lo)
        return std::nullopt;
    return n;
}

QString NameProblem(const QString& caption, const QString& name, int maxLength, bool required)
{
    if (required && name.trimmed().isEmpty())
        return caption + u"を入力してください"_s;
    // Surrounding spaces count here, unlike in the empty check.
    if (maxLength > 0 && name.size() > maxLength)
        return caption + u"は"_s + QString::number(maxLength) + u"文字以内で入力してください"_s;
    return {};
}
