#pragma once
// What the environment editor does, without its window: which environment is shown (the
// report's own or the process-wide one), its rows, and adding, renaming, changing and
// deleting named expressions.
#include "reportengine/Evaluator.h"

#include <QString>

class TBREnvironmentEditorModel {
public:
    // Local: the report's environment, or none (then only the global one can be shown);
    // AllowGlobal: whether the global one may be chosen.
    TBREnvironmentEditorModel(TBREvEnvironment* Local, bool AllowGlobal);

    bool LocalEnabled() const { return FLocal != nullptr; }
    bool GlobalEnabled() const { return FAllowGlobal || !FLocal; }
    bool ShowsLocal() const { return FShowLocal; }
    // Refused where that choice is disabled.
    void ShowLocal(bool Value);
    TBREvEnvironment* Current() const;

    int RowCount() const;
    QString Name(int Row) const;
    QString Expression(int Row) const;
    void SetName(int Row, const QString& Value);
    // A prepared environment keeps its expression: false, and Expression(Row) is the old one.
    bool SetExpression(int Row, const QString& Value);
    // Adds an entry; refused (false) for an empty name or one already there.
    bool Add(const QString& Name, const QString& Expression);
    void Delete(int Row);

private:
    TBREvEnvironment* FLocal;
    bool FAllowGlobal;
    bool FShowLocal;
};
