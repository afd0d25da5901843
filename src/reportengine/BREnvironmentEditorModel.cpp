/*
 * Routes the dialog's reads and changes to one environment, the report's own or the global one,
 * chosen by FShowLocal.
 */
#include "reportengine/BREnvironmentEditorModel.h"

TBREnvironmentEditorModel::TBREnvironmentEditorModel(TBREvEnvironment* Local, bool AllowGlobal)
    : FLocal(Local), FAllowGlobal(AllowGlobal), FShowLocal(Local != nullptr)
{
}

void TBREnvironmentEditorModel::ShowLocal(bool Value)
{
    if (Value ? LocalEnabled() : GlobalEnabled())
        FShowLocal = Value;
}

// Not null in practice: FShowLocal becomes true only when FLocal is set, in the constructor as
// well as in ShowLocal.
TBREvEnvironment* TBREnvironmentEditorModel::Current() const { return FShowLocal ? FLocal : &BRGlobalEnvironment(); }

int TBREnvironmentEditorModel::RowCount() const { return Current() ? Current()->Count() : 0; }
// Name and Expression do not check Row; callers keep it within 0 to RowCount() - 1, while the
// changing methods ignore or refuse a row outside it.
QString TBREnvironmentEditorModel::Name(int Row) const { return Current()->Name(Row); }
QString TBREnvironmentEditorModel::Expression(int Row) const { return Current()->ExpressionOf(Row); }

void TBREnvironmentEditorModel::SetName(int Row, const QString& Value)
{
    if (Row >= 0 && Row < RowCount())
        Current()->RenameFunction(Row, Value);
}

bool TBREnvironmentEditorModel::SetExpression(int Row, const QString& Value)
{
    return Row >= 0 && Row < RowCount() && Current()->ChangeFunction(Row, Value);
}

bool TBREnvironmentEditorModel::Add(const QString& Name, const QString& Expression)
{
    TBREvEnvironment* e = Current();
    const QString name = Name.trimmed();
    if (!e || name.isEmpty())
        return false;
    // Success is read from the count: an entry that was not added leaves it unchanged.
    const int before = e->Count();
    e->AddFunction(name, Expression);
    return e->Count() > before;
}

void TBREnvironmentEditorModel::Delete(int Row)
{
    if (Row >= 0 && Row < RowCount())
        Current()->DeleteFunction(Name(Row));
}
